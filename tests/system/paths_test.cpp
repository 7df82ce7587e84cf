#include "system/paths.h"

#include <windows.h>

#include <string_view>

#include <gtest/gtest.h>

#include "support/test_tree.h"
#include "system/open_file.h"
#include "system/unique_handle.h"

namespace {

constexpr FILETIME kWriteTime{0x12345600u, 0x01CAEB00u};

// Creates a file that must be new, holding `data`, last written at kWriteTime.
void WriteNewFile(const std::wstring& path, std::string_view data) {
    UniqueFileHandle h;
    const FileStatus opened = OpenPath(path, {GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL}, h);
    ASSERT_TRUE(opened.ok()) << opened.error;
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(h.get(), data.data(), static_cast<DWORD>(data.size()), &written, nullptr));
    ASSERT_TRUE(SetFileTime(h.get(), nullptr, nullptr, &kWriteTime));
}

}  // namespace

TEST(ExtendedPath, UsesTheRawFormOnlyWhereThePlainFormFails) {
    const std::wstring longTail(260, L'a');
    struct Case {
        std::wstring path;
        std::wstring expected;
    } cases[] = {
        {L"C:\\short\\file.txt", L"C:\\short\\file.txt"},
        {L"\\\\srv\\share\\file.txt", L"\\\\srv\\share\\file.txt"},
        {L"C:\\" + longTail, L"\\\\?\\C:\\" + longTail},
        {L"\\\\srv\\share\\" + longTail, L"\\\\?\\UNC\\srv\\share\\" + longTail},
        {L"C:\\dir\\name.", L"\\\\?\\C:\\dir\\name."},
        {L"C:\\dir \\name", L"\\\\?\\C:\\dir \\name"},
        {L"\\\\srv\\share\\dir.\\x", L"\\\\?\\UNC\\srv\\share\\dir.\\x"},
        {L"C:\\a\\..\\b\\.\\c", L"C:\\a\\..\\b\\.\\c"},                   // dots alone do not need it
        {L"C:\\a\\..\\b\\.\\c.", L"\\\\?\\C:\\b\\c."},                    // resolved when it is needed
        {L"C:/a//b./c", L"\\\\?\\C:\\a\\b.\\c"},                          // separators made plain
        {L"C:\\dir.\\", L"\\\\?\\C:\\dir.\\"},                           // trailing backslash kept
        {L"C:\\", L"C:\\"},
        {L"C:\\.\\" + longTail + L"\\..", L"\\\\?\\C:\\"},                   // a root stays a root
        {L"\\\\srv\\share\\" + longTail + L"\\..", L"\\\\?\\UNC\\srv\\share"},
        {L"\\\\srv\\share\\dir.\\", L"\\\\?\\UNC\\srv\\share\\dir.\\"},
        {L"relative\\name.", L"relative\\name."},                          // not absolute: as given
        {L"C:name.", L"C:name."},
        {L"\\\\?\\C:\\x.", L"\\\\?\\C:\\x."},                            // already raw
        {L"\\\\?\\C:", L"\\\\?\\C:\\"},                                // the root, not the volume device
        {L"\\\\.\\C:", L"\\\\.\\C:\\"},
        {L"\\\\?\\C:\\", L"\\\\?\\C:\\"},
        {L"\\\\?\\UNC\\srv\\share", L"\\\\?\\UNC\\srv\\share"},
        {L"C:", L"C:"},                                                    // drive-relative: as given
        {L"\\\\.\\pipe\\x", L"\\\\.\\pipe\\x"},
        {L"\\\\srv", L"\\\\srv"},                                          // no share
        {L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.substr(0, 40));
        EXPECT_EQ(ExtendedPath(c.path), c.expected);
    }
    // The length limit: 259 characters are plain, 260 are not.
    const std::wstring at259 = L"C:\\" + std::wstring(256, L'b');
    EXPECT_EQ(ExtendedPath(at259), at259);
    EXPECT_EQ(ExtendedPath(at259 + L"b"), L"\\\\?\\" + at259 + L"b");
}

