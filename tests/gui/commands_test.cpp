// The commands of the window that have a button, a key, a link or a menu,
// each given as a person gives it: the real control clicked, the real menu
// opened and chosen, the real dialog answered. What a command asks of the
// shell goes to a stand-in program in the test's folder.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include "app/pages/batch_page.h"
#include "app/pages/manual_page.h"
#include "window_fixture.h"

using namespace gui_test;

TEST_F(WindowTest, F1AndTheGuideButtonAskTheShellForTheGuideBesideTheProgram) {
    const std::wstring recorder = InstallStartRecorder(program, L"viewer.exe");
    ShellOpenWith chm(L".chm", recorder);
    ASSERT_TRUE(chm.Registered());
    program.WriteFile(L"fguide.chm", "guide");
    Start();
    PressKey(VK_F1);
    std::vector<std::wstring> starts = Starts(program, 1);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0], L"viewer.exe|" + program.Path(L"fguide.chm"));

    ClickTab(Page::Help);
    Click(CommandId::UserGuide);
    starts = Starts(program, 2);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1], L"viewer.exe|" + program.Path(L"fguide.chm"));
}

namespace {

// A click of the mouse on a point of a control (client coordinates).
void ClickAt(HWND control, POINT at, bool right = false) {
    const LPARAM where = MAKELPARAM(at.x, at.y);
    SendMessageW(control, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, where);
    SendMessageW(control, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, where);
}

// Drops a drive box's list down and up again, as a person opening it does.
void DropDown(HWND box) {
    HWND inner = reinterpret_cast<HWND>(SendMessageW(box, CBEM_GETCOMBOCONTROL, 0, 0));
    SendMessageW(inner, CB_SHOWDROPDOWN, TRUE, 0);
    SendMessageW(inner, CB_SHOWDROPDOWN, FALSE, 0);
}

// The entry of a drive box whose name ends in "(X:)", or -1.
int DriveEntry(HWND box, wchar_t letter) {
    const int count = static_cast<int>(SendMessageW(box, CB_GETCOUNT, 0, 0));
    const std::wstring wanted = std::wstring(L"(") + letter + L":)";
    for (int i = 0; i < count; ++i) {
        wchar_t text[260] = {};
        COMBOBOXEXITEMW item{};
        item.mask = CBEIF_TEXT;
        item.iItem = i;
        item.pszText = text;
        item.cchTextMax = 260;
        SendMessageW(box, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        if (std::wstring(text).find(wanted) != std::wstring::npos) return i;
    }
    return -1;
}

// Selects a folder in the open folder chooser, as a click in its tree would.
void SelectInChooser(HWND dialog, const std::wstring& folder) {
    SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(folder.c_str()));
}

}  // namespace

// The "now" link starts the version checker beside the program, without an
// argument, and only while "Check for new version" is ticked.
TEST_F(WindowTest, TheNowLinkStartsTheVersionCheckerOnlyWithItsOptionOn) {
    InstallStartRecorder(program, L"tidings.exe");
    Start("[Fendra]\r\nCheckUpdate=1\r\n");
    ClickTab(Page::Options);
    HWND link = Button(CommandId::CheckForNewVersionNow);
    ASSERT_TRUE(link);
    ClickAt(link, POINT{4, 4});
    Pump();
    std::vector<std::wstring> starts = Starts(program, 1);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0], L"tidings.exe");

    // Unticked: the link starts nothing; ticked again, it starts once more.
    Click(ControlId::CheckUpdate);
    ClickAt(link, POINT{4, 4});
    Pump();
    Click(ControlId::CheckUpdate);
    ClickAt(link, POINT{4, 4});
    Pump();
    starts = Starts(program, 2);
    Pump(500);
    EXPECT_EQ(Starts(program, 2).size(), 2u);
}

