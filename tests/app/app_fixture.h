// Helpers of the start-up and settings tests: a state with its folders in a
// fresh tree, files made to refuse writing (chattr +i, which holds for root
// too), and polling.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/settings_file.h"
#include "app/shell_state.h"
#include "support/scripted_host.h"
#include "support/test_tree.h"
#include "todo/app_state.h"

namespace app_test {

// Window sizes of a typical first start: 730 x 640 client, 680 outer, on a
// 1280 x 1024 screen.
inline constexpr WindowMetrics kMetrics{730, 640, 680, 1280, 1024};

template <typename Pred>
bool PollFor(Pred pred, int milliseconds = 5000) {
    for (int waited = 0; waited < milliseconds; waited += 20) {
        if (pred()) return true;
        Sleep(20);
    }
    return pred();
}

// The Linux path of a Windows path, from Wine's own export.
inline std::string UnixPath(const std::wstring& path) {
    using Fn = char*(CDECL*)(LPCWSTR);
    auto fn = reinterpret_cast<Fn>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name"));
    if (!fn) return {};
    char* p = fn(path.c_str());
    if (!p) return {};
    std::string out = p;
    HeapFree(GetProcessHeap(), 0, p);
    return out;
}

inline void RunUnixProgram(std::wstring commandLine) {
    STARTUPINFOW si{sizeof(si)};
    PROCESS_INFORMATION pi{};
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        WaitForSingleObject(pi.hProcess, 5000);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
}

inline bool WritableNow(const std::wstring& path) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

// A file that refuses writing, renaming and deleting while the object lives.
class ImmutableFile {
public:
    explicit ImmutableFile(std::wstring path) : path_(std::move(path)) {
        Chattr(L"+i");
        ok_ = PollFor([&] { return !WritableNow(path_); });
    }
    ~ImmutableFile() {
        Chattr(L"-i");
        PollFor([&] { return WritableNow(path_); });
    }
    [[nodiscard]] bool ok() const { return ok_; }

private:
    void Chattr(const wchar_t* flag) {
        std::string unix = UnixPath(path_);
        RunUnixProgram(L"Z:\\usr\\bin\\chattr " + std::wstring(flag) + L" \"" + std::wstring(unix.begin(), unix.end()) +
                       L"\"");
    }
    std::wstring path_;
    bool ok_ = false;
};

// The whole file as bytes.
inline std::string ReadBytes(const std::wstring& path) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return {};
    std::string out;
    char buf[4096];
    DWORD got = 0;
    while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got) out.append(buf, got);
    CloseHandle(h);
    return out;
}

// A state whose program folder is a fresh tree, with the settings file in it.
struct StateInTree {
    TestTree tree;
    AppState app;
    ShellState shell;
    ScriptedHost host;

    StateInTree() { Reset(L"Fendra.ini"); }
    explicit StateInTree(const std::wstring& root) : tree(root) { Reset(L"Fendra.ini"); }

    // A fresh state (as at the next start) reading the given settings file.
    void Reset(const std::wstring& settingsName) {
        app = AppState{};
        shell = ShellState{};
        host = ScriptedHost{};
        app.run.ExeFolder = tree.Root();
        app.run.DataFolder = tree.Root();
        app.run.SettingsFile = tree.Path(settingsName);
    }
};

}  // namespace app_test
