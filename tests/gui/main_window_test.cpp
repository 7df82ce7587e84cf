// Starts the real fendra.exe and drives it through window messages.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "support/test_tree.h"

namespace {

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// For a window of another process GetWindowTextW gives the caption only, not the text of a
// control, hence StatusPanelText below. Captions are cut at 255 characters.
std::wstring TextOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

// Carries the wanted process in and the window out through the LPARAM, as the enumeration callback
// can capture nothing.
struct Search {
    DWORD processId;
    HWND found;
};

HWND FindMainWindow(DWORD processId) {
    Search s{processId, nullptr};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            // The process id keeps another running copy from being taken for ours, and the
            // visibility test makes the caller wait until the window is shown.
            if (pid == s->processId && IsWindowVisible(w) &&
                TextOf(w) == L" Fendra - backup and synchronization tool ") {
                s->found = w;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&s));
    return s.found;
}

// The text of a status bar panel of another process: the message writes
// into a buffer that must lie in that process.
std::wstring StatusPanelText(HWND status, DWORD processId, int panel) {
    // The low word is the length without the ending zero; the high word holds the drawing style.
    const size_t length = LOWORD(SendMessageW(status, SB_GETTEXTLENGTHW, panel, 0));
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (!process) return L"(process not opened)";
    const SIZE_T bytes = (length + 1) * sizeof(wchar_t);
    void* remote = VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    std::wstring text(length + 1, L'\0');
    if (remote) {
        // The address means something only in the other process, so the text has to be fetched
        // with ReadProcessMemory afterwards.
        SendMessageW(status, SB_GETTEXTW, panel, reinterpret_cast<LPARAM>(remote));
        SIZE_T read = 0;
        if (!ReadProcessMemory(process, remote, text.data(), bytes, &read)) text = L"(not read)";
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    // Drops the ending zero, which would otherwise count as a character and make every comparison
    // with a literal fail.
    text.resize(wcsnlen(text.c_str(), text.size()));
    return text;
}

// Searches direct children only. Passing the last child back in continues the search after it.
HWND FindChild(HWND parent, const wchar_t* className) {
    HWND child = nullptr;
    while ((child = FindWindowExW(parent, child, nullptr, nullptr)))
        if (_wcsicmp(ClassOf(child).c_str(), className) == 0) return child;
    return nullptr;
}

}  // namespace

TEST(MainWindow, OpensWithItsFrameAndClosesOnRequest) {
    // A portable copy in a folder of its own, so its settings file is ours:
    // no version check on close.
    TestTree folder;
    const std::wstring program = folder.Path(L"fendra.exe");
    ASSERT_TRUE(CopyFileW(BuiltProgram().c_str(), program.c_str(), FALSE)) << BuiltProgram();
    folder.WriteFile(L"Fendra.ini", "[Fendra]\r\nCheckUpdate=0\r\n");

    // CreateProcessW may write into the command line, so it needs a buffer of its own; the quotes
    // keep a path with blanks in one piece.
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW si{sizeof(si)};
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               folder.Root().c_str(), &si, &pi));
    CloseHandle(pi.hThread);

    HWND window = nullptr;
    // Up to 600 tries, 50 ms apart: about 30 seconds for a slow start.
    for (int waited = 0; waited < 30000 && !window; waited += 50) {
        window = FindMainWindow(pi.dwProcessId);
        if (!window) Sleep(50);
    }
    ASSERT_TRUE(window) << "no main window";

    HWND status = FindChild(window, STATUSCLASSNAMEW);
    HWND progress = FindChild(window, PROGRESS_CLASSW);
    HWND list = FindChild(window, L"ListBox");
    // Expectations, not assertions: a missing control is reported and the program is still closed
    // below.
    EXPECT_TRUE(status);
    EXPECT_TRUE(progress);
    EXPECT_TRUE(list);
    if (status) {
        // Two panels; the first tells how to break a run.
        EXPECT_EQ(SendMessageW(status, SB_GETPARTS, 0, 0), 2);
        EXPECT_EQ(StatusPanelText(status, pi.dwProcessId, 0), L" F1=HELP.  When executing press Esc to break");
    }
    if (progress) {
        RECT r{};
        GetClientRect(progress, &r);
        // A client rectangle starts at 0,0, so its bottom is the height.
        EXPECT_EQ(r.bottom, 6);
    }

    // Posted, so a window that hangs cannot block the test; the wait below sets the limit.
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 15000), WAIT_OBJECT_0);
    // Starts at a value that fails the check, so an exit code that could not be read does not pass
    // for 0.
    DWORD exitCode = 99;
    GetExitCodeProcess(pi.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
    // A timeout of zero only asks whether the program has ended. One still running is stopped,
    // since Windows does not delete the exe of a running program.
    if (WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hProcess);
}