// The about panel's links: the title opens the home page, the contact label
// writes to the address it shows.
TEST_F(WindowTest, TheAboutPanelLinksAskTheShellForTheAddressesTheyShow) {
    const std::wstring recorder = InstallStartRecorder(program, L"browser.exe");
    ShellOpenWith mail(L"mailto", recorder);
    ShellOpenWith web(L"https", recorder);
    ASSERT_TRUE(mail.Registered());
    ASSERT_TRUE(web.Registered());
    Start();
    ClickTab(Page::Help);
    HWND contact = Button(CommandId::SendMail);
    EXPECT_EQ(ControlText(contact), L"support@fendra.example.org");
    ClickAt(contact, POINT{3, 3});
    Pump();
    std::vector<std::wstring> starts = Starts(program, 1);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0], L"browser.exe|mailto:support@fendra.example.org");
    ClickAt(Button(CommandId::HomePage), POINT{5, 5});
    Pump();
    starts = Starts(program, 2);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1], L"browser.exe|https://fendra.example.org/");
}

// "Font": the font dialog starts from the list's font; OK gives the chosen
// size to the to-do list, the batch editor and the report pane; Cancel
// changes nothing.
TEST_F(WindowTest, TheFontButtonChangesTheListEditorAndReportFonts) {
    // A font the test prefix has in every size.
    Start("[Fendra]\r\nCheckUpdate=0\r\nMakeReport=1\r\nFontName=Tahoma\r\nFontSize=9\r\n");
    ClickTab(Page::Batch);
    ClickTab(Page::Report);
    ClickTab(Page::Options);
    auto heightOf = [](HWND control) {
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof(font), &font);
        return std::abs(font.lfHeight);
    };
    const int nine = MulDiv(9, static_cast<int>(window->Dpi()), 72);
    const int twelve = MulDiv(12, static_cast<int>(window->Dpi()), 72);
    ASSERT_EQ(heightOf(Control(ControlId::BatchEditor)), nine);

    std::wstring startFace;
    {
        DialogAnswerer cancel([&](HWND d) {
            wchar_t face[64] = {};
            GetDlgItemTextW(d, 0x470, face, 64);  // the font name box
            startFace = face;
            Press(d, IDCANCEL);
        });
        Click(CommandId::Font);
    }
    EXPECT_EQ(startFace, L"Tahoma");
    EXPECT_EQ(App().options.FontSize, 9);
    EXPECT_EQ(heightOf(Control(ControlId::BatchEditor)), nine);
    {
        DialogAnswerer twelvePoints([](HWND d) {
            HWND size = GetDlgItem(d, 0x472);  // the size box
            SendMessageW(size, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"12"));
            SendMessageW(d, WM_COMMAND, MAKEWPARAM(0x472, CBN_SELCHANGE), reinterpret_cast<LPARAM>(size));
            Press(d, IDOK);
        });
        Click(CommandId::Font);
    }
    EXPECT_EQ(App().options.FontSize, 12);
    EXPECT_EQ(App().options.FontName, L"Tahoma");
    EXPECT_EQ(heightOf(Control(ControlId::BatchEditor)), twelve);
    EXPECT_EQ(heightOf(Control(ControlId::ReportPane)), twelve);
    EXPECT_EQ(heightOf(window->TodoList()), twelve);
}

// "v" opens the to-do list's menu at its place by the window; its Save
// Report writes the report where the save dialog is told.
TEST_F(WindowTest, TheTodoMenuButtonOpensTheMenuWhoseSaveReportWritesTheReport) {
    Start();
    ClickTab(Page::Manual);
    App().report.lines = {L"#-WARNING: a line of the report"};
    const std::wstring saved = data.Path(L"report.txt");
    {
        MenuAnswerer lastItem({VK_UP, VK_RETURN});  // Up from the top: the last item, "Save Report"
        DialogAnswerer save([&](HWND d) { AnswerFileDialog(d, saved); });
        Click(CommandId::TodoMenu);
        ASSERT_TRUE(lastItem.Opened());
        RECT r{};
        GetWindowRect(window->Handle(), &r);
        EXPECT_EQ(lastItem.At().x, r.left + window->Scale(220));
        EXPECT_EQ(lastItem.At().y, r.top + window->Scale(320));
        ASSERT_FALSE(lastItem.Items().empty());
        EXPECT_EQ(lastItem.Items().front(), L"<< Mark Selected Lines for Reverse Copy");
        EXPECT_EQ(lastItem.Items().back(), L"Save Report");
    }
    EXPECT_EQ(data.ReadFile(L"report.txt"), "#-WARNING: a line of the report\r\n");
}

