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

std::wstring UserGuidePath(const AppState& app) { return app.environment.ExeFolder + L"\\" + kUserGuideFile; }

void OpenUserGuide(const AppState& app) { OpenWithShell(UserGuidePath(app)); }

void OpenHomePage() { OpenWithShell(kHomePageAddress); }

void StartMailToContact() { OpenWithShell(std::wstring(kMailScheme) + kContactAddress); }

// ---- Save Report ----------------------------------------------------------

std::wstring ReportFileName(const AppState& app, const DateTime& now) {
    const std::wstring& batchFile = app.environment.DefaultBatchFile;
    const std::wstring_view fileName = LastPathComponent(batchFile);
    const std::wstring name(fileName.substr(0, fileName.size() - FileExtension(fileName).size()));
    return JoinPath(app.environment.DataFolder, name + L"@" + FormatDateTime(L"yyyy-mm-dd_hh-nn-ss", now) + L".txt");
}

bool SaveReportToFile(const AppState& app, Host& host, const std::wstring& path) {
    if (const FileStatus status = SaveReportText(path, app.report.lines); !status.ok()) {
        host.Ask(ErrorBox(path + L"\r\n\r\n" + SystemErrorText(status.error)));
        return false;
    }
    return true;
}

void SaveReportAs(const AppState& app, Host& host, HWND owner) {
    if (const auto choice = ShowSaveDialog(owner, ReportFileName(app, NowLocal()), kSaveTypeAllFiles))
        SaveReportToFile(app, host, choice->path);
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

void ListReadyDrives(AppState& app, Host& host) {
    ClearTodoList(app.todo, app.report, app.flags, app.display, host, Origin::Program);
    app.todo.Add(kReadyDrivesHeading);
    for (wchar_t letter = L'C'; letter <= L'Z'; ++letter) {
        const std::wstring root{letter, L':', L'\\'};
        if (GetDriveTypeW(root.c_str()) > DRIVE_NO_ROOT_DIR && DriveReady(root)) app.todo.Add(ReadyDriveLine(letter));
    }
    host.Changed(kListPart);
}

// ---- System folders -------------------------------------------------------

void ShowSystemFolders(AppState& app, Host& host) {
    const std::wstring lines[] = {
        ComputerName(),
        WindowsFolder(),
        ProgramFilesFolder(),
        SystemTempPath(),
        MyDocumentsFolder(),
        UserProfileFolder(),
        std::to_wstring(WindowsVersionCode()),
        app.environment.ExeFolder,
        app.environment.DefaultBackupDir,
        app.environment.DataFolder,
        std::to_wstring(static_cast<int>(app.options.AltLook)),
    };
    std::wstring entry;
    for (const auto& line : lines) {
        if (!entry.empty()) entry += L"\r\n";
        // A folder the system could not tell reads "?".
        entry += line.empty() ? L"?" : line;
    }
    // The listing is asked for: it goes to the pane whatever Make Report says.
    app.report.Clear();
    app.report.lines.push_back(std::move(entry));
    host.Changed(kReportPart);
    ShowReportTab(app.display, host);
    ShowPage(app.display, host, Page::Report);
}

// ---- Default backup location ----------------------------------------------

bool SetDefaultBackupLocation(AppState& app, ShellState& shell, Host& host, const ChooseFolderFunction& chooseFolder) {
    ShowFirstPanel(app.display, host, L"");
    const std::optional<std::wstring> chosen = chooseFolder(kBackupLocationPrompt, app.environment.DefaultBackupDir);
    if (!chosen) return false;
    const std::wstring path(TrimBlanksAndControls(*chosen));
    bool breakFlag = false;
    const NetworkLocationState network = TestNetworkLocation(path, host, breakFlag);
    if (network != NotNetwork && network != Reachable) return false;
    if (!IsAbsolutePath(path)) return false;

    app.environment.DefaultBackupDir = ExpandProgramDrive(path, app.environment.ExeFolder);
    (void)CreateDirectoryPath(app.environment.DefaultBackupDir);
    if (!IsDirectory(app.environment.DefaultBackupDir)) {
        host.Ask(ErrorBox(kUnableToCreateDirectory));
        return false;
    }
    app.display.rightPaneFolder = app.environment.DefaultBackupDir;
    app.job.TargetDir = app.environment.DefaultBackupDir;
    shell.simple.backTarget = app.environment.DefaultBackupDir;
    host.Changed(kControlsPart);
    // Asks "Save options ?" itself, and stores the folder as chosen.
    (void)SaveOptions(app, shell, host, SaveOrigin::BackupLocation, path);
    return true;
}

// ---- Version check --------------------------------------------------------

void StartVersionCheckNow(const AppState& app) {
    if (app.options.CheckUpdate) OpenWithShell(VersionCheckerPath(app));
}
