/*
 * Pins down the rules by which paths are taken apart, joined and compared as text; none of the
 * paths used has to exist. The first test runs one list of paths through nine functions, because
 * they share a notion of the root and a change to it would shift several results at once. The
 * later tests cover drive roots, the plain form of long paths, joining, comparing and the question
 * whether a path is absolute. The functions differ on purpose in whether they accept forward
 * slashes, the long form or a missing backslash.
 */
#include "system/path_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every path function on the same paths, so that the root rules of the
// functions are seen side by side.
TEST(PathText, FolderNameAndTrailingBackslashOfEachKindOfPath) {
    struct Case {
        const wchar_t* path;
        // Counts the backslash after a drive but not the one after a share: "C:\" is 3, while
        // "\\srv\share\" is 11, the same as without its last backslash. "\\?\UNC\srv\share" is 8 +
        // 9 = 17. A relative path has no root and gives 0.
        std::size_t rootLength;
        // True when nothing but backslashes follows the root, so "\\srv\share\\" is a root with a
        // length of 11. Empty text counts as a root too; callers that mean a real place have to
        // rule it out themselves.
        bool isRoot;
        // Cuts at the last separator but never into the root: "C:\a" gives "C:\", not "C:". Just
        // one separator goes, so "C:\a\\" gives "C:\a\". A root gives itself, less the backslash
        // after a share, and a bare name gives empty text.
        const wchar_t* folder;
        // Empty after a trailing backslash, so "D:\Backup\" has no last component; strip the
        // backslash first to get "Backup". A share without one gives its share name, and the colon
        // in "C:a.b" separates like a backslash.
        const wchar_t* lastComponent;
        // Runs from the last dot of the last component and includes the dot: "a." gives "." and
        // ".profile" gives itself whole. The dot in "a.b\c" belongs to the folder and does not
        // count.
        const wchar_t* extension;
        // Adds a backslash only where none stands at the end, and leaves empty text empty, since a
        // lone backslash would name the root of the current drive.
        const wchar_t* withBackslash;
        // Takes off as many backslashes as there are, and from a drive's root as well: "C:\"
        // becomes "C:", which Windows reads as the current folder of that drive. The result suits
        // display or joining, not opening.
        const wchar_t* withoutKeepingRoot;  // RootBackslash::Drop
        // Differs from the field above only for a drive's root, where "C:\" and "\\?\C:\" keep
        // their backslash. A share loses its backslash either way.
        const wchar_t* withoutBackslash;    // RootBackslash::Keep
        // Adds a backslash to a bare drive and nothing else: "C:" becomes "C:\", "\\?\C:" becomes
        // "\\?\C:\", while a share, "C:a.b" and a relative name stay as they are. It takes nothing
        // away, so "C:\a\\" keeps both.
        const wchar_t* withRootBackslash;
    } cases[] = {
        {L"C:\\a\\b.txt", 3, false, L"C:\\a", L"b.txt", L".txt", L"C:\\a\\b.txt\\", L"C:\\a\\b.txt", L"C:\\a\\b.txt",
         L"C:\\a\\b.txt"},
        {L"C:\\a", 3, false, L"C:\\", L"a", L"", L"C:\\a\\", L"C:\\a", L"C:\\a", L"C:\\a"},
        {L"D:\\Backup\\", 3, false, L"D:\\Backup", L"", L"", L"D:\\Backup\\", L"D:\\Backup", L"D:\\Backup",
         L"D:\\Backup\\"},
        {L"C:\\a\\\\", 3, false, L"C:\\a\\", L"", L"", L"C:\\a\\\\", L"C:\\a", L"C:\\a", L"C:\\a\\\\"},
        {L"C:\\", 3, true, L"C:\\", L"", L"", L"C:\\", L"C:", L"C:\\", L"C:\\"},
        {L"C:", 2, true, L"C:", L"", L"", L"C:\\", L"C:", L"C:", L"C:\\"},
        {L"C:a.b", 2, false, L"C:", L"a.b", L".b", L"C:a.b\\", L"C:a.b", L"C:a.b", L"C:a.b"},
        {L"C:/a/b", 3, false, L"C:/a", L"b", L"", L"C:/a/b\\", L"C:/a/b", L"C:/a/b", L"C:/a/b"},
        {L"?:\\Work\\*.*", 3, false, L"?:\\Work", L"*.*", L".*", L"?:\\Work\\*.*\\", L"?:\\Work\\*.*",
         L"?:\\Work\\*.*", L"?:\\Work\\*.*"},
        {L"\\\\srv\\share", 11, true, L"\\\\srv\\share", L"share", L"", L"\\\\srv\\share\\", L"\\\\srv\\share",
         L"\\\\srv\\share", L"\\\\srv\\share"},
        {L"\\\\srv\\share\\", 11, true, L"\\\\srv\\share", L"", L"", L"\\\\srv\\share\\", L"\\\\srv\\share",
         L"\\\\srv\\share", L"\\\\srv\\share\\"},
        {L"\\\\srv\\share\\\\", 11, true, L"\\\\srv\\share", L"", L"", L"\\\\srv\\share\\\\", L"\\\\srv\\share",
         L"\\\\srv\\share", L"\\\\srv\\share\\\\"},
        {L"\\\\srv\\share\\x", 11, false, L"\\\\srv\\share", L"x", L"", L"\\\\srv\\share\\x\\", L"\\\\srv\\share\\x",
         L"\\\\srv\\share\\x", L"\\\\srv\\share\\x"},
        {L"\\\\?\\C:\\", 7, true, L"\\\\?\\C:\\", L"", L"", L"\\\\?\\C:\\", L"\\\\?\\C:", L"\\\\?\\C:\\",
         L"\\\\?\\C:\\"},
        // The bare long form is the volume device to the system; here it is
        // the root, and it gets its backslash back.
        {L"\\\\?\\C:", 6, true, L"\\\\?\\C:", L"", L"", L"\\\\?\\C:\\", L"\\\\?\\C:", L"\\\\?\\C:",
         L"\\\\?\\C:\\"},
        {L"\\\\.\\D:\\", 7, true, L"\\\\.\\D:\\", L"", L"", L"\\\\.\\D:\\", L"\\\\.\\D:", L"\\\\.\\D:\\",
         L"\\\\.\\D:\\"},
        {L"\\\\?\\C:\\a", 7, false, L"\\\\?\\C:\\", L"a", L"", L"\\\\?\\C:\\a\\", L"\\\\?\\C:\\a", L"\\\\?\\C:\\a",
         L"\\\\?\\C:\\a"},
        {L"\\\\?\\UNC\\srv\\share\\a.", 17, false, L"\\\\?\\UNC\\srv\\share", L"a.", L".",
         L"\\\\?\\UNC\\srv\\share\\a.\\", L"\\\\?\\UNC\\srv\\share\\a.", L"\\\\?\\UNC\\srv\\share\\a.",
         L"\\\\?\\UNC\\srv\\share\\a."},
        {L"\\\\?\\UNC\\srv\\share", 17, true, L"\\\\?\\UNC\\srv\\share", L"share", L"",
         L"\\\\?\\UNC\\srv\\share\\", L"\\\\?\\UNC\\srv\\share", L"\\\\?\\UNC\\srv\\share",
         L"\\\\?\\UNC\\srv\\share"},
        {L"\\\\?\\unc\\srv\\share\\", 17, true, L"\\\\?\\unc\\srv\\share", L"", L"", L"\\\\?\\unc\\srv\\share\\",
         L"\\\\?\\unc\\srv\\share", L"\\\\?\\unc\\srv\\share", L"\\\\?\\unc\\srv\\share\\"},
        {L"\\a", 1, false, L"\\", L"a", L"", L"\\a\\", L"\\a", L"\\a", L"\\a"},
        {L"name", 0, false, L"", L"name", L"", L"name\\", L"name", L"name", L"name"},
        {L".profile", 0, false, L"", L".profile", L".profile", L".profile\\", L".profile", L".profile", L".profile"},
        {L"a.b\\c", 0, false, L"a.b", L"c", L"", L"a.b\\c\\", L"a.b\\c", L"a.b\\c", L"a.b\\c"},
        {L"", 0, true, L"", L"", L"", L"", L"", L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.path));
        EXPECT_EQ(PathRootLength(c.path), c.rootLength);
        EXPECT_EQ(IsPathRoot(c.path), c.isRoot);
        EXPECT_EQ(FolderOfPath(c.path), c.folder);
        EXPECT_EQ(LastPathComponent(c.path), c.lastComponent);
        EXPECT_EQ(FileExtension(c.path), c.extension);
        EXPECT_EQ(AddTrailingBackslash(c.path), c.withBackslash);
        EXPECT_EQ(WithoutTrailingBackslash(c.path, RootBackslash::Drop), c.withoutKeepingRoot);
        EXPECT_EQ(WithoutTrailingBackslash(c.path, RootBackslash::Keep), c.withoutBackslash);
        EXPECT_EQ(WithRootBackslash(c.path), c.withRootBackslash);
    }
}

