// What a person meets at the window: where the focus and the keys go, what
// the drive boxes and panes do, and what the window shows after a run that
// did not do everything.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "app/pages/batch_page.h"
#include "app/pages/manual_page.h"
#include "app/pages/report_page.h"
#include "batch/batch_commands.h"
#include "batch/batch_interpreter.h"
#include "batch/simple_panel.h"
#include "exec/execute.h"
#include "support/wine_files.h"
#include "window_fixture.h"

using namespace gui_test;

namespace {

std::wstring Text(HWND control) { return ControlText(control); }

int TabCount(HWND tabs) { return static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0)); }

// A key as the keyboard gives it, down and up, through the window's own
// message loop (which makes the character of it).
void PostKey(HWND target, UINT key) {
    PostMessageW(target, WM_KEYDOWN, key, 1);
    PostMessageW(target, WM_KEYUP, key, 0xC0000001);
}

// Whether the last line of the to-do list is in view.
bool LastLineInView(HWND list) {
    const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    const int top = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
    RECT client{}, last{};
    GetClientRect(list, &client);
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(count - 1), reinterpret_cast<LPARAM>(&last));
    return count > 0 && top <= count - 1 && last.top >= 0 && last.bottom <= client.bottom;
}

std::wstring Env(const wchar_t* name) {
    wchar_t buf[32768];
    const DWORD n = GetEnvironmentVariableW(name, buf, 32768);
    return std::wstring(buf, n);
}

// The removable test drive R: pulled out for a while (its link renamed on
// the Linux side): its letter is still listed, its root is gone.
class PulledDrive {
public:
    PulledDrive() : link_(Env(L"WINEPREFIX") + L"/dosdevices/r:"), saved_(link_ + L"-pulled") {}
    ~PulledDrive() { PutBack(); }
    bool Pull() {
        RunUnixProgram(L"Z:\\bin\\mv -T \"" + link_ + L"\" \"" + saved_ + L"\"");
        pulled_ = PollFor([] { return GetFileAttributesW(L"R:\\") == INVALID_FILE_ATTRIBUTES; });
        return pulled_;
    }
    void PutBack() {
        if (!pulled_) return;
        RunUnixProgram(L"Z:\\bin\\mv -T \"" + saved_ + L"\" \"" + link_ + L"\"");
        PollFor([] { return GetFileAttributesW(L"R:\\") != INVALID_FILE_ATTRIBUTES; });
        pulled_ = false;
    }

private:
    std::wstring link_, saved_;
    bool pulled_ = false;
};

