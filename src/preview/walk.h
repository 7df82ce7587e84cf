// The directory walk of a preview: visits the source tree and, in step with
// it, the target tree, applies the directory filters and hands each directory
// pair to the comparison once per include mask.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "preview/dir_listing.h"
#include "preview/folder_read_ahead.h"
#include "preview/walk_filters.h"
#include "state/app_state.h"
#include "state/block_writer.h"
#include "system/file_identity.h"

// A folder the walk is in: its file number (when the system gives one) and
// its full identity, asked for only when another folder's number matches.
struct WalkedFolder {
    std::wstring path;
    std::optional<std::uint64_t> number;
    bool identityAsked = false;
    std::optional<FileIdentity> identity;
};

// State of one preview run's walk: the parts of the state it reads and
// writes, and its own. The preview run resets WalkDepth and IncludedRoot
// before each walk from the top.
struct WalkContext {
    WalkContext(const JobSettings& jobSettings, const ProgramOptions& programOptions, RunFlags& runFlags,
                PassState& passState, ToDoList& list, ReportLog& reportLog, PhaseClock& phaseClock,
                DisplayState& displayState, Host& hostRef)
        : job(jobSettings),
          options(programOptions),
          flags(runFlags),
          pass(passState),
          todo(list),
          report(reportLog),
          phases(phaseClock),
          display(displayState),
          host(hostRef) {}

    const JobSettings& job;
    const ProgramOptions& options;
    RunFlags& flags;
    PassState& pass;  // the direction of the pass, and the preview's totals
    ToDoList& todo;
    ReportLog& report;
    PhaseClock& phases;
    DisplayState& display;  // the first status panel's summary
    Host& host;
    FilterRanges ranges;
    int WalkDepth = 0;
    std::wstring IncludedRoot;
    // The folders being walked, from the top down to the current one.
    std::vector<WalkedFolder> ancestors;

    // The listings of the directory pair being compared, read at most once
    // per pair and shared by its masks and by the subdirectory search.
    DirectoryListing sourceListing;
    DirectoryListing targetListing;
    bool sourceListed = false;
    bool targetListed = false;
    // The walk has just read the source listing of the pair it compares
    // next: the pair's first mask need not read it again.
    bool sourceFresh = false;
    // Likewise the target listing, which the walk reads to see whether the
    // target folder is reached through a link before anything is compared.
    bool targetFresh = false;
    // The folders of both sides, listed on other threads ahead of the walk.
    FolderReadAhead sourceAhead;
    FolderReadAhead targetAhead{16, 100'000, FolderReadAhead::kThreads, FolderReadAhead::Following::Loosely};

    // Listing of `folder` from the cache, read when the cache holds another.
    const DirectoryListing& SourceListing(const std::wstring& folder);
    // The walk enters the pair whose source is `folder`: the listings of the
    // previous pair are forgotten, and the source's is taken from the
    // read-ahead when it has it, read otherwise.
    const DirectoryListing& EnterSource(const std::wstring& folder);
    const DirectoryListing& TargetListing(const std::wstring& folder);
    void ForgetListings() { sourceListed = targetListed = sourceFresh = targetFresh = false; }
    // A pair's first mask starts from fresh listings.
    void RefreshListingsForPair() {
        if (!sourceFresh) sourceListed = false;
        if (!targetFresh) targetListed = false;
        sourceFresh = targetFresh = false;
    }

    // Where the comparison writes its lines.
    [[nodiscard]] BlockWriter Writer() const { return {todo, report, job, options, pass}; }
};

// Walks the pair and, with the job's subdirectories, every pair below it.
void WalkDirectory(WalkContext& ctx, std::wstring left, std::wstring right);

// A file search takes read-only, archive and normal files, hidden and system
// ones only with the option; never directories.
bool FileSearchTakes(const ProgramOptions& options, DWORD attributes);
// A directory search takes directories, hidden and system ones only with the
// option.
bool DirectorySearchTakes(const ProgramOptions& options, DWORD attributes);
bool DirectorySearchTakes(bool copySysHidden, DWORD attributes);
