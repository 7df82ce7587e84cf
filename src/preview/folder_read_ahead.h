// Lists the folders of a tree on a second thread, in the order a depth-first
// walk visits them, a few folders ahead of the walk. The walk spends most of
// its time waiting for listings; with the source side read ahead, it lists
// the target side meanwhile.
//
// The walk takes each listing in turn. A listing that is not the next one
// read ahead (the walk went elsewhere) is simply not there: the walk reads
// it itself, and the read-ahead stops, so that nothing is ever taken from a
// different place than the walk asked for.
//
// A listing read ahead shows its folder as it was when it was read, up to
// a few folders before the walk comes to it; a tree that changes while it
// is compared may show in the to-do list as it was a moment earlier, as it
// may with any walk, which never sees a whole tree at one moment.
#pragma once

#include <windows.h>

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "preview/dir_listing.h"
#include "system/unique_handle.h"

class FolderReadAhead {
public:
    // The names of the subfolders of a listed folder that the walk goes
    // into, in the order it does. Called on the second thread: it may only
    // use what it holds itself.
    using Descent = std::function<std::vector<std::wstring>(const DirectoryListing&)>;

    // At most `folders` listings, and after that none beyond `entries`
    // entries in all, wait to be taken.
    explicit FolderReadAhead(std::size_t folders = 16, std::size_t entries = 100'000);
    FolderReadAhead(const FolderReadAhead&) = delete;
    FolderReadAhead& operator=(const FolderReadAhead&) = delete;
    // Stops the second thread and waits for it.
    ~FolderReadAhead();

    // Starts reading from `top` (as the walk names it) downwards, into the
    // subfolders `descent` names. False when no thread could be started: the
    // walk then reads every folder itself.
    bool Start(const std::wstring& top, Descent descent);

    // Moves the listing of `folder` into `into` when it is the next one read
    // ahead, waiting for it if need be. False otherwise; the read-ahead has
    // then stopped.
    bool Take(const std::wstring& folder, DirectoryListing& into);

    // The walk does not go into `folder`, or no further than into it (a
    // folder loop): nothing there is read any more, and what was is dropped.
    void Skip(const std::wstring& folder);

    // Ends the read-ahead; what was read and not taken is dropped.
    void Stop();

    // Listings handed to the walk since the last start.
    [[nodiscard]] std::size_t Taken() const { return taken_; }

private:
    struct Read {
        std::wstring folder;
        DirectoryListing listing;
    };

    static DWORD WINAPI ThreadMain(void* self);
    void Run();
    // Nothing more is read and nothing read is handed out; the lock is held.
    void EndReading();

    Descent descent_;
    const std::size_t maxFolders_;
    const std::size_t maxEntries_;
    UniqueHandle<NullableHandleTraits> thread_;
    std::size_t taken_ = 0;

    // Everything below is shared with the second thread and guarded by lock_.
    SRWLOCK lock_ = SRWLOCK_INIT;
    CONDITION_VARIABLE changed_ = CONDITION_VARIABLE_INIT;
    std::vector<std::wstring> pending_;  // folders still to read, the next one last
    std::deque<Read> ready_;             // read, in the walk's order
    std::size_t readyEntries_ = 0;
    std::wstring current_;      // the folder being listed, while reading_
    bool reading_ = false;
    bool dropCurrent_ = false;  // skipped while being listed
    bool stopping_ = false;
};
