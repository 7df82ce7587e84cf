#include "system/write_behind.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/test_tree.h"
#include "system/open_file.h"

namespace {

constexpr DWORD kChunk = 1024 * 1024;

bool WriteChunk(HANDLE file, char fill) {
    const std::string chunk(kChunk, fill);
    DWORD written = 0;
    return WriteFile(file, chunk.data(), kChunk, &written, nullptr) && written == kChunk;
}

// Nothing of the flushes stays open once they are finished: the file can be
// opened by nobody else but its opener.
bool OpenAlone(const std::wstring& path) {
    UniqueFileHandle file;
    return OpenPath(path, {GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL}, file).ok();
}

// A file written while it is flushed over and over holds exactly what was
// written; a file shared for writing gets flushes through a handle of their
// own, which holds the file until they are finished; one that is not shared
// is left to the system; either way, once finished, no second handle is left.
TEST(WriteBehind, FlushesWhileTheFileIsWrittenAndLetsGoWhenFinished) {
    TestTree tree;
    for (DWORD share : {DWORD{FILE_SHARE_WRITE}, DWORD{0}}) {
        SCOPED_TRACE(share);
        const std::wstring path = tree.Path(share ? L"shared.bin" : L"alone.bin");
        UniqueFileHandle file;
        ASSERT_TRUE(OpenPath(path, {GENERIC_WRITE | DELETE, share, CREATE_NEW, FILE_ATTRIBUTE_NORMAL}, file).ok());
        std::string expected;
        {
            WriteBehind behind;
            for (int i = 0; i < 24; ++i) {
                const char fill = static_cast<char>('a' + i);
                ASSERT_TRUE(WriteChunk(file.get(), fill));
                expected.append(kChunk, fill);
                behind.Nudge(file.get());
            }
            file.reset();
            EXPECT_EQ(OpenAlone(path), !share) << "the flushes' own handle";
            EXPECT_TRUE(behind.Finish().ok());
            EXPECT_TRUE(OpenAlone(path));
            behind.Nudge(INVALID_HANDLE_VALUE);  // finished: nothing more
        }
        EXPECT_TRUE(tree.ReadFile(share ? L"shared.bin" : L"alone.bin") == expected);
    }
}

}  // namespace

namespace {

// One rule for every flush: a file system that cannot flush is no write
// error, a real failure is.
TEST(FlushToDisk, AFileSystemThatCannotFlushIsNoWriteError) {
    struct Case {
        DWORD error;
        bool accepted;
    } cases[] = {{ERROR_INVALID_FUNCTION, true}, {ERROR_NOT_SUPPORTED, true}, {ERROR_DISK_FULL, false},
                 {ERROR_ACCESS_DENIED, false},   {ERROR_IO_DEVICE, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(FlushNotSupportedHere(c.error), c.accepted);
    }
    TestTree tree;
    UniqueFileHandle file;
    ASSERT_TRUE(OpenPath(tree.Path(L"f.bin"), {GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL}, file).ok());
    EXPECT_TRUE(WriteChunk(file.get(), 'f'));
    EXPECT_TRUE(FlushToDisk(file.get()).ok());
}

}  // namespace
