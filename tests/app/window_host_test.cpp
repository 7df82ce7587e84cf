// The main window in the test process: its Host side on real controls.
#include "app/main_window.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include "app/commands.h"
#include "app/option_schema.h"
#include "app/pages/batch_page.h"
#include "app/pages/manual_page.h"
#include "app/pages/options_page.h"
#include "app/pages/report_page.h"
#include "app/pages/test_page.h"
#include "app/startup.h"
#include "app_fixture.h"
#include "main_window_fixture.h"
#include "support/test_tree.h"
#include "system/wait_window.h"

namespace {

class MainWindowTest : public MainWindowFixture {
protected:
    HWND Child(const wchar_t* className) const {
        return FindWindowExW(window.Handle(), nullptr, className, nullptr);
    }
};

std::wstring StatusPanelText(HWND status, int part) {
    wchar_t text[256] = {};
    SendMessageW(status, SB_GETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text));
    return text;
}

// Runs the window's messages until `shown` holds, as the message loop would
// while the program waits (the display shows held-back changes by a timer);
// false when it does not hold within `tries` rounds of 10 ms.
template <typename Condition>
bool PumpUntil(Condition shown, int tries = 500) {
    for (int i = 0; i < tries; ++i) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (shown()) return true;
        Sleep(10);
    }
    return false;
}

// The rectangle of a window in its parent's client coordinates.
RECT RectInParent(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

LOGFONTW FontOf(HWND control) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof(font), &font);
    return font;
}

// Values away from the defaults on every page: fields of the Manual page and
// its filters, the Test page, the Options page, the batch script and the report.
void SetStateOfEveryPage(AppState& app) {
    app.options.VerifyCopy = true;
    app.options.CopyFileAttrib = false;
    app.options.CopySysHidden = true;
    app.options.MakeEmptyDirs = EmptyDirs::NotListed;
    app.options.SaveLastExecDate = UsageLogging::On;
    app.options.DirDateNameFormat = 3;
    app.job.Mode = CopyMode::Synchronize;
    app.job.Bidirectional = true;
    app.job.IncludeFileMasks = L"*.doc";
    app.job.ExcludeDirs = L"tmp";
    app.job.DateFilter = true;
    app.job.KeepOldVersion = true;
    app.job.AskBefore = true;
    app.job.DeleteSource = DeleteSourceState::Shred;
    app.job.OldVersionStamp = L'~';
    app.batch.lines = {L"# kept", L"C:\\a\\*.* > D:\\b\\  /us"};
    app.report.lines = {L"#-WARNING: a late report"};
}

