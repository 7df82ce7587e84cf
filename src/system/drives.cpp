/*
 * Questions about drives are put to Windows by root path, and RootOf completes a short form such
 * as "C" or "C:" for the functions that accept one. Calls that may touch a medium run under a
 * QuietCriticalErrors object. FillDriveNameTable combines the other functions: it takes the set of
 * present drives, drops those without a usable root or a ready volume, and stores the label of
 * each one left.
 */
#include "system/drives.h"

#include <windows.h>

#include "system/paths.h"
#include "system/text_helpers.h"

QuietCriticalErrors::QuietCriticalErrors() {
    // The mode belongs to the calling thread. The previous one is kept for the destructor, so
    // objects can be nested as long as they end in reverse order.
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &old_);
}

QuietCriticalErrors::~QuietCriticalErrors() { SetThreadErrorMode(old_, nullptr); }

namespace {

std::wstring RootOf(std::wstring_view drive) {
    std::wstring root(drive);
    if (root.size() == 1) root += L":\\";
    else if (root.size() == 2 && root[1] == L':') root += L'\\';
    return root;
}

}  // namespace

bool DriveReady(std::wstring_view path) {
    std::wstring root(path);
    if (root.size() == 2 && root[1] == L':') root += L'\\';
    // A bare letter is not completed here and fails the length test; a UNC path fails because its
    // second character is a backslash.
    if (root.size() < 3 || root[1] != L':' || root[2] != L'\\') return false;
    root.resize(3);  // the volume query wants the root itself
    QuietCriticalErrors quiet;
    return GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0) != FALSE;
}

bool DriveRootPresent(std::wstring_view root) {
    QuietCriticalErrors quiet;
    return PathExists(root);
}

void DriveTypeText(std::wstring_view root, std::wstring& text) {
    const UINT type = GetDriveTypeW(RootOf(root).c_str());
    // The type number is the index into the table, so the bounds check must come first.
    if (type < std::size(kDriveTypeTexts)) text = kDriveTypeTexts[type];
}

std::uint32_t PresentDrives() { return GetLogicalDrives(); }

bool DrivePresent(std::uint32_t drives, wchar_t letter) {
    const wchar_t lower = (letter >= L'A' && letter <= L'Z') ? static_cast<wchar_t>(letter - L'A' + L'a') : letter;
    // The range check comes before the shift, which needs a bit number of 0..25; C is bit 2.
    return lower >= L'a' && lower <= L'z' && ((drives >> (lower - L'a')) & 1) != 0;
}

wchar_t FindRemovableDrive() {
    const std::uint32_t present = PresentDrives();
    // The search stops at Y because 'z' is the answer for no drive found.
    for (wchar_t letter = L'c'; letter <= L'y'; ++letter) {
        const wchar_t root[] = {letter, L':', L'\\', 0};
        if (DrivePresent(present, letter) && GetDriveTypeW(root) == DRIVE_REMOVABLE) return letter;
    }
    return L'z';
}

std::wstring VolumeLabel(std::wstring_view drive) {
    const std::wstring root = RootOf(drive);
    wchar_t label[MAX_PATH + 1] = {};
    QuietCriticalErrors quiet;
    if (!GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0)) return {};
    return UpperCase(label);
}

void FillDriveNameTable(DriveNameTable& table) {
    table.Clear();
    const std::uint32_t present = PresentDrives();
    for (wchar_t letter = L'C'; letter <= L'Z'; ++letter) {
        if (!DrivePresent(present, letter)) continue;
        const wchar_t root[] = {letter, L':', L'\\', 0};
        const UINT type = GetDriveTypeW(root);
        // The cheaper type test comes first, so that volumes are queried only for drives that have
        // a root.
        if (type == DRIVE_UNKNOWN || type == DRIVE_NO_ROOT_DIR || !DriveReady(root)) continue;
        // A ready drive without a label is stored as well, with an empty name.
        table.Add(VolumeLabel(std::wstring(1, letter)), letter);
    }
}

std::optional<DiskSpace> DiskFreeSpace(std::wstring_view root) {
    ULARGE_INTEGER freeToCaller{}, total{}, totalFree{};
    QuietCriticalErrors quiet;
    if (!GetDiskFreeSpaceExW(ExtendedPath(RootOf(root)).c_str(), &freeToCaller, &total, &totalFree)) {
        return std::nullopt;
    }
    // The free space is the caller's share, which can be less than the volume's where disk quotas
    // apply.
    return DiskSpace{total.QuadPart, freeToCaller.QuadPart};
}
