// The system's special folders and a few facts about the machine. Failures
// are values: "?" for the folders, empty texts, version code 0.
#pragma once

#include <string>
#include <string_view>

// The user's Documents folder; "?" when it cannot be determined.
[[nodiscard]] std::wstring MyDocumentsFolder();
// The user's profile folder; "?" when it cannot be determined.
[[nodiscard]] std::wstring UserProfileFolder();
// The user's desktop folder; "?" when it cannot be determined.
[[nodiscard]] std::wstring DesktopFolder();
// The "ProgramFiles" environment variable; "?" when unset or of length 1.
[[nodiscard]] std::wstring ProgramFilesFolder();
// The Windows folder; "?" when the query fails.
[[nodiscard]] std::wstring WindowsFolder();
// The running program's own file, fendra.exe with its full path.
[[nodiscard]] std::wstring RunningProgramPath();
// The temporary folder with its trailing backslash; empty when the query fails.
[[nodiscard]] std::wstring SystemTempPath();
// The computer's NetBIOS name; empty when the query fails.
[[nodiscard]] std::wstring ComputerName();

// Windows version codes; 1, 2, 3 and 5 are the Windows 9x family.
inline constexpr int kWindows95 = 1;
inline constexpr int kWindows98 = 2;
inline constexpr int kWindows98SE = 3;
inline constexpr int kWindowsNT4 = 4;
inline constexpr int kWindowsME = 5;
inline constexpr int kWindows2000 = 6;
inline constexpr int kWindowsXP = 7;
inline constexpr int kWindowsVista = 8;
inline constexpr int kWindows7 = 9;
inline constexpr int kWindows8 = 10;
inline constexpr int kWindowsLater = 11;

[[nodiscard]] constexpr bool IsWindows9xFamily(int code) {
    return code == kWindows95 || code == kWindows98 || code == kWindows98SE || code == kWindowsME;
}

// Platform ids as the version query reports them.
inline constexpr unsigned kPlatformWindows9x = 1;
inline constexpr unsigned kPlatformWindowsNT = 2;

// The code of a reported version (platform id, major, minor, service-pack text).
[[nodiscard]] int WindowsVersionCodeFor(unsigned platform, unsigned major, unsigned minor,
                                        std::wstring_view servicePack);
// The code of the running Windows, from its real version (not the one a
// compatibility shim would report); 0 when the query fails.
[[nodiscard]] int WindowsVersionCode();
