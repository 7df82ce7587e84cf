#include "exec/copy_ahead.h"

#include <windows.h>

#include <algorithm>
#include <bit>
#include <system_error>

#include "system/text_helpers.h"

namespace {

// Holds an exclusive SRW lock for its scope; Unlock and Lock let go of it
// and take it again within.
class Hold {
public:
    explicit Hold(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    ~Hold() {
        if (held_) ReleaseSRWLockExclusive(&lock_);
    }
    void Unlock() {
        ReleaseSRWLockExclusive(&lock_);
        held_ = false;
    }
    void Lock() {
        AcquireSRWLockExclusive(&lock_);
        held_ = true;
    }
    // Waits on `condition` until `done()` holds, the lock let go meanwhile.
    template <typename Done>
    void WaitFor(CONDITION_VARIABLE& condition, Done done) {
        while (!done()) SleepConditionVariableSRW(&condition, &lock_, INFINITE, 0);
    }

private:
    SRWLOCK& lock_;
    bool held_ = true;
};

int ProcessorsOfProcess() {
    DWORD_PTR process = 0, system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) return 1;
    return std::max(1, std::popcount(static_cast<std::uint64_t>(process)));
}

}  // namespace

CopyAhead::CopyAhead(int threads) : threads_(std::max(1, threads)) {
    helpers_ = std::min(threads_, ProcessorsOfProcess()) - 1;
}

CopyAhead::~CopyAhead() {
    DropAll();
    {
        Hold hold(lock_);
        stopping_ = true;
    }
    WakeAllConditionVariable(&queued_);
    for (std::thread& worker : workers_) worker.join();
}

void CopyAhead::StartThreads() {
    started_ = true;
    try {
        for (int i = 0; i < helpers_; ++i) workers_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        // Fewer threads than asked for; with none, every line copies itself.
    }
    helpers_ = static_cast<int>(workers_.size());
}

bool CopyAhead::HasRoom() {
    if (!Enabled()) return false;
    Hold hold(lock_);
    // Enough to keep every thread busy while the line's own thread takes
    // the names of those made.
    return jobs_.size() < static_cast<std::size_t>(2 * (helpers_ + 1));
}

bool CopyAhead::Involves(const std::wstring& upperPath) {
    Hold hold(lock_);
    return std::any_of(jobs_.begin(), jobs_.end(), [&](const std::shared_ptr<Job>& job) {
        return job->upperSource == upperPath || job->upperTarget == upperPath;
    });
}

void CopyAhead::Queue(int line, std::unique_ptr<PreparedCopy> copy) {
    if (!started_) StartThreads();
    lastQueued_ = line;
    if (!Enabled()) return;
    auto job = std::make_shared<Job>();
    job->line = line;
    job->upperSource = UpperCase(copy->Source());
    job->upperTarget = UpperCase(copy->Target());
    job->copy = std::move(copy);
    {
        Hold hold(lock_);
        jobs_.push_back(std::move(job));
    }
    WakeConditionVariable(&queued_);
}

void CopyAhead::Work() {
    Hold hold(lock_);
    for (;;) {
        auto queued = [&] {
            return std::find_if(jobs_.begin(), jobs_.end(),
                                [](const std::shared_ptr<Job>& j) { return j->state == State::Queued; });
        };
        hold.WaitFor(queued_, [&] { return stopping_ || queued() != jobs_.end(); });
        if (stopping_) return;
        std::shared_ptr<Job> job = *queued();
        job->state = State::Making;
        hold.Unlock();
        CopyStatus status = CopyStatus::NothingDone;
        try {
            status = job->copy->Prepare(cancel_);
        } catch (const std::bad_alloc&) {
            // Left to its line.
        }
        std::unique_ptr<PreparedCopy> dropped;
        hold.Lock();
        job->state = State::Made;
        job->status = status;
        if (job->abandoned) dropped = std::move(job->copy);
        WakeAllConditionVariable(&made_);
        // Another job may wait that this thread would not see until woken.
        if (queued() != jobs_.end()) WakeConditionVariable(&queued_);
        if (dropped) {
            // Its temporary file goes without the lock held.
            hold.Unlock();
            dropped.reset();
            hold.Lock();
        }
        if (job->abandoned) {
            --abandoned_;
            WakeAllConditionVariable(&made_);
        }
    }
}

std::unique_ptr<PreparedCopy> CopyAhead::Remove(std::deque<std::shared_ptr<Job>>::iterator job) {
    std::unique_ptr<PreparedCopy> copy;
    if ((*job)->state == State::Making) {
        (*job)->abandoned = true;
        ++abandoned_;
    } else {
        copy = std::move((*job)->copy);
    }
    jobs_.erase(job);
    return copy;
}

std::unique_ptr<PreparedCopy> CopyAhead::Take(int line, const std::wstring& source, const std::wstring& target) {
    if (!Enabled()) return nullptr;
    std::vector<std::unique_ptr<PreparedCopy>> dropped;  // removed once the lock is let go
    std::unique_ptr<PreparedCopy> made;
    {
        Hold hold(lock_);
        while (!jobs_.empty() && jobs_.front()->line < line) dropped.push_back(Remove(jobs_.begin()));
        if (jobs_.empty() || jobs_.front()->line != line) return nullptr;
        std::shared_ptr<Job> job = jobs_.front();
        if (job->copy->Source() != source || job->copy->Target() != target || job->state == State::Queued) {
            dropped.push_back(Remove(jobs_.begin()));
            return nullptr;
        }
        hold.WaitFor(made_, [&] { return job->state == State::Made; });
        made = Remove(jobs_.begin());
        if (job->status != CopyStatus::Done) {
            dropped.push_back(std::move(made));
            return nullptr;
        }
    }
    return made;
}

bool CopyAhead::DropAll() {
    if (!Enabled()) return false;
    std::vector<std::unique_ptr<PreparedCopy>> dropped;
    {
        Hold hold(lock_);
        if (jobs_.empty() && abandoned_ == 0) return false;
        // None begins any more; those being made stop within a block, and
        // are waited for: nothing of this execution may still be written
        // once it has ended.
        cancel_ = true;
        std::erase_if(jobs_, [&](const std::shared_ptr<Job>& job) {
            if (job->state == State::Making) return false;
            dropped.push_back(std::move(job->copy));
            return true;
        });
        hold.WaitFor(made_, [&] {
            return abandoned_ == 0 && std::none_of(jobs_.begin(), jobs_.end(), [](const std::shared_ptr<Job>& job) {
                       return job->state == State::Making;
                   });
        });
        for (std::shared_ptr<Job>& job : jobs_) dropped.push_back(std::move(job->copy));
        jobs_.clear();
        cancel_ = false;
    }
    lastQueued_ = -1;
    return true;
}