// Creates, writes, times, renames and deletes through the wrappers, where the
// plain path would fail: 300 characters deep, and names ending in a dot or a
// blank next to the names that plain parsing would turn them into.
TEST(PathWrappers, RoundTripOnLongPathsAndTrailingDots) {
    TestTree tree;
    std::wstring dir = tree.Root();
    while (dir.size() < 280) dir += L"\\" + std::wstring(40, L'd');
    const std::wstring file = dir + L"\\" + std::wstring(300 - dir.size() - 1, L'f');
    ASSERT_EQ(file.size(), 300u);
    const std::wstring dotted = tree.Path(L"trail.\\name.");
    const std::wstring plainTwin = tree.Path(L"trail.\\name");
    const std::wstring blank = tree.Path(L"trail.\\blank ");

    for (const std::wstring& path : {file, dotted, blank}) {
        SCOPED_TRACE(path.substr(path.size() - 20));
        const std::wstring folder = path.substr(0, path.find_last_of(L'\\'));
        ASSERT_TRUE(CreateDirectoryPath(folder).ok());
        EXPECT_TRUE(CreateDirectoryPath(folder).ok());  // existing folder is fine
        EXPECT_TRUE(IsDirectory(folder));
        ASSERT_NO_FATAL_FAILURE(WriteNewFile(path, "data"));
        EXPECT_TRUE(FileExists(path));
        EXPECT_FALSE(IsDirectory(path));
        EXPECT_EQ(CreateDirectoryPath(path), FileStatus{ERROR_ALREADY_EXISTS});  // a file is in the way

        ASSERT_TRUE(WriteAttributes(path, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY).ok());
        std::uint32_t attributes = 0;
        ASSERT_TRUE(ReadAttributes(path, attributes).ok());
        EXPECT_EQ(attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY),
                  static_cast<std::uint32_t>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
        ASSERT_TRUE(WriteAttributes(path, FILE_ATTRIBUTE_NORMAL).ok());

        const std::wstring moved = path + L"x.";
        ASSERT_TRUE(MovePath(path, moved, ReplaceExisting::No).ok());
        EXPECT_FALSE(FileExists(path));
        EXPECT_TRUE(FileExists(moved));
        ASSERT_TRUE(DeleteFilePlain(moved).ok());
        EXPECT_FALSE(FileExists(moved));
    }
    // The stripped twin of "name." was never touched.
    EXPECT_FALSE(FileExists(plainTwin));
    EXPECT_FALSE(FileExists(tree.Path(L"trail\\name")));

    // The emptied folders go too, named with their dot; a non-empty one refuses.
    EXPECT_EQ(RemoveDirectoryPlain(tree.Root()), FileStatus{ERROR_DIR_NOT_EMPTY});
    ASSERT_TRUE(RemoveDirectoryPlain(tree.Path(L"trail.")).ok());
    EXPECT_FALSE(IsDirectory(tree.Path(L"trail.")));
    ASSERT_TRUE(RemoveDirectoryPlain(dir).ok());
    EXPECT_FALSE(IsDirectory(dir));
}

