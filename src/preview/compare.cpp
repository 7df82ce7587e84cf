#include "preview/compare.h"

#include <cstdlib>

#include "preview/preview_texts.h"
#include "preview/walk.h"
#include "preview/walk_filters.h"
#include "system/crc32.h"
#include "system/file_time.h"
#include "system/path_text.h"
#include "system/paths.h"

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

// The line of a same-time file with other contents: '+', a double quote, the
// name, separator, name.
std::wstring ContentLine(const std::wstring& name, std::wstring_view separator) {
    return Concat(L"+\"", name, separator, name);
}

// Content comparison of two files that agree by time and size. Returns the
// result to use; a failed or broken comparison leaves it Same.
CompareResult CompareContents(WalkContext& ctx, DirectoryBlock& block, const std::wstring& sourcePath,
                              const std::wstring& targetPath, const std::wstring& name, std::uint64_t size) {
    AppState& app = ctx.app;
    const bool showWait = size > kWaitAboveBytes;
    if (showWait) {
        ctx.host.ShowWait(Concat(preview_text::kCompareWait, name));
        ctx.host.SetStatus(StatusPanel::First, sourcePath);
    }
    CompareResult result = CompareResult::Same;
    app.run.ChecksumAbort = 0;
    std::int64_t readSize = 0;
    std::uint32_t sourceCrc = 0, targetCrc = 0;
    FileCrc32(sourcePath, sourceCrc, readSize, app.run.ChecksumAbort, ctx.host);
    if (app.run.ChecksumAbort == 0) FileCrc32(targetPath, targetCrc, readSize, app.run.ChecksumAbort, ctx.host);
    if (app.run.ChecksumAbort == 0 && sourceCrc != targetCrc) result = CompareResult::SameTimeOtherContent;
    if (app.run.ChecksumAbort != 0 && !app.run.BreakFlag) {
        AddBlockLine(app, block, Concat(preview_text::kCompareContentError, targetPath), LineState::Disabled);
    }
    ctx.host.CloseWait();
    return result;
}

// A folder that is there but could not be listed in full (a network or USB
// hiccup, no right to read it): nothing of the pair may be decided from such
// a listing, since missing names would pass for surplus or new files.
void AddListingError(AppState& app, DirectoryBlock& block, PreviewTotals& totals, const std::wstring& folder,
                     DWORD error) {
    std::wstring text = Concat(preview_text::kListingError, folder, L"  (error ", std::to_wstring(error)) + L")";
    AddBlockLine(app, block, text, LineState::Disabled);
    AddReportLine(app, text);
    ++totals.Errors;
}

}  // namespace

std::uint32_t ComparablePackedTime(const FILETIME& utc) {
    std::optional<DateTime> local = LocalDateTime(utc);
    if (!local) return Ticks(utc) < kMidRangeTicks ? kFirstPacked : kLastPacked;
    if (local->year < 1980) return kFirstPacked;
    if (local->year > 2107) return kLastPacked;
    return PackDosDateTime(*local).value_or(kFirstPacked);
}

int CompareFileTimes(std::uint32_t sourcePacked, std::uint32_t targetPacked, bool ignoreDaylight) {
    // Signed 32-bit difference of the packed values, as they are compared.
    std::int32_t d = static_cast<std::int32_t>(sourcePacked - targetPacked);
    std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(d));
    if (magnitude <= kTimeTolerance) return 0;
    if (ignoreDaylight && magnitude >= kDaylightLow && magnitude <= kDaylightHigh) return 0;
    return d > 0 ? 1 : -1;
}

