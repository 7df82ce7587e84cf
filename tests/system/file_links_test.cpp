#include "system/file_links.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "support/test_tree.h"
#include "support/wine_files.h"

// Links are told by what their names resolve to: a Linux symbolic link to a
// file carries no mark under Wine, one to a folder only in listings. Plain
// items, a second name of a file (a hard link) and names ending in a blank or
// a dot (which Wine resolves without them) are no links.
TEST(FileLinks, ALinkIsToldByWhatItsNameResolvesTo) {
    TestTree tree;
    tree.WriteFile(L"far\\file.txt", "far");
    tree.MakeDir(L"far\\folder");
    tree.WriteFile(L"in\\plain.txt", "plain");
    tree.MakeDir(L"in\\sub");
    tree.WriteFile(L"far\\named.txt", "one file, two names");
    ASSERT_TRUE(MakeHardLink(tree.Path(L"far\\named.txt"), tree.Path(L"in\\other name.txt")));
    const std::wstring blank = L"\\\\?\\" + tree.Path(L"in\\ends in blank ");
    const std::wstring dot = L"\\\\?\\" + tree.Path(L"in\\ends in dot.");
    ASSERT_TRUE(CreateDirectoryW(blank.c_str(), nullptr));
    HANDLE h = CreateFileW(dot.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    MadeLinks links;
    ASSERT_TRUE(links.Symbolic(tree.Path(L"far\\file.txt"), tree.Path(L"in\\file link")));
    ASSERT_TRUE(links.Symbolic(tree.Path(L"far\\folder"), tree.Path(L"in\\folder link")));
    ASSERT_TRUE(links.Symbolic(tree.Path(L"in\\sub"), tree.Path(L"in\\sibling link")));

    const std::wstring folder = FinalPathOf(tree.Path(L"in"));
    ASSERT_FALSE(folder.empty());
    const struct {
        std::wstring path;
        LinkState state;
    } cases[] = {
        {tree.Path(L"in\\plain.txt"), LinkState::NotLink},
        {tree.Path(L"in\\sub"), LinkState::NotLink},
        {tree.Path(L"in\\other name.txt"), LinkState::NotLink},
        {blank, LinkState::NotLink},
        {dot, LinkState::NotLink},
        {tree.Path(L"in\\file link"), LinkState::Link},
        {tree.Path(L"in\\folder link"), LinkState::Link},
        {tree.Path(L"in\\sibling link"), LinkState::Link},
        {tree.Path(L"in\\missing"), LinkState::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.path));
        EXPECT_EQ(LinkStateOfEntry(folder, c.path), c.state);
    }
    EXPECT_EQ(NameCountOf(tree.Path(L"in\\other name.txt")), 2u);
    EXPECT_EQ(NameCountOf(tree.Path(L"in\\plain.txt")), 1u);
    EXPECT_EQ(NameCountOf(tree.Path(L"in\\missing")), std::nullopt);
}

// A link is removed as a link or not at all: where the system would follow
// it (Wine deletes what a link leads to), it is refused and both stay. A
// plain file or folder is never removed by this call.
TEST(FileLinks, RemovingALinkNeverRemovesWhatItLeadsTo) {
    TestTree tree;
    tree.WriteFile(L"far\\file.txt", "far");
    tree.WriteFile(L"far\\folder\\in.txt", "in");
    tree.MakeDir(L"far\\empty");
    tree.WriteFile(L"in\\plain.txt", "plain");
    tree.MakeDir(L"in\\sub");
    MadeLinks links;
    ASSERT_TRUE(links.Symbolic(tree.Path(L"far\\file.txt"), tree.Path(L"in\\file link")));
    ASSERT_TRUE(links.Symbolic(tree.Path(L"far\\folder"), tree.Path(L"in\\folder link")));
    ASSERT_TRUE(links.Symbolic(tree.Path(L"far\\empty"), tree.Path(L"in\\empty link")));

    for (const wchar_t* link : {L"in\\file link", L"in\\folder link", L"in\\empty link"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(link)));
        const DWORD error = RemoveLinkItself(tree.Path(link));
        if (error == 0) {
            EXPECT_FALSE(tree.Exists(link));
        } else {
            EXPECT_EQ(error, static_cast<DWORD>(ERROR_NOT_SUPPORTED));
            EXPECT_TRUE(tree.Exists(link));
        }
    }
    EXPECT_EQ(tree.ReadFile(L"far\\file.txt"), "far");
    EXPECT_EQ(tree.ReadFile(L"far\\folder\\in.txt"), "in");
    EXPECT_TRUE(tree.Exists(L"far\\empty"));
    EXPECT_EQ(RemoveLinkItself(tree.Path(L"in\\plain.txt")), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    EXPECT_EQ(RemoveLinkItself(tree.Path(L"in\\sub")), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    EXPECT_EQ(tree.ReadFile(L"in\\plain.txt"), "plain");
    EXPECT_TRUE(tree.Exists(L"in\\sub"));
}
