#include "exec/background_flush.h"

#include <gtest/gtest.h>

#include "exec_fixture.h"

using namespace exec_test;

namespace {

// A flush in progress must never make the file's rename or deletion fail,
// and the files stay exactly as they were written. The files are renamed
// back and forth for as long as the flushes run, so that the renames meet
// the flusher's handles.
TEST(BackgroundFlusher, FilesBeingFlushedCanBeRenamedAndDeleted) {
    TestTree tree;
    ScriptedHost host;
    constexpr std::uint64_t kSize = 16 * 1024 * 1024;
    std::vector<std::wstring> files;
    for (char c = 'a'; c <= 'f'; ++c) files.push_back(tree.WriteFileOfSize(std::wstring(1, c) + L".bin", kSize, c));
    std::wstring aside = tree.Path(L"aside.bin");
    BackgroundFlusher flusher;
    for (const auto& f : files) flusher.Post(f);
    DWORD failures = 0, lastError = 0;
    while (!flusher.Idle()) {
        for (const auto& f : files) {
            if (!MoveFileExW(f.c_str(), aside.c_str(), 0) || !MoveFileExW(aside.c_str(), f.c_str(), 0)) {
                ++failures;
                lastError = GetLastError();
            }
        }
    }
    EXPECT_EQ(failures, 0u) << "last error " << lastError;
    EXPECT_TRUE(DeleteFileW(files[0].c_str())) << GetLastError();
    flusher.Post(files[1]);
    EXPECT_TRUE(MoveFileExW(files[1].c_str(), aside.c_str(), 0)) << GetLastError();
    flusher.Drain(host, L"Please WAIT... ");
    EXPECT_TRUE(flusher.Idle());
    EXPECT_FALSE(tree.Exists(L"a.bin"));
    EXPECT_EQ(tree.ReadFile(L"aside.bin"), std::string(kSize, 'b'));
    EXPECT_EQ(tree.ReadFile(L"f.bin"), std::string(kSize, 'f'));
}

// Files that cannot be flushed are passed over silently; nothing waits for
// them, and a flusher with nothing posted returns at once.
TEST(BackgroundFlusher, FilesThatCannotBeFlushedAreSkipped) {
    TestTree tree;
    ScriptedHost host;
    BackgroundFlusher idle;
    idle.Drain(host, L"Please WAIT... ");
    EXPECT_TRUE(idle.Idle());
    EXPECT_EQ(host.processMessagesCalls, 0);
    EXPECT_TRUE(host.status[1].empty());

    std::wstring readOnly = tree.WriteFile(L"ro.txt", "read-only");
    tree.SetAttributes(L"ro.txt", FILE_ATTRIBUTE_READONLY);
    std::wstring held = tree.WriteFile(L"held.txt", "held");
    HeldFile holder(held, 0);
    ASSERT_TRUE(holder.ok());
    tree.MakeDir(L"folder");

    BackgroundFlusher flusher;
    for (const std::wstring& path : {tree.Path(L"missing.txt"), readOnly, held, tree.Path(L"folder")})
        flusher.Post(path);
    flusher.Drain(host, L"Please WAIT... ");
    EXPECT_TRUE(flusher.Idle());
    EXPECT_EQ(tree.ReadFile(L"ro.txt"), "read-only");
    holder.Release();
    EXPECT_EQ(tree.ReadFile(L"held.txt"), "held");
}

}  // namespace
