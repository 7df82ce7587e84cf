#include "preview/walk.h"

#include "preview/compare.h"
#include "preview/preview_texts.h"
#include "state/asking_policy.h"
#include "system/file_identity.h"
#include "system/file_links.h"
#include "system/path_text.h"
#include "system/paths.h"
#include "system/text_helpers.h"
#include "state/report_lines.h"

#include <algorithm>
#include <optional>

namespace {

constexpr DWORD kHiddenOrSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

void AddSkippedLine(WalkContext& ctx, std::wstring text) {
    AddReportLine(ctx.report, ctx.options, text);
    ctx.todo.Add(std::move(text), LineState::Disabled);
}

// The walk goes down into `folder`, whose file number is `number`: is it one
// of the folders above it? The full identity (which may cost a volume query)
// is only asked for when a number matches.
bool IsOwnAncestor(WalkContext& ctx, const std::wstring& folder, const std::optional<std::uint64_t>& number) {
    std::optional<std::optional<FileIdentity>> identity;  // asked for once, when needed
    for (WalkedFolder& above : ctx.ancestors) {
        if (number && above.number && *number != *above.number) continue;
        if (!identity) identity = IdentityOfPath(folder);
        if (!*identity) return false;
        if (!above.identityAsked) {
            above.identityAsked = true;
            above.identity = IdentityOfPath(above.path);
        }
        if (above.identity && *above.identity == **identity) return true;
    }
    return false;
}

}  // namespace

bool FileSearchTakes(const ProgramOptions& options, DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return false;
    return options.CopySysHidden || (attributes & kHiddenOrSystem) == 0;
}

bool DirectorySearchTakes(const ProgramOptions& options, DWORD attributes) {
    return DirectorySearchTakes(options.CopySysHidden, attributes);
}

bool DirectorySearchTakes(bool copySysHidden, DWORD attributes) {
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return false;
    return copySysHidden || (attributes & kHiddenOrSystem) == 0;
}

const DirectoryListing& WalkContext::SourceListing(const std::wstring& folder) {
    if (!sourceListed || sourceListing.Folder() != folder) {
        PhaseClock::Scope timing(phases, Phase::Listing);
        sourceListing.Read(folder);
        sourceListed = true;
    }
    return sourceListing;
}

const DirectoryListing& WalkContext::EnterSource(const std::wstring& folder) {
    ForgetListings();
    PhaseClock::Scope timing(phases, Phase::Listing);
    if (!sourceAhead.Take(folder, sourceListing)) sourceListing.Read(folder);
    sourceListed = true;
    return sourceListing;
}

const DirectoryListing& WalkContext::TargetListing(const std::wstring& folder) {
    if (!targetListed || targetListing.Folder() != folder) {
        PhaseClock::Scope timing(phases, Phase::Listing);
        if (!targetAhead.Take(folder, targetListing)) targetListing.Read(folder);
        targetListed = true;
        // Where the target lacks a folder, it lacks the folders below it:
        // the walk then lists nothing while the source is read ahead, and the
        // hand-over only costs. It reads alone from here on.
        if (!targetListing.Listed() && targetListing.Error() == ERROR_PATH_NOT_FOUND) sourceAhead.Stop();
    }
    return targetListing;
}

namespace {

// The subfolders the walk goes into, in its order; what the read-ahead needs
// to follow it. A folder loop is the walk's own finding: there it tells the
// read-ahead.
FolderReadAhead::Descent DescentOf(const JobSettings& job, const ProgramOptions& options) {
    return [copySysHidden = options.CopySysHidden, excludeDirs = job.ExcludeDirs](const DirectoryListing& listing) {
        std::vector<std::wstring> names;
        for (const FoundEntry& e : listing.Entries()) {
            if (!DirectorySearchTakes(copySysHidden, e.attributes) || (e.attributes & FILE_ATTRIBUTE_REPARSE_POINT))
                continue;
            if (!excludeDirs.empty() && NameInDirList(e.name, excludeDirs)) continue;
            names.push_back(e.name);
        }
        return names;
    };
}

// A second thread only helps where a second processor can run it; on one,
// the two would take turns and the walk would take longer.
bool SecondProcessorAvailable() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) return false;
    return (process & (process - 1)) != 0;
}

// Whether reading the source side ahead pays: the walk must go down, and
// where only folders the target has are walked, the read-ahead would list
// the subtrees the walk leaves out.
bool ReadAheadPays(const JobSettings& job) {
    return job.Subdirs && !job.ExistDirsOnly && !job.ExistFilesOnly && SecondProcessorAvailable();
}

// What the folders of a pair resolve to when neither is reached through a
// link: the resolved paths of the folders above with the names the walk took.
// Empty where nothing is expected (the job's own folders, which the person
// named, may be links) or the system gave no resolved path.
struct ExpectedPaths {
    std::wstring left;
    std::wstring right;
};

void WalkFolderPair(WalkContext& ctx, std::wstring left, std::wstring right, const ExpectedPaths& expected);

}  // namespace

