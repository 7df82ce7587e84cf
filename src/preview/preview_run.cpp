#include "preview/preview_run.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "preview/batch_line_builder.h"
#include "preview/preview_texts.h"
#include "preview/walk.h"
#include "preview/walk_filters.h"
#include "state/busy_guard.h"
#include "state/asking_policy.h"
#include "system/copy_journal.h"
#include "system/date_time.h"
#include "system/file_identity.h"
#include "system/file_time.h"
#include "system/network_location.h"
#include "system/number_format.h"
#include "system/path_text.h"
#include "system/paths.h"
#include "system/special_folders.h"
#include "system/text_helpers.h"
#include "system/tick_clock.h"
#include "state/clear_list.h"
#include "state/report_lines.h"

namespace {

constexpr std::wstring_view kTwoLineBreaks = L"\r\n\r\n";

// A whole number as the size fields hold it: an optional sign and decimal
// digits, nothing else; an empty text is no number.
std::optional<std::int64_t> ParseWholeNumber(std::wstring_view text) {
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == L'-' || text.front() == L'+')) {
        negative = text.front() == L'-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return std::nullopt;
        if (value > (std::numeric_limits<std::int64_t>::max() - (c - L'0')) / 10) return std::nullopt;
        value = value * 10 + (c - L'0');
    }
    return negative ? -value : value;
}

std::optional<std::int64_t> ParseDay(std::wstring_view text) {
    std::optional<Date> date = ParseShortDate(TrimBlanks(text));
    if (!date) return std::nullopt;
    return DaysFromCivil(*date);
}

// Both bounds of a filter read by `parse`; nullopt when either cannot be read.
std::optional<std::pair<std::int64_t, std::int64_t>> ReadBounds(
    const std::wstring& from, const std::wstring& to, std::optional<std::int64_t> (*parse)(std::wstring_view)) {
    const std::optional<std::int64_t> first = parse(from);
    const std::optional<std::int64_t> second = first ? parse(to) : std::nullopt;
    if (!first || !second) return std::nullopt;
    return std::pair{*first, *second};
}

// A danger question: only OK goes ahead. Cancel, Esc, a box that could not
// be shown (answer 0) and nobody answering in an unattended run do not.
bool AskOkCancel(Host& host, Question question) {
    return host.Ask(question.ClosesUnattendedWith(kAnswerCancel)) == kAnswerOk;
}

// Warnings and notes of the run itself: list lines outside any block.
void AddNote(ToDoList& list, std::wstring_view text) { list.Add(std::wstring(text), LineState::Disabled); }

// The full path in plain form and upper case with one trailing backslash, so
// that a prefix test finds nesting: "D:\DATA\" holds "D:\DATA\BACKUP\" and
// "\\?\D:\DATA\BACKUP\" but not "D:\DATABASE\".
std::wstring NestingKey(const std::wstring& path) {
    return UpperCase(WithoutTrailingBackslash(PlainPathForm(FullPathName(path)), RootBackslash::Drop)) + L'\\';
}

enum class Nesting { Apart, Nested, Same };

// Where the two folders lie to each other. By their names, which finds
// folders that do not exist yet, and by the identities of each folder and of
// the folders that hold the other, which finds the same folder under another
// name: a short 8.3 name, a second drive letter, a junction. When one folder
// lies inside the other, every run would copy the target into itself once
// more, and a mirror whose source lies inside its target would list the
// source itself as a surplus folder.
Nesting FoldersNesting(const std::wstring& source, const std::wstring& target) {
    const std::wstring s = NestingKey(source), t = NestingKey(target);
    if (s != t && (s.starts_with(t) || t.starts_with(s))) return Nesting::Nested;
    const std::optional<FileIdentity> sourceId = IdentityOfPath(source), targetId = IdentityOfPath(target);
    if (sourceId && targetId && *sourceId == *targetId) return s == t ? Nesting::Apart : Nesting::Same;
    auto holds = [](const std::wstring& inner, const std::optional<FileIdentity>& outer) {
        if (!outer) return false;
        const std::vector<FileIdentity> above = IdentitiesUpFrom(inner);
        return std::find(above.begin(), above.end(), *outer) != above.end();
    };
    return holds(target, sourceId) || holds(source, targetId) ? Nesting::Nested : Nesting::Apart;
}

