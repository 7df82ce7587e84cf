/*
 * Loads, saves, previews and runs batch scripts for the Batch page and the command line. A chosen
 * script goes into app.batch, and SetCurrentBatchFile then brings DefaultBatchFile, DataFolder,
 * the caption and the file list into line with it. RunBatch does the pass itself; the functions
 * here prepare the report, record the use and decide what follows, such as the sleep countdown or
 * the exit code. They share one AppState, in which BreakFlag tells the later steps that a run was
 * broken off and UnattendedWarnings gathers problems until RunSecondArgument turns them into the
 * exit code.
 */
#include "batch/batch_commands.h"

#include <windows.h>

#include <algorithm>

#include "batch/usage_log.h"
#include "exec/execute.h"
#include "state/busy_guard.h"
#include "system/error_text.h"
#include "system/ini_file.h"
#include "system/launch.h"
#include "system/path_text.h"
#include "system/text_helpers.h"
#include "system/tick_clock.h"
#include "todo/todo_list.h"
#include "state/clear_list.h"
#include "state/report_lines.h"

namespace {

constexpr wchar_t kSleepCountdown[] = L"Going to Sleep (Esc to abort) ... ";
constexpr wchar_t kSuspendProgram[] = L"rundll32.exe";
constexpr wchar_t kSuspendArguments[] = L"Powrprof.dll,SetSuspendState";
constexpr int kSleepSeconds = 30;
constexpr wchar_t kNothingToRun[] = L"ERROR - Nothing to run, no batch lines in ";

void ReportFileError(Host& host, const std::wstring& path, std::uint32_t error) {
    host.Ask(ErrorBox(path + L"\r\n\r\n" + SystemErrorText(error)));
}

// Reads into a local BatchText first, so a failed read shows its box and leaves the editor as it
// was. Lines and encoding are replaced together, because a later save writes the lines in that
// encoding.
bool LoadBatchScriptReportingFailure(BatchScript& batch, Host& host, const std::wstring& path) {
    BatchText text;
    if (FileStatus status = ReadBatchFile(path, text); !status.ok()) {
        ReportFileError(host, path, status.error);
        return false;
    }
    batch.lines = std::move(text.lines);
    batch.encoding = text.encoding;
    return true;
}

}  // namespace

// Silent counterpart of LoadBatchScriptReportingFailure: the caller learns of a failure from the
// return value alone.
bool ReadBatchFileIntoScript(BatchScript& batch, const std::wstring& path) {
    BatchText text;
    if (!ReadBatchFile(path, text).ok()) return false;
    batch.lines = std::move(text.lines);
    batch.encoding = text.encoding;
    return true;
}

namespace {

// Asks for the converted size only, which is enough to learn whether the default character would
// be used. With best fit off, a letter the code page lacks counts as a misfit instead of passing
// as a look-alike.
bool FitsAnsiCodePage(const std::vector<std::wstring>& lines) {
    for (const auto& line : lines) {
        // WideCharToMultiByte fails on a length of 0, so without this test one blank line would
        // send the whole report to UTF-8.
        if (line.empty()) continue;
        BOOL usedDefault = FALSE;
        if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, line.data(), static_cast<int>(line.size()), nullptr, 0,
                                nullptr, &usedDefault) <= 0 ||
            usedDefault)
            return false;
    }
    return true;
}

void RefreshUsageCaption(const Environment& environment, const ProgramOptions& options, Host& host) {
    host.SetCaption(BatchCaption(environment, options));
}

// Records the use under DefaultBatchFile, so the batch file that ran must still be the current
// one. A broken run is not recorded, but the caption is refreshed either way.
void LogUse(AppState& app, Host& host) {
    if (!UsageLoggingOn(app.options)) return;
    PhaseClock::Scope timing(app.phases, Phase::Report);
    if (!app.flags.BreakFlag) {
        IniFile settings(app.environment.SettingsFile);
        // RunBatch zeroes execTotals at its start, so after a batch run no bytes of an earlier
        // pass are counted here.
        if (!WriteUsage(settings, app.environment.DefaultBatchFile, kRecordUse, TodayLocal(),
                        app.pass.execTotals.CopiedBytes)
                 .ok()) {
            AddReportLine(app.report, app.options,
                          WarningLine(L"WARNING: usage not logged in ", app.environment.SettingsFile));
            // Makes UnattendedExitCode give at least 1: an unattended run that went well but could
            // not log its use ends with 1, not 0.
            ++app.outcome.UnattendedWarnings;
        }
    }
    RefreshUsageCaption(app.environment, app.options, host);
}

}  // namespace

