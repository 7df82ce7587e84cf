#include "preview/compare.h"

#include <cstdlib>

#include "preview/preview_texts.h"
#include "preview/walk.h"
#include "preview/walk_filters.h"
#include "system/crc32.h"
#include "system/file_links.h"
#include "system/file_time.h"
#include "system/path_text.h"
#include "system/paths.h"
#include "system/text_helpers.h"
#include "state/block_writer.h"
#include "state/report_lines.h"

namespace {

// Packed value of 1980-01-01 00:00:00 and of 2107-12-31 23:59:58.
constexpr std::uint32_t kFirstPacked = (1u << 21) | (1u << 16);
constexpr std::uint32_t kLastPacked = (127u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u;
// 1990-01-01 UTC as a FILETIME count: safely inside the packed range, used
// only to tell which end an out-of-range time lies beyond.
constexpr std::uint64_t kMidRangeTicks = 0x01B4E28C6A5BC000ULL;

// Tolerances in packed units: 3 units (up to 6 seconds within a minute), and
// one hour (2048 units) give or take 2 for the daylight-saving shift.
constexpr std::int32_t kTimeTolerance = 3;
constexpr std::int32_t kDaylightLow = 2046;
constexpr std::int32_t kDaylightHigh = 2050;

constexpr std::uint64_t kWaitAboveBytes = 4000000;

constexpr DWORD kProtectedAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN;

// Inside the comparison Synchronize and DatedBackup act as Update.
enum class Behaviour { Update, Mirror, CopyAll, EraseSource, Restore };

Behaviour BehaviourOf(CopyMode mode) {
    switch (mode) {
        case CopyMode::Mirror: return Behaviour::Mirror;
        case CopyMode::CopyAll: return Behaviour::CopyAll;
        case CopyMode::EraseSource: return Behaviour::EraseSource;
        case CopyMode::Restore: return Behaviour::Restore;
        default: return Behaviour::Update;
    }
}

std::uint64_t Ticks(const FILETIME& t) {
    return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

std::wstring Concat(std::wstring_view a, std::wstring_view b, std::wstring_view c = {}, std::wstring_view d = {}) {
    std::wstring s;
    s.reserve(a.size() + b.size() + c.size() + d.size());
    s.append(a).append(b).append(c).append(d);
    return s;
}

// Content comparison of two files that agree by time and size. Returns the
// result to use; a failed or broken comparison leaves it Same.
CompareResult CompareContents(WalkContext& ctx, DirectoryBlock& block, const std::wstring& sourcePath,
                              const std::wstring& targetPath, const std::wstring& name, std::uint64_t size) {
    const bool showWait = size > kWaitAboveBytes;
    if (showWait) {
        ctx.host.ShowWait(Concat(preview_text::kCompareWait, name));
        ShowFirstPanel(ctx.display, ctx.host, sourcePath);
    }
    CompareResult result = CompareResult::Same;
    RunFlags& flags = ctx.flags;
    flags.ChecksumAbort = 0;
    std::int64_t readSize = 0;
    std::uint32_t sourceCrc = 0, targetCrc = 0;
    FileCrc32(sourcePath, sourceCrc, readSize, flags.ChecksumAbort, ctx.host);
    if (flags.ChecksumAbort == 0) FileCrc32(targetPath, targetCrc, readSize, flags.ChecksumAbort, ctx.host);
    if (flags.ChecksumAbort == 0 && sourceCrc != targetCrc) result = CompareResult::SameTimeOtherContent;
    if (flags.ChecksumAbort != 0 && !flags.BreakFlag) {
        AddBlockLine(ctx.Writer(), block, PreviewWarningLine(preview_text::kCompareContentError, targetPath), LineState::Disabled);
    }
    ctx.host.CloseWait();
    return result;
}

// A folder that is there but could not be listed in full (a network or USB
// hiccup, no right to read it): nothing of the pair may be decided from such
// a listing, since missing names would pass for surplus or new files.
void AddListingError(const BlockWriter& writer, DirectoryBlock& block, PreviewTotals& totals,
                     const std::wstring& folder, DWORD error) {
    std::wstring text = PreviewWarningLine(preview_text::kListingError, folder) + L"  (error " + std::to_wstring(error) + L")";
    AddBlockLine(writer, block, text, LineState::Disabled);
    AddReportLine(writer.report, writer.options, text);
    ++totals.Errors;
}

// The warnings that only announce the line after them, and the type of that
// line (0: the line itself is the warning's subject, any type).
struct AnnouncingWarning {
    std::wstring_view text;
    wchar_t lineType;
};
constexpr AnnouncingWarning kAnnouncingWarnings[] = {
    {kPathTooLongText, 0},
    {preview_text::kSurplusDirNotEmpty, kTypeDeleteDir},
    {preview_text::kDeleteProtectedDir, kTypeDeleteDir},
    {preview_text::kSurplusLink, kTypeDeleteDir},
    {preview_text::kOverwriteProtected, kTypeCopy},
};

const AnnouncingWarning* AnnouncingWarningOf(std::wstring_view line) {
    if (!line.starts_with(kPreviewWarningPrefix)) return nullptr;
    line.remove_prefix(kPreviewWarningPrefix.size());
    for (const AnnouncingWarning& w : kAnnouncingWarnings)
        if (line.starts_with(w.text)) return &w;
    return nullptr;
}

}  // namespace

bool WarningSettledByItsLine(const ToDoList& list, ReportLog& report, const ProgramOptions& options, int index) {
    const std::wstring warning = list.Get(index);
    const AnnouncingWarning* kind = AnnouncingWarningOf(warning);
    if (!kind) return false;
    const std::wstring_view subject = std::wstring_view(warning).substr(kPreviewWarningPrefix.size() + kind->text.size());
    // The announced line: the next one that is neither a block's label nor
    // another warning about it.
    int at = index + 1;
    while (at < list.Count() &&
           (LineType(list.Get(at)) == kTypeLabel || AnnouncingWarningOf(list.Get(at))))
        ++at;
    if (at >= list.Count()) return false;
    std::wstring line = list.Get(at);
    const wchar_t mark = LineQualifier(line);
    if (mark != kQualifierExecuted && mark != kQualifierExecutedReverse) return false;
    if (kind->lineType == 0) {
        // The subject is the line as it was listed, before its mark and the
        // TAB before its separator.
        std::erase(line, kExactPartsMark);
        return subject.size() >= 2 && LineType(line) == subject.front() &&
               std::wstring_view(line).substr(2) == subject.substr(2);
    }
    return LineType(line) == kind->lineType &&
           (EqualsNoCase(ResolveLinePathReportingFailure(list, report, options, line, at, Side::Right), subject) ||
            EqualsNoCase(ResolveLinePathReportingFailure(list, report, options, line, at, Side::Left), subject));
}

namespace {

// Where the time lies against the packed form's years: -1 before 1980, 1
// after 2107, 0 within.
int PackedRangeSide(const FILETIME& utc) {
    std::optional<DateTime> local = LocalDateTime(utc);
    if (!local) return Ticks(utc) < kMidRangeTicks ? -1 : 1;
    if (local->year < 1980) return -1;
    if (local->year > 2107) return 1;
    return 0;
}

// The packed comparison's tolerances in seconds: 3 units of 2 seconds, and
// one hour give or take 4 seconds for the daylight-saving shift.
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kExactTolerance = 6 * kTicksPerSecond;
constexpr std::int64_t kExactDaylightLow = (3600 - 4) * kTicksPerSecond;
constexpr std::int64_t kExactDaylightHigh = (3600 + 4) * kTicksPerSecond;

int CompareExactTimes(std::uint64_t source, std::uint64_t target, bool ignoreDaylight) {
    const std::int64_t d = static_cast<std::int64_t>(source - target);
    const std::int64_t magnitude = d < 0 ? -d : d;
    if (magnitude <= kExactTolerance) return 0;
    if (ignoreDaylight && magnitude >= kExactDaylightLow && magnitude <= kExactDaylightHigh) return 0;
    return d > 0 ? 1 : -1;
}

}  // namespace

std::uint32_t ComparablePackedTime(const FILETIME& utc) {
    const int side = PackedRangeSide(utc);
    if (side != 0) return side < 0 ? kFirstPacked : kLastPacked;
    return PackDosDateTime(*LocalDateTime(utc)).value_or(kFirstPacked);
}

int CompareWriteTimes(const FILETIME& source, const FILETIME& target, bool ignoreDaylight) {
    // Equal file times pack equally; only differing ones need the packing.
    if (Ticks(source) == Ticks(target)) return 0;
    // Two times beyond the same end of the packed years would pack alike
    // (every file of 1975 would be as old as every other): they are compared
    // exactly. A time beyond the range against one within it keeps the packed
    // comparison, so that a copy on a volume that clamps the time to the
    // range's end counts as the same time.
    const int side = PackedRangeSide(source);
    if (side != 0 && side == PackedRangeSide(target))
        return CompareExactTimes(Ticks(source), Ticks(target), ignoreDaylight);
    return CompareFileTimes(ComparablePackedTime(source), ComparablePackedTime(target), ignoreDaylight);
}

int CompareFileTimes(std::uint32_t sourcePacked, std::uint32_t targetPacked, bool ignoreDaylight) {
    // Signed 32-bit difference of the packed values, as they are compared.
    std::int32_t d = static_cast<std::int32_t>(sourcePacked - targetPacked);
    std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(d));
    if (magnitude <= kTimeTolerance) return 0;
    if (ignoreDaylight && magnitude >= kDaylightLow && magnitude <= kDaylightHigh) return 0;
    return d > 0 ? 1 : -1;
}

CompareResult CompareFile(const BlockWriter& writer, const FILETIME& sourceTime, std::uint64_t sourceSize,
                          const std::wstring& targetFolder, const std::wstring& name, const FoundEntry* target,
                          bool ignoreDaylight, DirectoryBlock& block) {
    if (!target || target->IsDirectory()) return CompareResult::TargetMissing;
    const int order = CompareWriteTimes(sourceTime, target->lastWrite, ignoreDaylight);
    if (order == 0) return sourceSize == target->size ? CompareResult::Same : CompareResult::SameTimeOtherSize;
    if (order > 0) {
        if (target->attributes & kProtectedAttributes) {
            AddBlockLine(writer, block, PreviewWarningLine(preview_text::kOverwriteProtected, Concat(targetFolder, L"\\", name)),
                         LineState::Disabled);
        }
        return CompareResult::SourceNewer;
    }
    return CompareResult::TargetNewer;
}

namespace {

// One directory pair compared for one include mask. The steps run in the
// order of CompareDirectoryPair; each appends the lines of one concern.
class PairComparison {
public:
    PairComparison(WalkContext& ctx, std::wstring left, std::wstring right, PreviewTotals& totals, int maskIndex,
                   const std::wstring& excludeList, const std::wstring& mask)
        : ctx_(ctx),
          writer_(ctx.Writer()),
          job_(ctx.job),
          options_(ctx.options),
          left_(WithoutTrailingBackslash(left, RootBackslash::Drop)),
          right_(WithoutTrailingBackslash(right, RootBackslash::Drop)),
          totals_(totals),
          maskIndex_(maskIndex),
          excludeList_(excludeList),
          mask_(mask),
          separator_(SeparatorFor(ctx.pass.ReverseFlag)),
          block_(left_, right_, maskIndex, totals),
          stateForUpdates_(job_.NewFilesOnly ? kNoLine : std::optional(LineState::Enabled)),
          stateForNew_(job_.ExistFilesOnly ? kNoLine : std::optional(LineState::Enabled)),
          behaviour_(BehaviourOf(job_.Mode)),
          allFiles_(mask == L"*.*") {}

