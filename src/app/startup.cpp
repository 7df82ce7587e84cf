#include "app/startup.h"

#include <windows.h>

#include "app/command_line.h"
#include "batch/batch_commands.h"
#include "batch/usage_log.h"
#include "system/drives.h"
#include "system/file_time.h"
#include "system/growing_query.h"
#include "system/path_text.h"
#include "system/paths.h"
#include "system/special_folders.h"
#include "system/tick_clock.h"
#include "system/unique_handle.h"
#include "todo/todo_list.h"
#include "state/clear_list.h"
#include "state/report_lines.h"

namespace {

bool FolderHasBatchFile(const std::wstring& folder) {
    const std::wstring pattern = folder + L"\\*.bal";
    WIN32_FIND_DATAW data{};
    // Basic info only: a long name like "x.balx" must not match by its short name.
    UniqueFindHandle find(
        FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0));
    if (!find) return false;
    do {
        if (!(data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))) return true;
    } while (FindNextFileW(find.get(), &data));
    return false;
}

std::wstring CurrentFolder() {
    const std::wstring folder =
        GrowingQuery([](wchar_t* buffer, DWORD size) { return GetCurrentDirectoryW(size, buffer); });
    return std::wstring(WithoutTrailingBackslash(folder));
}

std::wstring RootOfLetter(wchar_t letter) { return std::wstring{letter, L':', L'\\'}; }

wchar_t DriveTypeDigit(std::wstring_view root) {
    std::wstring text;
    DriveTypeText(root, text);
    return text.empty() ? L'0' : text[0];
}

}  // namespace

std::wstring ProgramFolder() {
    return std::wstring(WithoutTrailingBackslash(FolderOfPath(RunningProgramPath()), RootBackslash::Drop));
}

DataFolderChoice ChooseDataFolder(std::wstring_view exeFolder) {
    const std::wstring exe(exeFolder);
    DataFolderChoice choice;
    if (FileExists(exe + L"\\" + kInstallMarker)) {
        const std::wstring documents = MyDocumentsFolder();
        // Without a Documents folder an installed copy keeps its data beside
        // the program, like a portable one.
        if (documents != L"?" && !documents.empty()) {
            choice.folder = JoinPath(WithoutTrailingBackslash(documents), kDocumentsDataFolder);
            if (!IsDirectory(choice.folder)) choice.creationFailed = !CreateDirectoryPath(choice.folder).ok();
            return choice;
        }
    }
    const std::wstring maintain = exe + L"\\" + kMaintainFolder;
    choice.folder = FolderHasBatchFile(maintain) ? maintain : exe;
    return choice;
}

std::wstring CheckedBackupDir(std::wstring_view backupDir, std::wstring_view exeFolder) {
    std::wstring dir(backupDir);
    if (dir.rfind(L"\\\\", 0) == 0) return dir;
    if (!dir.empty()) {
        wchar_t digit = DriveTypeDigit(RootOfLetter(dir[0]));
        bool suitable = digit == L'2' || digit == L'3' || digit == L'4' || digit == L'6';
        if (suitable && IsDirectory(dir)) return dir;
    }
    return std::wstring{exeFolder.empty() ? L'c' : exeFolder[0]} + L":\\backup";
}

bool UnattendedStart(const std::vector<std::wstring>& arguments) {
    return arguments.size() >= 2 && arguments[1].rfind(L"/R", 0) == 0;
}

int UnattendedShowCommand(int showCommand) {
    switch (showCommand) {
        case SW_HIDE:
        case SW_SHOWNOACTIVATE:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
        case SW_SHOWNA:
        case SW_FORCEMINIMIZE:
            return SW_SHOWMINNOACTIVE;
        default:
            return SW_SHOWMINIMIZED;
    }
}

void PrepareStartState(Environment& environment, JobSettings& job, DisplayState& display, std::wstring_view exeFolder) {
    // One trailing backslash goes, also from a drive root (E: for a program
    // at the root of E:), so that appending a backslash and a name is clean.
    auto withoutOneBackslash = [](std::wstring_view path) {
        return std::wstring(WithoutTrailingBackslash(path, RootBackslash::Drop));
    };
    environment.ExeFolder = withoutOneBackslash(exeFolder);
    std::wstring temp = SystemTempPath();
    if (!temp.empty()) environment.TempFolder = withoutOneBackslash(temp);

    DataFolderChoice data = ChooseDataFolder(environment.ExeFolder);
    environment.DataFolder = data.folder;
    environment.SettingsFile = environment.DataFolder + L"\\" + kSettingsFileName;

    job.DateTo = TodayShortDate();
    job.DateFrom = TodayShortDate(365);
    environment.DefaultBatchFile = environment.DataFolder + L"\\" + kDefaultBatchFileName;

    // A start from a shortcut or the Explorer has the program's folder as
    // its current folder: the person's documents are what they back up.
    const std::wstring documents = MyDocumentsFolder();
    display.leftPaneFolder = documents != L"?" && IsDirectory(documents)
                               ? std::wstring(WithoutTrailingBackslash(documents))
                               : CurrentFolder();
    // The target is chosen once the settings are read (ApplyStartSettings).
    display.rightPaneFolder.clear();
}

