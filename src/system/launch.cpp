#include "system/launch.h"

#include <windows.h>
#include <shellapi.h>

#include "system/host.h"
#include "system/path_text.h"
#include "system/unique_handle.h"

namespace {

// Code shown for a command line over the legacy limit, which is refused
// without a start: the system's "file name too long".
constexpr unsigned kTooLongCode = ERROR_FILENAME_EXCED_RANGE;

std::wstring Unquoted(std::wstring_view s) {
    if (s.size() >= 2 && s.front() == L'"' && s.back() == L'"') s = s.substr(1, s.size() - 2);
    else if (!s.empty() && s.front() == L'"') s.remove_prefix(1);
    return std::wstring(s);
}

// Starts a command through the wide interface; used only when the command
// cannot be said in the ANSI code page, where the legacy call would start
// another (or no) program. Returns a legacy-style result.
unsigned StartWide(std::wstring command) {
    STARTUPINFOW si{sizeof(si)};
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        DWORD e = GetLastError();
        return e < 32 ? static_cast<unsigned>(e) : 11u;
    }
    UniqueKernelObject process(pi.hProcess), thread(pi.hThread);
    return 33;
}

}  // namespace

std::wstring RunFailedText(unsigned code, std::wstring_view program, std::wstring_view arguments) {
    std::wstring text = std::to_wstring(code);
    text += kRunFailedText;
    text += L"\r\n\r\n";
    text += program;
    text += L"\r\n\r\n";
    text += arguments;
    return text;
}

unsigned RunProgram(Host& host, std::wstring_view program, std::wstring_view arguments) {
    std::wstring command(program);
    command += L' ';
    command += arguments;

    const std::wstring bare = Unquoted(program);
    if (bare.size() >= 3 && bare[1] == L':' && bare[2] == L'\\') {
        const std::wstring folder = AddTrailingBackslash(FolderOfPath(bare));
        SetCurrentDirectoryW(folder.c_str());
    }

    unsigned result;
    // Without best-fit mapping every character the code page lacks counts as
    // lost: a best fit would quietly name another file ("Łukasz" as "Lukasz").
    BOOL lossy = FALSE;
    int bytes = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, command.c_str(), static_cast<int>(command.size()),
                                    nullptr, 0, nullptr, &lossy);
    if (command.size() > kMaxRunCommand || bytes > static_cast<int>(kMaxRunCommand)) {
        result = kTooLongCode;
    } else if (lossy) {
        result = StartWide(command);
    } else {
        std::string ansi(static_cast<size_t>(bytes), '\0');
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, command.c_str(), static_cast<int>(command.size()),
                            ansi.data(), bytes, nullptr, nullptr);
        result = WinExec(ansi.c_str(), SW_SHOWNORMAL);
    }
    if (result < 32 || result == kTooLongCode) host.Ask(InfoBox(RunFailedText(result, program, arguments)));
    return result == kTooLongCode ? 0u : result;
}

void OpenWithShell(std::wstring_view path, std::wstring_view parameters) {
    const std::wstring p(path), params(parameters);
    ShellExecuteW(nullptr, L"open", p.c_str(), params.empty() ? nullptr : params.c_str(), nullptr, SW_SHOWNORMAL);
}