// The danger questions before erasing or mirroring a root ask for a drive's
// root in every form, and for nothing else.
TEST(PathText, DriveRootsInEveryForm) {
    // Forward slashes and doubled backslashes count too, so a root cannot slip past the question
    // through its spelling.
    for (const wchar_t* root : {L"C:\\", L"C:", L"c:/", L"C:\\\\", L"\\\\?\\C:\\", L"\\\\?\\C:", L"//?/c:/", L"\\\\.\\D:\\"}) {
        SCOPED_TRACE(testing::Message() << std::wstring(root));
        EXPECT_TRUE(IsDriveRoot(root));
    }
    // "C:a" starts like a drive but names an entry in its current folder. Shares and a volume
    // named without a letter are roots of their own kind, yet not drive roots.
    for (const wchar_t* other : {L"C:\\a", L"C:a", L"\\\\?\\C:\\a", L"\\\\srv\\share\\", L"\\\\?\\UNC\\srv\\share\\",
                                 L"\\\\?\\Volume{1}\\", L"\\", L"", L"name"}) {
        SCOPED_TRACE(testing::Message() << std::wstring(other));
        EXPECT_FALSE(IsDriveRoot(other));
    }
}

TEST(PathText, PlainFormOfLongPaths) {
    // The prefix goes only where a plain form exists. "\\?\UNC\srv\share\a" becomes
    // "\\srv\share\a", with UNC matched in any letter case; a volume name has no plain form and
    // keeps its prefix.
    const struct {
        const wchar_t* path;
        const wchar_t* plain;
    } cases[] = {
        {L"\\\\?\\C:\\a\\b", L"C:\\a\\b"},
        {L"\\\\?\\C:\\", L"C:\\"},
        {L"\\\\?\\C:", L"C:"},
        {L"\\\\.\\C:\\a", L"C:\\a"},
        {L"\\\\?\\UNC\\srv\\share\\a", L"\\\\srv\\share\\a"},
        {L"\\\\?\\unc\\srv\\share", L"\\\\srv\\share"},
        {L"\\\\?\\Volume{1}\\a", L"\\\\?\\Volume{1}\\a"},  // no plain form
        {L"\\\\srv\\share\\a", L"\\\\srv\\share\\a"},
        {L"C:\\a", L"C:\\a"},
        {L"a", L"a"},
    };
    for (const auto& c : cases) EXPECT_EQ(PlainPathForm(c.path), c.plain) << testing::PrintToString(std::wstring(c.path));
}

