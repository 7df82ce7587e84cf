// The menus built from the command table, and the to-do list in the real
// main window: its context menu as a person opens and uses it, and clicks on
// the list reaching the click handler.
#include "app/menus.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/shell_state.h"
#include "main_window_fixture.h"
#include "support/test_tree.h"
#include "support/thread_windows.h"

namespace {

// Puts four lines into the to-do list before each test: a directory label in row 0 and three file
// lines under it in rows 1 to 3, so row numbers and to-do indexes agree.
class TodoMenuTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the lines below would work on a window that was not created.
        if (HasFatalFailure()) return;
        list = FindWindowExW(window.Handle(), nullptr, L"ListBox", nullptr);
        ASSERT_TRUE(list);
        AppState& app = window.State();
        app.todo.Add(L"=[C:\\Work\t >> D:\\Backup\\Work", LineState::Enabled);
        app.todo.Add(L"+ a.txt\t >> a.txt", LineState::Enabled);
        // The right side is left empty here: the status bar has to work the target out from the
        // label, as D:\Backup\Work\b.txt.
        app.todo.Add(L"+-b.txt\t >> ", LineState::Enabled);
        app.todo.Add(L"+ c.txt\t >> c.txt", LineState::Enabled);
        // The lines went straight into the state, so the window is told of them, and its messages
        // are run before a test clicks on a row.
        window.Changed(kListPart);
        window.ProcessMessages();
    }
    int RowHeight() const { return static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0)); }
    void ClickRow(int row, int x, WPARAM keys = 0) {
        // The middle of the row in client coordinates, with no scrolling taken into account: at a
        // row height of 16, row 2 is hit at 2 * 16 + 8 = 40.
        const int y = row * RowHeight() + RowHeight() / 2;
        SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(x, y));
        SendMessageW(list, WM_LBUTTONUP, keys, MAKELPARAM(x, y));
    }
    std::wstring Status(int part) const {
        HWND status = FindWindowExW(window.Handle(), nullptr, STATUSCLASSNAMEW, nullptr);
        // SB_GETTEXTW is given no buffer size, so a part's text has to fit in these 512
        // characters.
        wchar_t text[512] = {};
        SendMessageW(status, SB_GETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text));
        return text;
    }

    HWND list = nullptr;
};

// Ends a menu left open, so that a test that goes wrong fails instead of waiting.
void CALLBACK EndMenuLater(HWND, UINT, UINT_PTR, DWORD) { EndMenu(); }

// The texts of a menu's entries, "-" for a separator.
std::vector<std::wstring> EntriesOf(HMENU menu) {
    std::vector<std::wstring> shown;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[128] = {};
        // A length of 0 alone does not prove a separator, since an entry may have an empty text;
        // the state flag decides.
        if (GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION) == 0 &&
            (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR))
            shown.emplace_back(L"-");
        else
            shown.emplace_back(text);
    }
    return shown;
}

// Answers the next prompt of the window with Yes and keeps its text.
std::wstring g_promptText;
// Runs on a repeating timer of this thread while the prompt's own message loop is in charge. Ticks
// before the dialog appears do nothing, and once a text is kept later ticks do nothing either, so
// a test has to clear g_promptText before it starts the timer.
void CALLBACK AnswerYesLater(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = FindShownWindowOfThread(L"#32770", false);
    if (!dialog || !g_promptText.empty()) return;
    wchar_t text[512] = {};
    GetDlgItemTextW(dialog, 101, text, 512);  // the prompt's text
    g_promptText = text;
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(kAnswerYes, BN_CLICKED), 0);
}

}  // namespace

TEST(TodoMenu, HoldsItsItemsInOrder) {
    const std::vector<std::wstring> expected = {
        L"<< Mark Selected Lines for Reverse Copy",
        L">> Mark Selected Lines as Enabled",
        L"      Mark Selected Lines as Disabled",
        L"-",
        L"= Mark All in Directory for Reverse Copy",
        L"= Mark All in Directory as Enabled",
        L"= Mark All in Directory as Disabled",
        L"Mark Enabled All Lines of type as one selected",
        L"Mark Disabled All Lines of type as one selected",
        L"-",
        L"+ Delete Left Selected Files",
        L"+ Delete Right Selected Files",
        L"[  Delete Left Selected Directories",
        L"-",
        L"+ File Properties",
        L"+ Open Left File",
        L"[  Explore Left  Directory",
        L"[  Explore Right Directory",
        L"Save Report",
    };
    const UniqueMenu menu = BuildMenu(TodoMenu(), AppState{}, ShellState{});
    ASSERT_TRUE(menu);
    EXPECT_EQ(EntriesOf(menu.get()), expected);
}

// "Sleep PC when done" carries its check mark as the state has it; the
// other entries are plain.
TEST(BatchFileMenu, HoldsItsItemsAndChecksSleepPcWhenDoneByTheState) {
    const std::vector<std::wstring> expected = {L"LIST Usage details", L"Set job due Interval", L"RUN Overdue Jobs",
                                                L"-", L"Delete Batch job file", L"Rename Batch job file", L"Sc&hedule...", L"-",
                                                L"Drives Properties",
                                                L"Sleep PC when done"};
    for (const bool sleep : {false, true}) {
        SCOPED_TRACE(sleep);
        ShellState shell;
        shell.sleepWhenDone = sleep;
        const UniqueMenu menu = BuildMenu(BatchFileMenu(), AppState{}, shell);
        ASSERT_TRUE(menu);
        EXPECT_EQ(EntriesOf(menu.get()), expected);
        // The check mark belongs to the last entry alone. Separators are held to having no check
        // mark too, but are left out of the test for grayed entries.
        const int last = GetMenuItemCount(menu.get()) - 1;
        for (int i = 0; i <= last; ++i) {
            const UINT state = GetMenuState(menu.get(), static_cast<UINT>(i), MF_BYPOSITION);
            EXPECT_EQ((state & MF_CHECKED) != 0, sleep && i == last) << i;
            if (!(state & MF_SEPARATOR)) EXPECT_EQ(state & MF_GRAYED, 0u) << i;
        }
    }
}

