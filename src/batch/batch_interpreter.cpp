#include "batch/batch_interpreter.h"

#include <windows.h>

#include <algorithm>
#include <optional>

#include "batch/batch_syntax.h"
#include "exec/execute.h"
#include "preview/compare.h"
#include "preview/preview_run.h"
#include "state/busy_guard.h"
#include "state/asking_policy.h"
#include "system/date_time.h"
#include "system/drives.h"
#include "system/file_time.h"
#include "system/network_location.h"
#include "system/path_text.h"
#include "system/paths.h"
#include "system/remembered_choice.h"
#include "system/retry_choice.h"
#include "system/special_folders.h"
#include "system/text_helpers.h"
#include "system/tick_clock.h"
#include "todo/todo_list.h"
#include "state/clear_list.h"
#include "state/report_lines.h"

namespace {

constexpr wchar_t kInvalidLineQuestion[] = L"Invalid batch line: \r\n\r\n";
constexpr wchar_t kSkipAndContinue[] = L"\r\n\r\nSkip and continue ?";
constexpr wchar_t kDrivePromptCaption[] = L"Specify drive letter for ?:";
constexpr wchar_t kDriveNotReady[] = L"Breaked - drive not ready or unknown: ";
constexpr wchar_t kProcessLine[] = L"Process line: \r\n\r\n";
constexpr wchar_t kSourceDriveNotReady[] = L"SKIPPED: Source drive not ready :  ";
constexpr wchar_t kTargetDriveNotReady[] = L"SKIPPED: Target drive not ready :  ";
constexpr wchar_t kRestoreMissing[] = L"Restore location not exists (skipped) ";
constexpr wchar_t kSourceNotFoundQuestion[] = L"Source Directory not found: \r\n\r\n";
constexpr wchar_t kSourceNotFoundTail[] = L"\r\n\r\n(No=Skip line)\r\n\r\nCreate directory ?";
constexpr wchar_t kSourceNotFoundNote[] = L"# WARNING: Source Directory not found: ";
constexpr wchar_t kSourceCreatedNote[] = L"# WARNING: Source Directory not found, created: ";
constexpr wchar_t kCreateTargetQuestion[] = L"Create Target directory now: \r\n\r\n(No=Create later, Cancel=Skip)\r\n\r\n";
constexpr wchar_t kCannotCreateTarget[] = L"# ERROR: Unable to create Target Dir: ";
constexpr wchar_t kAccessDenied[] = L"(access denied?): ";
constexpr wchar_t kNewTarget[] = L"New Target Directory: ";
constexpr wchar_t kSkipCreateTarget[] = L"# WARNING Skip create Target Directory: ";
constexpr wchar_t kBackupFolderMissing[] = L"WARNING: backup folder missing: ";
constexpr wchar_t kBackupFolderUsed[] = L", %backup% is: ";
constexpr wchar_t kNetworkQuestion[] = L"LAN location ";
constexpr wchar_t kNetworkNoAnswer[] = L"LAN location did not answer within ";
constexpr wchar_t kBrokenOffNote[] = L"WARNING: BATCH BREAKED, no later line was run, at: ";

BatchSyntaxEnvironment SyntaxEnvironment(const AppState& app) {
    BatchSyntaxEnvironment env;
    env.ExeFolder = app.environment.ExeFolder;
    env.DefaultBackupDir = app.environment.DefaultBackupDir;
    env.TempFolder = app.environment.TempFolder;
    env.driveNames = &app.driveNames;
    env.MyDocumentsFolder = [] { return MyDocumentsFolder(); };
    env.UserProfileFolder = [] { return UserProfileFolder(); };
    env.ProgramFilesFolder = [] { return ProgramFilesFolder(); };
    env.TodayShortDate = [] { return TodayShortDate(); };
    env.FolderExists = [](const std::wstring& path) { return IsDirectory(path); };
    return env;
}

bool ContainsBar(const std::vector<std::wstring>& lines) {
    for (const auto& line : lines)
        if (line.find(L'|') != std::wstring::npos) return true;
    return false;
}

// One pass; the line loop's state beside the directive state.
class BatchPass {
public:
    BatchPass(AppState& app, Host& host, BatchMode mode)
        : app_(app), host_(host), mode_(mode), env_(SyntaxEnvironment(app)) {}

    BatchPassResult Run();

private:
    enum class Next { Line, Stop };

