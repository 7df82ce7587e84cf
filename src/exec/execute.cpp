#include "exec/execute.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "exec/copy_ahead.h"
#include "exec/delete.h"
#include "exec/file_copy.h"
#include "exec/link_guard.h"
#include "exec/retry_script.h"
#include "state/busy_guard.h"
#include "state/asking_policy.h"
#include "system/copy_journal.h"
#include "system/date_time.h"
#include "system/drives.h"
#include "system/file_links.h"
#include "system/launch.h"
#include "system/number_format.h"
#include "system/path_text.h"
#include "system/paths.h"
#include "system/remembered_choice.h"
#include "system/retry_choice.h"
#include "system/text_helpers.h"
#include "system/tick_clock.h"
#include "system/unsettled_copies.h"
#include "system/whole_file.h"
#include "todo/todo_list.h"
#include "state/report_lines.h"

namespace {

constexpr wchar_t kCaptionPrefix[] = L" Fendra - ";
constexpr wchar_t kPleaseWait[] = L"Please WAIT... ";
constexpr wchar_t kShredWait[] = L"Shread WAIT.... +";
constexpr wchar_t kBreaked[] = L" # Breaked #";
constexpr wchar_t kNotAbsolute[] = L"ERROR - No folder for this line, not carried out: ";
constexpr wchar_t kNoRoomBesideOld[] = L"ERROR - No room for the new version beside the old one, which is kept (";
constexpr wchar_t kNoRoomBytes[] = L" bytes more needed): ";
constexpr wchar_t kMoveSourceKept[] = L"ERROR - Source kept, its copy was not made: ";
constexpr wchar_t kLinkInTheWay[] = L"ERROR - Link in the way, not followed: ";
constexpr wchar_t kLinkNotRemoved[] = L"ERROR - Unable to delete link, not followed: ";
constexpr wchar_t kOnlyTheLink[] = L" (the link only)";
constexpr wchar_t kShreddedLinkNot[] = L"#-WARNING: Not shredded, a link: only the link is deleted: ";
constexpr wchar_t kShreddedNamesNot[] = L"#-WARNING: Not shredded, the file has other names: only this name is recycled: ";
// FAT keeps write times in steps of two seconds.
constexpr std::uint64_t kTimeTolerance = 2ULL * 10'000'000ULL;
constexpr DWORD kSettableAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                      FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Whether target already holds what source holds: the same size and write
// time, or (when allowed) a clearly newer version.
bool TargetHoldsSource(const std::wstring& source, const std::wstring& target, bool newerWillDo) {
    PathFacts s, t;
    if (!ReadPathFacts(source, s).ok() || s.IsDirectory() || !ReadPathFacts(target, t).ok() || t.IsDirectory())
        return false;
    if (newerWillDo && t.lastWrite > s.lastWrite + kTimeTolerance) return true;
    std::uint64_t apart = t.lastWrite > s.lastWrite ? t.lastWrite - s.lastWrite : s.lastWrite - t.lastWrite;
    return apart <= kTimeTolerance && t.size == s.size;
}

// The attributes of the path; INVALID_FILE_ATTRIBUTES when there is nothing.
std::uint32_t AttributesOf(const std::wstring& path) {
    std::uint32_t attributes = INVALID_FILE_ATTRIBUTES;
    (void)ReadAttributes(path, attributes);
    return attributes;
}

std::wstring CopyErrorText(CopyStatus status, const std::wstring& source, const std::wstring& target,
                           const std::wstring& note) {
    switch (status) {
        case CopyStatus::SourceUnreadable: return L"ERROR - Unable to read file: " + source;
        case CopyStatus::SourceDenied: return L"ERROR - File access denied: " + source;
        case CopyStatus::SourceSharing: return L"ERROR - File sharing violation " + source;
        case CopyStatus::TargetDenied: return L"ERROR - File access denied: " + target;
        case CopyStatus::TargetSharing: return L"ERROR - File sharing violation: " + target;
        case CopyStatus::TargetNotWritable:
        case CopyStatus::WriteFailed: return L"ERROR - Unable to write file: " + note + target;
        case CopyStatus::VerifyFailed: return L"ERROR - Verify copy fails: " + note + target;
        default: return L"ERROR file copy: " + source;
    }
}

// Where a file that could not be deleted was left, for its error line.
std::wstring LeftAtText(const std::wstring& leftAt) {
    return leftAt.empty() ? std::wstring() : L" (left as " + leftAt + L")";
}

class Execution {
public:
    Execution(AppState& app, Host& host, Origin origin)
        : app_(app),
          host_(host),
          origin_(origin),
          copyContext_{app.job, app.options, app.environment, app.flags, app.pass.execTotals, app.phases, app.copies},
          ahead_(app.options.CopyThreads) {
        app_.copies.Unsettled().FlushAtOnce(ahead_.Threads());
    }

    ExecutionSummary Run();

private:
    enum class CopyOutcome { Next, Untouched, Stop };
    enum class LineOutcome { Passed, Untouched };

    // A line's path on one side; one that does not resolve is reported.
    std::wstring ResolvedPath(std::wstring_view line, int index, Side side) {
        return ResolveLinePathReportingFailure(app_.todo, app_.report, app_.options, line, index, side);
    }