int DriveEntry(HWND box, wchar_t letter) {
    const int count = static_cast<int>(SendMessageW(box, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[MAX_PATH] = {};
        COMBOBOXEXITEMW item{};
        item.mask = CBEIF_TEXT;
        item.iItem = i;
        item.pszText = text;
        item.cchTextMax = MAX_PATH;
        SendMessageW(box, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        const std::wstring shown = text;
        if (shown.find(std::wstring{letter, L':'}) != std::wstring::npos) return i;
    }
    return -1;
}

}  // namespace

// After Preview on the Manual page and a click on another tab, the focus is
// on the page shown; a control of a hidden page that has the focus takes no
// key: Tab and Space on the hidden Execute run nothing, and the window keeps
// answering.
TEST_F(WindowTest, KeysGoToThePageShownAndNeverToAHiddenOne) {
    data.WriteFile(L"src\\a.txt", "alpha");
    data.MakeDir(L"dst");
    Start();
    ClickTab(Page::Manual);
    window->OpenPaneFolder(Side::Left, data.Path(L"src"));
    window->OpenPaneFolder(Side::Right, data.Path(L"dst"));
    HWND preview = Button(CommandId::Preview);
    SetFocus(preview);  // where a click on it leaves the focus
    Click(preview);
    const int listed = App().todo.Count();
    ASSERT_GT(listed, 2);

    ClickTab(Page::Batch);
    HWND focus = GetFocus();
    ASSERT_TRUE(focus);
    EXPECT_TRUE(IsChild(window->Batch().Handle(), focus));
    EXPECT_TRUE(IsWindowVisible(focus));

    // The focus stranded on the hidden Execute (as a page change without a
    // click can leave it): Tab walks on among shown controls, Space runs
    // nothing.
    Type(Control(ControlId::BatchEditor), L"# mine");
    for (CommandId hidden : {CommandId::Execute, CommandId::AddToBatch}) {
        SCOPED_TRACE(static_cast<int>(hidden));
        SetFocus(Button(hidden));
        PostKey(GetFocus(), VK_SPACE);
        Pump(100);
        EXPECT_TRUE(IsWindowVisible(GetFocus()));
        SetFocus(Button(hidden));
        PostKey(GetFocus(), VK_TAB);
        Pump(100);
        EXPECT_TRUE(IsWindowVisible(GetFocus()));
        for (int i = 0; i < 30; ++i) PostKey(GetFocus(), VK_TAB);
        Pump(200);
        HWND now = GetFocus();
        EXPECT_TRUE(now && IsWindowVisible(now));
    }
    EXPECT_FALSE(data.Exists(L"dst\\a.txt"));
    EXPECT_EQ(App().todo.Count(), listed);
    EXPECT_EQ(Text(Control(ControlId::BatchEditor)), L"# mine");
    EXPECT_EQ(window->ShownPage(), Page::Batch);
}

// Tab in the batch editor is a character of the line; Ctrl+Tab leaves it.
TEST_F(WindowTest, TabInTheBatchEditorIsTyped) {
    Start();
    ClickTab(Page::Batch);
    HWND editor = Control(ControlId::BatchEditor);
    Type(editor, L"a");
    SetFocus(editor);
    SendMessageW(editor, EM_SETSEL, 1, 1);
    PostKey(editor, VK_TAB);
    Pump(100);
    EXPECT_EQ(Text(editor), L"a\t");
    EXPECT_EQ(GetFocus(), editor);

    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    PostMessageW(editor, WM_KEYDOWN, VK_TAB, 1);
    Pump(100);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    EXPECT_NE(GetFocus(), editor);
    EXPECT_EQ(Text(editor), L"a\t");
}

// Arrow keys move the selection of a pane and open nothing (the to-do list
// stays); Enter, as a click, opens the selected folder.
TEST_F(WindowTest, ArrowKeysInAPaneOpenNoFolder) {
    data.MakeDir(L"src\\alpha");
    data.MakeDir(L"src\\beta");
    Start();
    ClickTab(Page::Manual);
    window->OpenPaneFolder(Side::Left, data.Path(L"src"));
    App().todo.Add(L"# a preview's list");
    window->Changed(kListPart);
    HWND left = Control(ControlId::PaneLeft);
    SetFocus(left);
    const LRESULT before = SendMessageW(left, LB_GETCURSEL, 0, 0);
    PostKey(left, VK_DOWN);
    Pump(100);
    const LRESULT moved = SendMessageW(left, LB_GETCURSEL, 0, 0);
    EXPECT_EQ(moved, before + 1);
    EXPECT_EQ(window->State().display.PaneFolder(Side::Left), data.Path(L"src"));
    EXPECT_EQ(App().todo.Count(), 1);
    PostKey(left, VK_DOWN);
    PostKey(left, VK_UP);
    Pump(100);
    EXPECT_EQ(window->State().display.PaneFolder(Side::Left), data.Path(L"src"));
    EXPECT_EQ(App().todo.Count(), 1);

    PostKey(left, VK_RETURN);
    Pump(100);
    EXPECT_EQ(window->State().display.PaneFolder(Side::Left), data.Path(L"src\\alpha"));
    EXPECT_EQ(App().todo.Count(), 0);
}

// Started on the Manual page (settings saved before), the drive boxes show
// the panes' drives at once. A drive chosen that is not ready says so and
// the pane goes to the program drive's root.
TEST_F(WindowTest, DriveBoxesAreListedAtStartAndFallBackFromADriveNotReady) {
    Start();
    ASSERT_EQ(window->ShownPage(), Page::Manual);
    HWND left = Control(ControlId::DriveLeft);
    HWND right = Control(ControlId::DriveRight);
    EXPECT_GT(SendMessageW(left, CB_GETCOUNT, 0, 0), 1);
    EXPECT_GT(SendMessageW(right, CB_GETCOUNT, 0, 0), 1);
    for (Side side : {Side::Left, Side::Right}) {
        HWND box = side == Side::Left ? left : right;
        const std::wstring folder = window->State().display.PaneFolder(side);
        ASSERT_GE(folder.size(), 2u);
        EXPECT_EQ(SendMessageW(box, CB_GETCURSEL, 0, 0), DriveEntry(box, static_cast<wchar_t>(towupper(folder[0]))));
    }

    window->OpenPaneFolder(Side::Right, data.Root());
    const int entry = DriveEntry(right, L'R');
    ASSERT_GE(entry, 0);
    PulledDrive stick;
    ASSERT_TRUE(stick.Pull());  // the stick goes before the choice
    {
        DialogAnswerer ok([](HWND d) { Press(d, IDOK); });
        Choose(right, entry);
    }
    ASSERT_EQ(DialogAnswerer::Seen().size(), 1u);
    EXPECT_NE(DialogAnswerer::Seen()[0].find(L"R:\\  drive not ready !"), std::wstring::npos)
        << DialogAnswerer::Seen()[0];
    const std::wstring programRoot = program.Root().substr(0, 3);
    EXPECT_EQ(window->State().display.PaneFolder(Side::Right), programRoot);
    EXPECT_EQ(App().job.TargetDir, programRoot);
    EXPECT_EQ(SendMessageW(right, CB_GETCURSEL, 0, 0), DriveEntry(right, static_cast<wchar_t>(towupper(programRoot[0]))));
}

// An execution whose report holds lines ends on the Report page, with Make
// Report off (its tab hidden until then): the Manual page's Execute, Execute
// B and the simple pages' Execute.
TEST_F(WindowTest, AnExecutionWithErrorsEndsOnTheReportPage) {
    struct Case {
        Page page;
        CommandId execute;
    };
    for (const Case& c : {Case{Page::Batch, CommandId::ExecuteBatch}, Case{Page::Manual, CommandId::Execute},
                          Case{Page::SimpleBack, CommandId::SimpleBackExecute}}) {
        SCOPED_TRACE(static_cast<int>(c.page));
        TestTree files;
        files.WriteFile(L"src\\a.txt", "alpha");
        files.WriteFile(L"src\\b.txt", "beta");
        files.MakeDir(L"dst");
        Start("[Fendra]\r\nCheckUpdate=0\r\nSimpleIncSrcPath=0\r\n");
        const int tabsBefore = TabCount(window->PageArea());
        if (c.page == Page::SimpleBack) {
            ClickTab(Page::SimpleBack);
            Type(Control(ControlId::SimpleBackSource), files.Path(L"src"));
            Type(Control(ControlId::SimpleBackTarget), files.Path(L"dst"));
            Click(CommandId::BackupPreview);
        } else {
            ClickTab(Page::Manual);
            window->OpenPaneFolder(Side::Left, files.Path(L"src"));
            window->OpenPaneFolder(Side::Right, files.Path(L"dst"));
            Click(CommandId::Preview);
            if (c.page == Page::Batch) ClickTab(Page::Batch);
        }
        ASSERT_GT(App().todo.Count(), 2);
        // A source gone since the preview: its copy fails and is passed over.
        DeleteFileW(files.Path(L"src\\a.txt").c_str());
        {
            DialogAnswerer ignore([](HWND d) { Press(d, kAnswerIgnore); });
            Click(c.execute);
        }
        EXPECT_EQ(files.ReadFile(L"dst\\b.txt"), "beta");
        EXPECT_EQ(App().display.Colour, PanelColour::Alert);
        EXPECT_EQ(window->ShownPage(), Page::Report);
        EXPECT_EQ(TabCount(window->PageArea()), tabsBefore + 1);
        ASSERT_TRUE(window->BuiltPage(Page::Report));
        EXPECT_TRUE(IsWindowVisible(window->Report().Handle()));
        DestroyWindowAndDrain();
    }
}

// A long batch whose second line names a drive that is not ready: Preview B
// ends with its warning note in view and the Report tab shown; the run
// started by /r ends on the Report page, "# == RUN done!" in view.
TEST_F(WindowTest, ABatchWithALineOnAMissingDriveEndsOnItsReportWithTheLastNotesInView) {
    for (int i = 0; i < 60; ++i) data.WriteFile(L"src\\f" + std::to_wstring(i) + L".txt", "x");
    data.MakeDir(L"dst");
    const std::wstring good = data.Path(L"src") + L"\\*.* > " + data.Path(L"dst") + L"  /us";
    const std::wstring missing = data.Path(L"src") + L"\\*.* > Q:\\nowhere  /us";
    program.WriteFile(L"job.bal", std::string(good.begin(), good.end()) + "\r\n" +
                                      std::string(missing.begin(), missing.end()) + "\r\n");
    const std::string ini = "[Fendra]\r\nCheckUpdate=0\r\n";

    Start(ini);
    ClickTab(Page::Batch);
    {
        DialogAnswerer ok([](HWND d) { Press(d, IDOK); });
        window->ControlsToState();
        App().batch.lines = {good, missing};
        window->StateToControls();
        Click(CommandId::PreviewBatch);
    }
    ASSERT_EQ(DialogAnswerer::Seen().size(), 1u);
    EXPECT_NE(DialogAnswerer::Seen()[0].find(L"Target drive not ready"), std::wstring::npos);
    ASSERT_GT(App().todo.Count(), 60);
    EXPECT_EQ(App().todo.Get(App().todo.Count() - 1), kThereAreWarnings);
    EXPECT_TRUE(LastLineInView(window->TodoList()));
    EXPECT_EQ(window->ShownPage(), Page::Batch);
    bool reportTab = false;
    for (int i = 0; i < TabCount(window->PageArea()); ++i) {
        wchar_t text[64] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 64;
        SendMessageW(window->PageArea(), TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
        reportTab = reportTab || std::wstring(text) == kReportCaption;
    }
    EXPECT_TRUE(reportTab);
    DestroyWindowAndDrain();

    // The command line's run.
    DialogAnswerer::Seen().clear();
    DialogAnswerer ok([](HWND d) { Press(d, IDOK); });
    Start(ini, {program.Path(L"job.bal"), L"/r"});
    for (int waited = 0; waited < 20000; waited += 100) {
        if (App().todo.Count() > 0 && App().todo.Get(App().todo.Count() - 1) == kRunDoneNote) break;
        Pump(100);
    }
    ASSERT_EQ(App().todo.Get(App().todo.Count() - 1), kRunDoneNote);
    EXPECT_EQ(data.ReadFile(L"dst\\f7.txt"), "x");
    ASSERT_EQ(DialogAnswerer::Seen().size(), 1u);
    EXPECT_EQ(window->ShownPage(), Page::Report);
    ASSERT_TRUE(window->BuiltPage(Page::Report));
    EXPECT_TRUE(IsWindowVisible(window->Report().Handle()));
    EXPECT_TRUE(LastLineInView(window->TodoList()));
    bool reported = false;
    for (const auto& line : App().report.lines)
        reported = reported || line.find(L"Target drive not ready :  Q:\\") != std::wstring::npos;
    EXPECT_TRUE(reported);
}

// A simple preview whose target drive is not ready lists nothing: Execute
// stays off and the frame and status bar say so.
TEST_F(WindowTest, AFailedSimplePreviewLeavesExecuteOff) {
    data.WriteFile(L"docs\\a.txt", "alpha");
    Start("[Fendra]\r\nCheckUpdate=0\r\nSimpleIncSrcPath=0\r\n");
    ClickTab(Page::SimpleBack);
    Type(Control(ControlId::SimpleBackSource), data.Path(L"docs"));
    Type(Control(ControlId::SimpleBackTarget), L"Q:\\backup");
    {
        DialogAnswerer ok([](HWND d) { Press(d, IDOK); });
        Click(CommandId::BackupPreview);
    }
    ASSERT_EQ(DialogAnswerer::Seen().size(), 1u);
    EXPECT_NE(DialogAnswerer::Seen()[0].find(L"not ready"), std::wstring::npos) << DialogAnswerer::Seen()[0];
    EXPECT_FALSE(IsWindowEnabled(Button(CommandId::SimpleBackExecute)));
    EXPECT_EQ(App().display.Colour, PanelColour::Alert);
    EXPECT_EQ(Status(1), kSimpleNotListed);
}
