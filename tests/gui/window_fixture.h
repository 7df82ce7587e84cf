// The real main window in the test process, driven as a person drives it:
// clicks on real buttons and tabs, choices in real lists, text typed into
// real fields, real dropped files, and answers to the real dialogs that
// appear on the way.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/bindings.h"
#include "app/commands.h"
#include "app/main_window.h"
#include "support/test_tree.h"

namespace gui_test {

// Runs `act` on the first dialog box of this thread that appears while a
// modal loop runs (a message box, a prompt, a file or folder dialog); the
// dialog is found by a thread timer, which every modal loop dispatches.
class DialogAnswerer {
public:
    explicit DialogAnswerer(std::function<void(HWND dialog)> act);
    ~DialogAnswerer();
    // Texts of the dialogs answered so far (caption + "|" + their static texts).
    static std::vector<std::wstring>& Seen();

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    UINT_PTR timer_ = 0;
};

// Presses a button of a dialog by its id.
void Press(HWND dialog, int buttonId);
// Types a path into a file dialog and confirms it.
void AnswerFileDialog(HWND dialog, const std::wstring& path);

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates and shows the window for the program folder (with `ini` as its
    // settings file when not empty) and the given arguments.
    void Start(const std::string& ini = "[Fendra]\r\nCheckUpdate=0\r\n", std::vector<std::wstring> args = {});
    // Closes the window as the close box does (the answers to any question
    // given by `answer`).
    void Close();
    void Pump(int milliseconds = 50);

    // A control of any page; the pages are built until one holds it, as the
    // program builds a page for a caller that works with its controls.
    HWND Control(ControlId id) const;
    HWND Button(CommandId id) const;
    // A click on a button, check box or radio button.
    void Click(HWND control);
    void Click(CommandId id) { Click(Button(id)); }
    void Click(ControlId id) { Click(Control(id)); }
    // A click on the tab of a page.
    void ClickTab(Page page);
    // Chooses entry `index` of a drop-down list (as the mouse would).
    void Choose(HWND combo, int index);
    // Chooses entry `index` of a list box with the mouse.
    void ClickListEntry(HWND list, int index);
    // Replaces the text of an edit field as typing would.
    void Type(HWND edit, const std::wstring& text);
    // Drops files at a point of the main window's client area.
    void Drop(const std::vector<std::wstring>& names, POINT clientPoint);
    // A point in the middle of a control, in the main window's client area.
    POINT CentreOf(HWND control) const;
    void PressKey(UINT key, bool control = false);

    std::wstring Status(int part) const;
    // The hint (tool tip text) of a control; empty when it has none.
    std::wstring HintOf(HWND control) const;
    AppState& App() { return window->State(); }

    TestTree program;  // a portable copy: settings and batch files live here
    TestTree data;     // folders to back up
    std::unique_ptr<MainWindow> window;
};

}  // namespace gui_test
