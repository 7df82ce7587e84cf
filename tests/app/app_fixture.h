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
#include "support/wine_files.h"
#include "state/app_state.h"

namespace app_test {

// Window sizes of a typical first start: 730 x 640 client, 680 outer, on a
// 1280 x 1024 screen.
inline constexpr WindowMetrics kMetrics{730, 640, 680, 1280, 1024};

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
    ScriptedHost host{app};

    StateInTree() { Reset(L"Fendra.ini"); }
    explicit StateInTree(const std::wstring& root) : tree(root) { Reset(L"Fendra.ini"); }

    // A fresh state (as at the next start) reading the given settings file.
    void Reset(const std::wstring& settingsName) {
        app = AppState{};
        shell = ShellState{};
        host.Reset();
        app.environment.ExeFolder = tree.Root();
        app.environment.DataFolder = tree.Root();
        app.environment.SettingsFile = tree.Path(settingsName);
    }
};

}  // namespace app_test
