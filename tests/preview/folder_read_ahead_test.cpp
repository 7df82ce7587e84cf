#include "preview/folder_read_ahead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "support/test_tree.h"

namespace {

std::vector<std::wstring> Names(const DirectoryListing& listing) {
    std::vector<std::wstring> names;
    for (const FoundEntry& e : listing.Entries()) names.push_back(e.name);
    return names;
}

// Every subfolder, in the order the file system lists them.
std::vector<std::wstring> AllSubfolders(const DirectoryListing& listing) {
    std::vector<std::wstring> names;
    for (const FoundEntry& e : listing.Entries())
        if (e.IsDirectory()) names.push_back(e.name);
    return names;
}

class FolderReadAheadTest : public ::testing::Test {
protected:
    FolderReadAheadTest() {
        for (const wchar_t* f : {L"top.txt", L"A\\a.txt", L"A\\A1\\a1.txt", L"A\\A2\\x.txt", L"A\\A2\\y.txt",
                                 L"B\\B1\\B11\\b.txt", L"C\\c.txt"})
            tree.WriteFile(f, "x");
        tree.MakeDir(L"A\\A1\\Empty");
    }

    // The walk's side: depth first, each folder taken from the read-ahead
    // and checked against the folder's own listing. `skip` names the folders
    // not gone into (the walk tells the read-ahead); returns the folders
    // taken from it, in order.
    std::vector<std::wstring> WalkAlong(FolderReadAhead& ahead, const std::vector<std::wstring>& skip = {}) {
        std::vector<std::wstring> taken;
        std::function<void(const std::wstring&)> walk = [&](const std::wstring& folder) {
            DirectoryListing direct;
            direct.Read(folder);
            DirectoryListing listing;
            EXPECT_TRUE(ahead.Take(folder, listing)) << folder;
            EXPECT_TRUE(listing.Listed());
            EXPECT_EQ(listing.Folder(), folder);
            EXPECT_EQ(Names(listing), Names(direct)) << folder;
            taken.push_back(folder);
            for (const std::wstring& name : AllSubfolders(direct)) {
                const std::wstring sub = folder + L"\\" + name;
                if (std::find(skip.begin(), skip.end(), sub) != skip.end()) {
                    ahead.Skip(sub);
                    continue;
                }
                walk(sub);
            }
        };
        walk(tree.Root());
        return taken;
    }

