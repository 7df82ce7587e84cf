/*
 * Checks the lookups of system folders, the computer name and the Windows version against the
 * running machine, and the version mapping against a fixed table. The folder tests need real
 * directories, and one of them changes an environment variable of the process and puts it back.
 * The version is tested twice: as a pure function of given numbers, then for the running system,
 * with the registry as the second source.
 */
#include "system/special_folders.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "system/paths.h"

TEST(SpecialFolders, NameExistingFolders) {
    for (const std::wstring& folder : {MyDocumentsFolder(), UserProfileFolder(), DesktopFolder(), WindowsFolder(),
                                       ProgramFilesFolder()}) {
        SCOPED_TRACE(folder);
        EXPECT_NE(folder, L"?");
        EXPECT_TRUE(IsDirectory(folder));
    }
    const std::wstring temp = SystemTempPath();
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(temp.back(), L'\\');
    EXPECT_TRUE(IsDirectory(temp));
    EXPECT_FALSE(ComputerName().empty());
}

// A null value removes the variable, and "X" is too short to be a folder path; both give "?". A
// plausible path is returned as it stands, without a look at the disk.
TEST(SpecialFolders, ProgramFilesIsAQuestionMarkWithoutAUsableVariable) {
    wchar_t saved[1024] = {};
    const DWORD n = GetEnvironmentVariableW(L"ProgramFiles", saved, 1024);
    for (const wchar_t* value : {static_cast<const wchar_t*>(nullptr), L"X"}) {
        SetEnvironmentVariableW(L"ProgramFiles", value);
        EXPECT_EQ(ProgramFilesFolder(), L"?");
    }
    SetEnvironmentVariableW(L"ProgramFiles", L"D:\\Apps");
    EXPECT_EQ(ProgramFilesFolder(), L"D:\\Apps");
    // A length of 0 means there was no value to save, so the variable is removed again.
    SetEnvironmentVariableW(L"ProgramFiles", n ? saved : nullptr);
}

// 0 stands for an unknown version, such as 4.3 of the 9x family or a platform number outside the
// two. The service pack text is compared with its blanks: " A " turns 4.10 into 3, while "A"
// leaves it at 2. 6.3 and 10.0 share code 11.
TEST(WindowsVersionCode, ClassifiesEveryVersionOfTheTable) {
    struct Case {
        unsigned platform, major, minor;
        const wchar_t* servicePack;
        int code;
    } cases[] = {
        {kPlatformWindows9x, 4, 0, L"", 1},       {kPlatformWindows9x, 4, 10, L"", 2},
        {kPlatformWindows9x, 4, 10, L" A ", 3},   {kPlatformWindows9x, 4, 10, L"A", 2},
        {kPlatformWindows9x, 4, 90, L"", 5},      {kPlatformWindows9x, 4, 3, L"", 0},
        {kPlatformWindows9x, 5, 0, L"", 0},       {kPlatformWindowsNT, 3, 51, L"", 4},
        {kPlatformWindowsNT, 4, 0, L"", 4},       {kPlatformWindowsNT, 5, 0, L"", 6},
        {kPlatformWindowsNT, 5, 1, L"Service Pack 3", 7},
        {kPlatformWindowsNT, 5, 2, L"", 0},       {kPlatformWindowsNT, 6, 0, L"", 8},
        {kPlatformWindowsNT, 6, 1, L"", 9},       {kPlatformWindowsNT, 6, 2, L"", 10},
        {kPlatformWindowsNT, 6, 3, L"", 11},      {kPlatformWindowsNT, 10, 0, L"", 11},
        {0, 5, 1, L"", 0},                        {3, 10, 0, L"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.platform << " " << c.major << "." << c.minor);
        EXPECT_EQ(WindowsVersionCodeFor(c.platform, c.major, c.minor, c.servicePack), c.code);
    }
    EXPECT_TRUE(IsWindows9xFamily(kWindows98SE));
    EXPECT_FALSE(IsWindows9xFamily(kWindowsNT4));
}

TEST(WindowsVersionCode, ReportsTheRunningSystemsRealVersion) {
    // The version the system keeps in its registry ("6.1"), independent of
    // the version calls, which a missing compatibility manifest could bend.
    wchar_t text[32] = {};
    // In bytes, not characters. The call overwrites it with the size it read, which is why it is
    // set again before the second query.
    DWORD size = sizeof(text);
    ASSERT_EQ(RegGetValueW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows NT\\CurrentVersion", L"CurrentVersion",
                           RRF_RT_REG_SZ, nullptr, text, &size),
              ERROR_SUCCESS);
    unsigned major = 0, minor = 0;
    ASSERT_EQ(swscanf(text, L"%u.%u", &major, &minor), 2) << text;
    // 6.3 alone is ambiguous: Windows 8.1 has it too, but not the separate major number. If that
    // query fails, the pair stays 6.3.
    if (major == 6 && minor == 3) {
        DWORD realMajor = 0;
        size = sizeof(realMajor);
        if (RegGetValueW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows NT\\CurrentVersion",
                         L"CurrentMajorVersionNumber", RRF_RT_REG_DWORD, nullptr, &realMajor, &size) == ERROR_SUCCESS) {
            major = realMajor;  // Windows 10 and later keep "6.3" there for old programs
            minor = 0;
        }
    }
    // The code each NT version is known by, written out here rather than
    // taken from the mapping under test.
    struct Known {
        unsigned major, minor;
        int code;
    };
    constexpr Known kKnown[] = {{5, 0, 6}, {5, 1, 7}, {6, 0, 8}, {6, 1, 9}, {6, 2, 10}, {6, 3, 11}, {10, 0, 11}};
    const Known* known = nullptr;
    for (const Known& k : kKnown)
        if (k.major == major && k.minor == minor) known = &k;
    // A version not in the list stops the test here, before the null pointer is used.
    ASSERT_NE(known, nullptr) << "this system reports " << major << "." << minor;
    EXPECT_EQ(WindowsVersionCode(), known->code);
}
