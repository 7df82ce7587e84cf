/*
 * Has the system allocate the message text, copies it, frees the system's buffer and trims the end
 * of the copy.
 */
#include "system/error_text.h"

#include <windows.h>

#include "system/text_helpers.h"

std::wstring SystemErrorText(std::uint32_t error) {
    wchar_t* buffer = nullptr;
    const DWORD size =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = size && buffer ? std::wstring(buffer, size) : L"Error " + std::to_wstring(error);
    if (buffer) LocalFree(buffer);
    text.resize(TrimRightBlanksAndControls(text).size());
    return text;
}
