// A real main window in the test process, made fresh for each test and
// destroyed after it.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <optional>

#include "app/main_window.h"
#include "support/test_tree.h"

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static const bool controls = [] {
            INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
            return InitCommonControlsEx(&icc) != FALSE;
        }();
        ASSERT_TRUE(controls);
        ASSERT_TRUE(window.Create(tree.Root(), {}));
        window.Show(SW_SHOWNORMAL);
        window.ProcessMessages();
    }

    void TearDown() override {
        // The main window ends the message loop when it goes; this process
        // goes on with the next test.
        if (window.Handle()) DestroyWindow(window.Handle());
        MSG msg;
        while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    TestTree tree;  // the program folder: a portable copy without settings
    // The time the display's pacing sees: the real time unless a test sets it.
    std::optional<DisplayPace::Clock::time_point> displayTime;
    MainWindow window{[this] { return displayTime ? *displayTime : DisplayPace::Clock::now(); }};
};
