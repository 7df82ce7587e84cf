#include "preview/folder_read_ahead.h"

#include <algorithm>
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

}  // namespace

FolderReadAhead::FolderReadAhead(std::size_t folders, std::size_t entries)
    : maxFolders_(std::max<std::size_t>(folders, 1)), maxEntries_(entries) {}

FolderReadAhead::~FolderReadAhead() { Stop(); }

bool FolderReadAhead::Start(const std::wstring& top, Descent descent) {
    Stop();
    descent_ = std::move(descent);
    taken_ = 0;
    {
        ExclusiveLock hold(lock_);
        stopping_ = false;
        pending_.assign(1, top);
    }
    // The thread only lists folders: a modest stack is plenty.
    thread_.reset(CreateThread(nullptr, 256 * 1024, ThreadMain, this, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    if (thread_) return true;
    ExclusiveLock hold(lock_);
    pending_.clear();
    return false;
}

DWORD WINAPI FolderReadAhead::ThreadMain(void* self) {
    auto* ahead = static_cast<FolderReadAhead*>(self);
    try {
        ahead->Run();
    } catch (...) {
        // Out of memory: what was read still goes to the walk, which reads
        // the rest itself.
        ExclusiveLock hold(ahead->lock_);
        ahead->stopping_ = true;
        ahead->reading_ = false;
        ahead->pending_.clear();
        WakeAllConditionVariable(&ahead->changed_);
    }
    return 0;
}

void FolderReadAhead::Run() {
    ExclusiveLock hold(lock_);
    for (;;) {
        // One listing may always wait, whatever the limits: the walk needs it.
        while (!stopping_ && !pending_.empty() && !ready_.empty() &&
               (ready_.size() >= maxFolders_ || readyEntries_ >= maxEntries_)) {
            SleepConditionVariableSRW(&changed_, &lock_, INFINITE, 0);
        }
        if (stopping_ || pending_.empty()) break;
        current_ = std::move(pending_.back());
        pending_.pop_back();
        reading_ = true;
        dropCurrent_ = false;

        DirectoryListing listing;
        std::vector<std::wstring> subfolders;
        {
            Unlocked reading(lock_);
            listing.Read(current_);
            if (listing.Listed()) subfolders = descent_(listing);
        }

        reading_ = false;
        if (stopping_) break;
        if (!dropCurrent_) {
            // Last pushed, first read: the first subfolder comes next.
            for (auto it = subfolders.rbegin(); it != subfolders.rend(); ++it)
                pending_.push_back(current_ + L"\\" + *it);
            readyEntries_ += listing.Entries().size();
            ready_.push_back(Read{std::move(current_), std::move(listing)});
        }
        WakeAllConditionVariable(&changed_);
    }
    reading_ = false;
    WakeAllConditionVariable(&changed_);
}

bool FolderReadAhead::Take(const std::wstring& folder, DirectoryListing& into) {
    if (!thread_) return false;
    ExclusiveLock hold(lock_);
    for (;;) {
        if (!ready_.empty()) {
            if (ready_.front().folder != folder) break;
            into = std::move(ready_.front().listing);
            readyEntries_ -= into.Entries().size();
            ready_.pop_front();
            ++taken_;
            // The reader waits for room: it goes on once half is taken, and
            // then reads several folders in one go.
            if (ready_.size() <= maxFolders_ / 2 && readyEntries_ <= maxEntries_ / 2)
                WakeAllConditionVariable(&changed_);
            return true;
        }
        // Only the folder the walk wants is waited for: the one being read,
        // or the one read next.
        const bool coming = (reading_ && !dropCurrent_ && current_ == folder) ||
                            (!pending_.empty() && pending_.back() == folder);
        if (stopping_ || !coming) break;
        SleepConditionVariableSRW(&changed_, &lock_, INFINITE, 0);
    }
    // The walk went elsewhere, or the tree is read to its end.
    EndReading();
    return false;
}

void FolderReadAhead::EndReading() {
    stopping_ = true;
    pending_.clear();
    ready_.clear();
    readyEntries_ = 0;
    WakeAllConditionVariable(&changed_);
}

void FolderReadAhead::Skip(const std::wstring& folder) {
    if (!thread_) return;
    ExclusiveLock hold(lock_);
    std::erase_if(pending_, [&](const std::wstring& f) { return IsAtOrBelow(f, folder); });
    for (auto it = ready_.begin(); it != ready_.end();) {
        if (IsAtOrBelow(it->folder, folder)) {
            readyEntries_ -= it->listing.Entries().size();
            it = ready_.erase(it);
        } else {
            ++it;
        }
    }
    if (reading_ && IsAtOrBelow(current_, folder)) dropCurrent_ = true;
    WakeAllConditionVariable(&changed_);
}

void FolderReadAhead::Stop() {
    if (!thread_) return;
    {
        ExclusiveLock hold(lock_);
        EndReading();
    }
    WaitForSingleObject(thread_.get(), INFINITE);
    thread_.reset();
}
