// New copies that have their names but whose data may not be on the disk
// yet. Flushing each small file on its own costs more than copying it; a
// full batch is flushed on a second thread while the copying goes on.
// Until then each carries a last-write time a day before its source's: should
// the machine stop before the data is written, the next run finds the file
// older than its source and copies it again. Only once the batch is on the
// disk does each get its source's time, so no file has the source's time and
// size under its name before its data is on the disk.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "system/paths.h"
#include "system/unique_handle.h"

class UnsettledCopies {
public:
    static constexpr std::size_t kBatch = 256;

    UnsettledCopies() = default;
    UnsettledCopies(const UnsettledCopies&) = delete;
    UnsettledCopies& operator=(const UnsettledCopies&) = delete;
    ~UnsettledCopies() { (void)Settle(); }

    // While an execution runs, small new copies may wait here; otherwise
    // each copy is flushed on its own.
    void Accept(bool accepting) { accepting_ = accepting; }
    // How many copies of a batch are flushed at once, each on a thread of
    // its own; the batches and their failures come as with one.
    void FlushAtOnce(int copies) { flushers_ = copies < 1 ? 1 : copies; }
    [[nodiscard]] bool Accepting() const { return accepting_; }

    // The copy, open with write access, already under its name `path`, with
    // the times and attributes it is to get once its data is on the disk.
    void Add(UniqueFileHandle file, std::wstring path, const FILE_BASIC_INFO& settled, DWORD lateAttributes);
    [[nodiscard]] bool Full() const { return copies_.size() >= kBatch; }
    [[nodiscard]] bool Empty() const { return copies_.empty() && !thread_; }
    // Whether a copy of that path waits here or is being settled (compared
    // without regard to case).
    [[nodiscard]] bool Holds(std::wstring_view path) const;

    // One that could not be written to the disk: it was removed again.
    struct Failure {
        std::wstring path;
        FileStatus status;
    };
    // Flushes every waiting copy, then gives it its times and closes it, and
    // returns the failures, also those of a batch settled in the background.
    [[nodiscard]] std::vector<Failure> Settle();
    // Hands the waiting copies to a second thread that settles them, once
    // the batch handed to it before is done; returns that batch's failures.
    [[nodiscard]] std::vector<Failure> SettleInBackground();

    struct Copy {
        UniqueFileHandle file;
        std::wstring path;
        FILE_BASIC_INFO settled{};
        DWORD late = 0;
    };
    struct Batch {
        std::vector<Copy> copies;
        std::vector<Failure> failures;
        int flushers = 1;
    };

private:
    std::vector<Failure> Collect();

    std::vector<Copy> copies_;
    Batch flight_;               // settled by thread_
    UniqueKernelObject thread_;
    std::unordered_set<std::wstring> held_;  // the paths of both, in upper case
    bool accepting_ = false;
    int flushers_ = 1;
};

// The time an unsettled copy carries: a day before the one it is to get.
[[nodiscard]] LARGE_INTEGER UnsettledTime(LARGE_INTEGER settled);