std::wstring BatchCaption(const Environment& environment, const ProgramOptions& options) {
    std::wstring caption = kCaptionPrefix + environment.DefaultBatchFile;
    if (UsageLoggingOn(options)) {
        IniFile settings(environment.SettingsFile);
        caption += L"  " + UsageText(settings, environment.DefaultBatchFile, TodayLocal(), options.AltLook);
    }
    return caption;
}

void SetCurrentBatchFile(AppState& app, Host& host, const std::wstring& path) {
    app.environment.DefaultBatchFile = path;
    std::wstring folder = FolderOfPath(path);
    // A bare file name has no folder part. DataFolder then stays, since an empty one would turn
    // DataFolder + "\" + name into a path at the root of the drive.
    if (!folder.empty()) app.environment.DataFolder = folder;
    host.SetCaption(BatchCaption(app.environment, app.options));
    host.Changed(kControlsPart);  // the batch file list shows the DataFolder with the file selected
    if (UsageLoggingOn(app.options) && app.options.AltLook == Look::Plain) ListUsageDetails(app, host, TodayLocal());
}

bool StartNewBatch(AppState& app, Host& host, Origin origin) {
    (void)origin;
    if (BusyGuard(app.flags, host)) return false;
    // The encoding is left alone, so a save of type Remembered writes the new script in the
    // encoding of the file loaded last.
    app.batch.lines = {kNewBatchLine};
    app.environment.DefaultBatchFile = app.environment.DataFolder + L"\\" + kNewBatchFileName;
    ClearTodoList(app.todo, app.report, app.flags, app.display, host, Origin::Program);
    SetCurrentBatchFile(app, host, app.environment.DefaultBatchFile);
    return true;
}

// The type picks the encoding for this one save: Unicode writes UTF-16 LE, Ascii has its own
// conversion, the other two use app.batch.encoding. That field is not changed by saving.
bool SaveBatchFile(AppState& app, Host& host, const std::wstring& path, BatchFileType type) {
    app.environment.DefaultBatchFile = path;
    if (FileStatus status = WriteBatchFile(path, app.batch.lines, app.batch.encoding, type); !status.ok()) {
        ReportFileError(host, path, status.error);
        return false;
    }
    SetCurrentBatchFile(app, host, app.environment.DefaultBatchFile);
    return true;
}

bool LoadBatchFiles(AppState& app, Host& host, const std::vector<std::wstring>& paths, const std::wstring& listFolder) {
    bool loaded = false;
    if (paths.size() == 1) {
        // A file that cannot be read leaves the editor and the current file
        // as they were.
        if (!LoadBatchScriptReportingFailure(app.batch, host, paths[0])) return false;
        app.environment.DefaultBatchFile = paths[0];
        loaded = true;
    } else if (paths.size() > 1) {
        // All files are read before the editor is touched: if the third of three fails, the first
        // two are dropped and the old script stays.
        std::vector<std::pair<std::wstring, BatchText>> files;
        for (const auto& path : paths) {
            BatchText text;
            if (FileStatus status = ReadBatchFile(path, text); !status.ok()) {
                ReportFileError(host, path, status.error);
                return false;
            }
            files.emplace_back(path, std::move(text));
        }
        // The editor keeps its encoding: the merged text has no file of its own.
        app.batch.lines = MergeBatchFiles(files);
        // Only a name for the merged text; nothing is written to it until a save.
        app.environment.DefaultBatchFile = listFolder + L"\\" + kMergedBatchFileName;
        loaded = true;
    }
    if (loaded) ClearTodoList(app.todo, app.report, app.flags, app.display, host, Origin::Program);
    // Also reached when no path was chosen: the current file stays the same, and its caption and
    // the file list are refreshed.
    SetCurrentBatchFile(app, host, app.environment.DefaultBatchFile);
    return loaded;
}

bool OpenListedBatchFile(AppState& app, Host& host, const std::wstring& path) {
    // A pass pumps messages, so a click can arrive in the middle of one; the guard keeps it from
    // clearing the list that is being worked on.
    if (BusyGuard(app.flags, host) || path.empty()) return false;
    if (!LoadBatchScriptReportingFailure(app.batch, host, path)) return false;
    app.environment.DefaultBatchFile = path;
    ClearTodoList(app.todo, app.report, app.flags, app.display, host, Origin::Program);
    SetCurrentBatchFile(app, host, path);
    host.SetStatus(StatusPanel::Second, EncodingName(app.batch.encoding));
    return true;
}

