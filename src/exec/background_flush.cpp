/*
 * Flushes posted files one after another on a helper thread. The queue, current_ and quit_ are
 * shared under mutex_, and changed_ wakes both the worker and a waiting Drain.
 */
#include "exec/background_flush.h"

#include <chrono>
#include <system_error>

#include "exec/file_copy.h"
#include "exec/exec_path.h"

BackgroundFlusher::~BackgroundFlusher() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
    // Work empties the queue before it heeds quit_, so this can wait for several flushes.
    if (thread_.joinable()) thread_.join();
}

// thread_ is used outside the lock, so calls must not overlap.
void BackgroundFlusher::Post(std::wstring path) {
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread([this] { Work(); });
        } catch (const std::system_error&) {
            FlushFile(path);
            return;
        }
    }
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(path));
    }
    changed_.notify_all();
}

void BackgroundFlusher::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return quit_ || !queue_.empty(); });
        if (queue_.empty()) return;  // quit, and nothing left
        current_ = std::move(queue_.front());
        queue_.pop_front();
        std::wstring path = current_;
        // Flushing unlocked lets Post go on; current_ stays set, so the file still counts as
        // unfinished.
        lock.unlock();
        FlushFile(path);
        lock.lock();
        current_.clear();
        changed_.notify_all();
    }
}

bool BackgroundFlusher::Idle() {
    std::lock_guard lock(mutex_);
    return queue_.empty() && current_.empty();
}

void BackgroundFlusher::Drain(Host& host, std::wstring_view statusText) {
    std::unique_lock lock(mutex_);
    auto idle = [this] { return queue_.empty() && current_.empty(); };
    std::wstring shown;
    while (!changed_.wait_for(lock, std::chrono::milliseconds(100), idle)) {
        std::wstring name = current_.empty() ? std::wstring() : NameOf(current_);
        // Handlers run by ProcessMessages may call Idle or Post, which would deadlock on a held
        // mutex.
        lock.unlock();
        if (name != shown) {
            host.SetStatus(StatusPanel::Second, std::wstring(statusText) + name);
            shown = name;
        }
        host.ProcessMessages();
        lock.lock();
    }
}
