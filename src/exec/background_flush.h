// Writing finished large copies to the disk on a helper thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "system/host.h"

// Copies of this size or more are handed to the flusher.
inline constexpr unsigned long long kFlushedCopySize = 8ULL * 1024 * 1024;

// Large copies would otherwise sit in the system's cache after the run says
// it is done, and a drive taken away then holds a broken backup. Each posted
// file is flushed by one helper thread while the next file is copied, so the
// disk writes overlap the copying; the run waits for the flushes before it
// ends. A flush opens the file with every kind of sharing, so it never stands
// in the way of a rename or a deletion, and its failures are silent, like
// those of FlushFile.
class BackgroundFlusher {
public:
    BackgroundFlusher() = default;
    BackgroundFlusher(const BackgroundFlusher&) = delete;
    BackgroundFlusher& operator=(const BackgroundFlusher&) = delete;
    // Finishes what is queued.
    ~BackgroundFlusher();

    // Queues a file; the thread starts with the first one. Without a thread
    // to spare, the file is flushed at once.
    void Post(std::wstring path);

    // Returns once every queued file is flushed, processing the host's
    // messages meanwhile and showing statusText + the name of the file being
    // written in the second status panel.
    void Drain(Host& host, std::wstring_view statusText);

    [[nodiscard]] bool Idle();

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::wstring> queue_;
    std::wstring current_;  // the file being flushed, empty when none
    bool quit_ = false;
    std::thread thread_;
};
