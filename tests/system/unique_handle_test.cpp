/*
 * Opens a real file with no sharing to check that a file handle wrapper passes its handle on when
 * moved and closes it when its scope ends.
 */
#include "system/unique_handle.h"

#include <gtest/gtest.h>

#include "support/test_tree.h"

TEST(UniqueHandle, ClosesOnScopeExitAndMovesOwnership) {
    TestTree tree;
    std::wstring path = tree.WriteFile(L"a.txt", "abc");
    {
        UniqueFileHandle h(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(h.valid());
        UniqueFileHandle moved(std::move(h));
        EXPECT_FALSE(h.valid());
        EXPECT_TRUE(moved.valid());
        // Opened without sharing: a second open must fail while we hold it.
        HANDLE second = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_EQ(second, INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    }
    // This open also asks for no sharing, so it succeeds only if moved closed its handle at the
    // end of the block.
    UniqueFileHandle again(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_TRUE(again.valid());
}