CompareResult CompareFile(AppState& app, const FILETIME& sourceTime, std::uint64_t sourceSize,
                          const std::wstring& targetFolder, const std::wstring& name, const FoundEntry* target,
                          bool ignoreDaylight, DirectoryBlock& block) {
    if (!target || target->IsDirectory()) return CompareResult::TargetMissing;
    // Equal file times pack equally; only differing ones need the packing.
    int order = 0;
    if (Ticks(sourceTime) != Ticks(target->lastWrite)) {
        order = CompareFileTimes(ComparablePackedTime(sourceTime), ComparablePackedTime(target->lastWrite),
                                 ignoreDaylight);
    }
    if (order == 0) return sourceSize == target->size ? CompareResult::Same : CompareResult::SameTimeOtherSize;
    if (order > 0) {
        if (target->attributes & kProtectedAttributes) {
            AddBlockLine(app, block, Concat(preview_text::kOverwriteProtected, targetFolder, L"\\", name),
                         LineState::Disabled);
        }
        return CompareResult::SourceNewer;
    }
    return CompareResult::TargetNewer;
}

void CompareDirectoryPair(WalkContext& ctx, std::wstring left, std::wstring right, PreviewTotals& totals,
                          int maskIndex, const std::wstring& excludeList, const std::wstring& mask) {
    AppState& app = ctx.app;
    const JobSettings& job = app.job;
    const ProgramOptions& options = app.options;
    left = std::wstring(WithoutTrailingBackslash(left, RootBackslash::Drop));
    right = std::wstring(WithoutTrailingBackslash(right, RootBackslash::Drop));
    ctx.host.SetStatus(StatusPanel::First, left);

    const std::wstring_view separator = app.run.ReverseFlag ? kReverseSeparator : kSeparator;
    DirectoryBlock block(left, right, maskIndex, totals);
    const std::optional<LineState> stateForUpdates = job.NewFilesOnly ? kNoLine : std::optional(LineState::Enabled);
    const std::optional<LineState> stateForNew = job.ExistFilesOnly ? kNoLine : std::optional(LineState::Enabled);
    const Behaviour behaviour = BehaviourOf(job.Mode);
    const bool allFiles = mask == L"*.*";

    // The first mask reads the pair afresh; further masks reuse its listings.
    if (maskIndex == 1) ctx.ForgetListings();
    // A source folder that cannot be listed (vanished, unreadable, broken off)
    // yields no lines: no target folder is made for it and nothing is deleted.
    if (const DirectoryListing& source = ctx.SourceListing(left); !source.Listed()) {
        if (maskIndex == 1 && IsDirectory(left)) AddListingError(app, block, totals, left, source.Error());
        return;
    }

    // The target directory: its listing answers every question about the
    // target files of this pair.
    bool targetExists = false;
    const DirectoryListing* target = nullptr;
    if (behaviour != Behaviour::EraseSource) {
        target = &ctx.TargetListing(right);
        targetExists = target->Listed();
        if (!targetExists && IsDirectory(right)) {
            // Its files would count as missing and be overwritten unchecked.
            if (maskIndex == 1) AddListingError(app, block, totals, right, target->Error());
            return;
        }
        if (!targetExists) {
            std::optional<int> line = AddBlockLine(app, block, Concat(L"[-", left, separator, right), LineState::Enabled);
            if (line) block.PendingCreateDirLine = *line;
        }
    }

    // Remnants of copies cut off by a crash or a power cut go, in every mode;
    // the copy itself is listed again below.
    if (targetExists && maskIndex == 1) {
        for (const FoundEntry& e : target->Entries()) {
            if (!e.IsDirectory() && IsCopyTemporaryName(e.name))
                AddBlockLine(app, block, Concat(preview_text::kDeleteSurplusFile, e.name), LineState::Enabled);
        }
    }

    if (behaviour == Behaviour::Mirror && targetExists) {
        // Surplus target entries are those the source does not hold.
        const DirectoryListing& source = ctx.SourceListing(left);
        auto considerSurplus = [&](std::wstring_view name, DWORD attributes) {
            if (!FileSearchTakes(app, attributes) || IsCopyTemporaryName(name)) return;
            if (source.HasFile(name) || FileExcluded(name, excludeList)) return;
            AddBlockLine(app, block, Concat(preview_text::kDeleteSurplusFile, name), LineState::Enabled);
        };
        if (allFiles) {
            for (const FoundEntry& e : target->Entries()) considerSurplus(e.name, e.attributes);
        } else {
            // The source's full listing decides what is surplus, so the
            // entries found before a break-off are surplus indeed.
            DWORD error = 0;
            if (!SearchPattern(right, mask,
                               [&](const WIN32_FIND_DATAW& d) { considerSurplus(d.cFileName, d.dwFileAttributes); },
                               &error))
                AddListingError(app, block, totals, right, error);
        }
        ctx.host.ListChanged();

        if (job.Subdirs && maskIndex == 1) {
            for (const FoundEntry& e : target->Entries()) {
                if (!DirectorySearchTakes(app, e.attributes) || source.HasDirectory(e.name)) continue;
                std::wstring path = Concat(right, L"\\", e.name);
                const bool empty = IsDirectoryEmpty(path);
                if (!empty) {
                    AddBlockLine(app, block, Concat(preview_text::kSurplusDirNotEmpty, path), LineState::Disabled);
                }
                if (e.attributes & kProtectedAttributes) {
                    AddBlockLine(app, block, Concat(preview_text::kDeleteProtectedDir, path), LineState::Disabled);
                }
                const bool enabled = empty || (options.DelNonEmptyDirsMirror && allFiles);
                AddBlockLine(app, block, Concat(preview_text::kDeleteSurplusDir, path),
                             enabled ? LineState::Enabled : LineState::Disabled);
            }
            ctx.host.ListChanged();
        }
    }

    // Source files, in the order the file system lists them.
    auto compareSourceFile = [&](const std::wstring& name, DWORD attributes, std::uint64_t size,
                                 const FILETIME& lastWrite) {
        if (!FileSearchTakes(app, attributes) || IsCopyTemporaryName(name)) return;
        // Filters first: a file the job leaves alone gets no warning and no
        // content check.
        if (FileExcluded(name, excludeList)) return;
        if (behaviour == Behaviour::Restore) {
            std::size_t kept = name.find(preview_text::kKeptVersionMark);
            if (kept != std::wstring::npos && kept > 0) return;
        }
        if (!DateFilterPasses(ctx.ranges, lastWrite) || !SizeFilterPasses(ctx.ranges, size)) return;

        block.CurrentFileSize = size;
        auto sourcePath = [&] { return Concat(left, L"\\", name); };
        if (behaviour == Behaviour::EraseSource) {
            AddBlockLine(app, block, Concat(preview_text::kEraseSource, sourcePath()), LineState::Enabled);
            return;
        }

        CompareResult result = CompareResult::TargetMissing;
        if (targetExists) {
            result = CompareFile(app, lastWrite, size, right, name, target->Find(name), options.IgnoreNTFSDaylight,
                                 block);
        }
        if (options.CompareFileContent && result == CompareResult::Same && !app.run.ReverseFlag && size > 0 &&
            !job.NewFilesOnly) {
            result = CompareContents(ctx, block, sourcePath(), Concat(right, L"\\", name), name, size);
        }

        const bool sameTime = result == CompareResult::Same || result == CompareResult::SameTimeOtherSize ||
                              result == CompareResult::SameTimeOtherContent;
        if (sameTime && behaviour != Behaviour::CopyAll) {
            if (job.NewFilesOnly || result == CompareResult::Same) return;
            const bool listedEnabled = behaviour != Behaviour::Update || job.KeepOldVersion;
            if (result == CompareResult::SameTimeOtherSize) {
                if (listedEnabled) {
                    AddBlockLine(app, block, Concat(L"+^", name, separator, name), LineState::Enabled);
                } else if (job.CompareFileSize && !app.run.ReverseFlag) {
                    AddBlockLine(app, block, Concat(preview_text::kSizeDifference, name), LineState::Disabled);
                    AddBlockLine(app, block, Concat(L"+^", name, separator, name), LineState::Disabled);
                }
            } else if (listedEnabled) {
                AddBlockLine(app, block, ContentLine(name, separator), LineState::Enabled);
            } else {
                AddBlockLine(app, block, Concat(preview_text::kContentDifference, name), LineState::Disabled);
                AddBlockLine(app, block, ContentLine(name, separator), LineState::Disabled);
            }
            return;
        }

        // The copy line; `copyState` stays kNoLine where none is listed.
        std::optional<LineState> copyState = kNoLine;
        std::wstring copyLine;
        bool wantsMove = true;
        if (result == CompareResult::TargetMissing) {
            copyLine = Concat(L"+-", name, separator);
            copyState = stateForNew;
            wantsMove = stateForNew.has_value();
        } else if (result == CompareResult::SourceNewer) {
            copyLine = Concat(L"+ ", name, separator, name);
            copyState = stateForUpdates;
            wantsMove = stateForUpdates.has_value();
        } else if (behaviour == Behaviour::Mirror) {  // target newer
            copyLine = Concat(L"+*", name, separator, name);
            copyState = LineState::Enabled;
        } else if (behaviour == Behaviour::CopyAll || behaviour == Behaviour::Restore) {
            copyLine = Concat(result == CompareResult::TargetNewer ? L"+*" : L"+=", name, separator, name);
            copyState = stateForUpdates;
            wantsMove = stateForUpdates.has_value();
        }
        // Update with a newer target: no copy line, but the move still
        // deletes the source, whose newer version the target holds.
        LineState moveState = LineState::Enabled;
        if (copyState) {
            std::optional<int> copy = AddBlockLine(app, block, std::move(copyLine), copyState);
            // A copy listed disabled (a path too long to be skipped) must not
            // be followed by the deletion of its only source.
            if (copy && app.todo.GetState(*copy) != LineState::Enabled) moveState = LineState::Disabled;
        }

        if (wantsMove && job.DeleteSource == DeleteSourceState::Delete) {
            AddBlockLine(app, block, Concat(preview_text::kMoveDelete, sourcePath()), moveState);
        } else if (wantsMove && job.DeleteSource == DeleteSourceState::Shred) {
            AddBlockLine(app, block, Concat(preview_text::kMoveShred, sourcePath()), moveState);
        }
    };

    if (allFiles) {
        const DirectoryListing& source = ctx.SourceListing(left);
        for (const FoundEntry& e : source.Entries()) {
            if (app.run.BreakFlag) break;
            compareSourceFile(e.name, e.attributes, e.size, e.lastWrite);
        }
    } else {
        // The mask's own system search.
        DWORD error = 0;
        if (!SearchPattern(
                left, mask,
                [&](const WIN32_FIND_DATAW& d) {
                    if (app.run.BreakFlag) return false;
                    std::wstring name = d.cFileName;
                    std::uint64_t size = (static_cast<std::uint64_t>(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
                    compareSourceFile(name, d.dwFileAttributes, size, d.ftLastWriteTime);
                    return true;
                },
                &error))
            AddListingError(app, block, totals, left, error);
    }

    // A create-directory line that no copy line followed.
    if (block.PendingCreateDirLine >= 0) {
        const int line = block.PendingCreateDirLine;
        if (maskIndex > 1) {
            // The first mask's block creates the directory already.
            app.todo.Delete(line);
        } else if (behaviour != Behaviour::Mirror) {
            switch (options.MakeEmptyDirs) {
                case 0: app.todo.SetState(line, LineState::Disabled); break;
                case 2:
                    app.todo.Delete(line);
                    if (line > 0 && app.todo.Get(line - 1).starts_with(L'=')) app.todo.Delete(line - 1);
                    break;
                default: break;
            }
        }
    }
}