// "^" gives the batch file list the focus and opens the batch file menu at
// its place; Drives Properties lists the drives, Sleep PC when done is a
// check item.
TEST_F(WindowTest, TheBatchMenuButtonOpensTheMenuAndRunsItsItems) {
    Start();
    ClickTab(Page::Batch);
    {
        MenuAnswerer drives({VK_UP, VK_UP, VK_RETURN});  // from the bottom: Drives Properties
        Click(CommandId::BatchMenu);
        ASSERT_TRUE(drives.Opened());
        EXPECT_EQ(GetFocus(), Control(ControlId::BatchFileList));
        RECT r{};
        GetWindowRect(window->Handle(), &r);
        EXPECT_EQ(drives.At().x, r.left + window->Scale(180));
        EXPECT_EQ(drives.At().y, r.top + window->Scale(120));
        const std::vector<std::wstring> items = {L"LIST Usage details", L"Set job due Interval", L"RUN Overdue Jobs",
                                                 L"",
                                                 L"Delete Batch job file",
                                                 L"Rename Batch job file",
                                                 L"Sc&hedule...",
                                                 L"",
                                                 L"Drives Properties",
                                                 L"Sleep PC when done"};
        EXPECT_EQ(drives.Items(), items);
        EXPECT_FALSE(drives.Checked(L"Sleep PC when done"));
    }
    ASSERT_GT(App().todo.Count(), 1);
    EXPECT_EQ(App().todo.Get(0), L"# == READY DRIVES");
    EXPECT_EQ(App().todo.Get(1).rfind(L"# C: ", 0), 0u) << App().todo.Get(1);
    {
        MenuAnswerer sleep({VK_UP, VK_RETURN});
        Click(CommandId::BatchMenu);
    }
    EXPECT_TRUE(window->Shell().sleepWhenDone);
    {
        MenuAnswerer look({VK_ESCAPE});
        Click(CommandId::BatchMenu);
        EXPECT_TRUE(look.Checked(L"Sleep PC when done"));
    }
    EXPECT_TRUE(window->Shell().sleepWhenDone);
}

// A right click on the batch file list opens the same menu; Delete Batch job
// file asks first and deletes the selected file only on Yes.
TEST_F(WindowTest, ARightClickOnTheBatchListOpensTheMenuThatDeletesTheSelectedFile) {
    program.WriteFile(L"daily.bal", "# daily\r\n");
    Start();
    ClickTab(Page::Batch);
    HWND list = Control(ControlId::BatchFileList);
    const int entry = static_cast<int>(SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                    reinterpret_cast<LPARAM>(L"daily.bal")));
    ASSERT_GE(entry, 0);
    RECT row{};
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(entry), reinterpret_cast<LPARAM>(&row));
    const POINT at{row.left + 10, (row.top + row.bottom) / 2};
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        MenuAnswerer deleteItem({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});  // past the separator
        DialogAnswerer reply([answer](HWND d) { Press(d, answer); });
        ClickAt(list, at, true);
        Pump();
        ASSERT_TRUE(deleteItem.Opened());
        ASSERT_FALSE(DialogAnswerer::Seen().empty());
        EXPECT_NE(DialogAnswerer::Seen().back().find(program.Path(L"daily.bal")), std::wstring::npos)
            << DialogAnswerer::Seen().back();
        EXPECT_EQ(program.Exists(L"daily.bal"), answer == IDNO);
    }
    EXPECT_EQ(SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"daily.bal")),
              LB_ERR);
}

