#include "preview/folder_read_ahead.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

namespace {

// `path` is `folder` or lies below it, as the walk names them.
bool IsAtOrBelow(const std::wstring& path, const std::wstring& folder) {
    return path.starts_with(folder) && (path.size() == folder.size() || path[folder.size()] == L'\\');
}

// Holds an exclusive SRW lock for its scope.
class ExclusiveLock {
public:
    explicit ExclusiveLock(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;
    ~ExclusiveLock() { ReleaseSRWLockExclusive(&lock_); }

private:
    SRWLOCK& lock_;
};

// Lets go of a held lock for its scope, and takes it again on leaving it,
// by an exception too.
class Unlocked {
public:
    explicit Unlocked(SRWLOCK& lock) : lock_(lock) { ReleaseSRWLockExclusive(&lock_); }
    Unlocked(const Unlocked&) = delete;
    Unlocked& operator=(const Unlocked&) = delete;
    ~Unlocked() { AcquireSRWLockExclusive(&lock_); }

private:
    SRWLOCK& lock_;
};

// The processors this process may run on.
std::size_t ProcessorsOfProcess() {
    DWORD_PTR process = 0, system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) return 1;
    return std::max<std::size_t>(1, std::popcount(static_cast<std::uint64_t>(process)));
}

}  // namespace

FolderReadAhead::FolderReadAhead(std::size_t folders, std::size_t entries, std::size_t threads, Following following)
    : maxFolders_(std::max<std::size_t>(folders, 1)),
      maxEntries_(entries),
      threads_(std::max<std::size_t>(threads, 1)),
      following_(following) {}

FolderReadAhead::~FolderReadAhead() { Stop(); }

