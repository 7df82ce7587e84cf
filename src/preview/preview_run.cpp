#include "preview/preview_run.h"

#include <windows.h>

#include <cstdio>
#include <limits>
#include <optional>

#include "preview/batch_line_builder.h"
#include "preview/preview_texts.h"
#include "preview/walk.h"
#include "preview/walk_filters.h"
#include "system/date_time.h"
#include "system/file_time.h"
#include "system/network_location.h"
#include "system/number_format.h"
#include "system/paths.h"
#include "system/special_folders.h"
#include "system/text_helpers.h"
#include "state/busy_guard.h"
#include "state/unattended_prompts.h"

namespace {

constexpr std::wstring_view kTwoLineBreaks = L"\r\n\r\n";

std::wstring_view TrimBlanks(std::wstring_view s) {
    while (!s.empty() && s.front() == L' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == L' ') s.remove_suffix(1);
    return s;
}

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

// A danger question: only OK goes ahead. Cancel, Esc, a box that could not
// be shown (answer 0) and nobody answering in an unattended run do not.
bool AskOkCancel(AppState& app, Host& host, std::wstring_view text, int style) {
    return UnattendedAsk(app, host, text, style, kAnswerCancel) == kAnswerOk;
}

// Warnings and notes of the run itself: list lines outside any block.
void AddNote(AppState& app, std::wstring_view text) { app.todo.Add(std::wstring(text), LineState::Disabled); }

// The full path in upper case with one trailing backslash, so that a prefix
// test finds nesting: "D:\DATA\" holds "D:\DATA\BACKUP\" but not
// "D:\DATABASE\".
std::wstring NestingKey(const std::wstring& path) {
    std::wstring full = path;
    DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n > 0) {
        full.assign(n, L'\0');
        n = GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
        full.resize(n);
    }
    while (!full.empty() && full.back() == L'\\') full.pop_back();
    return UpperCase(full) + L'\\';
}

// One of the two folders lies inside the other: every run would copy the
// target into itself once more, and a mirror whose source lies inside its
// target would list the source itself as a surplus folder.
bool FoldersNested(const std::wstring& source, const std::wstring& target) {
    const std::wstring s = NestingKey(source), t = NestingKey(target);
    return s != t && (s.starts_with(t) || t.starts_with(s));
}

struct ModeSwitchRule {
    bool JobSettings::*field;
    std::initializer_list<CopyMode> modes;
    std::wstring_view warning;
};

void SwitchOffUnfitSwitches(AppState& app) {
    using M = CopyMode;
    const ModeSwitchRule rules[] = {
        {&JobSettings::ExistDirsOnly, {M::DatedBackup, M::EraseSource}, preview_text::kExistDirsNotUsable},
        {&JobSettings::NewDirsOnly, {M::DatedBackup, M::EraseSource, M::Mirror}, preview_text::kNewDirsNotUsable},
        {&JobSettings::NewFilesOnly, {M::EraseSource, M::Restore}, preview_text::kNewFilesNotUsable},
        {&JobSettings::ExistFilesOnly, {M::EraseSource, M::Restore}, preview_text::kExistFilesNotUsable},
        {&JobSettings::KeepOldVersion, {M::Synchronize, M::EraseSource, M::Mirror, M::Restore},
         preview_text::kKeepOldNotUsable},
    };
    for (const ModeSwitchRule& rule : rules) {
        bool& on = app.job.*rule.field;
        if (!on) continue;
        for (CopyMode m : rule.modes) {
            if (m != app.job.Mode) continue;
            AddNote(app, WarningLine(rule.warning));
            on = false;
            break;
        }
    }
}

}  // namespace

