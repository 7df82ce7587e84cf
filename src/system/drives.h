// Drives: readiness without the system's "insert a disk" box, type texts,
// volume labels, free space, and filling the table of drive names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "system/drive_names.h"

// For the life of the object, file calls of this thread that meet a drive
// without its medium fail instead of showing the system's "insert a disk" box.
class QuietCriticalErrors {
public:
    QuietCriticalErrors();
    ~QuietCriticalErrors();
    QuietCriticalErrors(const QuietCriticalErrors&) = delete;
    QuietCriticalErrors& operator=(const QuietCriticalErrors&) = delete;

private:
    unsigned long old_ = 0;
};

// Whether the volume of a drive root ("D:", "D:\", or a longer path whose
// first three characters are the root) is mounted and readable. UNC,
// relative paths and bare letters are never ready. Shows no system dialog.
[[nodiscard]] bool DriveReady(std::wstring_view path);
// Whether the root folder ("D:\") still answers: cheaper than DriveReady and
// also sees a drive that went away while its volume is still known. Shows no
// system dialog.
[[nodiscard]] bool DriveRootPresent(std::wstring_view root);

inline constexpr const wchar_t* kDriveTypeTexts[] = {
    L"0-The drive type cannot be determined",
    L"1-The root directory does not exist",
    L"2-removable drive",
    L"3-fixed drive",
    L"4-remote (network) drive",
    L"5-CD-ROM drive",
    L"6-RAM disk",
};
// Sets `text` to the type text of the drive with root `root` ("C:\"); a type
// the table does not know leaves `text` unchanged. Callers test the digit.
void DriveTypeText(std::wstring_view root, std::wstring& text);

// The drives the system has now, bit 0 for A: one call, where asking the
// type of each letter is one call per letter, as costly for a letter that
// names nothing as for a drive. A letter not in the set has no root.
[[nodiscard]] std::uint32_t PresentDrives();
// Whether `letter` (either case) is in the set `drives` from PresentDrives().
[[nodiscard]] bool DrivePresent(std::uint32_t drives, wchar_t letter);

// The first removable drive from C to Y, or 'z' when there is none.
[[nodiscard]] wchar_t FindRemovableDrive();

// Volume label in upper case of a drive given as a letter ("C") or a root
// ("C:\"); empty when the drive has none or cannot be read.
[[nodiscard]] std::wstring VolumeLabel(std::wstring_view drive);

// Rebuilds the table from drives C to Z that have a root and are ready.
void FillDriveNameTable(DriveNameTable& table);

struct DiskSpace {
    std::uint64_t totalBytes = 0;
    std::uint64_t freeBytes = 0;  // free to the calling user
};
// Size and free space of the volume of `root`; nothing when it cannot be read.
[[nodiscard]] std::optional<DiskSpace> DiskFreeSpace(std::wstring_view root);