    TestTree tree;
};

TEST_F(FolderReadAheadTest, HandsOutEveryFolderInTheWalksOrder) {
    struct Case {
        std::size_t folders;
        std::size_t entries;
        std::size_t threads;
    } cases[] = {{16, 100'000, 1}, {1, 100'000, 1}, {16, 1, 1}, {16, 100'000, 3}, {2, 100'000, 3}, {16, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.folders << " folders, " << c.entries << " entries ahead, " << c.threads
                                        << " threads");
        FolderReadAhead ahead(c.folders, c.entries, c.threads);
        ASSERT_TRUE(ahead.Start(tree.Root(), AllSubfolders));
        EXPECT_EQ(WalkAlong(ahead).size(), 9u);
        EXPECT_EQ(ahead.Taken(), 9u);
        // The tree is read to its end: nothing more to take.
        DirectoryListing more;
        EXPECT_FALSE(ahead.Take(tree.Path(L"A"), more));
    }
}

TEST_F(FolderReadAheadTest, SkippedFoldersAreDroppedAndTheRestStillComes) {
    // B (with two folders below it) and A\A1\Empty are not gone into.
    FolderReadAhead ahead(16);
    ASSERT_TRUE(ahead.Start(tree.Root(), AllSubfolders));
    const std::vector<std::wstring> taken = WalkAlong(ahead, {tree.Path(L"B"), tree.Path(L"A\\A1\\Empty")});
    EXPECT_EQ(taken.size(), 5u);  // the root, A, A1, A2 and C
    for (const std::wstring& f : taken) EXPECT_FALSE(f.starts_with(tree.Path(L"B"))) << f;

    // Skipping a folder already taken (a walk that meets a loop there)
    // drops what lies below it.
    ASSERT_TRUE(ahead.Start(tree.Root(), AllSubfolders));
    DirectoryListing listing;
    ASSERT_TRUE(ahead.Take(tree.Root(), listing));
    std::vector<std::wstring> top = AllSubfolders(listing);
    ASSERT_FALSE(top.empty());
    ASSERT_TRUE(ahead.Take(tree.Path(top[0]), listing));
    ahead.Skip(tree.Path(top[0]));
    ASSERT_GE(top.size(), 2u);
    EXPECT_TRUE(ahead.Take(tree.Path(top[1]), listing));
    EXPECT_EQ(listing.Folder(), tree.Path(top[1]));
}

// Following loosely (the target side), a folder asked for drops those
// before it, which the walk left out, and one not read ahead is read by the
// walk itself while the read-ahead goes on.
TEST_F(FolderReadAheadTest, FollowingLooselyTheFoldersLeftOutAreDropped) {
    for (std::size_t threads : {1u, 3u}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        FolderReadAhead ahead(16, 100'000, threads, FolderReadAhead::Following::Loosely);
        ASSERT_TRUE(ahead.Start(tree.Root(), AllSubfolders));
        DirectoryListing listing;
        ASSERT_TRUE(ahead.Take(tree.Root(), listing));
        const std::vector<std::wstring> top = AllSubfolders(listing);
        ASSERT_EQ(top.size(), 3u);
        EXPECT_FALSE(ahead.Take(tree.Path(L"no such folder"), listing));
        // The last folder of the top: everything before it is dropped.
        ASSERT_TRUE(ahead.Take(tree.Path(top[2]), listing));
        EXPECT_EQ(listing.Folder(), tree.Path(top[2]));
        EXPECT_EQ(Names(listing), [&] {
            DirectoryListing direct;
            direct.Read(tree.Path(top[2]));
            return Names(direct);
        }());
        EXPECT_FALSE(ahead.Take(tree.Path(top[0]), listing)) << "dropped";
        EXPECT_EQ(ahead.Taken(), 2u);
    }
}

TEST_F(FolderReadAheadTest, AFolderOutOfTurnStopsIt) {
    FolderReadAhead ahead(16);
    ASSERT_TRUE(ahead.Start(tree.Root(), AllSubfolders));
    DirectoryListing listing;
    EXPECT_FALSE(ahead.Take(tree.Path(L"C"), listing));  // the root comes first
    EXPECT_FALSE(listing.Listed());
    EXPECT_FALSE(ahead.Take(tree.Root(), listing));  // stopped for good
    EXPECT_EQ(ahead.Taken(), 0u);
}

// A listing read ahead is read once: what changes afterwards shows in the
// folders not read yet, and only there. So the files removed once the
// read-ahead has gone as far as it may tell how far it went.
TEST_F(FolderReadAheadTest, ReadsNoFurtherAheadThanItsLimits) {
    TestTree flat;
    // The entries limit is exact with one thread; threads reading at once
    // may each begin one folder before the others' entries are counted.
    struct Case {
        std::size_t folders;
        std::size_t entries;
        std::size_t threads;
        std::size_t readAhead;
    } cases[] = {{2, 100'000, 1, 2}, {16, 1, 1, 1}, {16, 2, 1, 2}, {16, 0, 1, 1}, {2, 100'000, 3, 2}, {16, 0, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.folders << " folders, " << c.entries << " entries ahead, " << c.threads
                                        << " threads");
        for (int i = 0; i < 6; ++i) flat.WriteFile(L"F" + std::to_wstring(i) + L"\\f.txt", "x");
        FolderReadAhead ahead(c.folders, c.entries, c.threads);
        ASSERT_TRUE(ahead.Start(flat.Root(), AllSubfolders));
        DirectoryListing root;
        ASSERT_TRUE(ahead.Take(flat.Root(), root));
        // Until it has read as far as it may (a read-ahead that would not
        // stop there reads on to the end first).
        ASSERT_TRUE(ahead.WaitUntilIdleForTesting(10'000));
        const std::vector<std::wstring> order = AllSubfolders(root);
        ASSERT_EQ(order.size(), 6u);
        for (const std::wstring& name : order) ASSERT_TRUE(DeleteFileW(flat.Path(name + L"\\f.txt").c_str()));
        for (std::size_t i = 0; i < order.size(); ++i) {
            DirectoryListing listing;
            ASSERT_TRUE(ahead.Take(flat.Path(order[i]), listing)) << i;
            EXPECT_EQ(listing.Entries().size(), i < c.readAhead ? 1u : 0u) << i;
        }
    }
}

// Out of memory on the second thread: what was read still comes, the walk
// reads the rest itself, and the next walk reads ahead again.
TEST_F(FolderReadAheadTest, AFailureOnTheSecondThreadLeavesTheWalkToItself) {
    std::atomic<int> calls = 0;
    auto failing = [&](const DirectoryListing& listing) -> std::vector<std::wstring> {
        if (++calls == 2) throw std::bad_alloc();
        return AllSubfolders(listing);
    };
    // One thread: the second folder read is the first one below the root.
    FolderReadAhead ahead(16, 100'000, 1);
    ASSERT_TRUE(ahead.Start(tree.Root(), failing));
    DirectoryListing listing;
    ASSERT_TRUE(ahead.Take(tree.Root(), listing));
    const std::vector<std::wstring> top = AllSubfolders(listing);
    ASSERT_FALSE(top.empty());
    EXPECT_FALSE(ahead.Take(tree.Path(top[0]), listing));
    ahead.Stop();

    ASSERT_TRUE(ahead.Start(tree.Root(), AllSubfolders));
    EXPECT_EQ(WalkAlong(ahead).size(), 9u);
}

}  // namespace
