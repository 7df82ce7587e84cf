// Copies the next new files of an execution on other threads while the
// execution goes through its lines in order. Small files cost a copy's worth
// of system calls each, nearly all of them waiting; several at once keep
// more than one processor busy.
//
// A copy made ahead stops short of the target's name: it lies under a
// temporary name (in the process's copy journal) until its own line comes,
// passes its checks there, and gives it the name on the execution's thread.
// Everything a line says or asks (report lines, questions, the retry
// script) therefore comes in the order of the lines, as without threads.
// A copy made ahead that failed is forgotten and its line copies as it
// always did, so every failure is met, reported and answered as with one
// thread. A copy whose line does not take it is removed.
#pragma once

#include <windows.h>

#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "exec/file_copy.h"

class CopyAhead {
public:
    // `threads`: how many copies may run at once, the execution's own
    // thread counted; with 1 nothing is copied ahead. No more threads are
    // used than the process has processors.
    explicit CopyAhead(int threads);
    CopyAhead(const CopyAhead&) = delete;
    CopyAhead& operator=(const CopyAhead&) = delete;
    // Drops every copy not taken and ends the threads.
    ~CopyAhead();

    [[nodiscard]] bool Enabled() const { return helpers_ > 0; }
    // Copies at once, the execution's own thread counted.
    [[nodiscard]] int Threads() const { return helpers_ + 1; }
    // Another copy may be queued.
    [[nodiscard]] bool HasRoom();
    // The last line queued, or -1.
    [[nodiscard]] int LastQueued() const { return lastQueued_; }
    // A queued copy reads or writes `path` (upper case).
    [[nodiscard]] bool Involves(const std::wstring& upperPath);

    // Queues the copy of a line after the last one queued.
    void Queue(int line, std::unique_ptr<PreparedCopy> copy);
    // The made copy of that line from source to target, waited for if it is
    // being made; null when none was queued, it had not begun (the line is
    // quicker copying it itself) or it failed: the line then copies as
    // without threads. Copies queued for earlier lines are dropped.
    [[nodiscard]] std::unique_ptr<PreparedCopy> Take(int line, const std::wstring& source, const std::wstring& target);
    // Stops and removes every copy not taken, those dropped while being
    // made waited for as well: true when there was any.
    bool DropAll();

private:
    enum class State { Queued, Making, Made };
    struct Job {
        int line = 0;
        std::unique_ptr<PreparedCopy> copy;
        std::wstring upperSource, upperTarget;
        State state = State::Queued;
        CopyStatus status = CopyStatus::NothingDone;
        bool abandoned = false;  // dropped while being made: its maker removes it
    };

    void StartThreads();
    void Work();
    // Takes the job out of the queue; the lock is held. A job being made
    // is left to its maker.
    std::unique_ptr<PreparedCopy> Remove(std::deque<std::shared_ptr<Job>>::iterator job);

    const int threads_;
    int helpers_ = 0;
    bool started_ = false;
    int lastQueued_ = -1;
    std::vector<std::thread> workers_;

    // The system's own lock and conditions: under Wine they wait without a
    // round trip to the server, which the copies keep busy.
    SRWLOCK lock_ = SRWLOCK_INIT;
    CONDITION_VARIABLE queued_ = CONDITION_VARIABLE_INIT;  // a job to make, or the end
    CONDITION_VARIABLE made_ = CONDITION_VARIABLE_INIT;    // a job made
    std::deque<std::shared_ptr<Job>> jobs_;  // in the order of their lines
    std::atomic<bool> cancel_{false};
    bool stopping_ = false;
    int abandoned_ = 0;  // dropped while being made, not yet removed by their makers
};