std::wstring ProposedTarget(const Environment& environment, std::wstring_view sourceFolder) {
    // The nearest folder that exists on the way to the backup folder (its
    // drive's root at least), so that "mkDir >" is one click away.
    std::wstring folder = environment.DefaultBackupDir;
    if (folder.rfind(L"\\\\", 0) != 0 && folder.size() >= 3 && folder[1] == L':' &&
        DriveReady(RootOfLetter(folder[0]))) {
        while (!IsDirectory(folder) && folder.size() > 3) folder = FolderOfPath(folder);
        if (IsDirectory(folder) && !IsProgramFolder(environment, folder)) return folder;
    }
    if (sourceFolder.size() >= 2 && sourceFolder[1] == L':') {
        const std::wstring root = RootOfLetter(sourceFolder[0]);
        if (!IsProgramFolder(environment, root)) return root;
    }
    return std::wstring(sourceFolder);
}

void OfferRemovableSyncTarget(Environment& environment, ShellState& shell) {
    const wchar_t drive = environment.KnownRemovableDrive();
    shell.simple.syncTarget.clear();
    if (DriveReady(RootOfLetter(drive)) && shell.simple.syncSource.size() >= 2)
        shell.simple.syncTarget = static_cast<wchar_t>(towupper(drive)) + shell.simple.syncSource.substr(1);
}

void ReportStartupError(ReportLog& report, const ProgramOptions& options, Outcome& outcome, const ShellState& shell,
                        Host& host, std::wstring_view text) {
    if (!shell.unattendedStart) {
        host.Ask(ErrorBox(text));
        return;
    }
    std::wstring line = WarningLine(L"WARNING: ", text);
    for (wchar_t& c : line)
        if (c == L'\r' || c == L'\n') c = L' ';
    AddReportLine(report, options, line);
    ++outcome.UnattendedWarnings;
}

void ReadSettings(AppState& app, ShellState& shell, Host& host, const WindowMetrics& metrics) {
    SettingsReading reading = ReadSettingsFile(app.environment.SettingsFile, app.options, metrics);
    for (const std::wstring& warning : reading.warnings)
        ReportStartupError(app.report, app.options, app.outcome, shell, host, warning);
    if (!reading.options) return;
    ProgramOptions& o = app.options = std::move(*reading.options);

    std::wstring backupDir =
        ExpandProgramDrive(reading.backupDir.value_or(app.environment.DefaultBackupDir), app.environment.ExeFolder);
    if (!backupDir.empty() && IsDirectory(backupDir))
        app.environment.DefaultBackupDir = backupDir;
    else if (!backupDir.empty())
        app.environment.MissingBackupDir = backupDir;  // e.g. the backup drive not plugged in

    // A stored folder opens its pane when its drive is ready and it exists.
    auto usable = [](const std::wstring& folder) {
        return !folder.empty() && DriveReady(std::wstring{folder[0], L':', L'\\'}) && IsDirectory(folder);
    };
    if (!shell.folderFromCommandLine && usable(o.LastDir)) app.display.leftPaneFolder = o.LastDir;
    // Never the program's own folder as a target (an older start put the
    // pane there).
    if (usable(o.LastTarget) && !IsProgramFolder(app.environment, o.LastTarget)) app.display.rightPaneFolder = o.LastTarget;

    // Options take effect as they are set.
    shell.simplePagesHidden = o.HideSimpleBackup;
    if (o.MakeReport) app.display.reportTabShown = true;
    app.flags.QuietLevel = o.QuietMode ? 1 : 0;
}

