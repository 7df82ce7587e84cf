#include "system/file_identity.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "support/test_tree.h"

namespace {

// Y: is a second letter for T:\alias (scripts/env.sh).
constexpr wchar_t kAliasOnT[] = L"T:\\alias";
constexpr wchar_t kAliasDrive[] = L"Y:";

std::wstring ShortPath(const std::wstring& path) {
    wchar_t buffer[MAX_PATH];
    const DWORD n = GetShortPathNameW(path.c_str(), buffer, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::wstring(buffer, n) : std::wstring();
}

}  // namespace

TEST(FileIdentity, EveryNameOfAFolderLeadsToTheSameIdentity) {
    if (GetFileAttributesW((std::wstring(kAliasDrive) + L"\\").c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "no second drive letter Y: for T:\\alias";
    TestTree tree(std::wstring(kAliasOnT) + L"\\fendra-identity-test");
    tree.MakeDir(L"backup_collection\\src");
    tree.WriteFile(L"backup_collection\\file.txt", "x");
    const std::wstring folder = tree.Path(L"backup_collection\\src");
    const std::wstring shortParent = ShortPath(tree.Path(L"backup_collection"));
    ASSERT_NE(shortParent.find(L'~'), std::wstring::npos) << "Wine gives long names a short one";

    const std::optional<FileIdentity> identity = IdentityOfPath(folder);
    ASSERT_TRUE(identity.has_value());
    for (const std::wstring& name : {shortParent + L"\\src", folder + L"\\", L"\\\\?\\" + folder,
                                     std::wstring(kAliasDrive) + L"\\fendra-identity-test\\BACKUP_COLLECTION\\src"}) {
        SCOPED_TRACE(testing::PrintToString(name));
        EXPECT_EQ(IdentityOfPath(name), identity);
    }

    EXPECT_NE(IdentityOfPath(tree.Path(L"backup_collection")), identity);
    EXPECT_NE(IdentityOfPath(tree.Path(L"backup_collection\\file.txt")), IdentityOfPath(tree.Path(L"backup_collection")));
    EXPECT_EQ(IdentityOfPath(tree.Path(L"backup_collection\\missing")), std::nullopt);
}
