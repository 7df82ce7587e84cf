// Sends what a program has written to a file on to the disk from a second
// thread while the program goes on writing. Without it, the data of a large
// copy stays in the system's cache until the copy is over and only then
// starts going to the disk; with it, the disk works while the copy runs.
#pragma once

#include <windows.h>

#include "system/paths.h"
#include "system/unique_handle.h"

// Failures of a flush that mean "this file system does not flush" (some
// network and virtual file systems), not "the data did not reach the disk".
[[nodiscard]] bool FlushNotSupportedHere(DWORD error);

// Asks the system to write the file's data to the disk and waits for it. A
// file system that cannot flush counts as done: its files are written as
// the system pleases, and refusing every copy to it would help nobody.
[[nodiscard]] FileStatus FlushToDisk(HANDLE file);

class WriteBehind {
public:
    WriteBehind() = default;
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;
    ~WriteBehind();

    // Starts sending what has been written to `file` so far to the disk,
    // unless the last such flush is still under way. The flush goes through
    // a handle of its own, so that it does not hold up the writes on `file`;
    // that needs `file` to be open with write sharing. A file that cannot be
    // opened so, or whose file system cannot flush, is left to the system.
    void Nudge(HANDLE file);

    // Waits for a flush under way and lets go of the file. Fails when the
    // system could not write the file's data to the disk.
    [[nodiscard]] FileStatus Finish();

private:
    void Collect();

    UniqueFileHandle file_;       // the flushes' own handle
    UniqueKernelObject thread_;   // the flush under way, or the last one
    DWORD error_ = ERROR_SUCCESS; // the first failure
    bool givenUp_ = false;
};