BatchPassResult PreviewBatchScript(AppState& app, Host& host) {
    app.report.Clear();
    host.Changed(kReportPart);
    BatchPassResult result = RunBatch(app, host, BatchMode::List);
    if (result.started) {
        app.display.Colour = app.flags.BreakFlag ? PanelColour::Alert : PanelColour::Listed;
        ShowPanelColour(app.display, host, app.display.Colour);
    }
    return result;
}

void ExecuteBatchList(AppState& app, Host& host, bool sleepWhenDone) {
    if (BusyGuard(app.flags, host)) return;
    const ExecutionSummary summary = ExecuteList(app, host, Origin::BatchPage);
    // "Nothing to do" ran nothing: recording a use would clear an overdue
    // reminder without a backup having been made.
    if (summary.started)
        LogUse(app, host);
    else
        RefreshUsageCaption(app.environment, app.options, host);
    if (sleepWhenDone) SleepWhenDone(app.flags, host);
}

BatchPassResult RunBatchScript(AppState& app, Host& host, Origin origin, bool sleepWhenDone) {
    // Other origins add to the report that is there. RunOverdueBatchJobs relies on this: it clears
    // the report once and lets its runs follow one another in it.
    if (StartsFreshReport(origin)) {
        app.report.Clear();
        host.Changed(kReportPart);
    }
    BatchPassResult result = RunBatch(app, host, BatchMode::Run);
    // A pass refused by the busy guard or an empty script ran nothing, so it gets no usage record,
    // no done note and no sleep.
    if (!result.started) return result;
    LogUse(app, host);
    app.todo.Add(kRunDoneNote);
    // The note is the last line in view.
    ShowListLine(app.display, host, app.todo.Count() - 1);
    if (MaySleepWhenDone(origin) && sleepWhenDone) SleepWhenDone(app.flags, host);
    return result;
}

void SleepWhenDone(RunFlags& flags, Host& host) {
    // A break left over from the run would otherwise end the countdown in its first second and
    // cancel the suspend.
    flags.BreakFlag = false;
    for (int n = kSleepSeconds; n >= 1; --n) {
        host.ShowWait(kSleepCountdown + std::to_wstring(n));
        // One second in small steps, so that Esc is seen at once.
        const ULONGLONG end = TickMilliseconds() + 1000;
        while (TickMilliseconds() < end && !flags.BreakFlag) {
            host.ProcessMessages();
            Sleep(50);  // the countdown waits; Esc is seen within 50 ms
        }
        if (flags.BreakFlag) break;
    }
    host.CloseWait();
    if (!flags.BreakFlag) OpenWithShell(kSuspendProgram, kSuspendArguments);
}

void RunOverdueBatchJobs(AppState& app, Host& host) {
    if (host.Ask(QuestionBox(kOverdueQuestion, kStyleYesNoQuestion)) != kAnswerYes) return;
    app.report.Clear();
    host.Changed(kReportPart);
    // Kept because SetCurrentBatchFile sets DataFolder for each job; the paths are built from this
    // copy, and it is put back at the end.
    const std::wstring folder = app.environment.DataFolder;
    const std::vector<std::wstring> names = ListBatchFiles(folder);
    IniFile settings(app.environment.SettingsFile);
    for (const auto& name : names) {
        const std::wstring path = folder + L"\\" + name;
        // Tested before loading, so files that are not overdue leave the editor and the list
        // alone. The date is taken anew for each file, as the jobs before it may have run past
        // midnight.
        if (!IsOverdueUsageText(UsageText(settings, path, TodayLocal(), app.options.AltLook))) continue;
        if (!LoadBatchScriptReportingFailure(app.batch, host, path)) continue;
        ClearTodoList(app.todo, app.report, app.flags, app.display, host, Origin::Program);
        AddReportLine(app.report, app.options, L"\r\n# **** FILE: " + path);
        // Must come before the run, because LogUse books the use on DefaultBatchFile.
        SetCurrentBatchFile(app, host, path);
        RunBatchScript(app, host, Origin::Program, false);
        // Esc during one job drops the remaining ones too, not just that job.
        if (app.flags.BreakFlag) break;
        // Half a second between two jobs, so that the finished job's list can
        // be seen before the next one clears it.
        Sleep(500);
    }
    app.environment.DataFolder = folder;
    ListUsageDetails(app, host, TodayLocal());
}