    // The steps of Run, in their order.
    bool StartOwnRun();
    void BeginWalk();
    [[nodiscard]] int FirstLine() const;
    int WalkList(int q);
    void FollowBlock(int q, const std::wstring& line);
    LineOutcome CarryOutLine(int q, const std::wstring& line);
    void EndWalk();
    void WriteSummary(int undone);
    void StartRetryScript();
    void ShowOutcome();

    void CreateDirectory(int q, const std::wstring& line);
    void DeleteDirectory(int q, const std::wstring& line);
    void DeleteFile(int q, const std::wstring& line);
    void RemoveFileOfLine(const std::wstring& line, const std::wstring& path, std::wstring& leftAs);
    // A copy line's attempts: its paths, and what the last attempt found.
    struct CopyAttempt {
        bool reverse = false;
        bool quick = false;  // the target is taken to be missing, as the preview found it
        std::wstring source;
        std::wstring target;
        std::wstring note;  // the target's protection, for the question and the error line
        CopyResult copy;
        CopyOutcome outcome = CopyOutcome::Next;
    };
    CopyOutcome CopyFile(int q, const std::wstring& line);
    AttemptResult TryCopy(int q, const std::wstring& line, CopyAttempt& attempt);
    CopyResult CopyNewFile(int q, const std::wstring& source, const std::wstring& target);
    void QueueCopiesAhead(int q);
    bool MayOverwriteProtected(const std::wstring& note, const std::wstring& target);
    bool PrepareTarget(int q, const std::wstring& line, const std::wstring& target);
    bool TargetDriveGone(const std::wstring& target);
    void RecordCopy(int q, bool reverse, const std::wstring& source, const std::wstring& target);
    void SettleCopies();
    void ReportUnsettled(const std::vector<UnsettledCopies::Failure>& failures);
    std::optional<std::wstring> ReportFailedCopy(CopyStatus status, const std::wstring& source, const std::wstring& target,
                                                 const std::wstring& note, std::uint64_t noRoomBesideOld);
    CopyOutcome GiveUpCopy(int q, RetryDecision decision, const std::wstring& source, const std::wstring& target);
    void DisableMoveSourceDeletion(int q);
    bool MoveSourceMayGo(int q, const std::wstring& path);
    bool RefusedAsRelative(const std::wstring& path);
    bool InFolderNotMade(int q, const std::wstring& line);
    bool RefusedBehindLink(const std::wstring& path);
    bool RemoveLink(int q, const std::wstring& path, bool folder);
    void ShowProgress(int q);
    [[nodiscard]] int LinesLeftUndone(int q) const;
    bool TargetDriveReady(const std::wstring& root);

