// The real fendra.exe keeps the system's critical-error boxes ("no disk in
// the drive") off for its whole life, start-up included: the error mode of
// the running process is read by a thread started in it.
#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <string>

#include "support/test_tree.h"
#include "support/wine_files.h"
#include "system/ini_file.h"

namespace {

constexpr UINT kQuiet = SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX;

struct ProcessWindow {
    DWORD processId;
    const wchar_t* className;  // nullptr: any visible window
    bool found = false;
};

BOOL CALLBACK FindProcessWindow(HWND window, LPARAM param) {
    auto* wanted = reinterpret_cast<ProcessWindow*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != wanted->processId || !IsWindowVisible(window)) return TRUE;
    wchar_t name[64] = L"";
    GetClassNameW(window, name, 64);
    if (wanted->className && std::wstring(name) != wanted->className) return TRUE;
    wanted->found = true;
    return FALSE;
}

bool HasWindow(DWORD processId, const wchar_t* className) {
    ProcessWindow wanted{processId, className};
    EnumWindows(FindProcessWindow, reinterpret_cast<LPARAM>(&wanted));
    return wanted.found;
}

bool SameModuleBase(HANDLE process, HMODULE own) {
    HMODULE modules[512];
    DWORD needed = 0;
    if (!EnumProcessModulesEx(process, modules, sizeof modules, &needed, LIST_MODULES_ALL)) return false;
    for (DWORD i = 0; i < needed / sizeof(HMODULE) && i < 512; ++i)
        if (modules[i] == own) return true;
    return false;
}

// GetErrorMode run on a thread of the other process: its exit code is that
// process's mode. System DLLs sit at the same address in every process here,
// which the module list confirms before the call.
UINT ErrorModeOf(HANDLE process) {
    const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    EXPECT_TRUE(SameModuleBase(process, kernel32)) << "kernel32 at another address in the program";
    auto getErrorMode = reinterpret_cast<LPTHREAD_START_ROUTINE>(GetProcAddress(kernel32, "GetErrorMode"));
    EXPECT_TRUE(SameModuleBase(process, GetModuleHandleW(L"kernelbase.dll")));
    HANDLE thread = CreateRemoteThread(process, nullptr, 0, getErrorMode, nullptr, 0, nullptr);
    if (!thread) {
        ADD_FAILURE() << "no thread in the program, error " << GetLastError();
        return 0;
    }
    DWORD mode = 0;
    EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    GetExitCodeThread(thread, &mode);
    CloseHandle(thread);
    return mode;
}

class ProgramErrorModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CopyFileW(BuiltProgram().c_str(), tree.Path(L"fendra.exe").c_str(), FALSE));
        IniFile settings(tree.Path(L"Fendra.ini"));
        ASSERT_TRUE(settings.WriteBool(L"Fendra", L"CheckUpdate", false).ok());
    }
    void TearDown() override {
        if (process_.hProcess) {
            TerminateProcess(process_.hProcess, 0);
            WaitForSingleObject(process_.hProcess, 10000);
            CloseHandle(process_.hThread);
            CloseHandle(process_.hProcess);
        }
    }
    HANDLE Start() {
        std::wstring command = L"\"" + tree.Path(L"fendra.exe") + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        EXPECT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, tree.Root().c_str(),
                                   &startup, &process_));
        return process_.hProcess;
    }

    TestTree tree;
    PROCESS_INFORMATION process_{};
};

// A settings file that cannot be read stops start-up at a box, before the
// backup folder and the drives are looked at: the boxes are off already.
TEST_F(ProgramErrorModeTest, StartUpHasTheSystemsBoxesOff) {
    HANDLE locked = CreateFileW(tree.Path(L"Fendra.ini").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    HANDLE process = Start();
    ASSERT_TRUE(process);
    const bool boxShown = PollFor([&] { return HasWindow(process_.dwProcessId, L"#32770"); }, 60000);
    EXPECT_TRUE(boxShown) << "no start-up box for a settings file that cannot be read";
    if (boxShown) {
        EXPECT_EQ(ErrorModeOf(process) & kQuiet, kQuiet);
    }
    CloseHandle(locked);
}

// The same for the running window, whatever the look variant (5 is the one
// that asked for it).
TEST_F(ProgramErrorModeTest, TheRunningProgramHasTheSystemsBoxesOffInEveryLook) {
    for (int look : {0, 5}) {
        SCOPED_TRACE(look);
        ASSERT_TRUE(IniFile(tree.Path(L"Fendra.ini")).WriteInt(L"Fendra", L"AltLook", look).ok());
        HANDLE process = Start();
        ASSERT_TRUE(process);
        ASSERT_TRUE(PollFor([&] { return HasWindow(process_.dwProcessId, nullptr); }, 60000));
        EXPECT_EQ(ErrorModeOf(process) & kQuiet, kQuiet);
        TearDown();
        process_ = {};
    }
}

}  // namespace
