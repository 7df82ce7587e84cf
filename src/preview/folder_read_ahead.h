// Lists the folders of a tree on other threads, in the order a depth-first
// walk visits them, a few folders ahead of the walk. The walk spends most of
// its time waiting for listings, and under Wine each listing call costs far
// more than the same listing natively; several folders listed at once, on
// both sides of the walk, leave the walk only its comparing.
//
// Listings are handed out in the walk's order, whichever thread read them:
// the subfolders of a folder read come right after it, before its next
// sibling. A listing that is not the one the walk asks for is never handed
// out: following `Strictly` (the source side, which the walk tells of every
// folder it leaves out), the read-ahead then stops and the walk reads for
// itself; following `Loosely` (the target side, whose folders the walk goes
// into only where the source has them too), the folders before the one asked
// for are dropped as left out, and a folder not read ahead at all (one the
// target lacks, or names in another case) is simply read by the walk.
//
// A listing read ahead shows its folder as it was when it was read, up to
// a few folders before the walk comes to it; a tree that changes while it
// is compared may show in the to-do list as it was a moment earlier, as it
// may with any walk, which never sees a whole tree at one moment.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "preview/dir_listing.h"
#include "system/unique_handle.h"

class FolderReadAhead {
public:
    // The names of the subfolders of a listed folder that the walk goes
    // into, in the order it does. Called on the reading threads, several at
    // once: it may only use what it holds itself.
    using Descent = std::function<std::vector<std::wstring>(const DirectoryListing&)>;

    enum class Following { Strictly, Loosely };

    // Folders listed at once by default, on as many threads (no more than
    // the process has processors, less one for the walk).
    static constexpr std::size_t kThreads = 3;

    // At most `folders` listings wait to be taken or are being read, and
    // none is begun once `entries` entries in all wait (the threads reading
    // at that moment may each add one folder more).
    explicit FolderReadAhead(std::size_t folders = 16, std::size_t entries = 100'000, std::size_t threads = kThreads,
                             Following following = Following::Strictly);
    FolderReadAhead(const FolderReadAhead&) = delete;
    FolderReadAhead& operator=(const FolderReadAhead&) = delete;
    // Stops the threads and waits for them.
    ~FolderReadAhead();

    // Starts reading from `top` (as the walk names it) downwards, into the
    // subfolders `descent` names. False when no thread could be started: the
    // walk then reads every folder itself.
    bool Start(const std::wstring& top, Descent descent);

    // Moves the listing of `folder` into `into` when it is the next one read
    // ahead (following loosely: one of those read ahead), waiting for it if
    // need be. False otherwise; following strictly, the read-ahead has then
    // stopped.
    bool Take(const std::wstring& folder, DirectoryListing& into);

    // The walk does not go into `folder`, or no further than into it (a
    // folder loop): nothing there is read any more, and what was is dropped.
    void Skip(const std::wstring& folder);

    // Ends the read-ahead; what was read and not taken is dropped.
    void Stop();

    // Listings handed to the walk since the last start.
    [[nodiscard]] std::size_t Taken() const { return taken_; }

    // Waits until no thread is reading and none may begin (the limits are
    // reached, or there is nothing left to read); false after `timeoutMs`.
    [[nodiscard]] bool WaitUntilIdleForTesting(DWORD timeoutMs);

private:
    enum class State { Pending, Reading, Ready };
    struct Slot {
        std::wstring folder;
        State state = State::Pending;
        bool dropped = false;  // skipped while being read: its reader removes it
        DirectoryListing listing;
    };
    using Slots = std::list<Slot>;

    static DWORD WINAPI ThreadMain(void* self);
    void Run();
    // The lock is held for all below.
    [[nodiscard]] Slots::iterator NextToRead();
    [[nodiscard]] Slots::iterator FirstInTurn();
    void Drop(Slots::iterator slot);
    // Nothing more is read and nothing read is handed out.
    void EndReading();

    Descent descent_;
    const std::size_t maxFolders_;
    const std::size_t maxEntries_;
    const std::size_t threads_;
    const Following following_;
    std::vector<UniqueHandle<NullableHandleTraits>> workers_;
    std::size_t taken_ = 0;

    // Everything below is shared with the reading threads and guarded by lock_.
    SRWLOCK lock_ = SRWLOCK_INIT;
    CONDITION_VARIABLE changed_ = CONDITION_VARIABLE_INIT;
    Slots slots_;                 // in the walk's order
    std::size_t readyEntries_ = 0;
    std::size_t inFlight_ = 0;    // slots being read or waiting to be taken, not dropped
    std::size_t reading_ = 0;     // threads reading now
    bool stopping_ = false;
};
