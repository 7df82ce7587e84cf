#include "app/shell_commands.h"

#include <shlobj.h>
#include <shobjidl.h>

#include <cwchar>

#include "app/run_flags.h"
#include "app/settings_file.h"
#include "app/startup.h"
#include "batch/batch_commands.h"
#include "system/com_object.h"
#include "system/drives.h"
#include "system/error_text.h"
#include "system/file_dialogs.h"
#include "system/file_time.h"
#include "system/launch.h"
#include "system/network_location.h"
#include "system/number_format.h"
#include "system/path_text.h"
#include "system/paths.h"
#include "system/special_folders.h"
#include "system/text_helpers.h"
#include "todo/todo_list.h"
#include "state/clear_list.h"

namespace {

std::wstring HresultText(HRESULT result) {
    // A Windows error wrapped in an HRESULT is unwrapped first: 0x80070005 becomes 5, access
    // denied. Other codes are looked up whole.
    return SystemErrorText(HRESULT_FACILITY(result) == FACILITY_WIN32 ? HRESULT_CODE(result)
                                                                      : static_cast<std::uint32_t>(result));
}

}  // namespace

// ---- Desktop shortcut -----------------------------------------------------

bool MakeDesktopShortcut(Host& host, const std::wstring& programPath, const std::wstring& desktopFolder) {
    ComApartment com;
    ComPtr<IShellLinkW> link;
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.putVoid());
    if (FAILED(result)) {
        host.Ask(ErrorBox(HresultText(result)));
        return false;
    }
    link->SetPath(programPath.c_str());
    link->SetWorkingDirectory(AddTrailingBackslash(FolderOfPath(programPath)).c_str());

    ComPtr<IPersistFile> file;
    result = link->QueryInterface(IID_IPersistFile, file.putVoid());
    const std::wstring linkFile = desktopFolder + L"\\" + kShortcutName + L".lnk";
    if (SUCCEEDED(result)) result = file->Save(linkFile.c_str(), TRUE);
    // A shortcut that could not be written is told too: the person would
    // otherwise look for an icon that is not there.
    if (FAILED(result)) {
        host.Ask(ErrorBox(linkFile + L"\r\n\r\n" + HresultText(result)));
        return false;
    }
    return true;
}

bool MakeProgramShortcutOnDesktop(Host& host) { return MakeDesktopShortcut(host, RunningProgramPath(), DesktopFolder()); }

// ---- Guide and links ------------------------------------------------------

std::wstring UserGuidePath(const Environment& environment) { return environment.ExeFolder + L"\\" + kUserGuideFile; }

void OpenUserGuide(const Environment& environment) { OpenWithShell(UserGuidePath(environment)); }

void OpenHomePage() { OpenWithShell(kHomePageAddress); }

void StartMailToContact() { OpenWithShell(std::wstring(kMailScheme) + kContactAddress); }

// ---- Save Report ----------------------------------------------------------

std::wstring ReportFileName(const Environment& environment, const DateTime& now) {
    const std::wstring& batchFile = environment.DefaultBatchFile;
    const std::wstring_view fileName = LastPathComponent(batchFile);
    const std::wstring name(fileName.substr(0, fileName.size() - FileExtension(fileName).size()));
    return JoinPath(environment.DataFolder, name + L"@" + FormatDateTime(L"yyyy-mm-dd_hh-nn-ss", now) + L".txt");
}

bool SaveReportToFile(const ReportLog& report, Host& host, const std::wstring& path) {
    if (const FileStatus status = SaveReportText(path, report.lines); !status.ok()) {
        host.Ask(ErrorBox(path + L"\r\n\r\n" + SystemErrorText(status.error)));
        return false;
    }
    return true;
}

void SaveReportAs(const ReportLog& report, const Environment& environment, Host& host, HWND owner) {
    if (const auto choice = ShowSaveDialog(owner, ReportFileName(environment, NowLocal()), kSaveTypeAllFiles))
        SaveReportToFile(report, host, choice->path);
}

// ---- Ready drives ---------------------------------------------------------

