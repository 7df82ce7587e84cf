// Copying one file: block copy with progress and Esc, times and attributes,
// verification, kept old versions.
#pragma once

#include <windows.h>

#include <string>

#include "system/date_time.h"
#include "system/host.h"
#include "state/app_state.h"

// Results of a copy, left in the CopyCancel cell. A negative value means the
// copy was cancelled by Esc; other positive values are the system error of
// the final close.
enum CopyStatus : int {
    kCopyDone = 0,
    kCopySourceUnreadable = 2,
    kCopySourceDenied = 5,
    kCopySourceSharing = 6,
    kCopyTargetDenied = 7,
    kCopyTargetSharing = 8,
    kCopyTargetNotWritable = 101,
    kCopyWriteFailed = 102,
    kCopyNothingDone = 255,
    kCopyVerifyFailed = 512,
    // Only when the copy was asked for a new target: the target exists.
    kCopyTargetExists = 1024,
};

enum class TargetKind { Any, MustBeNew };

// Copies source over target in 64 KiB blocks. `status` is the CopyCancel
// cell: Esc writes -1 into it while messages are processed. The data goes to
// a temporary file beside the target, which takes the target's name only once
// it is complete, closed and (when it replaces a file) flushed to the disk; on
// every failure it is removed, so an existing target is never damaged and a
// cut-off copy never stands under the target's name.
// With TargetKind::MustBeNew the target is not looked up first and an
// existing one is left alone: status kCopyTargetExists, the copy discarded.
void CopyFileWithProgress(AppState& app, Host& host, const std::wstring& source, const std::wstring& target,
                          int& status, TargetKind kind = TargetKind::Any);

// Times, attributes and verification after a copy that succeeded; may set
// status to kCopyVerifyFailed.
void CompleteCopy(AppState& app, Host& host, const std::wstring& source, const std::wstring& target, int& status);

// Gives target the last-write time of source in the packed local form
// (2-second resolution), shifted by offsetMinutes, and the attributes of
// source when copyAttributes. Silent on failure, except for an unreadable
// source date, which adds a note to the to-do list.
void CopyDateAndAttributes(AppState& app, const std::wstring& source, const std::wstring& target,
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
[[nodiscard]] bool VerifyCopiedFile(AppState& app, Host& host, const std::wstring& source,
                                    const std::wstring& target);

// Dated name of a kept old version: target without extension + "@bak@" +
// stamp + extension; marker '1'..'6' or '@' picks the stamp format.
[[nodiscard]] std::wstring OldVersionName(const std::wstring& target, wchar_t marker, const DateTime& localTime);

// Renames an existing target to its dated old-version name and reports it;
// an earlier kept version with the same stamp goes to the recycle bin first.
// False (reported as an error) when the old version could not be kept: the
// target must then not be overwritten.
[[nodiscard]] bool MoveOldVersion(AppState& app, const std::wstring& target, wchar_t marker);
