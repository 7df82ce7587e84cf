// Copying one file: block copy with progress and Esc, times and attributes,
// verification, kept old versions.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "system/date_time.h"
#include "system/host.h"
#include "state/app_state.h"

// What became of a copy, by the numbers the program has always given them.
// A failure of the system's own at the final close is CloseFailed, its error
// code in CopyResult::systemError.
enum class CopyStatus {
    Cancelled = -1,  // Esc
    Done = 0,
    SourceUnreadable = 2,
    SourceDenied = 5,
    SourceSharing = 6,
    TargetDenied = 7,
    TargetSharing = 8,
    TargetNotWritable = 101,
    WriteFailed = 102,
    CloseFailed = 103,
    NothingDone = 255,
    VerifyFailed = 512,
    // Only when the copy was asked for a new target: the target exists.
    TargetExists = 1024,
};

// Readable statuses in test output.
inline void PrintTo(CopyStatus status, std::ostream* out) { *out << "copy status " << static_cast<int>(status); }

enum class TargetKind { Any, MustBeNew };

// What one copy did.
struct CopyResult {
    CopyStatus status = CopyStatus::NothingDone;
    std::uint32_t systemError = 0;  // with CloseFailed: the system's error code
    std::uint64_t bytes = 0;        // written to the target and counted in the totals
    // The copy already gave its target the times and attributes on the
    // still-open handle, so that CompleteCopy need not open both files again
    // (two opens and closes per file are most of the cost of small files).
    bool completedOnHandle = false;
    bool wrongSourceDate = false;  // the source's date could not be read (when completedOnHandle)
    // A replacing copy that found the disk full though it would fit in the
    // old file's place: the bytes that were missing for both to stand at once.
    std::uint64_t noRoomBesideOld = 0;

    [[nodiscard]] bool cancelled() const { return status == CopyStatus::Cancelled; }
};

// The parts of the state a copy works with.
struct FileCopyContext {
    const JobSettings& job;          // Subtract1h
    const ProgramOptions& options;   // attributes, creation dates, verification
    const Environment& environment;  // the folder of the copy journal
    RunFlags& flags;                 // BreakFlag, ChecksumAbort, StartTime
    ExecutionTotals& totals;
    PhaseClock& phases;
    CopiesInFlight& copies;
};

// Copies source over target in 64 KiB blocks; Esc (the run's BreakFlag, seen
// while messages are processed every 10 MiB) cancels it. The data goes to
// a temporary file beside the target, which takes the target's name only once
// it is complete, on the disk and (with the VerifyCopy option) matches the
// source; on every failure it is removed, so an existing target is never
// damaged and a cut-off or bad copy never stands under the target's name.
// During an execution a small new file may take its name before its flush
// and wait among the unsettled copies, older than its source until it is flushed.
// With TargetKind::MustBeNew the target is not looked up first and an
// existing one is left alone: status CopyStatus::TargetExists, the copy discarded.
[[nodiscard]] CopyResult CopyFileWithProgress(const FileCopyContext& context, Host& host, const std::wstring& source,
                                              const std::wstring& target, TargetKind kind = TargetKind::Any);

// A new file's copy made ahead of its line on another thread (see
// CopyAhead): the same copy as CopyFileWithProgress with TargetKind::MustBeNew,
// split where the target takes its name, which only the line itself does.
class PreparedCopy {
public:
    // On the main thread, with the parts of the state of the execution.
    PreparedCopy(const FileCopyContext& context, Host& host, std::wstring source, std::wstring target);
    PreparedCopy(const PreparedCopy&) = delete;
    PreparedCopy& operator=(const PreparedCopy&) = delete;
    // Removes the copy unless it took its name.
    ~PreparedCopy();

    // On any thread: everything but the name, touching nothing of the run's
    // state and never asking the person. Done, or the status of a copy left
    // to its line: a failure (nothing is left of it), Cancelled once
    // `cancel` is set, NothingDone for a file over 1 MiB, or with
    // verification on.
    CopyStatus Prepare(const std::atomic<bool>& cancel);
    // On the main thread, at the copy's line, after a Prepare that was Done:
    // the target's name, and the result CopyFileWithProgress would give.
    [[nodiscard]] CopyResult TakeName(const FileCopyContext& context);
    // On the main thread, before TakeName: the source has not changed nor
    // gone since it was copied (a line may come long after its copy was
    // made, while a question of an earlier line was up).
    [[nodiscard]] bool SourceAsRead() const;

    [[nodiscard]] const std::wstring& Source() const;
    [[nodiscard]] const std::wstring& Target() const;

private:
    struct Made;
    std::unique_ptr<Made> made_;
};

// Times and attributes and verification after a copy that succeeded, unless
// the copy did them itself (completedOnHandle); may set the status to
// CopyStatus::VerifyFailed.
void CompleteCopy(const JobSettings& job, const ProgramOptions& options, RunFlags& flags, ToDoList& list, Host& host,
                  const std::wstring& source, const std::wstring& target, CopyResult& copy);

// Gives target the last-write time of source in the packed local form
// (2-second resolution), shifted by offsetMinutes, and the attributes of
// source when copyAttributes. Silent on failure, except for an unreadable
// source date, which adds a note to the to-do list.
void CopyDateAndAttributes(ToDoList& list, const std::wstring& source, const std::wstring& target,
                           bool copyAttributes, int offsetMinutes);

// The three times of a file or directory as local file times.
struct LocalFileTimes {
    FILETIME creation{};
    FILETIME lastAccess{};
    FILETIME lastWrite{};
};
[[nodiscard]] bool GetFileTimes(const std::wstring& path, LocalFileTimes& times);
// Sets the three times (local, stored in 2-second resolution); works on
// directories too. A time that cannot be converted is left unchanged.
[[nodiscard]] bool SetFileTimes(const std::wstring& path, const LocalFileTimes& times);

// Asks the system to write the file's cached data to the disk.
void FlushFile(const std::wstring& path);

// True when the copy is bad: its CRC differs from the source's or a file
// could not be read (unless the user broke off with Esc).
[[nodiscard]] bool VerifyCopiedFile(RunFlags& flags, Host& host, const std::wstring& source,
                                    const std::wstring& target);

// Dated name of a kept old version: target without extension + "@bak@" +
// stamp + extension; marker '1'..'6' or '@' picks the stamp format.
[[nodiscard]] std::wstring OldVersionName(const std::wstring& target, wchar_t marker, const DateTime& localTime);

// Renames an existing target to its dated old-version name and reports it;
// an earlier kept version with the same stamp goes to the recycle bin first.
// False (reported as an error) when the old version could not be kept: the
// target must then not be overwritten.
[[nodiscard]] bool MoveOldVersion(ReportLog& report, const ProgramOptions& options, const std::wstring& target,
                                  wchar_t marker);
