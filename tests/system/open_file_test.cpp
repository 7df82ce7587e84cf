/*
 * Checks that a file marked for deletion disappears when its handle closes, even if the process
 * holding it is killed. For the killed case the test program starts itself a second time with a
 * switch that carries an event name and a path. The second process creates the marked file,
 * signals the event and sleeps; the first waits for the signal, ends the process and looks for the
 * file.
 */
#include "system/open_file.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/test_tree.h"
#include "system/unique_handle.h"

namespace {

constexpr wchar_t kMarkSwitch[] = L"--fendra-mark-and-wait=";

// Creates a new file as a copy does, writes to it and marks it to be deleted
// on close.
FileStatus CreateMarked(const std::wstring& path, UniqueFileHandle& file) {
    // Windows demands the DELETE right on the handle for the later marking, and CREATE_NEW makes
    // the call fail if the file exists.
    if (FileStatus created = OpenPath(path, {GENERIC_WRITE | DELETE, 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL}, file);
        !created)
        return created;
    DWORD written = 0;
    if (!WriteFile(file.get(), "partial", 7, &written, nullptr)) return {GetLastError()};
    return SetDeleteOnClose(file.get(), true);
}

// When this test program is started to hold a marked file, it creates one,
// says so through the named event and waits to be killed.
bool MarkAndWaitIfAsked() {
    // Everything after the switch is taken as "event|path", so the switch must come last and a
    // path with blanks needs no quotes. The bar is a clear divider because Windows file names
    // cannot contain it.
    const std::wstring line = GetCommandLineW();
    const size_t at = line.find(kMarkSwitch);
    if (at == std::wstring::npos) return false;
    const std::wstring args = line.substr(at + wcslen(kMarkSwitch));
    const size_t bar = args.find(L'|');
    UniqueFileHandle file;
    if (!CreateMarked(args.substr(bar + 1), file)) ExitProcess(3);
    // Signalled only after the file exists and is marked, as the waiting test checks the file
    // right away.
    SetEvent(OpenEventW(EVENT_MODIFY_STATE, FALSE, args.substr(0, bar).c_str()));
    // Limits the life of this process if the test that started it ends without killing it.
    Sleep(120000);
    ExitProcess(0);
}
// Initialised before main, so the second process never gets as far as running tests.
const bool kMarkAndWait = MarkAndWaitIfAsked();

TEST(SetDeleteOnClose, TheMarkedFileGoesWhenClosedOrItsProgramIsKilledAndStaysWhenUnmarked) {
    TestTree tree;
    {
        SCOPED_TRACE("closed while marked");
        UniqueFileHandle file;
        ASSERT_TRUE(CreateMarked(tree.Path(L"closed.txt"), file).ok());
        EXPECT_TRUE(tree.Exists(L"closed.txt"));
        file.reset();
        EXPECT_FALSE(tree.Exists(L"closed.txt"));
    }
    {
        SCOPED_TRACE("unmarked, then closed");
        UniqueFileHandle file;
        ASSERT_TRUE(CreateMarked(tree.Path(L"kept.txt"), file).ok());
        ASSERT_TRUE(SetDeleteOnClose(file.get(), false).ok());
        EXPECT_TRUE(CloseFile(file).ok());
        EXPECT_EQ(tree.ReadFile(L"kept.txt"), "partial");
    }
    {
        SCOPED_TRACE("a read-only file cannot be marked");
        UniqueFileHandle file;
        ASSERT_TRUE(OpenPath(tree.Path(L"ro.txt"), {GENERIC_WRITE | DELETE, 0, CREATE_NEW, FILE_ATTRIBUTE_READONLY}, file)
                        .ok());
        EXPECT_FALSE(SetDeleteOnClose(file.get(), true).ok());
        file.reset();
        EXPECT_TRUE(tree.Exists(L"ro.txt"));
    }
    {
        SCOPED_TRACE("its program killed while it is marked");
        const std::wstring event = L"fendra-marked-" + std::to_wstring(GetCurrentProcessId());
        // The event must exist before the process starts, because the other side only opens it.
        UniqueKernelObject ready(CreateEventW(nullptr, TRUE, FALSE, event.c_str()));
        wchar_t self[MAX_PATH];
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring command =
            L"\"" + std::wstring(self) + L"\" " + kMarkSwitch + event + L"|" + tree.Path(L"killed.txt");
        STARTUPINFOW si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
        UniqueKernelObject process(pi.hProcess), thread(pi.hThread);
        // Index 0 is the event. If the process ends early, for instance with exit code 3, the wait
        // returns index 1 and the assertion fails without using up the 30 seconds.
        HANDLE both[2] = {ready.get(), process.get()};
        ASSERT_EQ(WaitForMultipleObjects(2, both, FALSE, 30000), WAIT_OBJECT_0);
        EXPECT_TRUE(tree.Exists(L"killed.txt"));
        TerminateProcess(process.get(), 9);
        // TerminateProcess only starts the ending, so the file is checked after the process object
        // is signalled.
        ASSERT_EQ(WaitForSingleObject(process.get(), 10000), WAIT_OBJECT_0);
        EXPECT_FALSE(tree.Exists(L"killed.txt"));
    }
}

}  // namespace