    AppState& app_;
    Host& host_;
    Origin origin_;
    const FileCopyContext copyContext_;
    bool ownsRun_ = false;
    ExecutionSummary summary_;
    RetryScript script_;
    int label_ = -1;
    int copiedLine_ = -1;  // the last copy line carried out in this execution
    int stop_ = 0;
    RememberedChoice overwrite_{kAnswerAll};
    // A quiet run ignores a failed copy without asking.
    RetryChoice copyFailure_{ChoiceBox(ChoiceKind::Error, kButtonAbort | kButtonRetry | kButtonIgnore | kButtonAll, L"")
                                 .NotAskedFromQuietLevel(1, kAnswerIgnore)};
    // A file or folder that could not be deleted, or a folder that could not
    // be made, is reported and passed over.
    RetryChoice deleteFailure_ = RetryChoice::PassOver();
    RetryChoice folderFailure_ = RetryChoice::PassOver();
    std::wstring progressText_;
    std::wstring readyRoot_;  // the last target root whose volume answered
    // Folders of this run that could not be made: the lines inside them are
    // passed over, their folder's error line stands for them.
    std::vector<std::wstring> foldersNotMade_;
    // Nothing is written or deleted through a link below the job's folders.
    LinkGuard links_;
    bool topsPending_ = true;  // the next label holds the job's top folders
    // New files copied on other threads ahead of their lines.
    CopyAhead ahead_;
};

// Whether the target's drive answers. The volume query costs a round trip to
// the system's mount manager and even the root's presence costs several
// calls, so the root is asked about once per target root of the run before
// its first copy and afterwards only when a copy failed: a drive that went
// away makes the copy fail. That the root is still there is what catches a
// removed drive (Wine keeps answering the volume query for one).
bool Execution::TargetDriveReady(const std::wstring& root) {
    if (!DriveRootPresent(root)) {
        readyRoot_.clear();
        return false;
    }
    if (SamePath(root, readyRoot_)) return true;
    if (!DriveReady(root)) return false;
    readyRoot_ = root;
    return true;
}

ExecutionSummary Execution::Run() {
    ownsRun_ = OwnsRun(origin_);
    if (ownsRun_ && !StartOwnRun()) return summary_;
    BeginWalk();
    // A copy or deletion that meets a drive without its medium fails and is
    // reported (the drive is asked about after a failed copy) instead of
    // stopping the run at the system's "insert a disk" box.
    QuietCriticalErrors quiet;
    app_.copies.Unsettled().Accept(true);
    const int q = WalkList(FirstLine());
    const int undone = app_.flags.BreakFlag || stop_ != 0 ? LinesLeftUndone(q) : 0;
    EndWalk();
    if (ownsRun_) WriteSummary(undone);
    if (app_.flags.BreakFlag)
        host_.SetStatus(StatusPanel::Second, kBreaked);
    else if (script_.HasCopies())
        StartRetryScript();
    summary_.retryScriptLines = script_.Lines();
    // Every copy of this execution has taken its name or been removed.
    app_.copies.Journal().Close();
    ShowOutcome();
    return summary_;
}

// A start that owns the run asks the busy guard, resets the totals and
// refuses an empty list. False when the execution does not start.
bool Execution::StartOwnRun() {
    if (BusyGuard(app_.flags, host_)) return false;
    app_.pass.execTotals = {};
    app_.flags.StartTime = TickMilliseconds();
    if (app_.todo.Empty()) {
        host_.Ask(InfoBox(kNothingToDo));
        return false;
    }
    ShowPanelColour(app_.display, host_, PanelColour::Idle);
    app_.flags.BusyFlag = true;
    // A moment for the idle frame to be seen before the run takes the
    // thread (a run started at once would repaint it straight away).
    host_.PauseForViewer(128);
    return true;
}

void Execution::BeginWalk() {
    summary_.started = true;
    ShowFirstPanel(app_.display, host_, L"");
    script_.Begin();
    host_.Changed(kListPart);
    host_.SetBusyCursor(true);
    app_.flags.BreakFlag = false;
    app_.flags.ChecksumAbort = 0;
}

// A start that owns the run walks the whole list; a batch pass's starts just
// above the first line not yet disabled, which is normally its new block's
// header.
int Execution::FirstLine() const {
    int q = 0;
    if (!AddsToBatchPass(origin_)) return q;
    while (q < app_.todo.Count() - 1 && app_.todo.GetState(q) == LineState::Disabled) ++q;
    return q > 0 ? q - 1 : q;
}

// Carries out the lines from `q` on until the end of the list, a stop or a
// break; returns the line the walk ended at.
int Execution::WalkList(int q) {
    while (q < app_.todo.Count() && stop_ == 0 && !app_.flags.BreakFlag) {
        const std::wstring line = app_.todo.Get(q);
        FollowBlock(q, line);
        if (app_.todo.GetState(q) != LineState::Disabled && CarryOutLine(q, line) == LineOutcome::Untouched) {
            ++q;  // the line stays as it is, and so does the progress display
            continue;
        }
        // A line the walk ended on was not carried out: the progress shows
        // the lines done, not this one as well.
        if (stop_ != 0 || app_.flags.BreakFlag) {
            ShowProgress(q);
            break;
        }
        if (q % 16 == 0) host_.ProcessMessages();
        ++q;
        ShowProgress(q);
    }
    return q;
}

// Whatever its state, a line may start a block (its label holds the paths,
// the first label the job's top folders) or end one (its header names the
// job in the caption).
void Execution::FollowBlock(int q, const std::wstring& line) {
    if (IsLabelLine(line)) label_ = q;
    if (!IsLabelLine(app_.todo.Get(label_))) label_ = q;
    if (IsLabelLine(line) && topsPending_) {
        links_.SetTops(LeftPart(line), RightPart(line));
        topsPending_ = false;
    }
    if (line.starts_with(kBlockEndPrefix)) {
        topsPending_ = true;
        size_t dash = line.find(L"- ");
        host_.SetCaption(kCaptionPrefix + (dash == std::wstring::npos ? line : line.substr(dash)));
    }
}

// One Enabled or Reverse line, by its type; a line the walk passes without a
// stop is disabled afterwards.
Execution::LineOutcome Execution::CarryOutLine(int q, const std::wstring& line) {
    if (InFolderNotMade(q, line)) {
        if (LineType(line) == kTypeCopy) DisableMoveSourceDeletion(q);
        return LineOutcome::Untouched;  // left as it is: not carried out
    }
    host_.SetStatus(StatusPanel::Second,
                    kPleaseWait + std::wstring(1, LineType(line)) + std::wstring(LastPathComponent(LinePart(line, Side::Right))));
    host_.SetBusyCursor(true);
    switch (LineType(line)) {
        case kTypeCreateDir: CreateDirectory(q, line); break;
        case kTypeDeleteDir:
            SettleCopies();
            DeleteDirectory(q, line);
            break;
        case kTypeDeleteFile:
            // A move's source goes only once its copy is on the disk.
            SettleCopies();
            DeleteFile(q, line);
            break;
        case kTypeCopy:
            if (CopyFile(q, line) == CopyOutcome::Untouched) return LineOutcome::Untouched;
            break;
        default: break;
    }
    if (stop_ == 0 && app_.todo.GetState(q) != LineState::Disabled) app_.todo.SetState(q, LineState::Disabled);
    return LineOutcome::Passed;
}

// Every copy is on the disk before the execution reports its end.
void Execution::EndWalk() {
    SettleCopies();
    app_.copies.Unsettled().Accept(false);
    host_.SetBusyCursor(false);
    host_.SetCaption(kCaptionPrefix + app_.environment.DefaultBatchFile);
}

// The summary of a run this execution owns: the done line (and what was left
// undone or skipped), the counts in the status bar and the progress in the
// report.
void Execution::WriteSummary(int undone) {
    app_.todo.Add(kExecDoneLine);
    if (undone > 0) app_.todo.Add(kExecBrokenLine + std::to_wstring(undone));
    if (summary_.skipped > 0) app_.todo.Add(kExecSkippedLine + std::to_wstring(summary_.skipped));
    ShowListLine(app_.display, host_, app_.todo.Count() - 1);
    app_.flags.BusyFlag = false;
    host_.SetStatus(StatusPanel::Second,
                    L"# EXEC done! Del. files: " + std::to_wstring(summary_.deletedFiles) + L",  dirs " +
                        std::to_wstring(summary_.deletedDirs) + L",  Time: " +
                        ElapsedClockText(TickMilliseconds() - app_.flags.StartTime, true) +
                        (summary_.skipped > 0 ? kSkippedStatus + std::to_wstring(summary_.skipped) : L""));
    AddReportLine(app_.report, app_.options, L"#=" + progressText_);
}

// The copies deferred with "All" go to a console script, started at once.
void Execution::StartRetryScript() {
    std::wstring path = script_.Finish(app_.environment.TempFolder);
    if (WriteFileSafely(path, script_.Encode()).ok()) {
        summary_.retryScriptPath = path;
        // Quoted, so that a folder with blanks names the script and nothing else.
        (void)RunProgram(host_, L"\"" + path + L"\"", L"");
    } else {
        AddReportLine(app_.report, app_.options, L"ERROR - Unable to write file: " + path);
        ++summary_.errors;
    }
}

// The report page when there is something to read, and the colours.
void Execution::ShowOutcome() {
    if (!app_.report.lines.empty()) {
        host_.Changed(kReportPart);
        // Without Make Report the page has no tab until now.
        ShowReportTab(app_.display, host_);
        ShowPage(app_.display, host_, Page::Report);
    }
    if (summary_.errors > 0) ShowReportAlert(app_.display, host_, true);
    // Done only when everything listed was done.
    PanelColour end = summary_.errors == 0 && summary_.skipped == 0 && !app_.flags.BreakFlag ? PanelColour::Done
                                                                                         : PanelColour::Alert;
    ShowPanelColour(app_.display, host_, end);
}

// The lines from q on that the walk would still have carried out.
int Execution::LinesLeftUndone(int q) const {
    int undone = 0;
    for (int i = q; i < app_.todo.Count(); ++i) {
        const wchar_t type = LineType(app_.todo.Get(i));
        if (app_.todo.GetState(i) != LineState::Disabled &&
            (type == kTypeCreateDir || type == kTypeDeleteDir || type == kTypeDeleteFile || type == kTypeCopy))
            ++undone;
    }
    return undone;
}

void Execution::ShowProgress(int q) {
    int count = app_.todo.Count();
    int percent = count > 0 ? static_cast<int>(static_cast<long long>(q) * 100 / count) : 100;
    progressText_ = (ownsRun_ ? std::to_wstring(percent) + L"%, " : std::to_wstring(q) + L" Lines, ") + L"Copy: " +
                    std::to_wstring(app_.pass.execTotals.CopiedFiles) + L", Bytes: " +
                    RoundedNumberText(app_.pass.execTotals.CopiedBytes) + L", Time: " +
                    ElapsedClockText(TickMilliseconds() - app_.flags.StartTime, false) + L", Esc=BREAK";
    ShowFirstPanel(app_.display, host_, progressText_);
    host_.SetProgress(percent);
}

// A name with no label above it would otherwise act on the program's
// current folder.
bool Execution::RefusedAsRelative(const std::wstring& path) {
    if (IsAbsolutePath(path)) return false;
    AddReportLine(app_.report, app_.options, kNotAbsolute + path);
    ++summary_.errors;
    return true;
}

bool Execution::InFolderNotMade(int q, const std::wstring& line) {
    if (foldersNotMade_.empty()) return false;
    const std::wstring target =
        ResolvedPath(line, q, app_.todo.GetState(q) == LineState::Reverse ? Side::Left : Side::Right);
    for (const std::wstring& folder : foldersNotMade_)
        if (StartsWithNoCase(target, folder)) return true;
    return false;
}

// A line whose item lies behind a link below the job's folders is not
// carried out: that would write or delete what the link leads to.
bool Execution::RefusedBehindLink(const std::wstring& path) {
    if (!links_.BehindLink(path)) return false;
    AddReportLine(app_.report, app_.options, kLinkInTheWay + path);
    ++summary_.errors;
    return true;
}

// Removes a link as a link, never what it leads to; where the system cannot
// remove the link itself (it would follow it), the link stays and that is an
// error.
bool Execution::RemoveLink(int q, const std::wstring& path, bool folder) {
    const RetryDecision decision = deleteFailure_.Run(
        host_, [&] { return RemoveLinkItself(path) == 0 ? AttemptResult::Done : AttemptResult::Failed; },
        [&] {
            AddReportLine(app_.report, app_.options, kLinkNotRemoved + path);
            ++summary_.errors;
            return std::optional<std::wstring>();
        });
    if (decision != RetryDecision::Done) return false;
    links_.Forget();
    if (folder) {
        ++summary_.deletedDirs;
        AddReportLine(app_.report, app_.options, L"  $delete D: " + path + kOnlyTheLink);
    } else {
        ++summary_.deletedFiles;
        AddReportLine(app_.report, app_.options, L"  *delete F: " + path + kOnlyTheLink);
    }
    app_.todo.SetQualifier(q, kQualifierExecuted);
    return true;
}

void Execution::CreateDirectory(int q, const std::wstring& line) {
    std::wstring path = ResolvedPath(line, q, Side::Right);
    if (RefusedAsRelative(path) || RefusedAsRelative(ResolvedPath(line, q, Side::Left))) return;
    if (links_.IsLink(path)) {
        // Nothing is made through it, and the lines inside pass over.
        AddReportLine(app_.report, app_.options, kLinkInTheWay + path);
        foldersNotMade_.push_back(AddTrailingBackslash(path));
        ++summary_.errors;
        return;
    }
    const RetryDecision decision = folderFailure_.Run(
        host_,
        [&] {
            (void)CreateDirectoryPath(path);
            return IsDirectory(path) ? AttemptResult::Done : AttemptResult::Failed;
        },
        [&] {
            // One folder that cannot be made (a file of that name stands
            // there, no right to make it) costs its own lines, not the rest
            // of the job.
            std::wstring message =
                L"ERROR create dir: " + path + (path.starts_with(L"\\\\") ? L" (access denied?)" : L"");
            host_.Ask(ErrorBox(message).NotAskedFromQuietLevel(1));
            AddReportLine(app_.report, app_.options, message);
            foldersNotMade_.push_back(AddTrailingBackslash(path));
            ++summary_.errors;
            return std::optional<std::wstring>();
        });
    if (decision == RetryDecision::Done) {
        std::wstring source = ResolvedPath(line, q, Side::Left);
        std::uint32_t attributes = 0;
        if (app_.options.CopyFileAttrib && ReadAttributes(source, attributes).ok())
            (void)WriteAttributes(path, attributes & kSettableAttributes);
        LocalFileTimes times;
        if (app_.options.SetNTCreationDate && GetFileTimes(source, times)) (void)SetFileTimes(path, times);
        AddReportLine(app_.report, app_.options, L"  [create D: " + path);
        app_.todo.SetQualifier(q, kQualifierExecuted);
        // The new files of the folder may now be made ahead.
        QueueCopiesAhead(q);
    }
    if (RefreshesPanes(origin_)) host_.Changed(kPanesPart);
}

void Execution::DeleteDirectory(int q, const std::wstring& line) {
    std::wstring path = ResolvedPath(line, q, Side::Right);
    if (RefusedAsRelative(path) || RefusedBehindLink(path)) return;
    if (links_.IsLink(path)) {
        (void)RemoveLink(q, path, true);
        return;
    }
    if (!IsDirectory(path)) return;
    bool allowed = IsFolderEmpty(path) || (app_.options.DelNonEmptyDirsMirror && path.size() > 3);
    if (!allowed) {
        AddReportLine(app_.report, app_.options, L"ERROR - option not set to allow del.Dir: " + path);
        return;
    }
    std::wstring leftAt;
    const RetryDecision decision = deleteFailure_.Run(
        host_,
        [&] {
            (void)DeleteToRecycleBin(path, &leftAt);
            return PathExists(path) || !leftAt.empty() ? AttemptResult::Failed : AttemptResult::Done;
        },
        [&] {
            AddReportLine(app_.report, app_.options, L"ERROR - unable to del. Dir: " + path + LeftAtText(leftAt));
            ++summary_.errors;
            return std::optional<std::wstring>();
        });
    if (decision == RetryDecision::Done) {
        ++summary_.deletedDirs;
        app_.todo.SetQualifier(q, kQualifierExecuted);
        AddReportLine(app_.report, app_.options, L"  $delete D: " + path);
    }
}

void Execution::DeleteFile(int q, const std::wstring& line) {
    std::wstring path = ResolvedPath(line, label_, Side::Right);
    if (RefusedAsRelative(path) || RefusedBehindLink(path)) return;
    const bool link = links_.IsLink(path);
    if (!link && !FileExists(path)) return;
    if (IsMoveLine(line) && !MoveSourceMayGo(q, path)) {
        AddReportLine(app_.report, app_.options, kMoveSourceKept + path);
        ++summary_.errors;
        return;
    }
    if (link) {
        // Only the name goes; the file it leads to is not deleted, nor shredded.
        if (RemoveLink(q, path, false) && IsMoveShredLine(line)) {
            AddReportLine(app_.report, app_.options, kShreddedLinkNot + path);
            ++summary_.errors;
        }
        return;
    }
    int answer = kAnswerYes;
    if (AttributesOf(path) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) {
        // A quiet run deletes it without asking.
        answer = host_.Ask(QuestionBox(L"Delete system/ hidden/ read-only file ?\r\n\r\n" + path,
                                       kStyleYesNoCancelExclamation)
                               .NotAskedFromQuietLevel(1, kAnswerYes));
        if (answer == kAnswerCancel) app_.flags.BreakFlag = true;
    }
    std::wstring leftAs;
    const RetryDecision decision = deleteFailure_.Run(
        host_,
        [&] {
            // A file the person chose to keep stays, and counts as not deleted.
            if (answer == kAnswerYes) RemoveFileOfLine(line, path, leftAs);
            return PathExists(path) || (!leftAs.empty() && PathExists(leftAs)) ? AttemptResult::Failed
                                                                                : AttemptResult::Done;
        },
        [&] {
            // The shred or the recycling may have moved the file and not
            // finished: it is not deleted.
            AddReportLine(app_.report, app_.options, L"ERROR - Unable to delete file: " + path +
                                    (PathExists(path) ? std::wstring() : LeftAtText(leftAs)));
            host_.Changed(kListPart);
            ++summary_.errors;
            return std::optional<std::wstring>();
        });
    if (decision == RetryDecision::Done) {
        ++summary_.deletedFiles;
        AddReportLine(app_.report, app_.options, L"  *delete F: " + path);
        app_.todo.SetQualifier(q, kQualifierExecuted);
    }
}

// Shreds the file of a "SHREAD" line, recycles it otherwise; `leftAs` names
// where a deletion that could not finish left it.
void Execution::RemoveFileOfLine(const std::wstring& line, const std::wstring& path, std::wstring& leftAs) {
    if (IsMoveShredLine(line) && NameCountOf(path).value_or(1) > 1) {
        // Overwriting would destroy the file under its other names too.
        if (DeleteToRecycleBin(path, &leftAs)) {
            AddReportLine(app_.report, app_.options, kShreddedNamesNot + path);
            ++summary_.errors;
        }
    } else if (IsMoveShredLine(line)) {
        host_.SetStatus(StatusPanel::Second, kShredWait + std::wstring(LastPathComponent(path)));
        (void)ShredFile(host_, path, &leftAs);
    } else {
        (void)DeleteToRecycleBin(path, &leftAs);
    }
}

// A move deletes its source in the line after the copy; when the copy did
// not happen, that deletion must not happen either.
void Execution::DisableMoveSourceDeletion(int q) {
    if (q + 1 < app_.todo.Count() && IsMoveLine(app_.todo.Get(q + 1)))
        app_.todo.SetState(q + 1, LineState::Disabled);
}

// The source of a move goes only when its copy was carried out in this
// execution. A move line without a copy line of its own stands for a target
// that already holds this version or a newer one; a copy carried out in an
// earlier execution counts when the target still holds the same file.
bool Execution::MoveSourceMayGo(int q, const std::wstring& path) {
    const std::wstring above = app_.todo.Get(q - 1);
    if (LineType(above) == kTypeCopy) {
        std::wstring source = ResolvedPath(above, label_, Side::Left);
        if (SamePath(source, path)) {
            if (copiedLine_ == q - 1 && LineQualifier(above) == kQualifierExecuted) return true;
            return LineQualifier(above) == kQualifierExecuted &&
                   TargetHoldsSource(path, ResolvedPath(above, label_, Side::Right), false);
        }
    }
    const std::wstring label = app_.todo.Get(label_);
    auto bare = [](std::wstring_view folder) {  // "C:\" and "C:" name the same root
        return folder.ends_with(L'\\') ? folder.substr(0, folder.size() - 1) : folder;
    };
    const std::wstring folder = FolderOfPath(path);
    if (!IsLabelLine(label) || !SamePath(bare(LeftPart(label)), bare(folder))) return false;
    std::wstring target = JoinPath(RightPart(label), LastPathComponent(path));
    return IsAbsolutePath(target) && TargetHoldsSource(path, target, true);
}

// The warning a protected target gets in its question and error line; empty
// for an ordinary file or none.
std::wstring ProtectionNote(std::uint32_t targetAttributes) {
    if (targetAttributes == INVALID_FILE_ATTRIBUTES) return {};
    if (targetAttributes & (FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN)) return L" *SYSTEM OR HIDDEN FILE*  ";
    if (targetAttributes & FILE_ATTRIBUTE_READONLY) return L" *Read-only file*  ";
    return {};
}

// A copy made without looking at the target first found it there after all,
// or could not replace it: the full checks must run.
bool TargetChangedSincePreview(CopyStatus status) {
    return status == CopyStatus::TargetExists || status == CopyStatus::TargetDenied || status == CopyStatus::TargetSharing ||
           status == CopyStatus::TargetNotWritable;
}

Execution::CopyOutcome Execution::CopyFile(int q, const std::wstring& line) {
    CopyAttempt attempt;
    attempt.reverse = app_.todo.GetState(q) == LineState::Reverse;
    // A file the preview found missing on the target is created straight
    // away: looking at the target first costs about as much as copying a
    // small file (under Wine a name that is not there means a scan of its
    // folder). Should the target or its folder have changed since, the copy
    // touches nothing and the full checks run after all.
    attempt.quick = LineQualifier(line) == kQualifierNew && !attempt.reverse;
    const RetryDecision decision = copyFailure_.Run(
        host_, [&] { return TryCopy(q, line, attempt); },
        [&] {
            return ReportFailedCopy(attempt.copy.status, attempt.source, attempt.target, attempt.note,
                                    attempt.copy.noRoomBesideOld);
        });
    if (decision == RetryDecision::Done) return attempt.outcome;
    return GiveUpCopy(q, decision, attempt.source, attempt.target);
}

// One attempt at a copy line: Failed when the copy failed in a way the
// person may retry; Done otherwise, with what follows in `attempt.outcome`.
AttemptResult Execution::TryCopy(int q, const std::wstring& line, CopyAttempt& attempt) {
    auto done = [&attempt](CopyOutcome outcome) {
        attempt.outcome = outcome;
        return AttemptResult::Done;
    };
    std::wstring left = ResolvedPath(line, label_, Side::Left),
                 right = ResolvedPath(line, label_, Side::Right);
    if (RefusedAsRelative(left) || RefusedAsRelative(right)) {
        DisableMoveSourceDeletion(q);
        return done(CopyOutcome::Next);
    }
    attempt.source = attempt.reverse ? right : left;
    attempt.target = attempt.reverse ? left : right;
    const std::wstring& source = attempt.source;
    const std::wstring& target = attempt.target;
    const bool quick = attempt.quick;
    // A copy still waiting for its flush is held open: settled first
    // when this line reads or replaces it.
    if (app_.copies.Unsettled().Holds(source) || app_.copies.Unsettled().Holds(target)) SettleCopies();
    // A link where the copy would go, or on the way there, is not
    // written through. A new file's own name was not there at the
    // preview; should one stand there now, the copy finds it.
    if (quick ? links_.BehindLink(target) : links_.IsLink(target)) {
        AddReportLine(app_.report, app_.options, kLinkInTheWay + target);
        ++summary_.errors;
        DisableMoveSourceDeletion(q);
        return done(CopyOutcome::Next);
    }

    attempt.note = ProtectionNote(quick ? INVALID_FILE_ATTRIBUTES : AttributesOf(target));
    if (!attempt.note.empty() && !MayOverwriteProtected(attempt.note, target)) {
        DisableMoveSourceDeletion(q);
        AddReportLine(app_.report, app_.options, kNotOverwrittenReport + target);
        ++summary_.skipped;
        return done(CopyOutcome::Untouched);
    }
    if (!quick && !PrepareTarget(q, line, target)) return done(CopyOutcome::Next);
    // The drive is asked about before the first copy to it, and after a failed one.
    if (!SamePath(DriveRootOf(target), readyRoot_) && TargetDriveGone(target)) return done(CopyOutcome::Stop);

    // The total counts what was copied: a copy that failed or was broken
    // off gives back the bytes it had written on its way.
    const double bytesBefore = app_.pass.execTotals.CopiedBytes;
    CopyResult& copy = attempt.copy;
    copy = quick ? CopyNewFile(q, source, target)
                 : CopyFileWithProgress(copyContext_, host_, source, target, TargetKind::Any);
    if (copy.status != CopyStatus::Done) app_.pass.execTotals.CopiedBytes = bytesBefore;
    if (copy.status != CopyStatus::Done && !copy.cancelled() && TargetDriveGone(target)) return done(CopyOutcome::Stop);
    if (quick && TargetChangedSincePreview(copy.status)) {
        attempt.quick = false;
        return AttemptResult::Repeat;
    }
    if (copy.status == CopyStatus::Done) CompleteCopy(app_.job, app_.options, app_.flags, app_.todo, host_, source, target, copy);
    if (copy.status != CopyStatus::Done) app_.pass.execTotals.CopiedBytes = bytesBefore;
    if (copy.status == CopyStatus::Done) {
        RecordCopy(q, attempt.reverse, source, target);
        if (app_.copies.Unsettled().Full()) {
            PhaseClock::Scope timing(app_.phases, Phase::Close);
            ReportUnsettled(app_.copies.Unsettled().SettleInBackground());
        }
        return done(CopyOutcome::Next);
    }
    if (copy.cancelled()) {
        app_.flags.BreakFlag = true;
        stop_ = 1;
        return done(CopyOutcome::Stop);
    }
    return AttemptResult::Failed;
}

// A new file: its copy made ahead on another thread when there is one, and
// the next new files queued to be made meanwhile.
CopyResult Execution::CopyNewFile(int q, const std::wstring& source, const std::wstring& target) {
    std::unique_ptr<PreparedCopy> made;
    if (ahead_.Enabled()) {
        PhaseClock::Scope waiting(app_.phases, Phase::Write);
        made = ahead_.Take(q, source, target);
        // A source changed or gone since its copy was made: the line copies
        // it as it is now, or says why it cannot.
        if (made && !made->SourceAsRead()) made.reset();
    }
    QueueCopiesAhead(q);
    if (made) {
        ++summary_.copiedAhead;
        return made->TakeName(copyContext_);
    }
    const double bytesBefore = copyContext_.totals.CopiedBytes;
    CopyResult copy = CopyFileWithProgress(copyContext_, host_, source, target, TargetKind::MustBeNew);
    // A disk that is full may be full of copies made ahead for later lines:
    // without them the line meets the disk as one copy at a time would.
    if (copy.status == CopyStatus::WriteFailed && ahead_.DropAll()) {
        copyContext_.totals.CopiedBytes = bytesBefore;
        copy = CopyFileWithProgress(copyContext_, host_, source, target, TargetKind::MustBeNew);
    }
    return copy;
}

// The new files on the lines after q that may be copied ahead: those up to
// the first line of another kind (folder labels of the same job aside),
// each into a folder whose drive answered and that lies behind no link, as
// the line's own checks will find again. Whatever a line will say or ask
// stays with the line.
void Execution::QueueCopiesAhead(int q) {
    if (!ahead_.Enabled() || !foldersNotMade_.empty()) return;
    app_.copies.Journal().SetFolder(app_.environment.TempFolder);
    for (int k = std::max(q, ahead_.LastQueued()) + 1; k < app_.todo.Count() && ahead_.HasRoom(); ++k) {
        const std::wstring line = app_.todo.Get(k);
        if (IsLabelLine(line) && !topsPending_) continue;  // the next folder of the same job
        if (LineType(line) != kTypeCopy) return;
        const LineState state = app_.todo.GetState(k);
        if (state == LineState::Disabled) continue;  // not carried out
        if (LineQualifier(line) != kQualifierNew || state == LineState::Reverse) return;
        const LinePath source = ResolveLinePath(app_.todo, line, k, Side::Left);
        const LinePath target = ResolveLinePath(app_.todo, line, k, Side::Right);
        if (!source.Resolved || !target.Resolved || !IsAbsolutePath(source.Path) || !IsAbsolutePath(target.Path)) return;
        if (!SamePath(DriveRootOf(target.Path), readyRoot_) || links_.BehindLink(target.Path)) return;
        if (app_.copies.Unsettled().Holds(source.Path) || app_.copies.Unsettled().Holds(target.Path) ||
            ahead_.Involves(UpperCase(source.Path)) || ahead_.Involves(UpperCase(target.Path)))
            return;
        ahead_.Queue(k, std::make_unique<PreparedCopy>(copyContext_, host_, source.Path, target.Path));
    }
}

// Asks before a read-only, hidden or system target is overwritten; a target
// that may go loses those attributes.
bool Execution::MayOverwriteProtected(const std::wstring& note, const std::wstring& target) {
    // A quiet run is not asked: it overwrites, and leaves the attributes to the copy.
    constexpr int kNotAsked = kAnswerNone;
    const int answer = overwrite_.Ask(host_, ChoiceBox(ChoiceKind::Error, kButtonYes | kButtonNo | kButtonAll,
                                                       note + L"\r\n\r\n" + target + L"\r\n\r\nOverwrite this file anyway ?")
                                                 .NotAskedFromQuietLevel(1, kNotAsked));
    if (answer == kNotAsked) return true;
    if (answer != kAnswerYes && answer != kAnswerAll) return false;
    (void)WriteAttributes(target, FILE_ATTRIBUTE_ARCHIVE);
    return true;
}

// Makes the target's folder and keeps the old version the line asks for.
// False (counted as an error) when the old version could not be kept: the
// copy would overwrite the version the user asked to keep.
bool Execution::PrepareTarget(int q, const std::wstring& line, const std::wstring& target) {
    std::wstring folder = FolderOfPath(target);
    if (!folder.empty() && !IsDirectory(folder)) (void)CreateDirectoryPath(folder);
    const wchar_t marker = LineQualifier(line);
    if (IsKeepOldQualifier(marker) && PathExists(target) &&
        !MoveOldVersion(app_.report, app_.options, target, marker)) {
        ++summary_.errors;
        host_.Changed(kListPart);
        DisableMoveSourceDeletion(q);
        return false;
    }
    return true;
}

// A target drive that went away stops the whole execution.
bool Execution::TargetDriveGone(const std::wstring& target) {
    const std::wstring root = DriveRootOf(target);
    if (root.empty() || TargetDriveReady(root)) return false;
    AddReportLine(app_.report, app_.options, L"ERROR - Drive not ready now " + root);
    ++summary_.errors;
    summary_.driveNotReady = true;
    stop_ = 1;
    return true;
}

void Execution::RecordCopy(int q, bool reverse, const std::wstring& source, const std::wstring& target) {
    app_.todo.SetQualifier(q, reverse ? kQualifierExecutedReverse : kQualifierExecuted);
    copiedLine_ = q;
    AddReportLine(app_.report, app_.options, L"  +copy: " + source + L" > " + target);
    ++app_.pass.execTotals.CopiedFiles;
}

// Flushes the new copies that wait for it; one whose data could not be
// written is removed again and counts as a failed copy.
void Execution::SettleCopies() {
    // Copies made ahead for lines not carried out are removed.
    ahead_.DropAll();
    if (app_.copies.Unsettled().Empty()) return;
    PhaseClock::Scope timing(app_.phases, Phase::Close);
    ReportUnsettled(app_.copies.Unsettled().Settle());
}

void Execution::ReportUnsettled(const std::vector<UnsettledCopies::Failure>& failures) {
    for (const UnsettledCopies::Failure& failure : failures) {
        AddReportLine(app_.report, app_.options, L"ERROR - Unable to write file: " + failure.path);
        ++summary_.errors;
        if (app_.pass.execTotals.CopiedFiles > 0) --app_.pass.execTotals.CopiedFiles;
    }
}

// Reports a copy that failed, shows the alert colour and returns the text of
// the question to the person: Retry, Ignore, All (ignore, and copy it by the
// console script later) or Abort.
std::optional<std::wstring> Execution::ReportFailedCopy(CopyStatus status, const std::wstring& source, const std::wstring& target,
                                const std::wstring& note, std::uint64_t noRoomBesideOld) {
    std::wstring message = CopyErrorText(status, source, target, note);
    AddReportLine(app_.report, app_.options, message);
    if (noRoomBesideOld != 0) {
        // The old version stays until the new one is complete: say why a
        // file that would fit in its place could not be written.
        std::wstring room = kNoRoomBesideOld + RoundedNumberText(static_cast<double>(noRoomBesideOld)) +
                            kNoRoomBytes + target;
        AddReportLine(app_.report, app_.options, room);
        message += L"\r\n" + room;
    }
    host_.Changed(kListPart);
    ++summary_.errors;
    ShowPanelColour(app_.display, host_, PanelColour::Alert);
    return message + L"\r\n\r\n(All = Ignore all but try to copy by console later)";
}

Execution::CopyOutcome Execution::GiveUpCopy(int q, RetryDecision decision, const std::wstring& source,
                                             const std::wstring& target) {
    DisableMoveSourceDeletion(q);
    if (decision == RetryDecision::Ignore) return CopyOutcome::Next;
    if (decision == RetryDecision::All) {
        script_.AddCopy(source, target);
        return CopyOutcome::Next;
    }
    // Abort. The failed copy left no partial file and the old target is
    // intact, so nothing is deleted here.
    app_.flags.BreakFlag = true;
    stop_ = 1;
    return CopyOutcome::Stop;
}

}  // namespace

ExecutionSummary ExecuteList(AppState& app, Host& host, Origin origin) {
    return Execution(app, host, origin).Run();
}