void WalkDirectory(WalkContext& ctx, std::wstring left, std::wstring right) {
    const bool top = ctx.WalkDepth == 0;
    WalkFolderPair(ctx, std::move(left), std::move(right), ExpectedPaths{});
    // The walk from the top is over, or broken off: nothing more is read.
    if (top) {
        ctx.sourceAhead.Stop();
        ctx.targetAhead.Stop();
    }
}

namespace {

// A target folder reached through a link: nothing is listed, copied or
// deleted through it, and that counts as an error of the job.
void AddLinkInTheWayLine(WalkContext& ctx, const std::wstring& path) {
    std::wstring text = PreviewWarningLine(preview_text::kLinkInTheWay, path);
    AddReportLine(ctx.report, ctx.options, text);
    ctx.todo.Add(std::move(text), LineState::Disabled);
    ++ctx.pass.previewTotals.Errors;
}

// Whether a folder listed as `actual` is not what the walk expected to reach.
bool ReachedElsewhere(const std::wstring& expected, const std::wstring& actual) {
    return !expected.empty() && !actual.empty() && !SameFinalPath(expected, actual);
}

// What the walk learnt on entering a folder pair, for the folders below.
struct EnteredPair {
    std::wstring leftFinal;   // the resolved paths the system gave, if any
    std::wstring rightFinal;
    std::vector<std::wstring> targetLinks;  // target subfolders that are links
    bool identified = false;                // the source is on the ancestors
};

// The source folder, listed: false (with its line) when it is not walked, as
// a link the listing did not mark or one of its own ancestors.
bool EnterSourceFolder(WalkContext& ctx, const std::wstring& left, const ExpectedPaths& expected, EnteredPair& pair) {
    // A folder that is one of its own ancestors (reached through a link the
    // file system does not mark as one) would be walked without end. Its
    // number comes with its listing; one that cannot be listed has none and
    // yields nothing to walk into.
    const DirectoryListing& listing = ctx.EnterSource(left);
    if (!listing.Listed()) return true;
    ctx.sourceFresh = true;
    pair.leftFinal = listing.FinalPath();
    // A source folder whose name leads elsewhere (a link the listing did
    // not mark as one) is not followed.
    if (ReachedElsewhere(expected.left, pair.leftFinal)) {
        ctx.sourceAhead.Skip(left);
        AddSkippedLine(ctx, PreviewWarningLine(preview_text::kSkippedLink, left));
        return false;
    }
    const std::optional<std::uint64_t> number = listing.FolderNumber();
    if (IsOwnAncestor(ctx, left, number)) {
        ctx.sourceAhead.Skip(left);
        AddSkippedLine(ctx, PreviewWarningLine(preview_text::kSkippedLoop, left));
        return false;
    }
    ctx.ancestors.push_back(WalkedFolder{left, number});
    pair.identified = true;
    return true;
}

// The target folder, before anything of it is compared: one reached through
// a link is neither listed nor written, nor is anything below it (false).
bool EnterTargetFolder(WalkContext& ctx, const std::wstring& left, const std::wstring& right,
                       const ExpectedPaths& expected, EnteredPair& pair) {
    if (ctx.job.Mode == CopyMode::EraseSource) return true;
    const DirectoryListing& target = ctx.TargetListing(right);
    ctx.targetFresh = true;
    if (!target.Listed()) return true;
    pair.rightFinal = target.FinalPath();
    if (ReachedElsewhere(expected.right, pair.rightFinal)) {
        ctx.sourceAhead.Skip(left);
        AddLinkInTheWayLine(ctx, right);
        return false;
    }
    for (const FoundEntry& e : target.Entries())
        if (e.IsDirectory() && (e.attributes & FILE_ATTRIBUTE_REPARSE_POINT)) pair.targetLinks.push_back(e.name);
    return true;
}

// Whether the files of the folder are compared under the include-directories
// list: the folder is named in it or lies below one that is.
bool FolderIncluded(WalkContext& ctx, const std::wstring& left) {
    const JobSettings& job = ctx.job;
    bool found = false;
    if (!job.IncludeDirs.empty()) {
        found = NameInDirList(LastPathComponent(left), job.IncludeDirs);
        if (ctx.IncludedRoot.empty() || !left.starts_with(ctx.IncludedRoot)) {
            ctx.IncludedRoot = found ? left : std::wstring();
        }
    }
    return job.IncludeDirs.empty() || found || (!ctx.IncludedRoot.empty() && left.starts_with(ctx.IncludedRoot));
}

// The pair's files, compared once per include mask.
void CompareFolderFiles(WalkContext& ctx, const std::wstring& left, const std::wstring& right) {
    const JobSettings& job = ctx.job;
    if (ctx.WalkDepth == 1) ctx.host.SetBusyCursor(true);
    std::vector<std::wstring> masks = SplitIncludeMasks(job.IncludeFileMasks);
    std::wstring excludeList = UpperCase(TrimBlanks(job.ExcludeFileMasks));
    for (std::size_t i = 0; i < masks.size(); ++i) {
        CompareDirectoryPair(ctx, left, right, ctx.pass.previewTotals, static_cast<int>(i) + 1, excludeList, masks[i]);
    }
}

// Whether the walk goes into the source subfolder `name`; a subfolder it
// passes over gets its line where the person should learn of it.
bool WalksInto(WalkContext& ctx, const std::wstring& name, DWORD attributes, const std::wstring& subLeft,
               const std::wstring& subRight, const EnteredPair& pair) {
    const JobSettings& job = ctx.job;
    // Junctions and symbolic links below the job's folder may lead
    // anywhere, up to an ancestor: they are not followed.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        AddSkippedLine(ctx, PreviewWarningLine(preview_text::kSkippedLink, subLeft));
        return false;
    }
    if ((job.ExistDirsOnly || job.ExistFilesOnly) && !IsDirectory(subRight)) {
        if (job.ExistDirsOnly) AddSkippedLine(ctx, CommentLine(preview_text::kSkippedTargetMissing, subRight));
        return false;
    }
    if (!job.ExcludeDirs.empty() && NameInDirList(name, job.ExcludeDirs)) {
        AddSkippedLine(ctx, CommentLine(preview_text::kSkippedExcludedDir, subLeft));
        return false;
    }
    if (std::any_of(pair.targetLinks.begin(), pair.targetLinks.end(),
                    [&](const std::wstring& link) { return EqualsNoCase(link, name); })) {
        ctx.sourceAhead.Skip(subLeft);
        AddLinkInTheWayLine(ctx, subRight);
        return false;
    }
    return true;
}

