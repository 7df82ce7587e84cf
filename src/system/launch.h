// Starting other programs: the legacy start call with a command line, and
// the shell's open action for documents, programs and addresses.
#pragma once

#include <string>
#include <string_view>

class Host;

// Longest command line the legacy start call takes.
inline constexpr size_t kMaxRunCommand = 260;
inline constexpr wchar_t kRunFailedText[] = L"-Unable to Run program: ";

// The information text of a failed start: code, the fixed text, then the
// program and the arguments on lines of their own.
[[nodiscard]] std::wstring RunFailedText(unsigned code, std::wstring_view program, std::wstring_view arguments);

// Starts program + " " + arguments in a normal window, without waiting. When
// the program is given with a drive ("X:\..."), its folder becomes the
// current folder first. A failed start (a result below 32, or a command
// longer than kMaxRunCommand, shown with code 206) is told through
// an information box. Returns the start call's result (32 or more on success; 0
// for a refused long command).
unsigned RunProgram(Host& host, std::wstring_view program, std::wstring_view arguments);

// Asks the shell to open `path` (with `parameters`, if any) in a normal
// window. The result is not checked and nothing is reported.
void OpenWithShell(std::wstring_view path, std::wstring_view parameters = {});