// A drive root, also in its long form "\\?\D:\", or a path too short to be
// anything below one.
bool IsShortOrDriveRoot(const std::wstring& path) { return path.size() < 4 || IsDriveRoot(path); }

struct ModeSwitchRule {
    bool JobSettings::*field;
    std::initializer_list<CopyMode> modes;
    std::wstring_view name;
    std::wstring_view warning;
};

// The switches of a job that the copy mode cannot carry out.
std::vector<const ModeSwitchRule*> UnfitSwitches(const JobSettings& job) {
    using M = CopyMode;
    static const ModeSwitchRule rules[] = {
        {&JobSettings::ExistDirsOnly, {M::DatedBackup, M::EraseSource}, L"Exist dirs Only",
         preview_text::kExistDirsNotUsable},
        {&JobSettings::NewDirsOnly, {M::DatedBackup, M::EraseSource, M::Mirror}, L"New dirs Only",
         preview_text::kNewDirsNotUsable},
        {&JobSettings::NewFilesOnly, {M::EraseSource, M::Restore}, L"New Files Only", preview_text::kNewFilesNotUsable},
        {&JobSettings::ExistFilesOnly, {M::EraseSource, M::Restore}, L"Exist. Files Only",
         preview_text::kExistFilesNotUsable},
        {&JobSettings::KeepOldVersion, {M::Synchronize, M::EraseSource, M::Mirror, M::Restore}, L"Keep old version",
         preview_text::kKeepOldNotUsable},
    };
    std::vector<const ModeSwitchRule*> unfit;
    for (const ModeSwitchRule& rule : rules) {
        if (!(job.*rule.field)) continue;
        for (CopyMode m : rule.modes)
            if (m == job.Mode) unfit.push_back(&rule);
    }
    return unfit;
}

// At the window the person sees the warning and decides.
void SwitchOffUnfitSwitches(JobSettings& job, ToDoList& list) {
    for (const ModeSwitchRule* rule : UnfitSwitches(job)) {
        AddNote(list, WarningLine(rule->warning));
        job.*rule->field = false;
    }
}

}  // namespace

std::wstring WithSourcePath(const std::wstring& base, const std::wstring& given) {
    std::wstring out = AddTrailingBackslash(base);
    // "\\?\C:\Work" goes where "C:\Work" goes.
    const std::wstring path = PlainPathForm(given);
    // A network path has no drive letter: "\\server\share\dir" goes below
    // "(#)" whole, server name included, instead of losing its first letter.
    if (path.starts_with(L"\\\\")) {
        out += L"(#)\\";
        out.append(path, 2, std::wstring::npos);
        return out;
    }
    if (!path.empty()) out += path.front();
    out += L"(#)\\";
    if (path.size() > 3) out.append(path, 3, std::wstring::npos);
    return out;
}

std::wstring DatedDirName(ProgramOptions& options, const DateTime& time) {
    int& item = options.DirDateNameFormat;
    if (item <= 0 || item >= static_cast<int>(kDatedNameItems.size())) item = 1;
    return FormatDateTime(kDatedNameItems[item].substr(2), time);
}

namespace {

// One preview, in the order it runs: a manual start, the job header, the
// filter bounds, the job's folders, the checks and questions, the walk and
// the summary. A step that returns false ends the preview there.
class PreviewRun {
public:
    PreviewRun(AppState& app, Host& host, Origin origin)
        : app_(app), host_(host), job_(app.job), flags_(app.flags), pass_(app.pass), manual_(OwnsRun(origin)), ctx_(app.job, app.options, app.flags, app.pass, app.todo, app.report, app.phases, app.display, host) {}

