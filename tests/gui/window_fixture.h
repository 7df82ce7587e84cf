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
#include <optional>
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

// Chooses in the first popup menu of this thread that opens while a menu
// loop runs: the keys are given to the menu as a person presses them (Down,
// Up, Enter, Esc). Records where the menu opened and its items; a menu left
// open is closed after a few seconds, so that a test fails instead of waiting.
class MenuAnswerer {
public:
    explicit MenuAnswerer(std::vector<UINT> keys);
    ~MenuAnswerer();
    [[nodiscard]] bool Opened() const { return opened_; }
    // Top left corner of the menu on the screen.
    [[nodiscard]] POINT At() const { return at_; }
    [[nodiscard]] const std::vector<std::wstring>& Items() const { return items_; }
    // Whether the item with this text was checked.
    [[nodiscard]] bool Checked(std::wstring_view item) const;

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    UINT_PTR timer_ = 0;
    int ticks_ = 0;
    bool opened_ = false;
    POINT at_{};
    std::vector<UINT> keys_;
    std::vector<std::wstring> items_;
    std::vector<bool> checked_;
};

// Stands in for the programs the shell is asked to start: each start of the
// copy `name` in `folder` is a line "name|argument|..." in the folder's
// "started.txt". Starts() waits for `count` of them (a Wine process takes a
// moment) and returns what was written.
std::wstring InstallStartRecorder(const TestTree& folder, const std::wstring& name);
std::vector<std::wstring> Starts(const TestTree& folder, size_t count);

// While it lives, the shell opens files with `extension` (".chm") or
// addresses of `scheme` ("mailto") with the start recorder at `recorder`:
// nothing outside the test's folders is opened. The entry is put back at the end.
class ShellOpenWith {
public:
    ShellOpenWith(const std::wstring& extensionOrScheme, const std::wstring& recorder);
    ~ShellOpenWith();
    ShellOpenWith(const ShellOpenWith&) = delete;
    ShellOpenWith& operator=(const ShellOpenWith&) = delete;
    [[nodiscard]] bool Registered() const { return registered_; }

private:
    std::wstring commandKey_;
    std::optional<std::wstring> previous_;
    bool registered_ = false;
};

// Presses a button of a dialog by its id.
void Press(HWND dialog, int buttonId);
// Types a path into a file dialog and confirms it.
void AnswerFileDialog(HWND dialog, const std::wstring& path);

// A dialog or menu that no answerer waits for fails the running test and
// is closed (Cancel, then No, then OK), so that one test fails instead of the
// whole executable waiting for a person.
class UnexpectedDialogGuard {
public:
    UnexpectedDialogGuard();
    ~UnexpectedDialogGuard();

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    UINT_PTR timer_ = 0;
};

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
    // Destroys the window and drops what it left in the thread's queue, so
    // that another window can be started in the same test.
    void DestroyWindowAndDrain();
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
    std::unique_ptr<UnexpectedDialogGuard> guard;
};

}  // namespace gui_test
