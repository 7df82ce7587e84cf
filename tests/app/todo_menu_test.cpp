// The to-do list in the real main window: its context menu as a person
// opens and uses it, and clicks on the list reaching the click handler.
#include "app/todo_menu.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "main_window_fixture.h"
#include "support/scripted_host.h"
#include "support/test_tree.h"

namespace {

// Sends window messages to the real list box instead of calling handlers, so a click passes
// through the window's own routing. The tests count on the four rows SetUp adds, with indexes 0 to
// 3.
class TodoMenuTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function; without this check the code
        // below would use a window that may not exist.
        if (HasFatalFailure()) return;
        list = FindWindowExW(window.Handle(), nullptr, L"ListBox", nullptr);
        ASSERT_TRUE(list);
        AppState& app = window.State();
        // Row 0 is the label whose folders the file rows refer to; row 2, with "+-" and an empty
        // right side, is the new file.
        app.todo.Add(L"=[C:\\Work\t >> D:\\Backup\\Work", LineState::Enabled);
        app.todo.Add(L"+ a.txt\t >> a.txt", LineState::Enabled);
        app.todo.Add(L"+-b.txt\t >> ", LineState::Enabled);
        app.todo.Add(L"+ c.txt\t >> c.txt", LineState::Enabled);
        window.ListChanged(-1);
        window.ProcessMessages();
    }
    int RowHeight() const { return static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0)); }
    // Aims at the middle of the row: at 16 pixels per row, row 2 is hit at y = 2 * 16 + 8 = 40.
    // This holds only while the list is not scrolled. By x the caller picks the picture (8) or the
    // text (200).
    void ClickRow(int row, int x, WPARAM keys = 0) {
        const int y = row * RowHeight() + RowHeight() / 2;
        SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(x, y));
        SendMessageW(list, WM_LBUTTONUP, keys, MAKELPARAM(x, y));
    }
    std::wstring Status(int part) const {
        HWND status = FindWindowExW(window.Handle(), nullptr, STATUSCLASSNAMEW, nullptr);
        wchar_t text[512] = {};
        SendMessageW(status, SB_GETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text));
        return text;
    }

    HWND list = nullptr;
};

// Ends a menu left open, so that a test that goes wrong fails instead of waiting.
void CALLBACK EndMenuLater(HWND, UINT, UINT_PTR, DWORD) { EndMenu(); }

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
    HMENU menu = CreateTodoMenu();
    std::vector<std::wstring> shown;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[128] = {};
        // A separator yields no text, and so does an item with an empty caption; the state flag
        // tells them apart, so the latter shows up in the comparison.
        if (GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION) == 0 &&
            (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR))
            shown.emplace_back(L"-");
        else
            shown.emplace_back(text);
    }
    DestroyMenu(menu);
    EXPECT_EQ(shown, expected);
}

TEST_F(TodoMenuTest, AClickOnTheListExplainsTheLineAndCyclesItsPicture) {
    const AppState& app = window.State();
    ClickRow(2, 200);
    EXPECT_EQ(Status(0), L"3: Copy file (new)");
    // Row 2 has no right side of its own; the expected path joins the label's right folder and the
    // file's name.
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
    // Shift extends the selection from row 1, so rows 1 to 3 are selected and the label is not.
    ClickRow(3, 200, MK_SHIFT);
    // Down to the first item, Enter: "<< Mark Selected Lines for Reverse Copy".
    PostMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
    // Both keys are queued before the menu opens, because WM_CONTEXTMENU is sent and returns only
    // once the menu has closed; the menu's own message loop picks them up.
    PostMessageW(list, WM_KEYDOWN, VK_RETURN, 0);
    // Without a window, SetTimer makes up the id itself, so KillTimer needs the returned value.
    const UINT_PTR timer = SetTimer(nullptr, 0, 5000, &EndMenuLater);
    SendMessageW(list, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), MAKELPARAM(300, 300));
    KillTimer(nullptr, timer);
    EXPECT_EQ(app.todo.GetState(0), LineState::Enabled);
    EXPECT_EQ(app.todo.GetState(1), LineState::Reverse);
    EXPECT_EQ(app.todo.GetState(2), LineState::Disabled);  // a new file is switched off instead
    EXPECT_EQ(app.todo.GetState(3), LineState::Reverse);
}

TEST(TodoMenu, DeleteCommandsDeleteTheFilesOfTheSelectedLines) {
    TestTree tree;
    AppState app;
    ScriptedHost host;
    tree.WriteFile(L"left\\a.txt", "a");
    tree.WriteFile(L"right\\a.txt", "a");
    // The file rows hold names without folders, so the command needs this label above row 1 to
    // find the file.
    app.todo.Add(L"=[" + tree.Path(L"left") + L"\t >> " + tree.Path(L"right"), LineState::Enabled);
    app.todo.Add(L"+ a.txt\t >> a.txt", LineState::Enabled);
    app.todo.SetSelected(1, true);
    host.answers = {kAnswerYes};
    EXPECT_TRUE(RunTodoMenuCommand(static_cast<UINT>(TodoMenuCommand::DeleteRightFiles), app, host, nullptr));
    EXPECT_EQ(host.PromptTexts(ScriptedHost::Prompt::Choice),
              std::vector<std::wstring>{L"1 RIGHT file(s) to delete to Recycle bin.\r\n\r\nAre you sure ?"});
    EXPECT_TRUE(tree.Exists(L"left\\a.txt"));
    EXPECT_FALSE(tree.Exists(L"right\\a.txt"));
    EXPECT_EQ(app.todo.GetState(1), LineState::Disabled);
    EXPECT_FALSE(RunTodoMenuCommand(42, app, host, nullptr));
}