    void Run() {
        ShowFirstPanel(ctx_.display, ctx_.host, left_);
        if (!OpenSource() || !OpenTarget()) return;
        if (behaviour_ == Behaviour::Mirror && targetExists_) {
            ListSurplusFiles();
            if (job_.Subdirs && maskIndex_ == 1) ListSurplusDirectories();
        }
        CompareSourceFiles();
        SettleUnusedCreateDirLine();
    }

private:
    // The first mask reads the pair afresh; further masks reuse its listings.
    // A source folder that cannot be listed (vanished, unreadable, broken off)
    // yields no lines: no target folder is made for it and nothing is deleted.
    bool OpenSource() {
        if (maskIndex_ == 1) ctx_.RefreshListingsForPair();
        const DirectoryListing& source = ctx_.SourceListing(left_);
        if (source.Listed()) return true;
        if (maskIndex_ == 1 && IsDirectory(left_)) AddListingError(writer_, block_, totals_, left_, source.Error());
        return false;
    }

    // The target directory: its listing answers every question about the
    // target files of this pair. A missing one gets its create-directory line,
    // which stays pending until a copy line follows.
    bool OpenTarget() {
        if (behaviour_ == Behaviour::EraseSource) return true;
        target_ = &ctx_.TargetListing(right_);
        targetExists_ = target_->Listed();
        if (!targetExists_ && IsDirectory(right_)) {
            // Its files would count as missing and be overwritten unchecked.
            if (maskIndex_ == 1) AddListingError(writer_, block_, totals_, right_, target_->Error());
            return false;
        }
        if (!targetExists_) {
            std::optional<int> line =
                AddBlockLine(writer_, block_, CreateDirLine(left_, right_, separator_), LineState::Enabled);
            if (line) block_.PendingCreateDirLine = *line;
        }
        return true;
    }