    void Run() {
        if (manual_ && !StartManualPreview()) return;
        WriteJobHeader();
        if (!ReadFilterBounds()) return;
        host_.Changed(kListPart);  // what was written so far
        ChooseFolders();
        if (!manual_ && !RefuseUnfitSwitches()) return;
        if (!CheckFolders() || !AskBeforeDangerousJobs()) return;
        PrepareTarget();
        if (!Walk()) return;
        ShowSummary();
    }

private:
    // A manual preview starts afresh from the two panes. False when the
    // busy guard refuses the start.
    bool StartManualPreview() {
        if (BusyGuard(app_.flags, host_)) return false;
        app_.pass.previewTotals = {};
        job_.OldVersionStamp = kQualifierKeepOld;
        job_.SourceDir = app_.display.PaneFolder(Side::Left);
        job_.TargetDir = app_.display.PaneFolder(Side::Right);
        flags_.StartTime = TickMilliseconds();
        ClearTodoList(app_.todo, app_.report, app_.flags, app_.display, host_, Origin::Program);
        app_.report.Clear();
        host_.Changed(kReportPart);
        pass_.DatedDirName = DatedDirName(app_.options, NowLocal());
        return true;
    }

    // The job header, which also tidies the job's texts. Excluding every
    // file would list nothing, so such an exclusion is dropped with a note.
    void WriteJobHeader() {
        AddJobHeaderToList(app_.job, app_.options, app_.todo, app_.report);
        pass_.ReverseFlag = false;
        if (job_.ExcludeFileMasks.find(L"*.*") != std::wstring::npos) {
            job_.ExcludeFileMasks.clear();
            AddNote(app_.todo, WarningLine(preview_text::kCanceledExcludeAll));
            host_.Changed(kControlsPart);
        }
    }

    // The date and size bounds of the filters that are on. A bound that
    // cannot be read stops the preview and switches its filter off.
    bool ReadFilterBounds() {
        auto stopWithError = [&](std::wstring_view text, bool& filter) {
            flags_.BusyFlag = false;
            flags_.BreakFlag = true;
            host_.Ask(ErrorBox(text).ClosesUnattendedWith(kAnswerOk));
            filter = false;
            host_.Changed(kControlsPart);
            return false;
        };
        FilterRanges& ranges = ctx_.ranges;
        if (job_.DateFilter) {
            const auto bounds = ReadBounds(job_.DateFrom, job_.DateTo, ParseDay);
            if (!bounds) return stopWithError(preview_text::kBadDate, job_.DateFilter);
            ranges.dateFilter = true;
            std::tie(ranges.fromDay, ranges.toDay) = *bounds;
        }
        if (job_.SizeFilter) {
            const auto bounds = ReadBounds(job_.SizeFromKB, job_.SizeToKB, ParseWholeNumber);
            if (!bounds) return stopWithError(preview_text::kBadNumber, job_.SizeFilter);
            ranges.sizeFilter = true;
            std::tie(ranges.fromKB, ranges.toKB) = *bounds;
        }
        return true;
    }

    // Directions: a restore copies from the backup back to the source. A
    // manual job that keeps the source path goes below the other side.
    void ChooseFolders() {
        const bool restore = job_.Mode == CopyMode::Restore;
        source_ = restore ? job_.TargetDir : job_.SourceDir;
        target_ = restore ? job_.SourceDir : job_.TargetDir;
        if (manual_ && job_.IncludeSourcePath) {
            if (restore) {
                source_ = WithSourcePath(source_, target_);
            } else {
                target_ = WithSourcePath(target_, source_);
            }
        }
    }

    // A batch line whose switch the mode cannot carry out would do more than
    // it says (a restore of new files only would overwrite newer originals,
    // a kept version would be lost): its job is refused with an error, each
    // such switch named with the mode.
    bool RefuseUnfitSwitches() {
        const std::vector<const ModeSwitchRule*> unfit = UnfitSwitches(job_);
        if (unfit.empty()) return true;
        for (const ModeSwitchRule* rule : unfit) {
            const std::wstring text =
                WarningLine(preview_text::kJobNotRun, std::wstring(rule->name) + std::wstring(preview_text::kNotUsableInMode) +
                                                          std::wstring(ModeCaption(job_.Mode)) + L": " + source_ +
                                                          L" > " + target_);
            AddNote(app_.todo, text);
            AddReportLine(app_.report, app_.options, text);
            ++app_.pass.previewTotals.Errors;
        }
        ShowPanelColour(app_.display, host_, PanelColour::Alert);
        host_.Changed(kListPart);
        return false;
    }

