// How the pages read for a person who uses the keyboard and for one who
// looks: the Tab order, the gaps, the sizes the window gives its pages and
// the list's font.
#include <windows.h>

#include <gtest/gtest.h>

#include "app/pages/manual_page.h"
#include "window_fixture.h"

using namespace gui_test;

namespace {

RECT PlaceIn(HWND control, HWND parent) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace

// Tab walks the Manual page from the top left to the bottom right: the left
// pane, the mode, the buttons under it, the right pane, the filter tab with
// its fields, then Preview, Execute and Add to Batch.
TEST_F(WindowTest, TabWalksTheManualPageFromTopLeftToBottomRight) {
    Start();
    ClickTab(Page::Manual);
    const std::vector<HWND> expected = {
        Control(ControlId::DriveLeft),      Button(CommandId::BrowseLeft),   Control(ControlId::PaneLeft),
        Control(ControlId::ModeFirst),      Button(CommandId::Swap),         Button(CommandId::TodoMenu),
        Button(CommandId::ClearList),       Button(CommandId::MakeDir),      Control(ControlId::DriveRight),
        Button(CommandId::BrowseRight),     Control(ControlId::PaneRight),   Control(ControlId::FilterTabs),
        Control(ControlId::IncFilesMask),   Control(ControlId::ExcFilesMask), Control(ControlId::Subdirs),
        Control(ControlId::IncSrcPathMan),  Button(CommandId::Preview),      Button(CommandId::Execute),
        Button(CommandId::AddToBatch)};
    HWND at = expected.front();
    for (size_t i = 1; i < expected.size(); ++i) {
        HWND next = GetNextDlgTabItem(window->Handle(), at, FALSE);
        // A drop-down list takes the focus in its inner box.
        while (next && IsChild(at, next)) next = GetNextDlgTabItem(window->Handle(), next, FALSE);
        EXPECT_EQ(next, expected[i]) << "after item " << i - 1;
        at = expected[i];
    }
}

// With Mirror Preview hidden (the default look) Execute stands where it
// would be, next to Sync. Preview; shown, it follows Mirror Preview.
TEST_F(WindowTest, TheSimpleSyncPageLeavesNoGapForTheHiddenMirrorPreview) {
    Start();
    ClickTab(Page::SimpleSync);
    HWND page = GetParent(Button(CommandId::SyncPreview));
    ASSERT_FALSE(IsWindowVisible(Button(CommandId::MirrorPreview)));
    const RECT mirror = PlaceIn(Button(CommandId::MirrorPreview), page);
    const RECT execute = PlaceIn(Button(CommandId::SimpleSyncExecute), page);
    EXPECT_EQ(execute.left, mirror.left);
    EXPECT_EQ(execute.top, mirror.top);
}

// A wider window widens the Manual page's panes (and what lies right of
// them moves along); a taller page area makes them taller.
TEST_F(WindowTest, AWiderWindowWidensTheManualPanes) {
    Start();
    ClickTab(Page::Manual);
    HWND page = GetParent(Control(ControlId::PaneLeft));
    const RECT left = PlaceIn(Control(ControlId::PaneLeft), page);
    const RECT right = PlaceIn(Control(ControlId::PaneRight), page);
    const RECT add = PlaceIn(Button(CommandId::AddToBatch), page);
    RECT outer{};
    GetWindowRect(window->Handle(), &outer);
    const int more = window->Scale(200);
    SetWindowPos(window->Handle(), nullptr, 0, 0, outer.right - outer.left + more, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    const RECT wideLeft = PlaceIn(Control(ControlId::PaneLeft), page);
    const RECT wideRight = PlaceIn(Control(ControlId::PaneRight), page);
    const RECT wideAdd = PlaceIn(Button(CommandId::AddToBatch), page);
    EXPECT_NEAR((wideLeft.right - wideLeft.left) - (left.right - left.left), more / 2, 2);
    EXPECT_NEAR((wideRight.right - wideRight.left) - (right.right - right.left), more / 2, 2);
    EXPECT_NEAR(wideAdd.left - add.left, more, 2);
    EXPECT_EQ(wideAdd.right - wideAdd.left, add.right - add.left);
}

// The window opens large enough for its widest page, at least its design
// size, and never lets itself be made smaller than that page.
TEST_F(WindowTest, TheWindowHoldsItsWidestPage) {
    Start();
    RECT client{};
    GetClientRect(window->Handle(), &client);
    EXPECT_GE(client.right, window->Scale(730));
    EXPECT_GE(client.bottom, window->Scale(418));
    const SIZE least = window->MinimumClientSize();
    EXPECT_GE(client.right, least.cx);
    MINMAXINFO info{};
    SendMessageW(window->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    RECT outer{0, 0, least.cx, least.cy};
    AdjustWindowRectEx(&outer, GetWindowLongW(window->Handle(), GWL_STYLE), FALSE,
                       GetWindowLongW(window->Handle(), GWL_EXSTYLE));
    EXPECT_EQ(info.ptMinTrackSize.x, outer.right - outer.left);
    EXPECT_EQ(info.ptMinTrackSize.y, outer.bottom - outer.top);
    // Ctrl+F1 gives the design size, or the page's when that is larger.
    window->ResizeToDesignSize();
    GetWindowRect(window->Handle(), &outer);
    EXPECT_GE(outer.right - outer.left, window->Scale(740));
    EXPECT_GE(outer.bottom - outer.top, window->Scale(512));
}

// Where the chosen font of the lists is missing, they take a fixed-pitch
// font, so that the report's columns line up.
TEST_F(WindowTest, AMissingListFontFallsBackToAFixedPitchFont) {
    Start("[Fendra]\r\nCheckUpdate=0\r\nFontName=No Such Face\r\n");
    ASSERT_EQ(App().options.FontName, L"No Such Face");
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, window->ListFont());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // The bit, despite its name, marks a variable pitch.
    EXPECT_FALSE(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH);
}

// Alt and a letter reach the control of the shown page that has it as its
// mnemonic, and nothing on a page that is hidden.
TEST_F(WindowTest, AMnemonicReachesOnlyTheShownPage) {
    Start();
    ClickTab(Page::Manual);  // built, then hidden
    ClickTab(Page::Options);
    HWND focus = Control(ControlId::SubstSpecDirs);
    SetFocus(focus);
    auto altKey = [&](wchar_t letter) {
        MSG msg{GetFocus(), WM_SYSCHAR, static_cast<WPARAM>(letter), static_cast<LPARAM>(1) << 29, 0, {}};
        window->PreTranslate(msg);
        Pump();
    };
    // "&Mirror" of the hidden Manual page; no control of Options has "m".
    ASSERT_EQ(App().job.Mode, CopyMode::Update);
    altKey(L'm');
    EXPECT_EQ(App().job.Mode, CopyMode::Update);
    EXPECT_FALSE(IsChecked(Control(static_cast<ControlId>(Id(ControlId::ModeFirst) + 1))));
    // "D&el. non empty dirs-mirror" here, "&Execute" on the Manual page.
    const bool before = IsChecked(Control(ControlId::DelNonEmptyDirsMirror));
    altKey(L'e');
    EXPECT_EQ(GetFocus(), Control(ControlId::DelNonEmptyDirsMirror));
    EXPECT_NE(IsChecked(Control(ControlId::DelNonEmptyDirsMirror)), before);
}