    // Mirror: target files that the source does not hold.
    void ListSurplusFiles() {
        const DirectoryListing& source = ctx_.SourceListing(left_);
        auto considerSurplus = [&](std::wstring_view name, DWORD attributes) {
            if (!FileSearchTakes(options_, attributes)) return;
            if (source.HasFile(name) || FileExcluded(name, excludeList_)) return;
            AddBlockLine(writer_, block_, DeleteFileLine(name), LineState::Enabled);
        };
        if (allFiles_) {
            for (const FoundEntry& e : target_->Entries()) considerSurplus(e.name, e.attributes);
        } else {
            // The source's full listing decides what is surplus, so the
            // entries found before a break-off are surplus indeed.
            DWORD error = 0;
            if (!SearchPattern(right_, mask_,
                               [&](const WIN32_FIND_DATAW& d) { considerSurplus(d.cFileName, d.dwFileAttributes); },
                               &error))
                AddListingError(writer_, block_, totals_, right_, error);
        }
        ctx_.host.Changed(kListPart);
    }

    // Mirror: target subdirectories that the source does not hold, with the
    // warnings that keep a non-empty or protected one from going unnoticed.
    void ListSurplusDirectories() {
        const DirectoryListing& source = ctx_.SourceListing(left_);
        for (const FoundEntry& e : target_->Entries()) {
            if (!DirectorySearchTakes(options_, e.attributes) || source.HasDirectory(e.name)) continue;
            std::wstring path = Concat(right_, L"\\", e.name);
            // A surplus link goes as a link: what it leads to is neither
            // looked into nor deleted.
            if ((e.attributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
                LinkStateOfEntry(target_->FinalPath(), path) == LinkState::Link) {
                AddBlockLine(writer_, block_, PreviewWarningLine(preview_text::kSurplusLink, path), LineState::Disabled);
                AddBlockLine(writer_, block_, DeleteDirLine(path), LineState::Enabled);
                continue;
            }
            const bool empty = IsDirectoryEmpty(path);
            if (!empty) {
                AddBlockLine(writer_, block_, PreviewWarningLine(preview_text::kSurplusDirNotEmpty, path), LineState::Disabled);
            }
            if (e.attributes & kProtectedAttributes) {
                AddBlockLine(writer_, block_, PreviewWarningLine(preview_text::kDeleteProtectedDir, path), LineState::Disabled);
            }
            const bool enabled = empty || (options_.DelNonEmptyDirsMirror && allFiles_);
            AddBlockLine(writer_, block_, DeleteDirLine(path),
                         enabled ? LineState::Enabled : LineState::Disabled);
        }
        ctx_.host.Changed(kListPart);
    }

    // Source files, in the order the file system lists them: from the shared
    // listing for "*.*", from the mask's own system search otherwise.
    void CompareSourceFiles() {
        if (allFiles_) {
            const DirectoryListing& source = ctx_.SourceListing(left_);
            for (const FoundEntry& e : source.Entries()) {
                if (ctx_.flags.BreakFlag) break;
                CompareSourceFile(e.name, e.attributes, e.size, e.lastWrite);
            }
            return;
        }
        DWORD error = 0;
        if (!SearchPattern(
                left_, mask_,
                [&](const WIN32_FIND_DATAW& d) {
                    if (ctx_.flags.BreakFlag) return false;
                    std::wstring name = d.cFileName;
                    std::uint64_t size = (static_cast<std::uint64_t>(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
                    CompareSourceFile(name, d.dwFileAttributes, size, d.ftLastWriteTime);
                    return true;
                },
                &error))
            AddListingError(writer_, block_, totals_, left_, error);
    }

    // Whether the job's filters leave the file to this comparison. Filters
    // come first: a file the job leaves alone gets no warning and no content
    // check.
    bool JobTakesFile(const std::wstring& name, DWORD attributes, std::uint64_t size,
                      const FILETIME& lastWrite) const {
        if (!FileSearchTakes(options_, attributes)) return false;
        if (FileExcluded(name, excludeList_)) return false;
        if (behaviour_ == Behaviour::Restore) {
            std::size_t kept = name.find(preview_text::kKeptVersionMark);
            if (kept != std::wstring::npos && kept > 0) return false;
        }
        return DateFilterPasses(ctx_.ranges, lastWrite) && SizeFilterPasses(ctx_.ranges, size);
    }

    std::wstring SourcePath(const std::wstring& name) const { return Concat(left_, L"\\", name); }

    void CompareSourceFile(const std::wstring& name, DWORD attributes, std::uint64_t size, const FILETIME& lastWrite) {
        if (!JobTakesFile(name, attributes, size, lastWrite)) return;
        block_.CurrentFileSize = size;
        if (behaviour_ == Behaviour::EraseSource) {
            AddBlockLine(writer_, block_, EraseSourceLine(SourcePath(name)), LineState::Enabled);
            return;
        }
        const CompareResult result = CompareWithTarget(name, size, lastWrite);
        const bool sameTime = result == CompareResult::Same || result == CompareResult::SameTimeOtherSize ||
                              result == CompareResult::SameTimeOtherContent;
        if (sameTime && behaviour_ != Behaviour::CopyAll) {
            ListSameTimeDifference(name, result);
            return;
        }
        ListCopyAndMove(name, result);
    }

    // Time and size against the target's listing, then the contents where the
    // option asks for them and nothing else told the files apart.
    CompareResult CompareWithTarget(const std::wstring& name, std::uint64_t size, const FILETIME& lastWrite) {
        CompareResult result = CompareResult::TargetMissing;
        if (targetExists_) {
            result = CompareFile(writer_, lastWrite, size, right_, name, target_->Find(name),
                                 options_.IgnoreNTFSDaylight, block_);
        }
        if (options_.CompareFileContent && result == CompareResult::Same && !ctx_.pass.ReverseFlag && size > 0 &&
            !job_.NewFilesOnly) {
            result = CompareContents(ctx_, block_, SourcePath(name), Concat(right_, L"\\", name), name, size);
        }
        return result;
    }

    // A file of the same time as its target, outside Copy All: listed only
    // when size or contents differ, enabled in the modes that copy such files,
    // and otherwise disabled behind its warning.
    void ListSameTimeDifference(const std::wstring& name, CompareResult result) {
        if (job_.NewFilesOnly || result == CompareResult::Same) return;
        const bool listedEnabled = behaviour_ != Behaviour::Update || job_.KeepOldVersion;
        if (result == CompareResult::SameTimeOtherSize) {
            if (listedEnabled) {
                AddBlockLine(writer_, block_, CopyLine(kQualifierOtherSize, name, separator_), LineState::Enabled);
            } else if (job_.CompareFileSize && !ctx_.pass.ReverseFlag) {
                AddBlockLine(writer_, block_, PreviewWarningLine(preview_text::kSizeDifference, name), LineState::Disabled);
                AddBlockLine(writer_, block_, CopyLine(kQualifierOtherSize, name, separator_), LineState::Disabled);
            }
        } else if (listedEnabled) {
            AddBlockLine(writer_, block_, CopyLine(kQualifierOtherContent, name, separator_), LineState::Enabled);
        } else {
            AddBlockLine(writer_, block_, PreviewWarningLine(preview_text::kContentDifference, name), LineState::Disabled);
            AddBlockLine(writer_, block_, CopyLine(kQualifierOtherContent, name, separator_), LineState::Disabled);
        }
    }

    // The copy line the result calls for and, when the job moves, the
    // deletion of the source after it.
    void ListCopyAndMove(const std::wstring& name, CompareResult result) {
        // `copyState` stays kNoLine where no copy is listed.
        std::optional<LineState> copyState = kNoLine;
        std::wstring copyLine;
        bool wantsMove = true;
        if (result == CompareResult::TargetMissing) {
            copyLine = CopyLine(kQualifierNew, name, separator_);
            copyState = stateForNew_;
            wantsMove = stateForNew_.has_value();
        } else if (result == CompareResult::SourceNewer) {
            copyLine = CopyLine(kQualifierRefresh, name, separator_);
            copyState = stateForUpdates_;
            wantsMove = stateForUpdates_.has_value();
        } else if (behaviour_ == Behaviour::Mirror) {  // target newer
            copyLine = CopyLine(kQualifierOverwriteNewer, name, separator_);
            copyState = LineState::Enabled;
        } else if (behaviour_ == Behaviour::CopyAll || behaviour_ == Behaviour::Restore) {
            const wchar_t qualifier =
                result == CompareResult::TargetNewer ? kQualifierOverwriteNewer : kQualifierIdentical;
            copyLine = CopyLine(qualifier, name, separator_);
            copyState = stateForUpdates_;
            wantsMove = stateForUpdates_.has_value();
        }
        // Update with a newer target: no copy line, but the move still
        // deletes the source, whose newer version the target holds.
        LineState moveState = LineState::Enabled;
        if (copyState) {
            std::optional<int> copy = AddBlockLine(writer_, block_, std::move(copyLine), copyState);
            // A copy listed disabled (a path too long to be skipped) must not
            // be followed by the deletion of its only source.
            if (copy && ctx_.todo.GetState(*copy) != LineState::Enabled) moveState = LineState::Disabled;
        }
        if (!wantsMove) return;
        if (job_.DeleteSource == DeleteSourceState::Delete) {
            AddBlockLine(writer_, block_, MoveDeleteLine(SourcePath(name)), moveState);
        } else if (job_.DeleteSource == DeleteSourceState::Shred) {
            AddBlockLine(writer_, block_, MoveShredLine(SourcePath(name)), moveState);
        }
    }

    // A create-directory line that no copy line followed: a further mask's
    // block drops it (the first mask's block creates the folder already);
    // outside Mirror the empty-folders option decides.
    void SettleUnusedCreateDirLine() {
        if (block_.PendingCreateDirLine < 0) return;
        const int line = block_.PendingCreateDirLine;
        if (maskIndex_ > 1) {
            ctx_.todo.Delete(line);
            return;
        }
        if (behaviour_ == Behaviour::Mirror) return;
        switch (options_.MakeEmptyDirs) {
            case EmptyDirs::ListedDisabled: ctx_.todo.SetState(line, LineState::Disabled); break;
            case EmptyDirs::NotListed:
                ctx_.todo.Delete(line);
                if (line > 0 && IsLabelLine(ctx_.todo.Get(line - 1))) ctx_.todo.Delete(line - 1);
                break;
            case EmptyDirs::ListedEnabled: break;
        }
    }

    WalkContext& ctx_;
    const BlockWriter writer_;
    const JobSettings& job_;
    const ProgramOptions& options_;
    const std::wstring left_;
    const std::wstring right_;
    PreviewTotals& totals_;
    const int maskIndex_;
    const std::wstring& excludeList_;
    const std::wstring& mask_;
    const std::wstring_view separator_;
    DirectoryBlock block_;
    const std::optional<LineState> stateForUpdates_;
    const std::optional<LineState> stateForNew_;
    const Behaviour behaviour_;
    const bool allFiles_;
    // The target's listing; null in EraseSource, which has no target.
    const DirectoryListing* target_ = nullptr;
    bool targetExists_ = false;
};

}  // namespace

void CompareDirectoryPair(WalkContext& ctx, std::wstring left, std::wstring right, PreviewTotals& totals,
                          int maskIndex, const std::wstring& excludeList, const std::wstring& mask) {
    PairComparison(ctx, std::move(left), std::move(right), totals, maskIndex, excludeList, mask).Run();
}