// Restore Preview lists the copies from the target back into the source,
// and the page's Execute carries them out.
TEST_F(WindowTest, RestorePreviewBringsTheBackupBackIntoTheSource) {
    data.WriteFile(L"backup\\lost.txt", "kept safe");
    data.WriteFile(L"docs\\other.txt", "here");
    Start();
    ClickTab(Page::SimpleBack);
    Type(Control(ControlId::SimpleBackSource), data.Path(L"docs"));
    Type(Control(ControlId::SimpleBackTarget), data.Path(L"backup"));
    Click(ControlId::SimpleIncSrcPath);  // off: the backup lies straight in the target
    Click(CommandId::RestorePreview);
    EXPECT_EQ(App().batch.lines.back(), data.Path(L"docs") + L"\\*.* > " + data.Path(L"backup") + L"  /os");
    EXPECT_FALSE(data.Exists(L"docs\\lost.txt"));
    ASSERT_TRUE(IsWindowEnabled(Button(CommandId::SimpleBackExecute)));
    Click(CommandId::SimpleBackExecute);
    EXPECT_EQ(data.ReadFile(L"docs\\lost.txt"), "kept safe");
    EXPECT_EQ(data.ReadFile(L"docs\\other.txt"), "here");
    EXPECT_EQ(data.ReadFile(L"backup\\lost.txt"), "kept safe");
}

// The simple pages' Choose buttons: the chooser opens on the field's folder
// with the field's label; a folder chosen goes into the field and its pane,
// Cancel leaves both.
TEST_F(WindowTest, TheSimplePagesChooseButtonsPutTheChosenFolderIntoFieldAndPane) {
    data.MakeDir(L"first");
    data.MakeDir(L"second");
    data.MakeDir(L"third");
    Start();
    struct Case {
        Page page;
        ControlId field;
        CommandId choose;
        std::wstring_view label;
        Side side;
    };
    const Case cases[] = {
        {Page::SimpleBack, ControlId::SimpleBackSource, CommandId::SimpleBackSourceChoose, L"Source directory", Side::Left},
        {Page::SimpleBack, ControlId::SimpleBackTarget, CommandId::SimpleBackTargetChoose,
         L"Target (Default Backup) directory", Side::Right},
        {Page::SimpleSync, ControlId::SimpleSyncSource, CommandId::SimpleSyncSourceChoose, L"Source1 directory", Side::Left},
        {Page::SimpleSync, ControlId::SimpleSyncTarget, CommandId::SimpleSyncTargetChoose, L"Target (Source2) directory",
         Side::Right},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.choose));
        ClickTab(c.page);
        HWND field = Control(c.field);
        Type(field, data.Path(L"first"));
        window->OpenPaneFolder(c.side, data.Path(L"third"));
        DialogAnswerer::Seen().clear();
        {
            DialogAnswerer cancel([&](HWND d) {
                SelectInChooser(d, data.Path(L"second"));
                Press(d, IDCANCEL);
            });
            Click(c.choose);
        }
        ASSERT_EQ(DialogAnswerer::Seen().size(), 1u);
        EXPECT_NE(DialogAnswerer::Seen()[0].find(c.label), std::wstring::npos) << DialogAnswerer::Seen()[0];
        EXPECT_EQ(ControlText(field), data.Path(L"first"));
        EXPECT_EQ(window->State().display.PaneFolder(c.side), data.Path(L"third"));
        App().todo.Add(L"# old list");
        {
            DialogAnswerer choose([&](HWND d) {
                SelectInChooser(d, data.Path(L"second"));
                Press(d, IDOK);
            });
            Click(c.choose);
        }
        EXPECT_EQ(ControlText(field), data.Path(L"second"));
        EXPECT_EQ(window->State().display.PaneFolder(c.side), data.Path(L"second"));
        EXPECT_EQ(App().todo.Count(), 0);
    }
}