std::wstring ReadyDriveLine(wchar_t letter) {
    const std::wstring root{letter, L':', L'\\'};
    const DiskSpace space = DiskFreeSpace(root).value_or(DiskSpace{});
    constexpr std::uint64_t kMegabyte = 1024 * 1024;
    const double percent =
        space.totalBytes ? static_cast<double>(space.freeBytes) * 100.0 / static_cast<double>(space.totalBytes) : 0.0;
    wchar_t percentText[32];
    swprintf(percentText, 32, L"%.1f", percent);
    std::wstring type;
    DriveTypeText(root, type);

    std::wstring line(1, letter);
    line += L": ";
    line += PaddedLeft(VolumeLabel(root), 12);
    line += L"  Size MB: ";
    line += PaddedLeft(WholeNumberText(static_cast<std::int64_t>(space.totalBytes / kMegabyte)), 9);
    line += L", Free MB: ";
    line += PaddedLeft(WholeNumberText(static_cast<std::int64_t>(space.freeBytes / kMegabyte)), 9);
    line += L" (";
    line += percentText;
    line += L"%), ";
    line += type.size() > 2 ? type.substr(2) : type;
    line += L' ';
    return CommentLine(line);
}

void ListReadyDrives(ToDoList& list, ReportLog& report, RunFlags& flags, DisplayState& display, Host& host) {
    ClearTodoList(list, report, flags, display, host, Origin::Program);
    list.Add(kReadyDrivesHeading);
    for (wchar_t letter = L'C'; letter <= L'Z'; ++letter) {
        const std::wstring root{letter, L':', L'\\'};
        if (GetDriveTypeW(root.c_str()) > DRIVE_NO_ROOT_DIR && DriveReady(root)) list.Add(ReadyDriveLine(letter));
    }
    host.Changed(kListPart);
}

// ---- System folders -------------------------------------------------------

void ShowSystemFolders(const Environment& environment, const ProgramOptions& options, ReportLog& report,
                       DisplayState& display, Host& host) {
    const std::wstring lines[] = {
        ComputerName(),
        WindowsFolder(),
        ProgramFilesFolder(),
        SystemTempPath(),
        MyDocumentsFolder(),
        UserProfileFolder(),
        std::to_wstring(WindowsVersionCode()),
        environment.ExeFolder,
        environment.DefaultBackupDir,
        environment.DataFolder,
        std::to_wstring(static_cast<int>(options.AltLook)),
    };
    std::wstring entry;
    for (const auto& line : lines) {
        if (!entry.empty()) entry += L"\r\n";
        // A folder the system could not tell reads "?".
        entry += line.empty() ? L"?" : line;
    }
    // The listing is asked for: it goes to the pane whatever Make Report says.
    report.Clear();
    report.lines.push_back(std::move(entry));
    host.Changed(kReportPart);
    ShowReportTab(display, host);
    ShowPage(display, host, Page::Report);
}

// ---- Default backup location ----------------------------------------------

bool SetDefaultBackupLocation(Environment& environment, JobSettings& job, const ProgramOptions& options,
                              DisplayState& display, ShellState& shell,
                              Host& host, const ChooseFolderFunction& chooseFolder) {
    ShowFirstPanel(display, host, L"");
    const std::optional<std::wstring> chosen = chooseFolder(kBackupLocationPrompt, environment.DefaultBackupDir);
    if (!chosen) return false;
    const std::wstring path(TrimBlanksAndControls(*chosen));
    bool breakFlag = false;
    const NetworkLocationState network = TestNetworkLocation(path, host, breakFlag);
    if (network != NotNetwork && network != Reachable) return false;
    if (!IsAbsolutePath(path)) return false;

    environment.DefaultBackupDir = ExpandProgramDrive(path, environment.ExeFolder);
    (void)CreateDirectoryPath(environment.DefaultBackupDir);
    if (!IsDirectory(environment.DefaultBackupDir)) {
        host.Ask(ErrorBox(kUnableToCreateDirectory));
        return false;
    }
    display.rightPaneFolder = environment.DefaultBackupDir;
    job.TargetDir = environment.DefaultBackupDir;
    shell.simple.backTarget = environment.DefaultBackupDir;
    host.Changed(kControlsPart);
    // Asks "Save options ?" itself, and stores the folder as chosen.
    (void)SaveOptionsWithBackupFolder(options, environment, display, host, path);
    return true;
}

// ---- Version check --------------------------------------------------------

void StartVersionCheckNow(const ProgramOptions& options, const Environment& environment) {
    if (options.CheckUpdate) OpenWithShell(VersionCheckerPath(environment));
}
