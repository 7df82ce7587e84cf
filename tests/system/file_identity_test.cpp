/*
 * Checks that an identity belongs to the file or folder itself and not to the spelling of its
 * path, and that the walk upwards covers both sides of a link. Identities are only compared with
 * each other, never with fixed values. The first test builds its tree under T:\alias so that Y:
 * reaches the same folders; the second makes a Linux link inside its own tree.
 */
#include "system/file_identity.h"

#include <windows.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "support/test_places.h"
#include "support/test_tree.h"
#include "support/wine_files.h"

namespace {

// Y: is a second letter for T:\alias (scripts/env.sh).
constexpr wchar_t kAliasOnT[] = L"T:\\alias";
constexpr wchar_t kAliasDrive[] = L"Y:";

// GetShortPathNameW returns the needed size when the buffer is too small, hence the upper bound on
// n. Failure gives an empty string, which the check for "~" in the test then catches.
std::wstring ShortPath(const std::wstring& path) {
    wchar_t buffer[MAX_PATH];
    const DWORD n = GetShortPathNameW(path.c_str(), buffer, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::wstring(buffer, n) : std::wstring();
}

}  // namespace

TEST(FileIdentity, EveryNameOfAFolderLeadsToTheSameIdentity) {
    ASSERT_TEST_DRIVE(L'Y');
    TestTree tree(std::wstring(kAliasOnT) + L"\\fendra-identity-test");
    tree.MakeDir(L"backup_collection\\src");
    tree.WriteFile(L"backup_collection\\file.txt", "x");
    const std::wstring folder = tree.Path(L"backup_collection\\src");
    const std::wstring shortParent = ShortPath(tree.Path(L"backup_collection"));
    // "backup_collection" is too long for an 8.3 name, so its short form has a "~". Without one,
    // the first spelling below would test nothing new.
    ASSERT_NE(shortParent.find(L'~'), std::wstring::npos) << "Wine gives long names a short one";

    const std::optional<FileIdentity> identity = IdentityOfPath(folder);
    // Two empty results compare equal, so the loop below proves something only once this one is
    // known to hold a value.
    ASSERT_TRUE(identity.has_value());
    for (const std::wstring& name : {shortParent + L"\\src", folder + L"\\", L"\\\\?\\" + folder,
                                     std::wstring(kAliasDrive) + L"\\fendra-identity-test\\BACKUP_COLLECTION\\src"}) {
        SCOPED_TRACE(testing::PrintToString(name));
        EXPECT_EQ(IdentityOfPath(name), identity);
    }

    // The opposite check: a folder differs from its parent and a file from its folder, so an
    // identity that is the same for everything would fail.
    EXPECT_NE(IdentityOfPath(tree.Path(L"backup_collection")), identity);
    EXPECT_NE(IdentityOfPath(tree.Path(L"backup_collection\\file.txt")), IdentityOfPath(tree.Path(L"backup_collection")));
    EXPECT_EQ(IdentityOfPath(tree.Path(L"backup_collection\\missing")), std::nullopt);
}

// The folders above a path: along its name and along what a link on the way
// resolves to, so that a link into another tree shows that tree's folders.
TEST(FileIdentity, FoldersAboveAPathIncludeThoseAboveALinksTarget) {
    TestTree tree;
    tree.MakeDir(L"b\\src\\deep");
    tree.MakeDir(L"elsewhere");
    // The link does not exist yet, so its Linux path is built from that of its parent folder.
    const std::string deep = UnixPath(tree.Path(L"b\\src\\deep")), link = UnixPath(tree.Path(L"elsewhere")) + "/link";
    ASSERT_FALSE(deep.empty());
    RunUnixProgram(L"Z:\\bin\\ln -s \"" + std::wstring(deep.begin(), deep.end()) + L"\" \"" +
                   std::wstring(link.begin(), link.end()) + L"\"");
    // RunUnixProgram reports no exit code, so the test waits until the link can be seen.
    ASSERT_TRUE(PollFor([&] { return IdentityOfPath(tree.Path(L"elsewhere\\link")).has_value(); }));

    const auto above = [](const std::wstring& path) { return IdentitiesUpFrom(path); };
    const auto holds = [](const std::vector<FileIdentity>& list, const std::optional<FileIdentity>& id) {
        return id && std::find(list.begin(), list.end(), *id) != list.end();
    };
    // The last component does not exist, yet the list must still hold the folders above it: deep
    // and src through the link's target, elsewhere and the root along the name.
    const std::vector<FileIdentity> throughLink = above(tree.Path(L"elsewhere\\link\\not yet made"));
    EXPECT_TRUE(holds(throughLink, IdentityOfPath(tree.Path(L"b\\src\\deep"))));
    EXPECT_TRUE(holds(throughLink, IdentityOfPath(tree.Path(L"b\\src"))));
    EXPECT_TRUE(holds(throughLink, IdentityOfPath(tree.Path(L"elsewhere"))));
    EXPECT_TRUE(holds(throughLink, IdentityOfPath(tree.Root())));

    const std::vector<FileIdentity> plain = above(tree.Path(L"elsewhere"));
    EXPECT_FALSE(holds(plain, IdentityOfPath(tree.Path(L"b"))));
    // The list starts with the path's own folder when that exists.
    EXPECT_EQ(plain.front(), IdentityOfPath(tree.Path(L"elsewhere")));
    // Removed before the tree's destructor runs, so that clearing the folders meets no link to
    // follow.
    RunUnixProgram(L"Z:\\bin\\rm \"" + std::wstring(link.begin(), link.end()) + L"\"");
}