// With DataFolder C:\Jobs and the current file C:\Jobs\nightly.bal, the last four characters of
// the name are cut and the result is C:\Jobs\nightly.txt.
std::wstring UnattendedReportPath(const Environment& environment) {
    const std::wstring_view fileName = LastPathComponent(environment.DefaultBatchFile);
    const std::wstring name(fileName.substr(0, fileName.size() - FileExtension(fileName).size()));
    return environment.DataFolder + L"\\" + name + L".txt";
}

FileStatus SaveReportText(const std::wstring& path, const std::vector<std::wstring>& lines) {
    // The report's lines may hold line breaks of their own; each becomes a
    // line of the text file.
    std::vector<std::wstring> split;
    for (const auto& line : lines) {
        std::vector<std::wstring> parts = SplitTextLines(line);
        // An empty report line splits into no parts; the added empty part keeps it as a blank line
        // in the file.
        if (parts.empty()) parts.emplace_back();
        for (auto& part : parts) split.push_back(std::move(part));
    }
    // The ANSI code page as is usual for the report; a report naming files the
    // code page cannot hold is written as UTF-8 (with its mark) instead, so
    // that no name in it turns into question marks.
    return WriteBatchFile(path, split, FitsAnsiCodePage(split) ? TextEncoding::Ansi : TextEncoding::Utf8,
                          BatchFileType::Remembered);
}

// The worst result wins: a run with three skipped lines gives 1, but 2 if it was also broken off.
int UnattendedExitCode(const BatchPassResult& result, int warnings) {
    if (!result.started || result.broken) return 2;
    return (result.skippedLines > 0 || result.errors > 0 || result.createdSources > 0 || warnings > 0) ? 1 : 0;
}

bool RunSecondArgument(AppState& app, Host& host, std::wstring_view argument) {
    // "/Rs": the unattended run also saves its report.
    const bool savesReport = argument.size() >= 3 && argument.substr(0, 2) == L"/R" && argument[2] == L's';
    if (app.batch.lines.empty()) {
        if (argument.substr(0, 2) == L"/R") {
            app.outcome.ExitCode = 2;
            // The saved report of an earlier run must not stand for this one.
            if (savesReport) {
                AddReportLine(app.report, app.options, WarningLine(kNothingToRun, app.environment.DefaultBatchFile));
                (void)SaveReportText(UnattendedReportPath(app.environment), app.report.lines);
            }
            CloseMainWindow(app.display, host);
        }
        return false;
    }
    if (argument == L"/l") {
        PreviewBatchScript(app, host);
        return true;
    }
    if (argument == L"/r") {
        RunBatchScript(app, host, Origin::CommandLine, false);
        return true;
    }
    if (argument.substr(0, 2) != L"/R") return false;
    // Set before the run, since the pass reads the level to answer its questions itself and to
    // copy its warnings into the report.
    app.flags.QuietLevel = 2;
    MinimiseApplication(app.display, host);
    // Start-up warnings (settings file unreadable, data folder missing) are
    // part of this run's record: the run's clearing of the report keeps them.
    const std::vector<std::wstring> startupLines = app.report.lines;
    BatchPassResult result = RunBatchScript(app, host, Origin::CommandLine, false);
    app.report.lines.insert(app.report.lines.begin(), startupLines.begin(), startupLines.end());
    host.Changed(kReportPart);
    // Read only after the run, because the pass and LogUse raise UnattendedWarnings while it goes
    // on.
    app.outcome.ExitCode = UnattendedExitCode(result, app.outcome.UnattendedWarnings);
    if (savesReport) {
        PhaseClock::Scope timing(app.phases, Phase::Report);
        const std::wstring reportPath = UnattendedReportPath(app.environment);
        // A failed save lifts an exit code of 0 to 1 and leaves a 2 as it is.
        if (FileStatus status = SaveReportText(reportPath, app.report.lines); !status.ok()) {
            // Nobody is there to read a box; the exit code tells it.
            app.outcome.ExitCode = std::max(app.outcome.ExitCode, 1);
        }
    }
    CloseMainWindow(app.display, host);
    return true;
}