    // Network locations (the test has told the user why one failed), a
    // missing source (no error: the walk finds nothing there) and folders
    // that nest, which refuse the job before anything is listed.
    bool CheckFolders() {
        if (manual_) {
            if (TestNetworkLocation(source_, host_, flags_.BreakFlag) == Unreachable) return false;
            if (TestNetworkLocation(target_, host_, flags_.BreakFlag) == Unreachable) return false;
        }
        if (!IsDirectory(source_)) AddNote(app_.todo, WarningLine(preview_text::kSourceMissing, source_));

        // A dated backup goes one folder deeper (PrepareTarget), so that its
        // target lies inside a source it equals.
        const std::wstring walkTarget = job_.Mode == CopyMode::DatedBackup
                                            ? std::wstring(WithoutTrailingBackslash(target_, RootBackslash::Drop)) + L"\\[]"
                                            : target_;
        if (job_.Mode == CopyMode::EraseSource) return true;
        const Nesting nesting = FoldersNesting(source_, walkTarget);
        // Without subfolders the walk stays in the two top folders: a folder
        // inside the other is never entered.
        if (nesting == Nesting::Apart || (nesting == Nesting::Nested && !job_.Subdirs)) return true;
        const std::wstring text =
            nesting == Nesting::Same
                ? WarningLine(preview_text::kCopyToThemselves, L" " + source_ + L" > " + target_)
                : WarningLine(preview_text::kFoldersNested, source_ + L" > " + target_);
        AddNote(app_.todo, text);
        AddReportLine(app_.report, app_.options, text);
        ++app_.pass.previewTotals.Errors;
        ShowPanelColour(app_.display, host_, PanelColour::Alert);
        host_.Ask(ErrorBox(text).NotAskedFromQuietLevel(1));
        host_.Changed(kListPart);
        return false;
    }

    // The Windows folder, losing source data, erasing a drive root and
    // mirroring onto one: only OK goes ahead.
    bool AskBeforeDangerousJobs() {
        const std::wstring windows = UpperCase(WindowsFolder());
        // A quiet run is not asked about the Windows folder nor about a mirror onto a drive root.
        if (UpperCase(target_).starts_with(windows) || UpperCase(source_).starts_with(windows)) {
            if (!AskOkCancel(host_, QuestionBox(preview_text::kWindowsDanger, kStyleOkCancelStop).NotAskedFromQuietLevel(1)))
                return false;
        }
        if (job_.DeleteSource != DeleteSourceState::Off || job_.Mode == CopyMode::EraseSource) {
            if (IsDirectoryEmpty(source_)) {
                job_.DeleteSource = DeleteSourceState::Off;
                host_.Changed(kControlsPart);
                return false;
            }
            std::wstring question = std::wstring(preview_text::kSourceDataLost) + std::wstring(kTwoLineBreaks) + source_;
            if (!AskOkCancel(host_, QuestionBox(question, kStyleOkCancelExclamation))) {
                job_.DeleteSource = DeleteSourceState::Off;
                host_.Changed(kControlsPart);
                return false;
            }
        }
        if (job_.Mode == CopyMode::EraseSource && IsShortOrDriveRoot(source_)) {
            std::wstring question = std::wstring(preview_text::kEraseRoot) + std::wstring(kTwoLineBreaks) + source_;
            if (!AskOkCancel(host_, QuestionBox(question, kStyleOkCancelExclamation))) return false;
        }
        if (job_.Mode == CopyMode::Mirror) {
            if (!SamePath(LastPathComponent(source_), LastPathComponent(target_))) {
                AddNote(app_.todo, WarningLine(preview_text::kMirrorWarningLine));
            }
            if (IsShortOrDriveRoot(target_)) {
                std::wstring question =
                    std::wstring(preview_text::kMirrorRootQuestion) + std::wstring(kTwoLineBreaks) + target_;
                if (!AskOkCancel(host_, QuestionBox(question, kStyleOkCancelQuestion).NotAskedFromQuietLevel(1)))
                    return false;
            }
        }
        return true;
    }