bool FolderReadAhead::Start(const std::wstring& top, Descent descent) {
    Stop();
    descent_ = std::move(descent);
    taken_ = 0;
    {
        ExclusiveLock hold(lock_);
        stopping_ = false;
        slots_.clear();
        slots_.push_back(Slot{top});
        readyEntries_ = inFlight_ = reading_ = 0;
    }
    // One processor stays with the walk.
    const std::size_t threads = std::min(threads_, std::max<std::size_t>(ProcessorsOfProcess() - 1, 1));
    for (std::size_t i = 0; i < threads; ++i) {
        // The threads only list folders: a modest stack is plenty.
        UniqueHandle<NullableHandleTraits> thread(
            CreateThread(nullptr, 256 * 1024, ThreadMain, this, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
        if (!thread) break;
        workers_.push_back(std::move(thread));
    }
    if (!workers_.empty()) return true;
    ExclusiveLock hold(lock_);
    slots_.clear();
    return false;
}

DWORD WINAPI FolderReadAhead::ThreadMain(void* self) {
    static_cast<FolderReadAhead*>(self)->Run();
    return 0;
}

FolderReadAhead::Slots::iterator FolderReadAhead::FirstInTurn() {
    return std::find_if(slots_.begin(), slots_.end(), [](const Slot& slot) { return !slot.dropped; });
}

// The first folder not yet read, when the limits allow it; the one the walk
// will ask for next may always be read, whatever the limits: it needs it.
FolderReadAhead::Slots::iterator FolderReadAhead::NextToRead() {
    const auto pending =
        std::find_if(slots_.begin(), slots_.end(), [](const Slot& slot) { return slot.state == State::Pending; });
    if (pending == slots_.end() || pending == FirstInTurn()) return pending;
    if (inFlight_ >= maxFolders_ || readyEntries_ >= maxEntries_) return slots_.end();
    return pending;
}

void FolderReadAhead::Run() {
    ExclusiveLock hold(lock_);
    for (;;) {
        Slots::iterator slot;
        while (!stopping_ && (slot = NextToRead()) == slots_.end())
            SleepConditionVariableSRW(&changed_, &lock_, INFINITE, 0);
        if (stopping_) break;
        slot->state = State::Reading;
        ++reading_;
        ++inFlight_;

        DirectoryListing listing;
        std::vector<std::wstring> subfolders;
        bool failed = false;
        {
            // Nobody else changes or removes a slot being read.
            Unlocked reading(lock_);
            try {
                listing.Read(slot->folder);
                if (listing.Listed()) subfolders = descent_(listing);
            } catch (...) {
                failed = true;  // out of memory
            }
        }
        --reading_;
        if (slot->dropped) {
            slots_.erase(slot);
        } else {
            if (!failed) {
                try {
                    // Its subfolders come next in the walk, before its next sibling.
                    const auto next = std::next(slot);
                    for (const std::wstring& name : subfolders) slots_.insert(next, Slot{slot->folder + L"\\" + name});
                } catch (...) {
                    failed = true;
                }
            }
            if (failed) {
                // What was read still goes to the walk; it reads the rest itself.
                --inFlight_;
                slots_.erase(slot);
                stopping_ = true;
                for (auto other = slots_.begin(); other != slots_.end();) {
                    const auto next = std::next(other);
                    if (other->state == State::Reading) other->dropped = true;
                    else if (other->state == State::Pending) slots_.erase(other);
                    other = next;
                }
            } else {
                readyEntries_ += listing.Entries().size();
                slot->listing = std::move(listing);
                slot->state = State::Ready;
            }
        }
        WakeAllConditionVariable(&changed_);
    }
    WakeAllConditionVariable(&changed_);
}

void FolderReadAhead::Drop(Slots::iterator slot) {
    if (slot->state == State::Reading) {
        if (!slot->dropped) --inFlight_;
        slot->dropped = true;
        return;
    }
    if (slot->state == State::Ready) {
        readyEntries_ -= slot->listing.Entries().size();
        --inFlight_;
    }
    slots_.erase(slot);
}

bool FolderReadAhead::Take(const std::wstring& folder, DirectoryListing& into) {
    if (workers_.empty()) return false;
    ExclusiveLock hold(lock_);
    for (;;) {
        auto first = FirstInTurn();
        if (following_ == Following::Loosely) {
            const auto asked = std::find_if(slots_.begin(), slots_.end(),
                                            [&](const Slot& slot) { return !slot.dropped && slot.folder == folder; });
            // Not read ahead: the walk reads it, and the read-ahead goes on.
            if (asked == slots_.end()) return false;
            // What comes before it in the walk's order, the walk left out.
            for (auto slot = slots_.begin(); slot != asked;) {
                const auto next = std::next(slot);
                if (!slot->dropped) Drop(slot);
                slot = next;
            }
            first = asked;
        }
        if (first == slots_.end() || first->folder != folder) break;
        if (first->state == State::Ready) {
            into = std::move(first->listing);
            readyEntries_ -= into.Entries().size();
            --inFlight_;
            slots_.erase(first);
            ++taken_;
            WakeAllConditionVariable(&changed_);
            return true;
        }
        if (stopping_) break;
        SleepConditionVariableSRW(&changed_, &lock_, INFINITE, 0);
    }
    // The walk went elsewhere, or the tree is read to its end.
    EndReading();
    return false;
}

void FolderReadAhead::EndReading() {
    stopping_ = true;
    for (auto slot = slots_.begin(); slot != slots_.end();) {
        const auto next = std::next(slot);
        if (slot->state == State::Reading)
            slot->dropped = true;
        else
            slots_.erase(slot);
        slot = next;
    }
    readyEntries_ = 0;
    inFlight_ = 0;
    WakeAllConditionVariable(&changed_);
}

void FolderReadAhead::Skip(const std::wstring& folder) {
    if (workers_.empty()) return;
    ExclusiveLock hold(lock_);
    for (auto slot = slots_.begin(); slot != slots_.end();) {
        const auto next = std::next(slot);
        if (!slot->dropped && IsAtOrBelow(slot->folder, folder)) Drop(slot);
        slot = next;
    }
    WakeAllConditionVariable(&changed_);
}

void FolderReadAhead::Stop() {
    if (workers_.empty()) return;
    {
        ExclusiveLock hold(lock_);
        EndReading();
    }
    for (const auto& worker : workers_) WaitForSingleObject(worker.get(), INFINITE);
    workers_.clear();
    ExclusiveLock hold(lock_);
    slots_.clear();
}

bool FolderReadAhead::WaitUntilIdleForTesting(DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    ExclusiveLock hold(lock_);
    while (reading_ != 0 || (!stopping_ && NextToRead() != slots_.end())) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) return false;
        SleepConditionVariableSRW(&changed_, &lock_, static_cast<DWORD>(deadline - now), 0);
    }
    return true;
}