void WalkSubfolders(WalkContext& ctx, const std::wstring& left, const std::wstring& right,
                    const ExpectedPaths& expected, const EnteredPair& pair) {
    // Names first: the nested walks reuse the listing cache.
    std::vector<std::wstring> subdirs;
    std::vector<DWORD> subdirAttributes;
    for (const FoundEntry& e : ctx.SourceListing(left).Entries()) {
        if (!DirectorySearchTakes(ctx.options, e.attributes)) continue;
        subdirs.push_back(e.name);
        subdirAttributes.push_back(e.attributes);
    }
    for (std::size_t i = 0; i < subdirs.size(); ++i) {
        const std::wstring& d = subdirs[i];
        std::wstring subLeft = left + L"\\" + d;
        std::wstring subRight = right + L"\\" + d;
        if (!WalksInto(ctx, d, subdirAttributes[i], subLeft, subRight, pair)) continue;
        // Where the system gave no resolved path, the one expected of the
        // folder above carries on.
        const std::wstring& leftAbove = pair.leftFinal.empty() ? expected.left : pair.leftFinal;
        const std::wstring& rightAbove = pair.rightFinal.empty() ? expected.right : pair.rightFinal;
        ExpectedPaths below{leftAbove.empty() ? std::wstring() : FinalPathOfEntry(leftAbove, d),
                            rightAbove.empty() ? std::wstring() : FinalPathOfEntry(rightAbove, d)};
        WalkFolderPair(ctx, std::move(subLeft), std::move(subRight), below);
    }
}

void WalkFolderPair(WalkContext& ctx, std::wstring left, std::wstring right, const ExpectedPaths& expected) {
    const JobSettings& job = ctx.job;
    ctx.host.ProcessMessages();
    ++ctx.WalkDepth;
    left = std::wstring(WithoutTrailingBackslash(left, RootBackslash::Drop));
    right = std::wstring(WithoutTrailingBackslash(right, RootBackslash::Drop));

    if (job.Mode != CopyMode::EraseSource && SamePath(left, right)) {
        ctx.host.Ask(ErrorBox(preview_text::kCopyToThemselves).ClosesUnattendedWith(kAnswerOk));
        ctx.flags.BreakFlag = true;
    }
    if (ctx.flags.BreakFlag) {
        ctx.host.SetBusyCursor(false);
        return;
    }

    // From the top of a tree, both sides are read ahead of the walk.
    if (ctx.WalkDepth == 1 && ReadAheadPays(job)) {
        ctx.sourceAhead.Start(left, DescentOf(job, ctx.options));
        ctx.targetAhead.Start(right, DescentOf(job, ctx.options));
    }

    EnteredPair pair;
    if (!EnterSourceFolder(ctx, left, expected, pair)) {
        --ctx.WalkDepth;
        return;
    }
    if (!EnterTargetFolder(ctx, left, right, expected, pair)) {
        if (pair.identified) ctx.ancestors.pop_back();
        --ctx.WalkDepth;
        return;
    }
    if (FolderIncluded(ctx, left) && !(job.NewDirsOnly && IsDirectory(right))) CompareFolderFiles(ctx, left, right);
    if (job.Subdirs) WalkSubfolders(ctx, left, right, expected, pair);

    if (pair.identified) ctx.ancestors.pop_back();
    --ctx.WalkDepth;
    if (ctx.WalkDepth <= 0) ctx.host.SetBusyCursor(false);
}

}  // namespace
