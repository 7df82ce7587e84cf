/*
 * Turns the exception being handled into one line of debug output without letting a second
 * exception escape.
 */
#include "system/caught.h"

#include <windows.h>

#include <exception>
#include <string>

void LogCaughtException(std::wstring_view where) noexcept {
    try {
        std::wstring text = L"Fendra: ";
        text += where;
        text += L" caught ";
        try {
            // Rethrows the current exception to learn its type; with none being handled this would
            // end the process.
            throw;
        } catch (const std::exception& e) {
            // what() texts are plain ASCII here.
            for (const char* c = e.what(); *c; ++c) text += static_cast<wchar_t>(static_cast<unsigned char>(*c));
        } catch (...) {
            text += L"an exception of unknown type";
        }
        text += L"\n";
        OutputDebugStringW(text.c_str());
    } catch (...) {
        // Reached when building the text itself throws, so it uses a literal that needs no
        // allocation.
        OutputDebugStringW(L"Fendra: an exception was caught and could not be described\n");
    }
}