void ApplyStartSettings(AppState& app, ShellState& shell, Host& host, const WindowMetrics& metrics) {
    shell.testPageVisible = IsDebuggerPresent() != FALSE;
    shell.unattendedStart = UnattendedStart(shell.arguments);
    if (!IsDirectory(app.environment.DataFolder))
        ReportStartupError(app.report, app.options, app.outcome, shell, host,
                           kDataFolderFailedText + app.environment.DataFolder);

    ApplyFirstArgument(app.batch, app.environment, app.display, shell,
                       shell.arguments.empty() ? std::wstring_view() : shell.arguments[0]);

    ClearTodoList(app.todo, app.report, app.flags, app.display, host, Origin::Program);
    app.job.DeleteSource = DeleteSourceState::Off;

    app.pass.previewTotals = {};
    app.pass.execTotals = {};
    app.flags.CopyCancel = 0;
    app.flags.ChecksumAbort = 0;
    app.options.AltLook = Look::Normal;
    app.flags.QuietLevel = 0;
    app.options.SaveLastExecDate = UsageLogging::Off;
    app.options.DirDateNameFormat = 0;
    app.flags.StartTime = TickMilliseconds();
    app.flags.BreakFlag = false;
    app.flags.BusyFlag = false;
    app.job.OldVersionStamp = kQualifierKeepOld;

    // Looked for when first needed: a "?:" line of the batch, or the simple
    // sync target (below, or when an unattended run's window is restored).
    app.environment.RemovableDrive = 0;

    const bool haveSettings = FileExists(app.environment.SettingsFile);
    if (haveSettings) ReadSettings(app, shell, host, metrics);
    app.flags.QuietLevel = app.options.QuietMode ? 1 : 0;

    // Look variant 5 (a drive without a disk fails the call instead of
    // showing the system's box) holds in every run: the program switches
    // those boxes off for the whole process before its first drive call.
    if (IsWindows9xFamily(WindowsVersionCode())) app.options.SetNTCreationDate = false;
    app.job.CompareFileSize = true;

    app.display.reportTabShown = app.options.MakeReport || shell.testPageVisible;

    // The batch file, when present, replaces the editor's lines (also a batch
    // line from the command line) when the batch files module loads it.
    if (FileExists(app.environment.DefaultBatchFile) &&
        ReadBatchFileIntoScript(app.batch, app.environment.DefaultBatchFile))
        shell.shownPage = Page::Batch;
    else if (!app.batch.lines.empty())
        shell.shownPage = Page::Batch;
    else if (haveSettings)
        shell.shownPage = Page::Manual;
    else
        shell.shownPage = Page::SimpleBack;

    app.environment.DefaultBackupDir = CheckedBackupDir(app.environment.DefaultBackupDir, app.environment.ExeFolder);
    if (app.environment.DefaultBackupDir.rfind(L"\\\\", 0) != 0 && IsDirectory(app.environment.DefaultBackupDir))
        app.display.rightPaneFolder = app.environment.DefaultBackupDir;
    // Without a backup folder or a remembered target, never the program's
    // own folder.
    if (app.display.rightPaneFolder.empty() || IsProgramFolder(app.environment, app.display.rightPaneFolder))
        app.display.rightPaneFolder = ProposedTarget(app.environment, app.display.leftPaneFolder);

    app.job.SourceDir = app.display.leftPaneFolder;
    app.job.TargetDir = app.display.rightPaneFolder;
    shell.simple.backSource = app.display.leftPaneFolder;
    shell.simple.syncSource = app.display.leftPaneFolder;
    shell.simple.backTarget = app.environment.DefaultBackupDir;
    shell.simple.syncTarget.clear();
    if (!shell.unattendedStart) OfferRemovableSyncTarget(app.environment, shell);

    ShowPage(app.display, host, shell.shownPage);
    host.Changed(kControlsPart);
}

void RunActivationJobs(AppState& app, ShellState& shell, Host& host) {
    // Not while a pass runs: at AltLook 1 making the file current lists the
    // usage, which would replace the pass's to-do list when a prompt closes.
    if (!app.batch.lines.empty() && !app.flags.BusyFlag) SetCurrentBatchFile(app, host, app.environment.DefaultBatchFile);
    // With an empty editor only an unattended run acts: it ends the program.
    if (shell.arguments.size() >= 2) ApplySecondArgument(app, shell, host, shell.arguments[1]);
    // The usage list and the overdue jobs at start-up; once, not at every
    // activation, or each closing prompt would replace the to-do list.
    if (UsageLoggingOn(app.options) && shell.arguments.size() < 2 && !shell.usageCheckDone) {
        shell.usageCheckDone = true;
        ListUsageDetails(app, host, TodayLocal());
        bool overdue = false;
        for (int i = 0; i < app.todo.Count(); ++i)
            if (IsWarningLine(app.todo.Get(i))) overdue = true;
        if (overdue && app.options.SaveLastExecDate == UsageLogging::RunOverdue) {
            shell.shownPage = Page::Batch;
            ShowPage(app.display, host, Page::Batch);
            RunOverdueBatchJobs(app, host);
        }
    }
}

PanelColour ShownPanelColour(PanelColour colour, Look look) { return look == Look::Plain ? PanelColour::Idle : colour; }