// Counts the texts a status bar is given.
LRESULT CALLBACK CountStatusTexts(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR counter) {
    if (message == SB_SETTEXTW) ++*reinterpret_cast<int*>(counter);
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace

TEST_F(MainWindowTest, EscWhilePumpingBreaksTheRunAndClosesTheWaitWindow) {
    AppState& app = window.State();
    window.ShowWait(L"0:01  10 kB\tcopying");
    ASSERT_TRUE(FindWindowW(L"FendraWaitWindow", nullptr));
    PostMessageW(window.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    window.ProcessMessages();
    EXPECT_TRUE(app.flags.BreakFlag);
    EXPECT_EQ(app.flags.CopyCancel, -1);
    EXPECT_EQ(app.flags.ChecksumAbort, 1);
    EXPECT_FALSE(FindWindowW(L"FendraWaitWindow", nullptr));
    EXPECT_FALSE(window.CloseWait());
}

// A running operation offers to pump far more often than the queue is
// looked at; Esc is still seen within a fraction of a second.
TEST_F(MainWindowTest, EscIsSeenSoonWhileARunOffersToPumpManyTimesASecond) {
    using std::chrono::milliseconds;
    AppState& app = window.State();
    app.flags.BusyFlag = true;
    const auto start = DisplayPace::Clock::now();
    displayTime = start;
    window.ProcessMessages();
    PostMessageW(window.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    // An offer every millisecond of the display's clock.
    for (int offer = 0; !app.flags.BreakFlag && offer < 2000; ++offer) {
        *displayTime += milliseconds(1);
        window.ProcessMessages();
    }
    EXPECT_TRUE(app.flags.BreakFlag);
    EXPECT_LT(*displayTime - start, milliseconds(500));
    app.flags.BusyFlag = false;
}

// The pauses that let a person see the list are for a window in sight only.
TEST_F(MainWindowTest, PausesForAViewerOnlyWhileInSight) {
    ULONGLONG start = GetTickCount64();
    window.PauseForViewer(200);
    EXPECT_GE(GetTickCount64() - start, 180u);
    // A pause that a minimised window made would take the whole minute.
    ShowWindow(window.Handle(), SW_MINIMIZE);
    start = GetTickCount64();
    window.PauseForViewer(60000);
    EXPECT_LT(GetTickCount64() - start, 60000u);
    ShowWindow(window.Handle(), SW_RESTORE);
}

TEST_F(MainWindowTest, NoWaitWindowInAnUnattendedRun) {
    window.State().flags.QuietLevel = 2;
    window.ShowWait(L"caption\tlabel");
    EXPECT_FALSE(FindWindowW(L"FendraWaitWindow", nullptr));
    EXPECT_FALSE(window.CloseWait());
}

TEST_F(MainWindowTest, StatusBarHasTwoPanelsTheFirstAt21FortiethsOfTheWidth) {
    HWND status = Child(STATUSCLASSNAMEW);
    ASSERT_TRUE(status);
    window.SetStatus(StatusPanel::First, L"left folder");
    window.SetStatus(StatusPanel::Second, L" * SAVED * C:\\x\\Fendra.ini");
    EXPECT_TRUE(PumpUntil([&] { return StatusPanelText(status, 1) == L" * SAVED * C:\\x\\Fendra.ini"; }));
    EXPECT_EQ(StatusPanelText(status, 0), L"left folder");
    int parts[4] = {};
    ASSERT_EQ(SendMessageW(status, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(parts)), 2);
    RECT client{};
    GetClientRect(window.Handle(), &client);
    EXPECT_EQ(parts[0], client.right * 21 / 40);

    // Resizing keeps the proportion.
    SetWindowPos(window.Handle(), nullptr, 0, 0, 1000, 700, SWP_NOMOVE | SWP_NOZORDER);
    GetClientRect(window.Handle(), &client);
    SendMessageW(status, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(parts));
    EXPECT_EQ(parts[0], client.right * 21 / 40);
    EXPECT_EQ(window.State().options.FormWidth, client.right);
}

TEST_F(MainWindowTest, ThePanelFrameShowsTheListState) {
    HWND list = Child(L"ListBox");
    ASSERT_TRUE(list);
    RECT r{};
    GetWindowRect(list, &r);
    POINT inFrame{r.left - 2, r.top + 10};
    ScreenToClient(window.Handle(), &inFrame);
    auto frameColour = [&] {
        RedrawWindow(window.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        HDC dc = GetDC(window.Handle());
        COLORREF c = GetPixel(dc, inFrame.x, inFrame.y);
        ReleaseDC(window.Handle(), dc);
        return c;
    };
    struct Case {
        PanelColour colour;
        int altLook;
        COLORREF expected;
    };
    const Case cases[] = {
        {PanelColour::Idle, 0, GetSysColor(COLOR_BTNFACE)},
        {PanelColour::Listed, 0, GetSysColor(COLOR_HIGHLIGHT)},
        {PanelColour::Alert, 0, RGB(255, 136, 34)},
        {PanelColour::Done, 0, RGB(72, 72, 72)},
        {PanelColour::Alert, 1, GetSysColor(COLOR_BTNFACE)},
        {PanelColour::Done, 1, GetSysColor(COLOR_BTNFACE)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.colour) * 10 + c.altLook);
        window.State().options.AltLook = static_cast<Look>(c.altLook);
        ShowPanelColour(window.State().display, window, c.colour);
        EXPECT_EQ(window.State().display.Colour, c.colour);
        EXPECT_EQ(frameColour(), c.expected);
    }
}

TEST_F(MainWindowTest, TheProgressBarIsSixPixelsHighAndTakesPercentages) {
    HWND progress = Child(PROGRESS_CLASSW);
    ASSERT_TRUE(progress);
    RECT r{};
    GetClientRect(progress, &r);
    EXPECT_EQ(r.bottom, 6);
    window.SetProgress(42);
    EXPECT_TRUE(PumpUntil([&] { return SendMessageW(progress, PBM_GETPOS, 0, 0) == 42; }));
}

TEST_F(MainWindowTest, StatusAndProgressAreShownAtAReadersPaceAndTheLastWordAlwaysAppears) {
    HWND status = Child(STATUSCLASSNAMEW);
    HWND progress = Child(PROGRESS_CLASSW);
    ASSERT_TRUE(status && progress);
    int texts = 0;
    ASSERT_TRUE(SetWindowSubclass(status, CountStatusTexts, 1, reinterpret_cast<DWORD_PTR>(&texts)));
    // A running operation reporting per file: 2,000 changes in two seconds
    // of the display's clock.
    window.State().flags.BusyFlag = true;
    displayTime = DisplayPace::Clock::now();
    for (int i = 1; i <= 2000; ++i) {
        window.SetStatus(StatusPanel::First, L"file " + std::to_wstring(i));
        window.SetProgress(i / 20);
        *displayTime += std::chrono::milliseconds(1);
    }
    window.State().flags.BusyFlag = false;
    // The engine reads back what it last said at once, whatever is shown.
    EXPECT_EQ(window.StatusTextForTesting(StatusPanel::First), L"file 2000");
    EXPECT_LT(texts, 200) << "the status bar is given every text";
    EXPECT_TRUE(PumpUntil([&] { return StatusPanelText(status, 0) == L"file 2000"; }));
    EXPECT_EQ(SendMessageW(progress, PBM_GETPOS, 0, 0), 100);

    // With no operation running, what a click shows shows at once.
    const int before = texts;
    window.SetStatus(StatusPanel::First, L"1: Directory label");
    window.SetStatus(StatusPanel::Second, L"clicked");
    EXPECT_EQ(StatusPanelText(status, 0), L"1: Directory label");
    EXPECT_EQ(StatusPanelText(status, 1), L"clicked");
    EXPECT_GT(texts, before);
    RemoveWindowSubclass(status, CountStatusTexts, 1);
}

TEST_F(MainWindowTest, AMinimisedWindowShowsNothingUntilItIsRestored) {
    HWND status = Child(STATUSCLASSNAMEW);
    ASSERT_TRUE(status);
    window.SetStatus(StatusPanel::Second, L"before");
    ASSERT_TRUE(PumpUntil([&] { return StatusPanelText(status, 1) == L"before"; }));
    ShowWindow(window.Handle(), SW_MINIMIZE);
    window.SetStatus(StatusPanel::Second, L"while minimised");
    window.SetProgress(77);
    PumpUntil([] { return false; }, 25);  // the display timer has had its time
    EXPECT_EQ(StatusPanelText(status, 1), L"before");
    EXPECT_NE(SendMessageW(Child(PROGRESS_CLASSW), PBM_GETPOS, 0, 0), 77);
    ShowWindow(window.Handle(), SW_RESTORE);
    EXPECT_EQ(StatusPanelText(status, 1), L"while minimised");
    EXPECT_EQ(SendMessageW(Child(PROGRESS_CLASSW), PBM_GETPOS, 0, 0), 77);
}

TEST_F(MainWindowTest, TheSplitterSetsTheBatchHeightButNeverBelowTheStandardPage) {
    HWND list = Child(L"ListBox");
    ASSERT_TRUE(list);
    ShowPage(window.State().display, window, Page::Batch);
    auto panelTop = [&] {
        RECT r{};
        GetWindowRect(list, &r);
        POINT p{r.left, r.top};
        ScreenToClient(window.Handle(), &p);
        return p.y - 5;  // the list sits inside the 5-pixel frame
    };
    auto drag = [&](int from, int to) {
        SendMessageW(window.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, from));
        SendMessageW(window.Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, to));
        SendMessageW(window.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(10, to));
    };
    const int top = panelTop();
    EXPECT_EQ(top, 6 + 266 + 3);  // progress bar, page area, splitter
    drag(top - 2, top - 2 + 100);
    EXPECT_EQ(window.State().options.BatchHeight, top - 2 + 100 - 6);
    EXPECT_EQ(panelTop(), 6 + window.State().options.BatchHeight + 3);

    drag(panelTop() - 1, 10);  // to the very top: back to the standard height
    EXPECT_EQ(window.State().options.BatchHeight, 266);

    // A press outside the splitter moves nothing.
    drag(100, 300);
    EXPECT_EQ(window.State().options.BatchHeight, 266);
}

TEST(MainWindowSizes, StoredSizesAreAppliedWithinTheScreen) {
    TestTree tree;
    tree.WriteFile(L"Fendra.ini", "[Fendra]\r\nFormWidth=900\r\nFormHeight=700\r\nBatchHeight=100\r\nCheckUpdate=0\r\n");
    {
        MainWindow window;
        ASSERT_TRUE(window.Create(tree.Root(), {}));
        window.Show(SW_SHOWNORMAL);
        RECT client{}, outer{};
        GetClientRect(window.Handle(), &client);
        GetWindowRect(window.Handle(), &outer);
        EXPECT_EQ(client.right, 900);
        EXPECT_EQ(outer.bottom - outer.top, 700);
        EXPECT_EQ(window.State().options.BatchHeight, 266);
        // Centred on the screen's work area.
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        EXPECT_NEAR((outer.left + outer.right) / 2, (work.left + work.right) / 2, 1);
        DestroyWindow(window.Handle());
    }
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

// A start builds the page it shows and no other; asking for a page builds it
// hidden, with its controls.
TEST_F(MainWindowTest, AStartBuildsOnlyTheShownPage) {
    ASSERT_EQ(window.ShownPage(), Page::SimpleBack);  // no settings file
    for (int i = 0; i < kPageCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(window.BuiltPage(static_cast<Page>(i)) != nullptr, static_cast<Page>(i) == Page::SimpleBack);
    }
    EXPECT_FALSE(window.FindControl(ControlId::VerifyCopy)) << "looking for a control builds no page";
    EXPECT_FALSE(window.BuiltPage(Page::Options));
    HWND options = window.Options().Handle();
    ASSERT_TRUE(options);
    EXPECT_EQ(window.BuiltPage(Page::Options), &window.Options());
    EXPECT_FALSE(IsWindowVisible(options));
    EXPECT_TRUE(window.FindControl(ControlId::VerifyCopy));
}

// A minimised window builds no page: the page an unattended run turns to
// (the report) is built when the window is restored, and shown then.
TEST_F(MainWindowTest, AMinimisedWindowBuildsTheShownPageOnlyWhenRestored) {
    ShowWindow(window.Handle(), SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(window.Handle()));
    window.State().report.lines = {L"a line of the report"};
    ShowReportTab(window.State().display, window);
    ShowPage(window.State().display, window, Page::Report);
    EXPECT_EQ(window.ShownPage(), Page::Report);
    EXPECT_FALSE(window.BuiltPage(Page::Report));
    EXPECT_FALSE(IsWindowVisible(window.PageOf(Page::SimpleBack).Handle())) << "the page shown before is hidden";

    ShowWindow(window.Handle(), SW_RESTORE);
    ASSERT_FALSE(IsIconic(window.Handle()));
    ReportPage* report = window.BuiltPage<ReportPage>(Page::Report);
    ASSERT_TRUE(report);
    EXPECT_TRUE(IsWindowVisible(report->Handle()));
    EXPECT_FALSE(IsWindowVisible(window.PageOf(Page::SimpleBack).Handle()));
    wchar_t text[64] = {};
    GetWindowTextW(report->Find(ControlId::ReportPane), text, 64);
    EXPECT_EQ(std::wstring(text), L"a line of the report\r\n");
}

// An unattended start ("/R...") shows the window minimised at once, with no
// controls and no page; what the run shows meanwhile is kept, and the window
// restored builds its controls and the shown page with the state of then.
TEST(MainWindowUnattended, StartsMinimisedWithoutControlsAndShowsTheStateWhenRestored) {
    TestTree tree;
    tree.WriteFile(L"Fendra.ini", "[Fendra]\r\nCheckUpdate=0\r\n");
    {
        MainWindow window;
        // No such batch file: should the run start, it ends at once and changes nothing shown.
        ASSERT_TRUE(window.Create(tree.Root(), {tree.Path(L"job.bal"), L"/Rs"}));
        EXPECT_FALSE(FindWindowExW(window.Handle(), nullptr, nullptr, nullptr)) << "no control before the showing";
        window.Show(SW_SHOWNORMAL);
        EXPECT_TRUE(IsIconic(window.Handle()));
        EXPECT_TRUE(IsWindowVisible(window.Handle()));
        EXPECT_FALSE(FindWindowExW(window.Handle(), nullptr, nullptr, nullptr)) << "no control while minimised";
        EXPECT_FALSE(window.TodoList());
        EXPECT_FALSE(window.PageArea());

        window.SetStatus(StatusPanel::First, L"first panel");
        window.SetStatus(StatusPanel::Second, L"second panel");
        window.SetProgress(40);
        for (const wchar_t* line : {L"#one", L"#two", L"#three"}) window.State().todo.Add(line);
        window.Changed(kListPart);
        window.State().report.lines = {L"#-WARNING: a line of the report"};
        ShowReportTab(window.State().display, window);
        ShowPage(window.State().display, window, Page::Report);
        EXPECT_FALSE(FindWindowExW(window.Handle(), nullptr, nullptr, nullptr)) << "still none";
        EXPECT_TRUE(window.Shell().simple.syncTarget.empty()) << "no drive asked for a page nobody sees";
        for (int i = 0; i < kPageCount; ++i) EXPECT_FALSE(window.BuiltPage(static_cast<Page>(i))) << i;

        ShowWindow(window.Handle(), SW_SHOWNOACTIVATE);
        ASSERT_FALSE(IsIconic(window.Handle()));
        HWND status = FindWindowExW(window.Handle(), nullptr, STATUSCLASSNAMEW, nullptr);
        ASSERT_TRUE(status);
        EXPECT_EQ(StatusPanelText(status, 0), L"first panel");
        EXPECT_EQ(StatusPanelText(status, 1), L"second panel");
        EXPECT_TRUE(SendMessageW(status, WM_GETFONT, 0, 0)) << "the window's font";
        HWND progress = FindWindowExW(window.Handle(), nullptr, PROGRESS_CLASSW, nullptr);
        ASSERT_TRUE(progress);
        EXPECT_EQ(SendMessageW(progress, PBM_GETPOS, 0, 0), 40);
        ASSERT_TRUE(window.TodoList());
        EXPECT_EQ(SendMessageW(window.TodoList(), LB_GETCOUNT, 0, 0), 3);

        HWND tabs = window.PageArea();
        ASSERT_TRUE(tabs);
        wchar_t caption[64] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption;
        item.cchTextMax = 64;
        SendMessageW(tabs, TCM_GETITEMW, SendMessageW(tabs, TCM_GETCURSEL, 0, 0), reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(std::wstring(caption), L"Report  ") << "the shown page's tab is selected";
        ReportPage* report = window.BuiltPage<ReportPage>(Page::Report);
        ASSERT_TRUE(report);
        EXPECT_TRUE(IsWindowVisible(report->Handle()));
        wchar_t text[64] = {};
        GetWindowTextW(report->Find(ControlId::ReportPane), text, 64);
        EXPECT_EQ(std::wstring(text), L"#-WARNING: a line of the report\r\n");
        EXPECT_FALSE(window.BuiltPage(Page::Batch)) << "only the shown page";
        const SimplePanelFields& simple = window.Shell().simple;
        EXPECT_EQ(simple.syncTarget, L"R" + simple.syncSource.substr(1)) << "offered once the window is restored";
        DestroyWindow(window.Handle());
    }
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

// The System folders picture lies beyond the Options page's design width: a
// window of its design size shows none of it, a widened one shows it whole.
TEST_F(MainWindowTest, TheSystemFoldersPictureShowsOnlyInAWidenedWindow) {
    window.ResizeToDesignSize();
    window.SelectPage(Page::Options);
    HWND page = window.Options().Handle();
    HWND picture = GetDlgItem(page, static_cast<int>(CommandId::SystemFolders));
    ASSERT_TRUE(picture);
    auto placeOf = [&](RECT& shown, RECT& client) {
        GetWindowRect(picture, &shown);
        MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&shown), 2);
        GetClientRect(page, &client);
    };
    RECT shown{}, client{};
    placeOf(shown, client);
    EXPECT_GE(shown.left, client.right) << "a part of it shows at the design size";

    RECT outer{};
    GetWindowRect(window.Handle(), &outer);
    SetWindowPos(window.Handle(), nullptr, 0, 0, outer.right - outer.left + window.Scale(80), outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    placeOf(shown, client);
    EXPECT_LE(shown.right, client.right) << "not whole in a widened window";
}

// Pages never built keep their values in the state: the round trips of the
// operations and Save Options give back what the state held.
TEST_F(MainWindowTest, StateOfPagesNotBuiltSurvivesTheRoundTripsAndTheSave) {
    AppState& app = window.State();
    SetStateOfEveryPage(app);
    const JobSettings job = app.job;
    const ProgramOptions options = app.options;
    const std::vector<std::wstring> script = app.batch.lines;
    for (int round = 0; round < 2; ++round) {
        window.ControlsToState();
        window.Changed(kControlsPart);
    }
    EXPECT_EQ(app.job, job);
    EXPECT_EQ(app.options, options);
    EXPECT_EQ(app.batch.lines, script);
    for (Page page : {Page::Manual, Page::Batch, Page::Options, Page::Report, Page::Help, Page::Test})
        EXPECT_FALSE(window.BuiltPage(page)) << static_cast<int>(page);

    // Save Options writes the state's values (as the Options page's button
    // does after reading the controls).
    window.ControlsToState();
    ASSERT_TRUE(SaveOptions(app.options, app.environment, app.display, window));
    AppState next;
    ShellState shell;
    ScriptedHost host{next};
    next.environment.SettingsFile = app.environment.SettingsFile;
    ReadSettings(next, shell, host, app_test::kMetrics);
    for (const auto& b : OptionChecks()) EXPECT_EQ(next.options.*(b.field), options.*(b.field)) << Id(b.control);
    for (const auto& e : OptionLists())
        EXPECT_EQ(OptionNumber(e, next.options), OptionNumber(e, options)) << Id(e.control);
    EXPECT_EQ(next.options.MakeEmptyDirs, EmptyDirs::NotListed);
}

// A page built late looks as if it had been there from the start: above the
// tab control, in the page area, in the page font, with the state of now in
// its controls.
TEST_F(MainWindowTest, APageBuiltLateShowsTheStateOfNow) {
    AppState& app = window.State();
    SetStateOfEveryPage(app);
    window.Changed(kReportPart);
    ShowReportAlert(window.State().display, window, true);
    window.Changed(kControlsPart);
    ASSERT_FALSE(window.BuiltPage(Page::Options));

    window.SelectPage(Page::Options);
    HWND options = window.Options().Handle();
    ASSERT_TRUE(IsWindowVisible(options));
    EXPECT_FALSE(IsWindowVisible(window.PageOf(Page::SimpleBack).Handle()));
    RECT area = RectInParent(window.PageArea());
    SendMessageW(window.PageArea(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    EXPECT_TRUE(SameRect(RectInParent(options), area));
    bool aboveTabs = false;
    for (HWND below = GetWindow(options, GW_HWNDNEXT); below; below = GetWindow(below, GW_HWNDNEXT))
        aboveTabs = aboveTabs || below == window.PageArea();
    EXPECT_TRUE(aboveTabs);
    const LOGFONTW early = FontOf(window.FindControl(ControlId::SimpleBackSubdirs));
    const LOGFONTW late = FontOf(window.FindControl(ControlId::VerifyCopy));
    EXPECT_EQ(late.lfHeight, early.lfHeight);
    EXPECT_STREQ(late.lfFaceName, early.lfFaceName);
    EXPECT_TRUE(IsChecked(window.FindControl(ControlId::VerifyCopy)));
    EXPECT_FALSE(IsChecked(window.FindControl(ControlId::CopyFileAttrib)));
    EXPECT_EQ(SendMessageW(window.FindControl(ControlId::MakeEmptyDirs), BM_GETCHECK, 0, 0), BST_INDETERMINATE);
    EXPECT_EQ(SendMessageW(window.FindControl(ControlId::DirDateNameFormat), CB_GETCURSEL, 0, 0), 3);

    // Built by a caller, not shown: the Manual page with its filters and
    // panes, the Test page, the batch editor and the report in the list font.
    ManualPage& manual = window.Manual();
    EXPECT_FALSE(IsWindowVisible(manual.Handle()));
    EXPECT_TRUE(SameRect(RectInParent(manual.Handle()), area));
    EXPECT_EQ(ControlText(manual.Find(ControlId::IncFilesMask)), L"*.doc");
    EXPECT_EQ(ControlText(manual.Find(ControlId::ExcDirMask)), L"tmp");
    EXPECT_TRUE(IsChecked(manual.Find(ControlId::DateFilter)));
    EXPECT_TRUE(IsWindowEnabled(manual.Find(ControlId::FromDate)));
    EXPECT_TRUE(IsChecked(manual.Find(ControlId::KeepOldVersion)));
    EXPECT_TRUE(IsChecked(manual.Find(static_cast<ControlId>(Id(ControlId::ModeFirst) + 3))));
    EXPECT_EQ(ControlText(manual.Find(ControlId::DirectionLabel)), L"Src. 1 <> Src. 2");
    EXPECT_EQ(manual.PaneForTesting(Side::Left).Folder(), window.State().display.leftPaneFolder);
    EXPECT_GT(SendMessageW(manual.Pane(Side::Left), LB_GETCOUNT, 0, 0), 0);

    TestPage& test = window.Test();
    EXPECT_TRUE(IsChecked(test.Find(ControlId::AskBefore)));
    EXPECT_TRUE(IsChecked(test.Find(ControlId::Bidirectional)));
    EXPECT_EQ(SendMessageW(test.Find(ControlId::DelSource), BM_GETCHECK, 0, 0), BST_INDETERMINATE);
    EXPECT_EQ(ControlText(test.Find(ControlId::StampEdit)), L"~");
    EXPECT_EQ(ControlText(test.Find(ControlId::DirLEdit)), app.job.SourceDir);

    BatchPage& batch = window.Batch();
    HWND editor = batch.Find(ControlId::BatchEditor);
    EXPECT_EQ(ControlText(editor), app.batch.lines[0] + L"\r\n" + app.batch.lines[1]);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(editor, WM_GETFONT, 0, 0)), window.ListFont());
    EXPECT_FALSE(batch.Modified());

    ReportPage& report = window.Report();
    HWND pane = report.Find(ControlId::ReportPane);
    EXPECT_EQ(ControlText(pane), L"#-WARNING: a late report\r\n");
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(pane, WM_GETFONT, 0, 0)), window.ListFont());
    EXPECT_TRUE(report.AlertForTesting());

    // Nothing of it went back into the state on the way.
    window.ControlsToState();
    EXPECT_EQ(app.job.IncludeFileMasks, L"*.doc");
    EXPECT_EQ(app.options.DirDateNameFormat, 3);
    EXPECT_EQ(app.job.DeleteSource, DeleteSourceState::Shred);
    EXPECT_EQ(app.batch.lines.size(), 2u);
}