std::wstring WithSourcePath(const std::wstring& base, const std::wstring& path) {
    std::wstring out = AddTrailingBackslash(base);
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

std::wstring DatedDirName(AppState& app, const DateTime& time) {
    int& item = app.options.DirDateNameFormat;
    if (item <= 0 || item >= static_cast<int>(kDatedNameItems.size())) item = 1;
    return FormatDateTime(kDatedNameItems[item].substr(2), time);
}

void MakeListButton1Click(AppState& app, Host& host, Sender sender) {
    app.phases.StartUpEnds();
    PhaseClock::Scope timing(app.phases, Phase::Preview);
    JobSettings& job = app.job;
    RunState& run = app.run;
    const bool manual = sender == Sender::Button;

    // 1-2. A manual preview starts afresh from the two panes.
    if (manual) {
        if (BusyGuard(app, host)) return;
        app.previewTotals = {};
        job.OldVersionStamp = L'@';
        job.SourceDir = host.PaneFolder(Side::Left);
        job.TargetDir = host.PaneFolder(Side::Right);
        run.StartTime = GetTickCount64();
        ClearListButton1Click(app, host, Sender::Program);
        app.report.Clear();
        host.ReportChanged();
        run.DatedDirName = DatedDirName(app, NowLocal());
    }

    // 3-4. The job header; it also tidies the job's texts.
    Add2BatchButton1Click(app, host, Sender::Program);
    run.ReverseFlag = false;

    // 5. Excluding everything would list nothing; the exclusion is dropped.
    if (job.ExcludeFileMasks.find(L"*.*") != std::wstring::npos) {
        job.ExcludeFileMasks.clear();
        AddNote(app, WarningLine(preview_text::kCanceledExcludeAll));
        host.StateChanged();
    }

    // 6-7. Date and size bounds.
    WalkContext ctx(app, host);
    auto stopWithError = [&](std::wstring_view text, bool& filter) {
        run.BusyFlag = false;
        run.BreakFlag = true;
        UnattendedShowError(app, host, text);
        filter = false;
        host.StateChanged();
    };
    if (job.DateFilter) {
        std::optional<std::int64_t> from = ParseDay(job.DateFrom);
        std::optional<std::int64_t> to = from ? ParseDay(job.DateTo) : std::nullopt;
        if (!from || !to) return stopWithError(preview_text::kBadDate, job.DateFilter);
        ctx.ranges.dateFilter = true;
        ctx.ranges.fromDay = *from;
        ctx.ranges.toDay = *to;
    }
    if (job.SizeFilter) {
        std::optional<std::int64_t> from = ParseWholeNumber(job.SizeFromKB);
        std::optional<std::int64_t> to = from ? ParseWholeNumber(job.SizeToKB) : std::nullopt;
        if (!from || !to) return stopWithError(preview_text::kBadNumber, job.SizeFilter);
        ctx.ranges.sizeFilter = true;
        ctx.ranges.fromKB = *from;
        ctx.ranges.toKB = *to;
    }

    // 8. Show what was written so far.
    host.ListChanged();

    // 9-10. Directions: a restore copies from the backup back to the source.
    const bool restore = job.Mode == CopyMode::Restore;
    std::wstring source = restore ? job.TargetDir : job.SourceDir;
    std::wstring target = restore ? job.SourceDir : job.TargetDir;
    if (manual && job.IncludeSourcePath) {
        if (restore) {
            source = WithSourcePath(source, target);
        } else {
            target = WithSourcePath(target, source);
        }
    }

    // 11. Network locations; the test has told the user why it failed.
    if (manual) {
        if (TestNetworkLocation(source, host, run.BreakFlag) == Unreachable) return;
        if (TestNetworkLocation(target, host, run.BreakFlag) == Unreachable) return;
    }

    // 12. A missing source is no error; the walk finds nothing there.
    if (!IsDirectory(source)) AddNote(app, WarningLine(preview_text::kSourceMissing, source));

    // A job whose folders nest is refused before anything is listed.
    // A dated backup goes one folder deeper (step 17), so that its target
    // lies inside a source it equals.
    const std::wstring walkTarget =
        job.Mode == CopyMode::DatedBackup ? StripTrailingBackslash(target) + L"\\[]" : target;
    if (job.Mode != CopyMode::EraseSource && FoldersNested(source, walkTarget)) {
        const std::wstring text = WarningLine(preview_text::kFoldersNested, source + L" > " + target);
        AddNote(app, text);
        AddReportLine(app, text);
        ++app.previewTotals.Errors;
        run.Colour = PanelColour::Alert;
        host.SetPanelColour(PanelColour::Alert);
        if (run.QuietLevel == 0) host.ShowError(text);
        host.ListChanged();
        return;
    }

    // 13-16. Questions before dangerous jobs.
    const std::wstring windows = UpperCase(WindowsFolder());
    if (run.QuietLevel == 0 && (UpperCase(target).starts_with(windows) || UpperCase(source).starts_with(windows))) {
        if (!AskOkCancel(app, host, preview_text::kWindowsDanger, kStyleOkCancelStop)) return;
    }
    if (job.DeleteSource != DeleteSourceState::Off || job.Mode == CopyMode::EraseSource) {
        if (IsDirectoryEmpty(source)) {
            job.DeleteSource = DeleteSourceState::Off;
            host.StateChanged();
            return;
        }
        std::wstring question = std::wstring(preview_text::kSourceDataLost) + std::wstring(kTwoLineBreaks) + source;
        if (!AskOkCancel(app, host, question, kStyleOkCancelExclamation)) {
            job.DeleteSource = DeleteSourceState::Off;
            host.StateChanged();
            return;
        }
    }
    if (job.Mode == CopyMode::EraseSource && source.size() < 4) {
        std::wstring question = std::wstring(preview_text::kEraseRoot) + std::wstring(kTwoLineBreaks) + source;
        if (!AskOkCancel(app, host, question, kStyleOkCancelExclamation)) return;
    }
    if (job.Mode == CopyMode::Mirror) {
        if (UpperCase(LastComponent(source)) != UpperCase(LastComponent(target))) {
            AddNote(app, WarningLine(preview_text::kMirrorWarningLine));
        }
        if (target.size() < 4 && run.QuietLevel == 0) {
            std::wstring question =
                std::wstring(preview_text::kMirrorRootQuestion) + std::wstring(kTwoLineBreaks) + target;
            if (!AskOkCancel(app, host, question, kStyleOkCancelQuestion)) return;
        }
    }

    // 17. The dated backup goes into a folder of its own below the target.
    if (job.Mode == CopyMode::DatedBackup) {
        // A batch pass names the folder once for all its lines; a caller
        // that did not is given the time of this run rather than "[]".
        if (run.DatedDirName.empty()) run.DatedDirName = DatedDirName(app, NowLocal());
        target = StripTrailingBackslash(target) + L"\\[" + run.DatedDirName + L"]";
    }

    // 18. Switches that do not fit the mode.
    SwitchOffUnfitSwitches(app);
    host.StateChanged();

    // 19-21. The walk.
    if (manual) run.BusyFlag = true;
    ctx.IncludedRoot.clear();
    ctx.WalkDepth = 0;
    if (job.Bidirectional) {
        if (job.Mode != CopyMode::Synchronize && job.Mode != CopyMode::Update) {
            UnattendedShowError(app, host, preview_text::kNotBidirectional);
            run.BusyFlag = false;
            return;
        }
        WalkDirectory(ctx, source, target);
        const int separator = app.todo.Add(
            BlockEndLine(std::wstring(preview_text::kReverseHeader) + target + L" > " + source), LineState::Disabled);
        ctx.IncludedRoot.clear();
        run.ReverseFlag = true;
        if (!run.BreakFlag) WalkDirectory(ctx, target, source);
        run.ReverseFlag = false;
        if (separator == app.todo.Count() - 1) app.todo.Delete(separator);
    } else {
        WalkDirectory(ctx, source, target);
    }

    // 22-24. Summary.
    if (manual) {
        run.BusyFlag = false;
        run.Colour = PanelColour::Listed;
        host.SetPanelColour(PanelColour::Listed);
        host.SetStatus(StatusPanel::Second,
                       std::wstring(preview_text::kListDone) + ElapsedClockText(GetTickCount64() - run.StartTime));
    }
    host.SetStatus(StatusPanel::First, std::to_wstring(app.todo.Count()) + std::wstring(preview_text::kSummaryLines) +
                                           std::to_wstring(app.previewTotals.CopyCount) +
                                           std::wstring(preview_text::kSummaryBytes) +
                                           RoundedNumberText(app.previewTotals.ByteTotal) +
                                           std::wstring(preview_text::kSummaryExecute));
    if (run.BreakFlag) {
        run.Colour = PanelColour::Alert;
        host.SetPanelColour(PanelColour::Alert);
        host.SetStatus(StatusPanel::Second, preview_text::kBroken);
    }
    host.ListChanged();
}