TEST(PathText, DriveRootOfAPathInEitherForm) {
    // The result is in plain form with its backslash, even if the path had neither, and the letter
    // keeps its case: "c:" gives "c:\". Empty text means that the path names no drive letter.
    const struct {
        const wchar_t* path;
        const wchar_t* root;
    } cases[] = {
        {L"C:\\a\\b", L"C:\\"},
        {L"c:", L"c:\\"},
        {L"C:a", L"C:\\"},
        {L"\\\\?\\D:\\a", L"D:\\"},
        {L"\\\\?\\D:", L"D:\\"},
        {L"\\\\.\\E:\\", L"E:\\"},
        {L"\\\\srv\\share\\a", L""},
        {L"\\\\?\\UNC\\srv\\share", L""},
        {L"\\\\?\\Volume{1}\\a", L""},
        {L"a\\b", L""},
        {L"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(DriveRootOf(c.path), c.root) << testing::PrintToString(std::wstring(c.path));
}

TEST(PathText, JoinPathKeepsOneBackslashAfterADriveRoot) {
    EXPECT_EQ(JoinPath(L"C:\\Work", L"a.txt"), L"C:\\Work\\a.txt");
    EXPECT_EQ(JoinPath(L"D:\\", L"a.txt"), L"D:\\a.txt");
    EXPECT_EQ(JoinPath(L"\\\\srv\\share", L"a.txt"), L"\\\\srv\\share\\a.txt");
    // An empty folder still gets its backslash, so the result is a path from the root of the
    // current drive and not the bare name.
    EXPECT_EQ(JoinPath(L"", L"a.txt"), L"\\a.txt");
}

// One rule for "the same path" everywhere: letter case by the system's own
// table, nothing else.
TEST(PathText, SamePathIgnoresLetterCaseAndNothingElse) {
    const struct {
        const wchar_t* a;
        const wchar_t* b;
        // Only spelling counts: two paths can lead to the same place and still be different here.
        // Bring both into one form, with the same prefix and trailing backslash, before comparing.
        bool same;
    } cases[] = {
        {L"C:\\Work\\a.txt", L"c:\\WORK\\A.TXT", true},
        {L"D:\\\u00c4rchiv\\\u00e9t\u00e9", L"d:\\\u00e4RCHIV\\\u00c9T\u00c9", true},  // non-ASCII letters fold too
        {L"\\\\Srv\\Share", L"\\\\srv\\share", true},
        {L"", L"", true},
        {L"C:\\a\\", L"C:\\a", false},      // a trailing backslash is not ignored here
        {L"C:\\", L"C:", false},
        {L"\\\\?\\C:\\a", L"C:\\a", false},  // nor the long form
        {L"C:/a", L"C:\\a", false},
        {L"C:\\a b", L"C:\\a  b", false},
        {L"C:\\ab", L"C:\\a", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(std::wstring(c.a)) << " / "
                                        << testing::PrintToString(std::wstring(c.b)));
        EXPECT_EQ(SamePath(c.a, c.b), c.same);
        // Asked both ways round, so a comparison that stops at the end of one text would fail on
        // "C:\ab" against "C:\a".
        EXPECT_EQ(SamePath(c.b, c.a), c.same);
    }
}

// One rule for "names its drive or share": the to-do list's resolution, the
// executor, batch lines, the simple panels and the backup location all ask it.
TEST(PathText, AbsolutePathsNameTheirDriveOrShare) {
    const struct {
        const wchar_t* path;
        // The test is stricter than PathRootLength: "C:/Work" has a root of 3 there but is not
        // absolute here, as only backslashes count. The drive letter may be a placeholder such as
        // "?" or "%". A colon has to be followed by a backslash or the end of the text, so "D:"
        // passes and "C:relative" does not.
        bool absolute;
    } cases[] = {
        {L"C:\\Work", true},
        {L"\\\\server\\share\\x", true},
        {L"D:\\", true},
        {L"D:", true},  // a bare drive: its root
        {L"?:\\Work", true},
        {L"%:\\Backup", true},
        {L"\\\\?\\C:\\x", true},
        {L"report.doc", false},
        {L"C:relative", false},
        {L"\\Work\\x", false},
        {L"", false},
        {L"C", false},
        {L"sub\\\\x", false},  // a doubled backslash inside a relative path
        {L"sub\\C:\\x", false},
        {L"C:/Work", false},
        {L"//server/share", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        EXPECT_EQ(IsAbsolutePath(c.path), c.absolute);
    }
}

}  // namespace