    // A step that ends a line's processing gives how the pass goes on;
    // nullopt lets the line go on to its next step.
    using Outcome = std::optional<Next>;

    Next ProcessLine(const std::wstring& raw);
    Outcome ActOnNonCommand(const BatchLineStep& step);
    void WarnIfBackupFolderMissing(const BatchLineStep& step);
    Next AskAboutMalformed(const BatchLineStep& step);
    Outcome DefinePromptDrive();
    Outcome ConfirmCommand(const BatchCommand& command);
    void DisableListForRun();
    Outcome TakeJob(const BatchCommand& command);
    Outcome CheckSplit(const BatchCommand& command);
    Outcome CheckLocations(const BatchCommand& command);
    Outcome EnsureSourceFolder(const std::wstring& source);
    Outcome EnsureTargetFolder(const std::wstring& target);
    Next PreviewAndExecute(const BatchCommand& command);
    // A note line in the to-do list. The report of an unattended run is its
    // only record, so there every warning note reaches it too.
    void Note(const std::wstring& text, bool toReport = false) {
        app_.todo.Add(text);
        if (toReport || (app_.flags.QuietLevel == 2 && IsWarningLine(text))) AddReportLine(app_.report, app_.options, text);
    }
    Next Skip() {
        ++result_.skippedLines;
        return Next::Line;
    }
    Next Break() {
        app_.flags.BreakFlag = true;
        return Next::Stop;
    }
    // An unattended run's report is its only record: the preview's "#-"
    // lines from list line `firstListed` on go there too, unless the preview
    // reported them itself (from report line `firstReported` on).
    void ReportPreviewWarnings(int firstListed, std::size_t firstReported);
    // After the line's execution: its preview warnings whose subject was not
    // carried out count against a clean unattended run.
    void CountWarningsLeftUndone(int firstListed);
    // Makes the folder with its parents; false when it is not there after all.
    bool MakeFolder(const std::wstring& folder) {
        return folderFailure_.Run(
                   host_,
                   [&] {
                       (void)CreateDirectoryPath(folder);
                       return IsDirectory(folder) ? AttemptResult::Done : AttemptResult::Failed;
                   },
                   [] { return std::optional<std::wstring>(); }) == RetryDecision::Done;
    }
    // Drive-not-ready handling of the source and target checks.
    Next DriveNotReady(const std::wstring& note);
    void EndSteps();

