// Helpers of the execution tests: a ready AppState, files made to refuse
// writing (chattr +i), files held open by another process, drives that
// vanish, and the recycle bin's folder.
#pragma once

#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/scripted_host.h"
#include "support/small_drive.h"
#include "support/test_tree.h"
#include "support/wine_files.h"
#include "state/app_state.h"
#include "state/busy_guard.h"
#include "todo/todo_list.h"

namespace exec_test {

inline std::wstring Env(const wchar_t* name) {
    wchar_t buf[32768];
    DWORD n = GetEnvironmentVariableW(name, buf, 32768);
    return std::wstring(buf, n);
}

// The Windows (Z:) form of a Linux path.
inline std::wstring FromUnix(const std::wstring& unixPath) {
    std::wstring out = L"Z:" + unixPath;
    for (auto& c : out)
        if (c == L'/') c = L'\\';
    return out;
}

inline constexpr wchar_t kHoldSwitch[] = L"--fendra-hold=";

// Another process holds the file open with the given sharing (0: none)
// until the object goes or Release() is called.
class HeldFile {
public:
    HeldFile(const std::wstring& path, DWORD share = 0) {
        static int counter = 0;
        std::wstring id = L"fendra-hold-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
        ready_ = CreateEventW(nullptr, TRUE, FALSE, (id + L"-ready").c_str());
        release_ = CreateEventW(nullptr, TRUE, FALSE, (id + L"-release").c_str());
        wchar_t self[MAX_PATH];
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring cmd = L"\"" + std::wstring(self) + L"\" " + kHoldSwitch + std::to_wstring(share) + L"|" + id +
                           L"|" + path;
        STARTUPINFOW si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        if (CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
            process_ = pi.hProcess;
            CloseHandle(pi.hThread);
            HANDLE both[2] = {ready_, process_};
            ok_ = WaitForMultipleObjects(2, both, FALSE, 30000) == WAIT_OBJECT_0;
        }
    }
    ~HeldFile() {
        Release();
        CloseHandle(ready_);
        CloseHandle(release_);
    }
    void Release() {
        if (!process_) return;
        SetEvent(release_);
        WaitForSingleObject(process_, 10000);
        CloseHandle(process_);
        process_ = nullptr;
    }
    [[nodiscard]] bool ok() const { return ok_; }

private:
    HANDLE ready_ = nullptr;
    HANDLE release_ = nullptr;
    HANDLE process_ = nullptr;
    bool ok_ = false;
};

// When this test program is started as the holder of a file, it holds it and
// ends before any test runs.
inline bool RunAsFileHolderIfAsked() {
    std::wstring line = GetCommandLineW();
    size_t at = line.find(kHoldSwitch);
    if (at == std::wstring::npos) return false;
    std::wstring args = line.substr(at + wcslen(kHoldSwitch));
    size_t bar1 = args.find(L'|'), bar2 = args.find(L'|', bar1 + 1);
    DWORD share = static_cast<DWORD>(std::stoul(args.substr(0, bar1)));
    std::wstring id = args.substr(bar1 + 1, bar2 - bar1 - 1);
    std::wstring path = args.substr(bar2 + 1);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) ExitProcess(3);
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, (id + L"-ready").c_str());
    HANDLE release = OpenEventW(SYNCHRONIZE, FALSE, (id + L"-release").c_str());
    SetEvent(ready);
    WaitForSingleObject(release, 120000);
    CloseHandle(file);
    ExitProcess(0);
}
inline const bool kRunAsFileHolder = RunAsFileHolderIfAsked();

// A drive letter taken away for a while, as a pulled stick: its link is
// renamed on the Linux side (renaming it through Wine would move the folder
// it points to).
class VanishingDrive {
public:
    explicit VanishingDrive(wchar_t letter)
        : root_(std::wstring(1, letter) + L":\\"),
          link_(Env(L"WINEPREFIX") + L"/dosdevices/" + std::wstring(1, static_cast<wchar_t>(towlower(letter))) + L":"),
          saved_(link_ + L"-away") {}
    ~VanishingDrive() { Restore(); }
    void Remove() {
        RunUnixProgram(L"Z:\\bin\\mv -T \"" + link_ + L"\" \"" + saved_ + L"\"");
        gone_ = PollFor([&] { return GetFileAttributesW(root_.c_str()) == INVALID_FILE_ATTRIBUTES; });
    }
    void Restore() {
        if (!gone_) return;
        RunUnixProgram(L"Z:\\bin\\mv -T \"" + saved_ + L"\" \"" + link_ + L"\"");
        PollFor([&] { return GetFileAttributesW(root_.c_str()) != INVALID_FILE_ATTRIBUTES; });
        gone_ = false;
    }
    [[nodiscard]] bool gone() const { return gone_; }

private:
    std::wstring root_, link_, saved_;
    bool gone_ = false;
};

// The recycle bin's files folder (the XDG trash Wine uses).
inline std::wstring TrashFilesFolder() { return FromUnix(Env(L"XDG_DATA_HOME") + L"/Trash/files"); }

inline bool InTrash(const std::wstring& name) {
    return GetFileAttributesW((TrashFilesFolder() + L"\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline bool PathExists(const std::wstring& path) {
    std::wstring p = path.size() >= MAX_PATH - 12 && path.rfind(L"\\\\?\\", 0) != 0 ? L"\\\\?\\" + path : path;
    return GetFileAttributesW(p.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Names of the files in a folder matching a pattern.
inline std::vector<std::wstring> FilesMatching(const std::wstring& folder, const std::wstring& pattern) {
    std::vector<std::wstring> out;
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((folder + L"\\" + pattern).c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return out;
    do out.push_back(fd.cFileName);
    while (FindNextFileW(h, &fd));
    FindClose(h);
    return out;
}

// An engine state for one test: report everything, temp folder inside the tree.
inline void PrepareState(AppState& app, const TestTree& tree) {
    app.options.MakeReport = true;
    app.environment.TempFolder = tree.Root();
    app.environment.DefaultBatchFile = L"test.bal";
}

// Ends the command processors this test process started (a generated retry
// script waits at its PAUSE for a key nobody presses) and their own children,
// and waits until they are gone. Returns how many command processors there were.
inline int EndLaunchedScripts() {
    std::vector<PROCESSENTRY32W> all;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        all.push_back(entry);
    CloseHandle(snapshot);
    std::vector<DWORD> ending;
    for (const auto& p : all)
        if (p.th32ParentProcessID == GetCurrentProcessId() && _wcsicmp(p.szExeFile, L"cmd.exe") == 0)
            ending.push_back(p.th32ProcessID);
    const int scripts = static_cast<int>(ending.size());
    for (size_t i = 0; i < ending.size(); ++i)
        for (const auto& p : all)
            if (p.th32ParentProcessID == ending[i]) ending.push_back(p.th32ProcessID);
    for (DWORD id : ending) {
        HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
        if (!process) continue;
        TerminateProcess(process, 1);
        WaitForSingleObject(process, 10000);
        CloseHandle(process);
    }
    return scripts;
}

inline bool Contains(const std::vector<std::wstring>& lines, const std::wstring& text) {
    for (const auto& l : lines)
        if (l == text) return true;
    return false;
}

}  // namespace exec_test
