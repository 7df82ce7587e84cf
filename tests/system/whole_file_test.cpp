/*
 * Runs WriteFileSafely and ReadWholeFile on real files and checks the bytes, the error codes and
 * what is left in the folder. Each test works in a TestTree of its own. NamesIn lists that folder
 * after a write, which is how a leftover helper file or a folder made by mistake would show.
 */
#include "system/whole_file.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/small_drive.h"
#include "support/test_tree.h"

namespace {

// Sorted, so that comparisons do not depend on the order in which the file system lists names. A
// folder that cannot be listed gives an empty result.
std::vector<std::wstring> NamesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        if (std::wstring(data.cFileName) != L"." && std::wstring(data.cFileName) != L"..") names.push_back(data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
}

// Bytes of every kind the callers write: marks, NULs of UTF-16, high bytes.
const std::string kBytes("\xFF\xFE[\0F\0]\0\r\0\n\0\xE9\x00\x00\xD8\x00\xDC", 18);

TEST(WholeFile, WritesTheBytesAsTheyAreAndReadsThemBack) {
    TestTree tree;
    const std::vector<std::string> contents = {kBytes, "", std::string(300000, 'x')};
    for (const std::string& old : {std::string(), std::string("an older and longer content of the file")}) {
        for (const std::string& content : contents) {
            SCOPED_TRACE(testing::Message() << old.size() << " -> " << content.size());
            // With no old content nothing is prepared, so only the very first round meets a
            // missing file; later rounds overwrite what the round before left. The second outer
            // pass covers shrinking to nothing as well as growing.
            if (!old.empty()) tree.WriteFile(L"a.bal", old);
            ASSERT_TRUE(WriteFileSafely(tree.Path(L"a.bal"), content).ok());
            EXPECT_EQ(tree.ReadFile(L"a.bal"), content);
            // Filled beforehand, so that reading an empty file must really clear it.
            std::string back = "stale";
            ASSERT_TRUE(ReadWholeFile(tree.Path(L"a.bal"), back, 1 << 20).ok());
            EXPECT_EQ(back, content);
            EXPECT_EQ(NamesIn(tree.Root()), std::vector<std::wstring>{L"a.bal"});
        }
    }
}

TEST(WholeFile, ReadFailuresCarryTheSystemError) {
    TestTree tree;
    tree.WriteFile(L"big.txt", std::string(1001, 'b'));
    std::string bytes = "stale";
    EXPECT_EQ(ReadWholeFile(tree.Path(L"missing.txt"), bytes, 1 << 20).error,
              static_cast<std::uint32_t>(ERROR_FILE_NOT_FOUND));
    // A failed read empties the caller's buffer as well, so old bytes cannot pass for the file's
    // content.
    EXPECT_EQ(bytes, "");
    // The limit is inclusive: 1001 bytes fail against 1000 but are read against 1001.
    EXPECT_EQ(ReadWholeFile(tree.Path(L"big.txt"), bytes, 1000).error, static_cast<std::uint32_t>(ERROR_FILE_TOO_LARGE));
    EXPECT_EQ(bytes, "");
    EXPECT_TRUE(ReadWholeFile(tree.Path(L"big.txt"), bytes, 1001).ok());
    EXPECT_EQ(bytes.size(), 1001u);
}

// A write that cannot be completed leaves the old file as it was and nothing
// beside it: no folder for it, a folder in the way, a full disk.
TEST(WholeFile, AFailedWriteKeepsTheOldFile) {
    TestTree tree;
    EXPECT_EQ(WriteFileSafely(tree.Path(L"no such folder\\a.bal"), kBytes).error,
              static_cast<std::uint32_t>(ERROR_PATH_NOT_FOUND));
    tree.WriteFile(L"taken\\inner.txt", "keep");
    EXPECT_FALSE(WriteFileSafely(tree.Path(L"taken"), kBytes).ok());
    EXPECT_EQ(tree.ReadFile(L"taken\\inner.txt"), "keep");
    // The listing also shows that the first failed write did not create its missing folder.
    EXPECT_EQ(NamesIn(tree.Root()), std::vector<std::wstring>{L"taken"});
}

TEST(WholeFile, AFullDiskKeepsTheOldFile) {
    FENDRA_REQUIRE_SMALL_DRIVE();
    TestTree full(L"F:\\fendra-whole");
    full.WriteFile(L"Fendra.ini", "previous settings");
    ULARGE_INTEGER free{};
    ASSERT_TRUE(GetDiskFreeSpaceExW(L"F:\\", &free, nullptr, nullptr));
    // Keeps the unsigned subtraction below from wrapping round and leaves the filler a real size.
    ASSERT_GT(free.QuadPart, 64u * 1024);
    // Written after the settings file, it leaves about 16 KB free, far too little for the 1 MB
    // write that follows.
    full.WriteFileOfSize(L"filler.bin", free.QuadPart - 16 * 1024, 'f');
    EXPECT_FALSE(WriteFileSafely(full.Path(L"Fendra.ini"), std::string(1 << 20, 'n')).ok());
    EXPECT_EQ(full.ReadFile(L"Fendra.ini"), "previous settings");
    EXPECT_EQ(NamesIn(full.Root()), (std::vector<std::wstring>{L"Fendra.ini", L"filler.bin"}));
}

}  // namespace