    AppState& app_;
    Host& host_;
    BatchMode mode_;
    BatchSyntaxEnvironment env_;
    BatchDirectives directives_;
    RememberedChoice sourceCreate_{kAnswerNoToAll};
    // A folder that could not be made skips its line, with the line's note.
    RetryChoice folderFailure_ = RetryChoice::PassOver();
    DateTime batchStartTime_;
    int savedDateFormat_ = 0;
    BatchPassResult result_;
    const std::wstring* currentLine_ = nullptr;  // the script line being processed
};

BatchPassResult BatchPass::Run() {
    if (BusyGuard(app_.flags, host_)) return result_;
    if (app_.batch.lines.empty()) {
        host_.Ask(InfoBox(kBatchEmpty));
        return result_;
    }
    result_.started = true;
    batchStartTime_ = NowLocal();
    app_.flags.StartTime = TickMilliseconds();
    ClearTodoList(app_.todo, app_.report, app_.flags, app_.display, host_, Origin::Program);
    // The script may be edited while the pass pumps messages; the pass reads
    // the lines it started with.
    const std::vector<std::wstring> lines = app_.batch.lines;
    if (ContainsBar(lines))
        FillDriveNameTable(app_.driveNames);
    else
        app_.driveNames.Clear();
    app_.job.IncludeSourcePath = false;
    app_.pass.previewTotals = {};
    app_.pass.execTotals = {};
    app_.flags.BusyFlag = true;
    savedDateFormat_ = app_.options.DirDateNameFormat;
    host_.SetBusyCursor(true);
    host_.ProcessMessages();

    for (const auto& line : lines) {
        currentLine_ = &line;
        const int skippedBefore = result_.skippedLines;
        const std::size_t reportedBefore = app_.report.lines.size();
        const Next next = ProcessLine(line);
        // A line skipped on a person's answer (an invalid line taken as OK,
        // "Process line" answered No, a message read in time) counts against
        // a clean unattended run: its saved report must say which line.
        if (app_.flags.QuietLevel == 2 && result_.skippedLines > skippedBefore &&
            app_.report.lines.size() == reportedBefore)
            AddReportLine(app_.report, app_.options, WarningLine(kNoteSkipped, TrimBlanks(line)));
        if (next == Next::Stop) break;
    }
    EndSteps();
    return result_;
}

BatchPass::Next BatchPass::DriveNotReady(const std::wstring& note) {
    app_.todo.Add(note);
    ++result_.skippedLines;
    // A quiet run goes on without asking.
    if (host_.Ask(QuestionBox(note, kStyleOkCancelExclamation)
                      .ClosesUnattendedWith(kAnswerCancel)
                      .NotAskedFromQuietLevel(1, kAnswerOk)) == kAnswerOk) {
        // The box has gone; the report keeps why the line did not run.
        AddReportLine(app_.report, app_.options, note);
        return Next::Line;
    }
    app_.flags.BreakFlag = true;
    return Next::Stop;
}

// A line is decoded, its directive or job acted on step by step. Only the
// drive of "?:" must be asked for between the two decoding steps, since the
// command's paths hold it.
BatchPass::Next BatchPass::ProcessLine(const std::wstring& raw) {
    const BatchLineStep step = DecodeBatchLine(raw, directives_, env_);
    if (Outcome done = ActOnNonCommand(step)) return *done;
    WarnIfBackupFolderMissing(step);
    if (step.kind == BatchLineStep::Kind::Malformed) return AskAboutMalformed(step);
    if (NeedsDrivePrompt(step.text)) {
        if (Outcome done = DefinePromptDrive()) return *done;
    }

    const BatchCommand command = DecodeBatchCommand(step.text, directives_.DefinedDrive, directives_, app_.job, env_);
    if (Outcome done = ConfirmCommand(command)) return *done;
    if (mode_ == BatchMode::Run) DisableListForRun();
    if (Outcome done = TakeJob(command)) return *done;
    if (Outcome done = CheckSplit(command)) return *done;
    app_.job.IncludeFileMasks = command.split.Mask;
    if (Outcome done = CheckLocations(command)) return *done;
    if (Outcome done = EnsureSourceFolder(command.split.SourceFolder)) return *done;
    if (Outcome done = EnsureTargetFolder(command.target)) return *done;
    return PreviewAndExecute(command);
}

// Comments, directives, the end line and a drive name that is not there.
BatchPass::Outcome BatchPass::ActOnNonCommand(const BatchLineStep& step) {
    using Kind = BatchLineStep::Kind;
    switch (step.kind) {
        case Kind::Comment:
            return Next::Line;
        case Kind::Directive:
            Note(step.note);
            return Next::Line;
        case Kind::End:
            Note(step.note);
            return Next::Stop;
        case Kind::DriveNotFound:
            Note(step.note, true);
            return Skip();
        case Kind::Malformed:
        case Kind::Command:
            break;
    }
    return std::nullopt;
}

void BatchPass::WarnIfBackupFolderMissing(const BatchLineStep& step) {
    if (!step.usesBackupFolder || app_.environment.MissingBackupDir.empty() || app_.flags.QuietLevel != 2) return;
    // The backup drive is not there: the line still runs, into the folder
    // start-up fell back to, but the run must not look clean.
    Note(WarningLine(kBackupFolderMissing, app_.environment.MissingBackupDir + kBackupFolderUsed + app_.environment.DefaultBackupDir),
         true);
    ++app_.outcome.UnattendedWarnings;
}

BatchPass::Next BatchPass::AskAboutMalformed(const BatchLineStep& step) {
    if (host_.Ask(QuestionBox(kInvalidLineQuestion + step.text + kSkipAndContinue, kStyleOkCancelStop)
                      .ClosesUnattendedWith(kAnswerOk)) == kAnswerOk)
        return Skip();
    ++result_.skippedLines;
    return Break();
}

// The drive that "?:" stands for: asked once per pass (the removable drive
// offered), unless a directive defined it; it must be ready.
BatchPass::Outcome BatchPass::DefinePromptDrive() {
    if (directives_.DefinedDrive.empty()) {
        directives_.DefinedDrive = std::wstring(1, app_.environment.KnownRemovableDrive());
        InputQuestion question = InputBox(kDrivePromptCaption, directives_.DefinedDrive, directives_.DefinedDrive);
        question.closesUnattended = true;
        auto answer = host_.AskInput(question);
        if (!answer) return Break();
        directives_.DefinedDrive = *answer;
    }
    if (directives_.DefinedDrive.empty() || !DriveReady(directives_.DefinedDrive + L":\\")) {
        host_.Ask(ErrorBox(kDriveNotReady + directives_.DefinedDrive + L":\\").ClosesUnattendedWith(kAnswerOk));
        return Break();
    }
    app_.environment.RemovableDrive = directives_.DefinedDrive[0];
    return std::nullopt;
}

// Shows the line's options and, for a line that asks first, its question:
// No skips the line, Cancel ends the pass.
BatchPass::Outcome BatchPass::ConfirmCommand(const BatchCommand& command) {
    if (command.written.HasOptions) host_.SetStatus(StatusPanel::Second, command.line);
    if (!command.asks) return std::nullopt;
    int answer = host_.Ask(
        QuestionBox(kProcessLine + command.written.CommandPart + L"   /" + command.written.OptionsPart,
                    kStyleYesNoCancelQuestion)
            .ClosesUnattendedWith(kAnswerNo));
    if (answer == kAnswerNo) return Skip();
    if (answer != kAnswerYes) return Break();
    return std::nullopt;
}

// A run executes each line's own lines: those of the lines before stay in
// the list, disabled.
void BatchPass::DisableListForRun() {
    for (int i = 0; i < app_.todo.Count(); ++i)
        if (app_.todo.GetState(i) != LineState::Disabled) app_.todo.SetState(i, LineState::Disabled);
    ShowPanelColour(app_.display, host_, PanelColour::Idle);
}

// The line's job becomes the current one; options that cannot be read skip
// the line with their message.
BatchPass::Outcome BatchPass::TakeJob(const BatchCommand& command) {
    app_.job = command.job;
    if (command.options.error) {
        host_.Ask(ErrorBox(*command.options.error).ClosesUnattendedWith(kAnswerOk));
        return Skip();
    }
    app_.options.DirDateNameFormat = command.options.DirDateNameFormat;
    app_.pass.DatedDirName = DatedDirName(app_.options, batchStartTime_);
    if (!command.filterNote.empty()) Note(command.filterNote);
    return std::nullopt;
}

// The command taken apart at ">": a sign too early, the source's drive and
// paths that name no folder skip the line.
BatchPass::Outcome BatchPass::CheckSplit(const BatchCommand& command) {
    const JobSplit& job = command.split;
    if (job.status == JobSplit::Status::SignTooEarly) {
        host_.Ask(ErrorBox(job.ErrorText).ClosesUnattendedWith(kAnswerOk));
        return Skip();
    }
    if (const std::wstring root = DriveRootOf(job.SourcePath); !root.empty() && !DriveReady(root))
        return DriveNotReady(WarningLine(kSourceDriveNotReady, root));
    if (job.MaskWarning) Note(*job.MaskWarning);
    if (job.status == JobSplit::Status::BadPaths) {
        host_.Ask(ErrorBox(job.ErrorText).ClosesUnattendedWith(kAnswerOk));
        Note(WarningLine(kNoteSkipped, job.ErrorText));
        return Skip();
    }
    return std::nullopt;
}

// Network locations of the folders as written ("on this computer" goes ahead
// only on OK, "not ready" tells and skips), a restore from a missing backup,
// "(nul)" where it names no folder, and the target's drive.
BatchPass::Outcome BatchPass::CheckLocations(const BatchCommand& command) {
    const unsigned limitMs = UnattendedNetworkTestLimitMs(app_);
    for (const std::wstring* location : {&command.split.SourceFolder, &command.split.Target}) {
        bool timedOut = false;
        const auto state =
            TestNetworkLocation(*location, host_, app_.flags.BreakFlag, limitMs, &timedOut, kNetworkQuestion + *location);
        if (state == Unreachable) {
            if (timedOut)
                Note(WarningLine(kNoteSkipped, kNetworkNoAnswer + std::to_wstring(limitMs / 1000) + L" s: " + *location),
                     true);
            ++result_.skippedLines;
            return app_.flags.BreakFlag ? Next::Stop : Next::Line;
        }
    }
    if (app_.job.Mode == CopyMode::Restore && !IsDirectory(command.split.Target)) {
        std::wstring text = kRestoreMissing + command.split.Target;
        host_.Ask(ErrorBox(text).ClosesUnattendedWith(kAnswerOk));
        Note(WarningLine(kNoteSkipped, text));
        return Skip();
    }
    const std::wstring& target = command.target;
    if (target == kNulTarget) {
        // "(nul)" names no folder; only an erase-source line may write it.
        // Tested before the source checks, so a line skipped here neither
        // asks for nor creates its source folder.
        Note(WarningLine(kSkipCreateTarget, target));
        return Skip();
    }
    if (const std::wstring root = DriveRootOf(target); !root.empty() && !DriveReady(root))
        return DriveNotReady(WarningLine(kTargetDriveNotReady, root));
    return std::nullopt;
}

// A missing source folder is made when the user (or, unattended, the mode)
// allows it; otherwise the line is skipped.
BatchPass::Outcome BatchPass::EnsureSourceFolder(const std::wstring& source) {
    if (IsDirectory(source)) return std::nullopt;
    // An unattended run asks nobody; an empty new source would make a mirror
    // line delete the whole target, so that one line is skipped instead.
    const int createAnswer = sourceCreate_.Ask(
        host_, ChoiceBox(ChoiceKind::Warning, kButtonYes | kButtonNo | kButtonAbort | kButtonNoToAll,
                         kSourceNotFoundQuestion + source + kSourceNotFoundTail)
                   .NotAskedFromQuietLevel(2, app_.job.Mode == CopyMode::Mirror ? kAnswerNo : kAnswerYes));
    if (createAnswer == kAnswerYes) (void)MakeFolder(source);
    if (!IsDirectory(source)) {
        Note(WarningLine(kSourceNotFoundNote, source));
        ++result_.skippedLines;
        if (createAnswer == kAnswerAbort) return Break();
        return Next::Line;
    }
    // The job ran, but on a folder that was not there: not a clean run, and
    // the report says why.
    if (app_.flags.QuietLevel == 2) {
        Note(WarningLine(kSourceCreatedNote, source));
        ++result_.createdSources;
    }
    host_.Changed(kPanesPart);
    return std::nullopt;
}

// A missing target folder: made now (Yes), left to the execution (No, the
// answer of a run without questions), or the line skipped.
BatchPass::Outcome BatchPass::EnsureTargetFolder(const std::wstring& target) {
    if (IsDirectory(target)) return std::nullopt;
    const int answer =
        host_.Ask(ChoiceBox(ChoiceKind::Confirmation, kButtonYes | kButtonNo | kButtonCancel | kButtonAbort,
                            kCreateTargetQuestion + target)
                      .NotAskedFromQuietLevel(1, kAnswerNo));
    if (answer == kAnswerYes) {
        if (!MakeFolder(target)) {
            Note(WarningLine(kCannotCreateTarget, (target.starts_with(L"\\\\") ? kAccessDenied : L"") + target));
            return Skip();
        }
        host_.Changed(kPanesPart);
    } else if (answer == kAnswerNo) {
        Note(WarningLine(kNewTarget, target));
    } else {
        Note(WarningLine(kSkipCreateTarget, target));
        ++result_.skippedLines;
        if (answer == kAnswerAbort) return Break();
        return Next::Line;
    }
    return std::nullopt;
}

BatchPass::Next BatchPass::PreviewAndExecute(const BatchCommand& command) {
    app_.job.SourceDir = WithRootBackslash(command.split.SourceFolder);
    app_.job.TargetDir = WithRootBackslash(command.target);
    const int previewErrors = app_.pass.previewTotals.Errors;
    const int firstListed = app_.todo.Count();
    const std::size_t firstReported = app_.report.lines.size();
    RunPreview(app_, host_, Origin::Program);
    // Folders that could not be listed, a refused job: the run did not do
    // all it was asked to.
    result_.errors += app_.pass.previewTotals.Errors - previewErrors;
    ReportPreviewWarnings(firstListed, firstReported);
    if (mode_ == BatchMode::Run && !app_.flags.BreakFlag) {
        ShowFirstPanel(app_.display, host_, command.commandPart);
        ExecutionSummary summary = ExecuteList(app_, host_, Origin::Program);
        result_.errors += summary.errors;
        host_.Changed(kListPart);
    }
    CountWarningsLeftUndone(firstListed);
    return app_.flags.BreakFlag ? Next::Stop : Next::Line;
}

void BatchPass::ReportPreviewWarnings(int firstListed, std::size_t firstReported) {
    if (app_.flags.QuietLevel != 2) return;
    const std::vector<std::wstring> reported(app_.report.lines.begin() + static_cast<std::ptrdiff_t>(firstReported),
                                             app_.report.lines.end());
    for (int i = firstListed; i < app_.todo.Count(); ++i) {
        const std::wstring& text = app_.todo.Get(i);
        if (!IsWarningLine(text)) continue;
        if (std::find(reported.begin(), reported.end(), text) == reported.end()) AddReportLine(app_.report, app_.options, text);
    }
}

void BatchPass::CountWarningsLeftUndone(int firstListed) {
    if (app_.flags.QuietLevel != 2) return;
    for (int i = firstListed; i < app_.todo.Count(); ++i) {
        // The preview's warnings of things left undone (a file not copied, a
        // folder not deleted) make an unattended run's exit code at least 1;
        // one whose line was then carried out in full does not.
        if (app_.todo.Get(i).starts_with(kPreviewWarningPrefix) &&
            !WarningSettledByItsLine(app_.todo, app_.report, app_.options, i))
            ++app_.outcome.UnattendedWarnings;
    }
}

void BatchPass::EndSteps() {
    host_.SetBusyCursor(false);
    ResetJobFilters(app_.job, app_.display, host_);
    app_.options.DirDateNameFormat = savedDateFormat_;
    app_.flags.BusyFlag = false;

    // The pass's last notes end the view (a list of a few rows shows them
    // all the same).
    if (mode_ == BatchMode::List) {
        bool warnings = false;
        for (const auto& reported : app_.report.lines)
            if (IsWarningLine(reported)) warnings = true;
        if (warnings) {
            app_.todo.Add(kThereAreWarnings);
            ShowReportTab(app_.display, host_);
        }
    } else {
        // What did not go well is read on the Report page, also when no
        // line came to be executed (its execution would have shown it).
        bool troubles = false;
        for (const auto& reported : app_.report.lines)
            if (IsWarningLine(reported) || reported.starts_with(L"ERR")) troubles = true;
        if (troubles) {
            host_.Changed(kReportPart);
            ShowReportTab(app_.display, host_);
            ShowPage(app_.display, host_, Page::Report);
        }
    }
    ShowListLine(app_.display, host_, app_.todo.Count() - 1);

    result_.broken = app_.flags.BreakFlag;
    if (app_.flags.BreakFlag) {
        // The saved report of an unattended run says that, and where, the
        // run was broken off, whoever broke it.
        if (app_.flags.QuietLevel == 2)
            AddReportLine(app_.report, app_.options, WarningLine(kBrokenOffNote, currentLine_ ? TrimBlanks(*currentLine_) : std::wstring_view()));
        host_.SetStatus(StatusPanel::Second, kBatchBreaked);
    } else {
        host_.SetStatus(StatusPanel::Second, std::wstring(L"# BATCH ") + (mode_ == BatchMode::List ? L"LIST" : L"RUN") +
                                                 L" done! " + L" Time: " +
                                                 ElapsedClockText(TickMilliseconds() - app_.flags.StartTime));
        AddReportLine(app_.report, app_.options, L"#=" + app_.display.firstPanelText);
    }
    host_.Changed(kReportPart | kControlsPart);
}

}  // namespace

BatchPassResult RunBatch(AppState& app, Host& host, BatchMode mode) { return BatchPass(app, host, mode).Run(); }

void ResetJobFilters(JobSettings& job, DisplayState& display, Host& host) {
    job.DateFilter = false;
    job.SizeFilter = false;
    job.ExcludeFileMasks.clear();
    job.IncludeDirs.clear();
    job.ExcludeDirs.clear();
    job.DeleteSource = DeleteSourceState::Off;
    job.KeepOldVersion = false;
    job.NewFilesOnly = false;
    job.ExistFilesOnly = false;
    job.ExistDirsOnly = false;
    job.NewDirsOnly = false;
    job.IncludeSourcePath = false;
    job.OldVersionStamp = kQualifierKeepOld;
    display.shownFilterTab = FilterTab::Main;
    host.Changed(kControlsPart);
}