    // The dated backup goes into a folder of its own below the target, and
    // switches that do not fit the mode go off.
    void PrepareTarget() {
        if (job_.Mode == CopyMode::DatedBackup) {
            // A batch pass names the folder once for all its lines; a caller
            // that did not is given the time of this run rather than "[]".
            if (pass_.DatedDirName.empty()) pass_.DatedDirName = DatedDirName(app_.options, NowLocal());
            target_ = std::wstring(WithoutTrailingBackslash(target_, RootBackslash::Drop)) + L"\\[" + pass_.DatedDirName + L"]";
        }
        SwitchOffUnfitSwitches(job_, app_.todo);
        host_.Changed(kControlsPart);
    }

    // The walk from source to target and, for a bidirectional job, back
    // under a header that stays only when the reverse pass listed something.
    // False when the mode cannot run both ways.
    bool Walk() {
        if (manual_) flags_.BusyFlag = true;
        // What a run that died left of its copies goes before the trees are
        // read, so that no comparison meets it; a file that only looks like
        // one is the user's and is compared like any other.
        RemoveLeftoverTemporaries(app_.environment.TempFolder);
        ctx_.IncludedRoot.clear();
        ctx_.WalkDepth = 0;
        if (!job_.Bidirectional) {
            WalkDirectory(ctx_, source_, target_);
            return true;
        }
        if (job_.Mode != CopyMode::Synchronize && job_.Mode != CopyMode::Update) {
            host_.Ask(ErrorBox(preview_text::kNotBidirectional).ClosesUnattendedWith(kAnswerOk));
            flags_.BusyFlag = false;
            return false;
        }
        WalkDirectory(ctx_, source_, target_);
        const int header = app_.todo.Add(
            BlockEndLine(std::wstring(preview_text::kReverseHeader) + target_ + L" > " + source_), LineState::Disabled);
        ctx_.IncludedRoot.clear();
        pass_.ReverseFlag = true;
        if (!flags_.BreakFlag) WalkDirectory(ctx_, target_, source_);
        pass_.ReverseFlag = false;
        if (header == app_.todo.Count() - 1) app_.todo.Delete(header);
        return true;
    }

    // What the list will remove, so that it is seen before Execute.
    std::wstring DeletesText() const {
        if (app_.pass.previewTotals.DeleteCount == 0) return {};
        return std::wstring(preview_text::kSummaryDeletes) + std::to_wstring(app_.pass.previewTotals.DeleteCount);
    }

    void ShowSummary() {
        if (manual_) {
            flags_.BusyFlag = false;
            ShowPanelColour(app_.display, host_, PanelColour::Listed);
            host_.SetStatus(StatusPanel::Second,
                            std::wstring(preview_text::kListDone) + ElapsedClockText(TickMilliseconds() - flags_.StartTime));
        }
        ShowFirstPanel(app_.display, host_,
                       std::to_wstring(app_.todo.Count()) + std::wstring(preview_text::kSummaryLines) +
                           std::to_wstring(app_.pass.previewTotals.CopyCount) + DeletesText() +
                           std::wstring(preview_text::kSummaryBytes) +
                           RoundedNumberText(app_.pass.previewTotals.ByteTotal) +
                           std::wstring(preview_text::kSummaryExecute));
        if (flags_.BreakFlag) {
            ShowPanelColour(app_.display, host_, PanelColour::Alert);
            host_.SetStatus(StatusPanel::Second, preview_text::kBroken);
        }
        host_.Changed(kListPart);
    }

    AppState& app_;
    Host& host_;
    JobSettings& job_;
    RunFlags& flags_;
    PassState& pass_;
    const bool manual_;
    WalkContext ctx_;
    std::wstring source_;
    std::wstring target_;
};

}  // namespace

void RunPreview(AppState& app, Host& host, Origin origin) {
    app.phases.StartUpEnds();
    PhaseClock::Scope timing(app.phases, Phase::Preview);
    PreviewRun(app, host, origin).Run();
}