// The drive boxes: dropping one down lists the drives anew, choosing a
// ready drive opens it in the pane, and the box follows the pane's folder.
TEST_F(WindowTest, TheDriveBoxesOpenTheChosenDriveAndFollowThePanes) {
    data.MakeDir(L"here");
    Start();
    ClickTab(Page::Manual);
    HWND left = Control(ControlId::DriveLeft);
    HWND right = Control(ControlId::DriveRight);
    DropDown(left);
    DropDown(right);
    Pump();
    const int t = DriveEntry(left, L'T');
    const int r = DriveEntry(right, L'R');
    ASSERT_GE(t, 0);
    ASSERT_GE(r, 0);
    EXPECT_LT(DriveEntry(left, L'Q'), 0) << "a letter without a drive is not listed";

    Choose(left, t);
    EXPECT_EQ(window->State().display.PaneFolder(Side::Left).substr(0, 3), L"T:\\");
    EXPECT_EQ(App().job.SourceDir, window->State().display.PaneFolder(Side::Left));
    EXPECT_EQ(Status(0), window->State().display.PaneFolder(Side::Left));
    Choose(right, r);
    EXPECT_EQ(window->State().display.PaneFolder(Side::Right).substr(0, 3), L"R:\\");
    EXPECT_EQ(App().job.TargetDir, window->State().display.PaneFolder(Side::Right));
    EXPECT_TRUE(DialogAnswerer::Seen().empty()) << "a ready drive asks nothing";

    // A folder opened in the pane chooses its drive in the box.
    window->OpenPaneFolder(Side::Left, data.Path(L"here"));
    EXPECT_EQ(SendMessageW(left, CB_GETCURSEL, 0, 0), DriveEntry(left, data.Path(L"here")[0]));
}

// A button pressed while an operation runs (its loop lets the click through)
// asks whether to let the job finish; Yes keeps the running job as it is:
// neither the controls are read into it nor does the pressed command run.
TEST_F(WindowTest, AnOperationStartedWhileAnotherRunsAsksAndLeavesTheRunningJobAlone) {
    Start();
    ClickTab(Page::Manual);
    const HWND masks = Control(ControlId::IncFilesMask);
    const struct {
        Page page;
        CommandId command;
    } cases[] = {
        {Page::Manual, CommandId::Preview},     {Page::Manual, CommandId::Execute},
        {Page::Manual, CommandId::AddToBatch},  {Page::Batch, CommandId::PreviewBatch},
        {Page::Batch, CommandId::BatchRun},     {Page::SimpleBack, CommandId::BackupPreview},
        {Page::Options, CommandId::SaveOptions},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.command));
        ClickTab(Page::Manual);
        Type(masks, L"*.txt");
        ClickTab(c.page);
        // The page change ended any busy state; the running job's own values.
        App().flags.BusyFlag = true;
        App().job.IncludeFileMasks = L"*.doc";
        const size_t seen = DialogAnswerer::Seen().size();
        {
            DialogAnswerer letItFinish([](HWND box) { Press(box, IDYES); });
            Click(c.command);
        }
        ASSERT_EQ(DialogAnswerer::Seen().size(), seen + 1);
        EXPECT_NE(DialogAnswerer::Seen().back().find(L"Fendra is busy !"), std::wstring::npos)
            << DialogAnswerer::Seen().back();
        EXPECT_EQ(App().job.IncludeFileMasks, L"*.doc");
        EXPECT_TRUE(App().flags.BusyFlag) << "Yes lets the running job finish";
        EXPECT_TRUE(App().todo.Empty());
        App().flags.BusyFlag = false;
    }
}