TEST(PathWrappers, ReportTheSystemsErrorCodes) {
    TestTree tree;
    tree.WriteFile(L"a.txt", "a");
    tree.WriteFile(L"b.txt", "b");
    tree.MakeDir(L"full\\x");
    std::uint32_t attributes = 0;
    EXPECT_EQ(ReadAttributes(tree.Path(L"missing"), attributes), FileStatus{ERROR_FILE_NOT_FOUND});
    EXPECT_EQ(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(DeleteFilePlain(tree.Path(L"missing")), FileStatus{ERROR_FILE_NOT_FOUND});
    EXPECT_EQ(RemoveDirectoryPlain(tree.Path(L"full")), FileStatus{ERROR_DIR_NOT_EMPTY});
    EXPECT_EQ(MovePath(tree.Path(L"a.txt"), tree.Path(L"b.txt"), ReplaceExisting::No),
              FileStatus{ERROR_ALREADY_EXISTS});
    ASSERT_TRUE(MovePath(tree.Path(L"a.txt"), tree.Path(L"b.txt"), ReplaceExisting::Yes).ok());
    EXPECT_EQ(tree.ReadFile(L"b.txt"), "a");
    EXPECT_FALSE(IsDirectory(L""));
    EXPECT_FALSE(FileExists(tree.Root()));
}

// A drive's root written in the long form without its backslash: the walk
// joins names to it that way. Every wrapper must reach the root folder, not
// the volume device (which the system lets some calls "succeed" on).
TEST(PathWrappers, BareLongFormDriveIsTheRootFolder) {
    TestTree onDrive(L"T:\\fendra-bare-long-drive");
    for (const wchar_t* root : {L"\\\\?\\T:", L"\\\\?\\T:\\"}) {
        SCOPED_TRACE(testing::Message() << std::wstring(root));
        EXPECT_TRUE(IsDirectory(root));
        PathFacts facts;
        ASSERT_TRUE(ReadPathFacts(root, facts).ok());
        EXPECT_TRUE(facts.IsDirectory());
        EXPECT_TRUE(CreateDirectoryPath(root).ok());  // there already
        EXPECT_EQ(CreateDirectoryPlain(root), FileStatus{ERROR_ALREADY_EXISTS});
        EXPECT_FALSE(DeleteFilePlain(root).ok());
        EXPECT_FALSE(RemoveDirectoryPlain(root).ok());
        EXPECT_FALSE(IsFolderEmpty(root));
    }
    EXPECT_TRUE(IsDirectory(onDrive.Root()));
    EXPECT_FALSE(CreateDirectoryPath(L"\\\\?\\Q:").ok());  // a drive that is not ready
}

TEST(PathWrappers, CreateDirectoryPathMakesEveryMissingParent) {
    TestTree tree;
    ASSERT_TRUE(CreateDirectoryPath(tree.Path(L"a\\b\\c\\")).ok());
    EXPECT_TRUE(IsDirectory(tree.Path(L"a\\b\\c")));
    // Just over the folder limit of plain calls but under the file limit.
    std::wstring deep = tree.Root();
    while (deep.size() < 250) deep += L"\\dd";
    ASSERT_TRUE(CreateDirectoryPath(deep).ok());
    EXPECT_TRUE(IsDirectory(deep));
    // Given in the raw form already.
    ASSERT_TRUE(CreateDirectoryPath(L"\\\\?\\" + tree.Path(L"raw\\x")).ok());
    EXPECT_TRUE(IsDirectory(tree.Path(L"raw\\x")));
    // Nothing is made above a missing drive or share.
    for (const wchar_t* path : {L"Q:\\new\\dir", L"\\\\nosuchserver-fendra\\share\\a\\b"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(CreateDirectoryPath(path).ok());
    }
}

// The checks and the folder of one's own that the executor relies on, on a
// name that only the raw form reaches.
TEST(PathWrappers, FactsEmptyFoldersAndFoldersOfOnesOwn) {
    TestTree tree;
    const std::wstring folder = tree.Path(L"dots.");
    ASSERT_TRUE(CreateDirectoryPlain(folder).ok());
    EXPECT_EQ(CreateDirectoryPlain(folder), FileStatus{ERROR_ALREADY_EXISTS});  // not the caller's own any more
    EXPECT_EQ(CreateDirectoryPlain(tree.Path(L"none\\x")), FileStatus{ERROR_PATH_NOT_FOUND});
    EXPECT_TRUE(IsFolderEmpty(folder));
    EXPECT_FALSE(IsFolderEmpty(tree.Path(L"missing")));  // cannot be listed: not empty

    const std::wstring file = folder + L"\\name ";
    ASSERT_NO_FATAL_FAILURE(WriteNewFile(file, "12345"));
    EXPECT_FALSE(IsFolderEmpty(folder));
    EXPECT_TRUE(PathExists(file));
    EXPECT_TRUE(PathExists(folder));
    EXPECT_FALSE(PathExists(tree.Path(L"dots")));  // the plain twin
    PathFacts facts;
    ASSERT_TRUE(ReadPathFacts(file, facts).ok());
    EXPECT_FALSE(facts.IsDirectory());
    EXPECT_EQ(facts.size, 5u);
    EXPECT_EQ(facts.lastWrite, 0x01CAEB0012345600ull);
    ASSERT_TRUE(ReadPathFacts(folder, facts).ok());
    EXPECT_TRUE(facts.IsDirectory());
    EXPECT_EQ(ReadPathFacts(tree.Path(L"missing"), facts), FileStatus{ERROR_FILE_NOT_FOUND});

    // Renamed through its open handle, refused over an existing name unless
    // replacing is asked for.
    const std::wstring other = tree.WriteFile(L"other.txt", "other");
    UniqueFileHandle h;
    ASSERT_TRUE(OpenPath(file, {GENERIC_READ | DELETE, FILE_SHARE_READ, OPEN_EXISTING, 0}, h).ok());
    EXPECT_FALSE(RenameOpenFile(h.get(), other, ReplaceExisting::No).ok());
    ASSERT_TRUE(RenameOpenFile(h.get(), other, ReplaceExisting::Yes).ok());
    h.reset();
    EXPECT_FALSE(PathExists(file));
    EXPECT_EQ(tree.ReadFile(L"other.txt"), "12345");
    UniqueFileHandle missing;
    EXPECT_EQ(OpenPath(file, {}, missing), FileStatus{ERROR_FILE_NOT_FOUND});
    EXPECT_FALSE(missing);
}

// A NUL ends the text Windows reads: "d<NUL>zz" would act on "d". Every call
// of the path layer refuses such a path and touches nothing, whatever stands
// at the shorter path.
TEST(PathWrappers, APathHoldingANulIsRefusedAndNamesNothing) {
    using namespace std::string_literals;
    TestTree tree;
    tree.WriteFile(L"d\\keep.txt", "kept");
    tree.WriteFile(L"f", "file");
    const std::wstring folder = tree.Path(L"d") + L"\0zz"s;
    const std::wstring file = tree.Path(L"f") + L"\0.txt"s;
    const std::wstring missing = tree.Path(L"new") + L"\0x\\deeper"s;

    std::uint32_t attributes = 0;
    PathFacts facts;
    EXPECT_FALSE(PathExists(folder));
    EXPECT_FALSE(IsDirectory(folder));
    EXPECT_FALSE(FileExists(file));
    EXPECT_FALSE(ReadAttributes(file, attributes).ok());
    EXPECT_FALSE(ReadPathFacts(file, facts).ok());
    EXPECT_FALSE(WriteAttributes(file, FILE_ATTRIBUTE_READONLY).ok());
    EXPECT_FALSE(DeleteFilePlain(file).ok());
    EXPECT_FALSE(RemoveDirectoryPlain(folder).ok());
    EXPECT_FALSE(MovePath(file, tree.Path(L"moved"), ReplaceExisting::No).ok());
    EXPECT_FALSE(MovePath(tree.Path(L"f"), folder, ReplaceExisting::Yes).ok());
    EXPECT_FALSE(CreateDirectoryPath(missing).ok());
    EXPECT_FALSE(CreateDirectoryPlain(missing).ok());
    UniqueFileHandle opened;
    EXPECT_FALSE(OpenPath(file, {GENERIC_WRITE, 0, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL}, opened).ok());
    EXPECT_FALSE(OpenPath(folder + L"\\x", {GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL}, opened).ok());

    EXPECT_EQ(tree.ReadFile(L"d\\keep.txt"), "kept");
    EXPECT_EQ(tree.ReadFile(L"f"), "file");
    EXPECT_EQ(GetFileAttributesW(tree.Path(L"f").c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_FALSE(tree.Exists(L"new"));
    EXPECT_FALSE(tree.Exists(L"moved"));
    EXPECT_FALSE(tree.Exists(L"d\\x"));
}
