// The small commands of the main window that reach out to the shell or
// report on the system: the desktop shortcut, the user guide, the home page
// and e-mail links, Save Report, the ready-drives report, the system folder
// listing, the default backup location and the version check. Each takes the
// state and the Host; dialogs belong to the window, which passes in what the
// person chose.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/shell_state.h"
#include "system/date_time.h"
#include "system/host.h"
#include "state/app_state.h"

inline constexpr wchar_t kShortcutName[] = L"Fendra";
inline constexpr wchar_t kUserGuideFile[] = L"fguide.chm";
inline constexpr wchar_t kDesktopIconHint[] = L"Make shortcut to Fendra on desktop";
// The maker's addresses, opened by the about panel's title and contact labels.
inline constexpr wchar_t kHomePageAddress[] = L"https://fendra.example.org/";
// The contact label shows the address that its click writes to.
inline constexpr wchar_t kContactAddress[] = L"support@fendra.example.org";
inline constexpr wchar_t kMailScheme[] = L"mailto:";
inline constexpr wchar_t kReadyDrivesHeading[] = L"# == READY DRIVES";
inline constexpr wchar_t kBackupLocationPrompt[] = L"Set/ Create default Backup directory (x:\\BACKUP preferred)";
inline constexpr wchar_t kUnableToCreateDirectory[] = L"Unable to create directory";

// "Desktop Icon": creates or replaces the shell link "Fendra.lnk" in
// `desktopFolder` that starts `programPath` in the program's folder. A
// failure is told with the system's words. Returns whether the link was saved.
bool MakeDesktopShortcut(Host& host, const std::wstring& programPath, const std::wstring& desktopFolder);
// The button: the running program, on the current user's desktop.
bool MakeProgramShortcutOnDesktop(Host& host);

// F1 and "User's Guide  [F1]": the guide beside the program.
[[nodiscard]] std::wstring UserGuidePath(const Environment& environment);
void OpenUserGuide(const Environment& environment);
void OpenHomePage();
void StartMailToContact();

// The name Save Report proposes: DataFolder\<batch file name>@yyyy-mm-dd_hh-nn-ss.txt.
[[nodiscard]] std::wstring ReportFileName(const Environment& environment, const DateTime& now);
// Writes the report pane's lines to `path`: in the ANSI code page when every
// line fits it, otherwise UTF-8 with its byte order mark. A failure is told
// with the system's words and the file is not half-written.
bool SaveReportToFile(const ReportLog& report, Host& host, const std::wstring& path);
// "Save Report" of the to-do menu: the shared save dialog on "All files"
// with the proposed name, then the file.
void SaveReportAs(const ReportLog& report, const Environment& environment, Host& host, HWND owner);

// One line of the ready-drives report for the drive with root "X:\".
[[nodiscard]] std::wstring ReadyDriveLine(wchar_t letter);
// "Drives Properties": the to-do list becomes the heading and one line per
// ready drive from C to Z.
void ListReadyDrives(ToDoList& list, ReportLog& report, RunFlags& flags, DisplayState& display, Host& host);

// The picture beyond the Options page: the report pane becomes one entry of
// the machine's folders and facts.
void ShowSystemFolders(const Environment& environment, const ProgramOptions& options, ReportLog& report,
                       DisplayState& display, Host& host);

// The folder chooser as the window shows it: prompt and starting folder in,
// the chosen folder out (nothing when the person cancelled).
using ChooseFolderFunction = std::function<std::optional<std::wstring>(std::wstring_view prompt,
                                                                       std::wstring_view startFolder)>;
// "Set Default Backup location": asks for the folder, makes it, shows it in
// the right pane and the Simple back target, and offers to save it. Returns
// whether the backup folder was set and exists.
bool SetDefaultBackupLocation(Environment& environment, JobSettings& job, const ProgramOptions& options,
                              DisplayState& display, ShellState& shell,
                              Host& host, const ChooseFolderFunction& chooseFolder);

// The "now" link: the version checker, when the option is on.
void StartVersionCheckNow(const ProgramOptions& options, const Environment& environment);