TEST_F(TodoMenuTest, AClickOnTheListExplainsTheLineAndCyclesItsPicture) {
    const AppState& app = window.State();
    // At x = 200 the click lands beside the picture and explains the line. The status counts from
    // 1, so row 2 is shown as "3:".
    ClickRow(2, 200);
    EXPECT_EQ(Status(0), L"3: Copy file (new)");
    EXPECT_EQ(Status(1), L">> D:\\Backup\\Work\\b.txt");
    // On the picture of the label: its whole block follows.
    ClickRow(0, 8);
    EXPECT_EQ(app.todo.GetState(0), LineState::Disabled);
    for (int i = 1; i < 4; ++i) EXPECT_EQ(app.todo.GetState(i), LineState::Disabled) << i;
    EXPECT_EQ(Status(0), L"1: Directory label (enable/ disable/ reverse all in Dir.) ");
}

TEST_F(TodoMenuTest, TheMenuOpenedOnTheListRunsTheChosenCommand) {
    const AppState& app = window.State();
    ClickRow(1, 200);
    // Shift extends the selection from row 1 to row 3. Row 0 stays outside it, which is why its
    // state is unchanged at the end.
    ClickRow(3, 200, MK_SHIFT);
    // Down to the first item, Enter: "<< Mark Selected Lines for Reverse Copy".
    PostMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
    // Both keys wait in the queue until the menu's own loop takes them. They have to be posted
    // before WM_CONTEXTMENU is sent, because that call comes back only after the menu has closed.
    PostMessageW(list, WM_KEYDOWN, VK_RETURN, 0);
    const UINT_PTR timer = SetTimer(nullptr, 0, 5000, &EndMenuLater);
    SendMessageW(list, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), MAKELPARAM(300, 300));
    KillTimer(nullptr, timer);
    EXPECT_EQ(app.todo.GetState(0), LineState::Enabled);
    EXPECT_EQ(app.todo.GetState(1), LineState::Reverse);
    EXPECT_EQ(app.todo.GetState(2), LineState::Disabled);  // a new file is switched off instead
    EXPECT_EQ(app.todo.GetState(3), LineState::Reverse);
}

TEST_F(TodoMenuTest, DeleteCommandsDeleteTheFilesOfTheSelectedLines) {
    AppState& app = window.State();
    tree.WriteFile(L"left\\a.txt", "a");
    tree.WriteFile(L"right\\a.txt", "a");
    // The lines from SetUp name folders outside the test tree; they are replaced so that the
    // command works on the files made here.
    app.todo.Clear();
    app.todo.Add(L"=[" + tree.Path(L"left") + L"\t >> " + tree.Path(L"right"), LineState::Enabled);
    app.todo.Add(L"+ a.txt\t >> a.txt", LineState::Enabled);
    window.Changed(kListPart);
    app.todo.SetSelected(1, true);
    g_promptText.clear();
    // RunCommand blocks in the prompt, so the answer has to come from a timer, tried every 100 ms.
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, &AnswerYesLater);
    EXPECT_TRUE(window.RunCommand(CommandId::DeleteRightFiles));
    KillTimer(nullptr, timer);
    EXPECT_EQ(g_promptText, L"1 RIGHT file(s) to delete to Recycle bin.\r\n\r\nAre you sure ?");
    EXPECT_TRUE(tree.Exists(L"left\\a.txt"));
    EXPECT_FALSE(tree.Exists(L"right\\a.txt"));
    EXPECT_EQ(app.todo.GetState(1), LineState::Disabled);
    EXPECT_FALSE(window.RunCommand(static_cast<CommandId>(42)));
}

namespace {

class CommandOwnerTest : public MainWindowFixture {};

}  // namespace

// A page runs only the commands it owns, so a button or link that carried a
// command of another page would do nothing when clicked.
TEST_F(CommandOwnerTest, EveryCommandControlOfAPageIsOwnedByThatPage) {
    int found = 0;
    for (const Page page : {Page::SimpleBack, Page::SimpleSync, Page::Manual, Page::Batch, Page::Options, Page::Report,
                            Page::Help, Page::Test}) {
        SCOPED_TRACE(static_cast<int>(page));
        PageDialog& dialog = window.PageOf(page);
        ASSERT_TRUE(dialog.Built());
        std::vector<HWND> controls;
        // The lambda captures nothing, so it converts to the plain callback Windows wants, and the
        // vector travels through the LPARAM. Windows walks nested children as well.
        EnumChildWindows(
            dialog.Handle(),
            [](HWND child, LPARAM list) -> BOOL {
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&controls));
        for (HWND control : controls) {
            const Command* command = FindCommand(static_cast<WORD>(GetDlgCtrlID(control)));
            if (!command) continue;
            ++found;
            EXPECT_TRUE(command->owner == page) << static_cast<int>(command->id);
        }
    }
    // Without a lower bound the test would pass even if no control matched a command.
    EXPECT_GE(found, 30);
}
