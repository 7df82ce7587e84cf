/*
 * Decides whether a drive or folder belongs to the tests before anything is written or deleted
 * there. Drives are told by volume label, folders by comparing fully resolved paths, so a link is
 * judged by where it leads. Each check returns an empty string for yes and a readable reason for
 * no.
 */
#include "support/test_places.h"

#include <windows.h>

#include <cwctype>

#include "support/test_tree.h"
#include "support/test_text.h"

namespace {

struct TestDrive {
    wchar_t letter;
    const wchar_t* label;
};

// As scripts/env.sh labels them (FENDRA_TEST_DRIVES, Y: and F:).
constexpr TestDrive kTestDrives[] = {
    {L'T', L"FENDRA_T"}, {L'R', L"STICK"}, {L'S', L"Backup2"}, {L'Y', L"FENDRA_Y"}, {L'F', L"FULLDISK"},
};

// What the folder resolves to: Wine follows the Linux links (Desktop and
// Documents are links into a home) to the folder itself.
std::wstring FinalPath(const std::wstring& folder) {
    // Asks for no access rights, as only the name is wanted; a folder can be opened only with
    // FILE_FLAG_BACKUP_SEMANTICS.
    HANDLE h = CreateFileW(folder.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return {};
    std::wstring path(32768, L'\0');
    DWORD n = GetFinalPathNameByHandleW(h, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
    CloseHandle(h);
    // A result as large as the buffer means that the path did not fit, and it counts as
    // unresolved.
    if (n == 0 || n >= path.size()) return {};
    path.resize(n);
    return path;
}

}  // namespace

std::string DriveLabelProblem(wchar_t letter, const wchar_t* expected) {
    const std::wstring root = std::wstring(1, letter) + L":\\";
    wchar_t label[MAX_PATH + 1] = L"";
    if (!GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0))
        return Narrow(root) + " is not ready: not the test drive (run the tests through scripts/test.sh)";
    if (_wcsicmp(label, expected) != 0)
        return Narrow(root) + " is labelled \"" + Narrow(label) + "\", not \"" + Narrow(expected) +
               "\": not the test drive (run the tests through scripts/test.sh)";
    return {};
}

std::string TestDriveProblem(wchar_t letter) {
    letter = static_cast<wchar_t>(std::towupper(letter));
    for (const TestDrive& drive : kTestDrives)
        if (drive.letter == letter) return DriveLabelProblem(letter, drive.label);
    // A letter outside the table has no label to compare and passes.
    return {};
}

std::string TestHomeProblem(const std::wstring& folder) {
    const std::wstring home = BuiltProgram(L"home");
    const std::wstring finalHome = FinalPath(home);
    const std::wstring finalFolder = FinalPath(folder);
    // The backslash check keeps a sibling out: with the home at B\home, B\home\Desktop passes but
    // B\home2 does not. The home itself is refused too, and so is a path that did not resolve.
    if (!finalHome.empty() && finalFolder.size() > finalHome.size() &&
        _wcsnicmp(finalFolder.c_str(), finalHome.c_str(), finalHome.size()) == 0 &&
        finalFolder[finalHome.size()] == L'\\')
        return {};
    return Narrow(folder) + " is " + Narrow(finalFolder) + ", outside the test home " + Narrow(home) +
           " (run the tests through scripts/test.sh)";
}
