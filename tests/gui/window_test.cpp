// The main window as a person uses it: real clicks, tabs, lists, typing,
// drops and dialogs on the window created in this process.
#include <windows.h>

#include <algorithm>
#include <cstdint>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "app/pages/batch_page.h"
#include "app/pages/manual_page.h"
#include "app/settings_file.h"
#include "window_fixture.h"

using namespace gui_test;

namespace {

std::wstring Text(HWND control) { return ControlText(control); }

}  // namespace

// The clicks run one after another on the same window, so each case also shows that the state left
// by the mode before it is replaced.
TEST_F(WindowTest, ChoosingAModeSetsTheDirectionTheDescriptionAndBidirectional) {
    Start();
    ClickTab(Page::Manual);
    // The descriptions are lines of the help text, also with the Help page not built.
    ASSERT_FALSE(window->BuiltPage(Page::Help));
    struct Case {
        CopyMode mode;
        std::wstring_view direction;
        std::wstring_view status;
    };
    // Synchronize stands second, so the EraseSource case after it also shows that Bidirectional
    // goes off again. The texts are compared exactly, including the leading blank of the status
    // and the two blanks in "Source  > (nul)".
    const Case cases[] = {
        {CopyMode::Mirror, L"Source > Target", L" Mirror Src to Target (= Refresh+ New+ Erase surplus Target files)"},
        {CopyMode::Synchronize, L"Src. 1 <> Src. 2", L" Update bidirectional <> (Sync. Source to Target and back)"},
        {CopyMode::EraseSource, L"Source  > (nul)", L" Erase Source files (caution !)"},
        {CopyMode::Restore, L"Source < Target", L" Restore files from Target to Source"},
        {CopyMode::Update, L"Source > Target", L" Update  (backup) (= Refresh existing files+ add New files)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The id of a mode's button is ModeFirst plus the numeric value of the mode, so the
        // buttons must be numbered in the order of CopyMode. Reordering either one alone would
        // click a different mode, and the next check would fail.
        Click(static_cast<ControlId>(Id(ControlId::ModeFirst) + static_cast<int>(c.mode)));
        EXPECT_EQ(App().job.Mode, c.mode);
        EXPECT_EQ(App().job.Bidirectional, c.mode == CopyMode::Synchronize);
        // The flag in the job and the check box are tested separately, because a mode change has
        // to move both.
        EXPECT_EQ(IsChecked(Control(ControlId::Bidirectional)), c.mode == CopyMode::Synchronize);
        EXPECT_EQ(Text(Control(ControlId::DirectionLabel)), c.direction);
        EXPECT_EQ(Status(0), c.status);
    }
}

TEST_F(WindowTest, PageChangesFollowTheirRules) {
    Start();
    ClickTab(Page::Manual);
    // Help empties the list and the report and takes the window's height.
    App().todo.Add(L"# a line");
    App().report.lines = {L"#-a warning"};
    App().flags.BusyFlag = true;
    ClickTab(Page::Help);
    EXPECT_EQ(window->ShownPage(), Page::Help);
    EXPECT_EQ(App().todo.Count(), 0);
    EXPECT_TRUE(App().report.lines.empty());
    EXPECT_FALSE(App().flags.BusyFlag);
    RECT client{}, area{};
    GetClientRect(window->Handle(), &client);
    GetWindowRect(window->PageArea(), &area);
    EXPECT_EQ(area.bottom - area.top, client.bottom - window->Scale(52));

    // Manual gives an include mask without "*" its "*.*" back.
    Type(Control(ControlId::IncFilesMask), L"report");
    ClickTab(Page::Manual);
    EXPECT_EQ(Text(Control(ControlId::IncFilesMask)), L"*.*");
    EXPECT_EQ(Status(0), L"");

    // Batch takes BatchHeight; Options shows the backup and settings paths.
    App().options.BatchHeight = 300;
    ClickTab(Page::Batch);
    GetWindowRect(window->PageArea(), &area);
    EXPECT_EQ(area.bottom - area.top, 300);
    ClickTab(Page::Options);
    // No backup folder in the settings and none at "c:\Backup": the program drive's.
    EXPECT_EQ(Status(0), program.Root().substr(0, 1) + L":\\backup");
    EXPECT_EQ(Status(1), program.Path(L"Fendra.ini"));
}

TEST_F(WindowTest, OptionBoxesShowAndHidePagesAndSwitchFields) {
    Start();
    ClickTab(Page::Options);
    Click(ControlId::HideSimpleBackup);
    EXPECT_EQ(window->ShownPage(), Page::Options);
    EXPECT_EQ(SendMessageW(window->PageArea(), TCM_GETITEMCOUNT, 0, 0), 4);  // Manual, Batch, Options, Help
    Click(ControlId::MakeReport);
    EXPECT_EQ(SendMessageW(window->PageArea(), TCM_GETITEMCOUNT, 0, 0), 5);
    Click(ControlId::HideSimpleBackup);
    Click(ControlId::MakeReport);
    EXPECT_EQ(SendMessageW(window->PageArea(), TCM_GETITEMCOUNT, 0, 0), 6);
    Click(ControlId::QuietMode);
    EXPECT_EQ(App().flags.QuietLevel, 1);

    // The content comparison warns that previews get slower.
    {
        DialogAnswerer ok([](HWND d) { Press(d, IDOK); });
        Click(ControlId::CompareFileContent);
    }
    ASSERT_EQ(DialogAnswerer::Seen().size(), 1u);
    EXPECT_NE(DialogAnswerer::Seen()[0].find(L"Preview will be much slower now !"), std::wstring::npos);

    // The date and size boxes enable their fields.
    ClickTab(Page::Manual);
    EXPECT_FALSE(IsWindowEnabled(Control(ControlId::FromDate)));
    Click(ControlId::DateFilter);
    EXPECT_TRUE(IsWindowEnabled(Control(ControlId::FromDate)));
    EXPECT_TRUE(IsWindowEnabled(Control(ControlId::ToDate)));
    EXPECT_FALSE(IsWindowEnabled(Control(ControlId::ToSize)));
    Click(ControlId::SizeFilter);
    EXPECT_TRUE(IsWindowEnabled(Control(ControlId::FromSize)));
    EXPECT_TRUE(IsWindowEnabled(Control(ControlId::ToSize)));
}

TEST_F(WindowTest, PanesOpenClickedFoldersSwapAndMakeFolders) {
    data.MakeDir(L"src\\alpha");
    data.MakeDir(L"dst");
    Start();
    ClickTab(Page::Manual);
    window->OpenPaneFolder(Side::Left, data.Path(L"src"));
    window->OpenPaneFolder(Side::Right, data.Path(L"dst"));
    App().todo.Add(L"# old list");

    // A click on a subfolder opens it and empties the list.
    HWND left = Control(ControlId::PaneLeft);
    const int entries = static_cast<int>(SendMessageW(left, LB_GETCOUNT, 0, 0));
    ClickListEntry(left, entries - 1);
    EXPECT_EQ(window->State().display.PaneFolder(Side::Left), data.Path(L"src\\alpha"));
    EXPECT_EQ(App().job.SourceDir, data.Path(L"src\\alpha"));
    EXPECT_EQ(Status(0), data.Path(L"src\\alpha"));
    EXPECT_EQ(App().todo.Count(), 0);
    EXPECT_EQ(App().display.Colour, PanelColour::Idle);

    Click(CommandId::Swap);
    EXPECT_EQ(window->State().display.PaneFolder(Side::Left), data.Path(L"dst"));
    EXPECT_EQ(window->State().display.PaneFolder(Side::Right), data.Path(L"src\\alpha"));
    EXPECT_EQ(App().job.TargetDir, data.Path(L"src\\alpha"));

    // "mkDir >" proposes the left folder's name below the right folder.
    {
        DialogAnswerer ok([](HWND d) { Press(d, IDOK); });
        Click(CommandId::MakeDir);
    }
    ASSERT_EQ(DialogAnswerer::Seen().size(), 1u);
    EXPECT_EQ(DialogAnswerer::Seen()[0].rfind(L"Make new dir >|", 0), 0u) << DialogAnswerer::Seen()[0];
    EXPECT_TRUE(data.Exists(L"src\\alpha\\dst"));
    EXPECT_EQ(window->State().display.PaneFolder(Side::Right), data.Path(L"src\\alpha\\dst"));
}

TEST_F(WindowTest, DroppedFilesGoWhereTheyAreDroppedAndNotWhileBusy) {
    data.WriteFile(L"one\\file.txt", "x");
    data.MakeDir(L"two");
    data.MakeDir(L"three");
    Start();
    ClickTab(Page::Manual);
    // Several names: the last counts, and a file stands for its folder.
    Drop({data.Path(L"two"), data.Path(L"one\\file.txt")}, CentreOf(Control(ControlId::PaneLeft)));
    EXPECT_EQ(window->State().display.PaneFolder(Side::Left), data.Path(L"one"));
    Drop({data.Path(L"two")}, CentreOf(Control(ControlId::PaneRight)));
    EXPECT_EQ(window->State().display.PaneFolder(Side::Right), data.Path(L"two"));
    Drop({data.Path(L"three")}, CentreOf(Control(ControlId::ModeGroup)));
    EXPECT_EQ(window->State().display.PaneFolder(Side::Left), data.Path(L"one"));
    EXPECT_EQ(window->State().display.PaneFolder(Side::Right), data.Path(L"two"));
    App().flags.BusyFlag = true;
    Drop({data.Path(L"three")}, CentreOf(Control(ControlId::PaneLeft)));
    EXPECT_EQ(window->State().display.PaneFolder(Side::Left), data.Path(L"one"));
    App().flags.BusyFlag = false;

    // The simple pages: above 130 pixels the source, from 130 on the target.
    ClickTab(Page::SimpleSync);
    Drop({data.Path(L"three")}, POINT{50, window->Scale(129)});
    EXPECT_EQ(Text(Control(ControlId::SimpleSyncSource)), data.Path(L"three"));
    Drop({data.Path(L"two")}, POINT{50, window->Scale(130)});
    EXPECT_EQ(Text(Control(ControlId::SimpleSyncTarget)), data.Path(L"two"));

    // The Batch page types the folder in at the caret.
    ClickTab(Page::Batch);
    Type(Control(ControlId::BatchEditor), L"");
    Drop({data.Path(L"two")}, CentreOf(Control(ControlId::BatchEditor)));
    EXPECT_EQ(Text(Control(ControlId::BatchEditor)), data.Path(L"two") + L"\\");
    Drop({data.Path(L"three")}, CentreOf(Control(ControlId::BatchFileList)));
    EXPECT_EQ(Text(Control(ControlId::BatchEditor)), data.Path(L"two") + L"\\");
}

TEST_F(WindowTest, SavedOptionsComeBackInEveryControlAfterARestart) {
    Start();
    auto shownValues = [this] {
        std::vector<std::pair<ControlId, LRESULT>> values;
        for (const auto& b : OptionChecks())
            values.emplace_back(b.control, SendMessageW(Control(b.control), BM_GETCHECK, 0, 0));
        values.emplace_back(ControlId::MakeEmptyDirs, SendMessageW(Control(ControlId::MakeEmptyDirs), BM_GETCHECK, 0, 0));
        for (const auto& b : OptionLists())
            values.emplace_back(b.control, SendMessageW(Control(b.control), CB_GETCURSEL, 0, 0));
        return values;
    };
    const auto before = shownValues();
    // Every check box of the options the other way round.
    ClickTab(Page::SimpleBack);
    Click(ControlId::SimpleIncSrcPath);
    ClickTab(Page::Options);
    for (const auto& b : OptionChecks()) {
        if (b.control == ControlId::SimpleIncSrcPath) continue;
        DialogAnswerer ok([](HWND d) { Press(d, IDOK); });  // the content comparison's warning
        Click(b.control);
    }
    Click(ControlId::MakeEmptyDirs);
    Click(ControlId::MakeEmptyDirs);  // grayed
    Choose(Control(ControlId::SaveLastExecDate), 1);
    Choose(Control(ControlId::DirDateNameFormat), 4);
    Click(CommandId::SaveOptions);
    EXPECT_EQ(Status(1), L" * SAVED * " + program.Path(L"Fendra.ini"));

    // Every click changed what its control shows, and the state.
    const auto shown = shownValues();
    ASSERT_EQ(shown.size(), before.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(Id(shown[i].first));
        EXPECT_NE(shown[i].second, before[i].second);
    }
    const ProgramOptions saved = App().options;
    EXPECT_NE(saved, ProgramOptions{});
    EXPECT_EQ(saved.MakeEmptyDirs, EmptyDirs::NotListed);

    // The next start reads them into the same controls.
    DestroyWindow(window->Handle());
    window.reset();
    Start("");
    for (const auto& [id, value] : shown) {
        SCOPED_TRACE(Id(id));
        HWND control = Control(id);
        const bool list = id == ControlId::SaveLastExecDate || id == ControlId::DirDateNameFormat;
        EXPECT_EQ(SendMessageW(control, list ? CB_GETCURSEL : BM_GETCHECK, 0, 0), value);
    }
    EXPECT_EQ(App().options.MakeEmptyDirs, EmptyDirs::NotListed);
    EXPECT_EQ(App().options.DirDateNameFormat, saved.DirDateNameFormat);
}

// The options live in the state whether their page was built or not: an
// operation's round trip keeps them, and closing leaves the settings file
// as it was.
TEST_F(WindowTest, ClosingKeepsTheSettingsWhetherOrNotTheOptionsPageWasBuilt) {
    const std::string ini =
        "[Fendra]\r\nCheckUpdate=0\r\nVerifyCopy=1\r\nCopyFileAttrib=0\r\nCopySysHidden=1\r\nMakeEmptyDirs=2\r\n"
        "SaveLastExecDate=1\r\nDirDateNameFormat=3\r\nSkipLongPaths=1\r\nSimpleIncSrcPath=0\r\n";
    for (bool showOptions : {false, true}) {
        SCOPED_TRACE(showOptions);
        Start(ini);
        const ProgramOptions started = App().options;
        EXPECT_TRUE(started.VerifyCopy);
        EXPECT_EQ(started.MakeEmptyDirs, EmptyDirs::NotListed);
        EXPECT_EQ(started.DirDateNameFormat, 3);
        if (showOptions) ClickTab(Page::Options);
        EXPECT_EQ(window->BuiltPage(Page::Options) != nullptr, showOptions);
        window->ControlsToState();
        window->StateToControls();
        EXPECT_EQ(App().options, started);
        Close();
        EXPECT_FALSE(window->Handle());
        EXPECT_EQ(program.ReadFile(L"Fendra.ini"), ini);
        window.reset();
    }
}

TEST_F(WindowTest, PreviewAndExecuteByTheButtonsCopyATree) {
    data.WriteFile(L"src\\a.txt", "alpha");
    data.WriteFile(L"src\\sub\\b.txt", "beta");
    data.MakeDir(L"dst");
    Start();
    ClickTab(Page::Manual);
    Drop({data.Path(L"src")}, CentreOf(Control(ControlId::PaneLeft)));
    Drop({data.Path(L"dst")}, CentreOf(Control(ControlId::PaneRight)));
    Click(CommandId::Preview);
    EXPECT_GT(App().todo.Count(), 2);
    EXPECT_EQ(App().display.Colour, PanelColour::Listed);
    EXPECT_EQ(SendMessageW(window->TodoList(), LB_GETCOUNT, 0, 0), App().todo.Count());
    Click(CommandId::Execute);
    EXPECT_EQ(data.ReadFile(L"dst\\a.txt"), "alpha");
    EXPECT_EQ(data.ReadFile(L"dst\\sub\\b.txt"), "beta");
    EXPECT_EQ(App().display.Colour, PanelColour::Done);
}

TEST_F(WindowTest, ABatchIsWrittenSavedLoadedPreviewedAndRun) {
    data.WriteFile(L"src\\a.txt", "alpha");
    data.MakeDir(L"dst");
    Start();
    ClickTab(Page::Batch);
    Click(CommandId::NewBatch);
    EXPECT_EQ(Text(Control(ControlId::BatchEditor)), L"# - new -");
    const std::wstring line = data.Path(L"src") + L"\\*.* > " + data.Path(L"dst") + L"  /us";
    Type(Control(ControlId::BatchEditor), L"# copy\r\n" + line);
    EXPECT_TRUE(window->Batch().Modified());

    const std::wstring saved = program.Path(L"copy.bal");
    {
        DialogAnswerer save([&](HWND d) { AnswerFileDialog(d, saved); });
        Click(CommandId::SaveBatch);
    }
    EXPECT_TRUE(program.Exists(L"copy.bal"));
    EXPECT_FALSE(window->Batch().Modified());
    EXPECT_EQ(App().environment.DefaultBatchFile, saved);

    Click(CommandId::NewBatch);
    {
        DialogAnswerer load([&](HWND d) { AnswerFileDialog(d, saved); });
        Click(CommandId::LoadBatch);
    }
    EXPECT_EQ(Text(Control(ControlId::BatchEditor)), L"# copy\r\n" + line);

    Click(CommandId::PreviewBatch);
    EXPECT_GT(App().todo.Count(), 0);
    EXPECT_FALSE(data.Exists(L"dst\\a.txt"));
    Click(CommandId::BatchRun);
    EXPECT_EQ(data.ReadFile(L"dst\\a.txt"), "alpha");
    EXPECT_EQ(App().todo.Get(App().todo.Count() - 1), L"# == RUN done!");
}

TEST_F(WindowTest, ASimpleBackupIsPreviewedAndExecuted) {
    data.WriteFile(L"docs\\a.txt", "alpha");
    data.MakeDir(L"backup");
    Start();
    ClickTab(Page::SimpleBack);
    Type(Control(ControlId::SimpleBackSource), data.Path(L"docs"));
    Type(Control(ControlId::SimpleBackTarget), data.Path(L"backup"));
    Click(ControlId::SimpleIncSrcPath);  // off: straight into the target
    // Execute stays disabled until a preview has built the batch it would carry out.
    EXPECT_FALSE(IsWindowEnabled(Button(CommandId::SimpleBackExecute)));
    Click(CommandId::BackupPreview);
    EXPECT_TRUE(IsWindowEnabled(Button(CommandId::SimpleBackExecute)));
    // The preview turns the two fields into an ordinary batch line with the update and subfolder
    // letters, and Execute runs that.
    EXPECT_EQ(App().batch.lines.back(), data.Path(L"docs") + L"\\*.* > " + data.Path(L"backup") + L"  /us");
    Click(CommandId::SimpleBackExecute);
    EXPECT_EQ(data.ReadFile(L"backup\\a.txt"), "alpha");
}

// Mirror Preview deletes surplus target files in one click: at the default
// look the button is hidden, Tab passes it by, and its command, however it
// arrives, lists nothing. The look variants show it and it mirrors.
TEST_F(WindowTest, MirrorPreviewFollowsTheLook) {
    data.WriteFile(L"one\\a.txt", "alpha");
    data.WriteFile(L"two\\surplus.txt", "old");
    for (int altLook : {0, 1, 2}) {
        SCOPED_TRACE(altLook);
        const bool shown = altLook != 0;
        Start("[Fendra]\r\nCheckUpdate=0\r\nAltLook=" + std::to_string(altLook) + "\r\n");
        ClickTab(Page::SimpleSync);
        HWND mirror = Button(CommandId::MirrorPreview);
        ASSERT_TRUE(mirror);
        EXPECT_EQ(IsWindowVisible(mirror) != FALSE, shown);
        EXPECT_TRUE(IsWindowVisible(Button(CommandId::SyncPreview)));
        Type(Control(ControlId::SimpleSyncSource), data.Path(L"one"));
        Type(Control(ControlId::SimpleSyncTarget), data.Path(L"two"));

        // Tab from Sync. Preview reaches Mirror Preview only when it shows.
        SetFocus(Button(CommandId::SyncPreview));
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
        Pump();
        EXPECT_EQ(GetFocus() == mirror, shown);

        if (shown) {
            Click(mirror);
        } else {
            // A command sent to the page (a click) or to the frame (a menu or key).
            SendMessageW(GetParent(mirror), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(mirror), BN_CLICKED),
                         reinterpret_cast<LPARAM>(mirror));
            SendMessageW(window->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(mirror), 0), 0);
            Pump();
        }
        bool listsSurplus = false;
        for (int i = 0; i < App().todo.Count(); ++i)
            listsSurplus = listsSurplus || App().todo.Get(i).find(L"surplus.txt") != std::wstring::npos;
        EXPECT_EQ(listsSurplus, shown);
        EXPECT_EQ(App().batch.lines.empty(), !shown);
        if (shown) {
            EXPECT_EQ(App().batch.lines.back(), data.Path(L"one") + L"\\*.* > " + data.Path(L"two") + L"  /ms");
        }
        EXPECT_EQ(IsWindowEnabled(Button(CommandId::SimpleSyncExecute)) != FALSE, shown);
        EXPECT_TRUE(data.Exists(L"two\\surplus.txt"));

        // A page already built follows a look changed in the state.
        App().options.AltLook = shown ? Look::Normal : Look::Plain;
        window->StateToControls();
        EXPECT_EQ(IsWindowVisible(mirror) != FALSE, !shown);

        DestroyWindow(window->Handle());
        window.reset();
    }
}

TEST_F(WindowTest, KeysBreakAndResize) {
    Start();
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(App().flags.BreakFlag);
    EXPECT_EQ(App().flags.CopyCancel, -1);
    PressKey(VK_F1, true);
    RECT r{};
    GetWindowRect(window->Handle(), &r);
    EXPECT_EQ(r.right - r.left, window->Scale(740));
    EXPECT_EQ(r.bottom - r.top, window->Scale(512));
}

TEST_F(WindowTest, TheBrowseButtonOpensTheChooserOnThePanesFolder) {
    data.MakeDir(L"src\\deep");
    Start();
    ClickTab(Page::Manual);
    window->OpenPaneFolder(Side::Left, data.Path(L"src\\deep"));
    App().todo.Add(L"# old list");
    {
        // Cancel with another folder chosen in the chooser changes nothing and says nothing.
        DialogAnswerer cancel([this](HWND d) {
            SendMessageW(d, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(data.Path(L"src").c_str()));
            Press(d, IDCANCEL);
        });
        Click(CommandId::BrowseLeft);
    }
    EXPECT_EQ(DialogAnswerer::Seen().size(), 1u);
    EXPECT_EQ(window->State().display.PaneFolder(Side::Left), data.Path(L"src\\deep"));
    EXPECT_EQ(App().job.SourceDir, data.Path(L"src\\deep"));
    {
        // OK at once takes the folder the chooser opened on: the pane's.
        DialogAnswerer ok([](HWND d) { Press(d, IDOK); });
        Click(CommandId::BrowseLeft);
    }
    ASSERT_EQ(DialogAnswerer::Seen().size(), 2u);
    EXPECT_NE(DialogAnswerer::Seen()[1].find(L"Choose Source directory"), std::wstring::npos)
        << DialogAnswerer::Seen()[1];
    EXPECT_EQ(window->State().display.PaneFolder(Side::Left), data.Path(L"src\\deep"));
    EXPECT_EQ(App().todo.Count(), 0);  // the list is cleared after a choice
    {
        DialogAnswerer other([this](HWND d) {
            SendMessageW(d, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(data.Path(L"src").c_str()));
            Press(d, IDOK);
        });
        Click(CommandId::BrowseLeft);
    }
    EXPECT_EQ(window->State().display.PaneFolder(Side::Left), data.Path(L"src"));
    EXPECT_EQ(App().job.SourceDir, data.Path(L"src"));
}

// A hint shows where the mouse goes: on controls that get it, not on a
// group box. The simple pages' Execute and Include Subdirs say what the
// Manual page's Execute and Subdirs too say.
TEST_F(WindowTest, HintsSitWhereTheMouseGoesAndTheSimplePagesCopyTheManualOnes) {
    Start();
    ClickTab(Page::Manual);
    Click(static_cast<ControlId>(Id(ControlId::ModeFirst) + static_cast<int>(CopyMode::Mirror)));
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        HWND radio = Control(static_cast<ControlId>(Id(ControlId::ModeFirst) + i));
        RECT r{};
        GetWindowRect(radio, &r);
        // The button itself is what the mouse meets there.
        EXPECT_EQ(WindowFromPoint(POINT{r.left + 8, (r.top + r.bottom) / 2}), radio);
        EXPECT_EQ(HintOf(radio), L" Mirror Src to Target (= Refresh+ New+ Erase surplus Target files)");
    }
    const std::wstring execute = HintOf(Button(CommandId::Execute));
    const std::wstring subdirs = HintOf(Control(ControlId::Subdirs));
    EXPECT_FALSE(execute.empty());
    EXPECT_FALSE(subdirs.empty());
    EXPECT_NE(execute, subdirs);
    ClickTab(Page::SimpleBack);
    ClickTab(Page::SimpleSync);
    EXPECT_EQ(HintOf(Button(CommandId::SimpleBackExecute)), execute);
    EXPECT_EQ(HintOf(Button(CommandId::SimpleSyncExecute)), execute);
    EXPECT_EQ(HintOf(Control(ControlId::SimpleBackSubdirs)), subdirs);
    EXPECT_EQ(HintOf(Control(ControlId::SimpleSyncSubdirs)), subdirs);
    EXPECT_EQ(HintOf(Button(CommandId::RestorePreview)), L"Restore all files from Target to Source");

    ClickTab(Page::Options);
    EXPECT_EQ(HintOf(Button(CommandId::DesktopIcon)), L"Make shortcut to Fendra on desktop");
    ClickTab(Page::Help);
    EXPECT_EQ(HintOf(Button(CommandId::SendMail)), L"Send e-mail");
    EXPECT_EQ(HintOf(Button(CommandId::HomePage)), L"Go to Homepage");
}

namespace {

HFONT FontOf(HWND control) { return reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)); }

LOGFONTW LogFontOf(HWND control) {
    LOGFONTW font{};
    GetObjectW(FontOf(control), sizeof(font), &font);
    return font;
}

bool DrawsFixedPitch(HWND control) {
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, FontOf(control));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return (metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0;  // the bit set means variable pitch
}

}  // namespace

// The plain look (AltLook 1): the help text and the direction label in the
// window's own font, the to-do list in one column however it is sized. The
// normal look: the help text's columns in a fixed-pitch font, the direction
// in bold, the list's second column at 45 per cent.
TEST_F(WindowTest, ThePlainLookUsesTheWindowsFontAndOneListColumn) {
    for (int altLook : {0, 1}) {
        SCOPED_TRACE(altLook);
        Start("[Fendra]\r\nCheckUpdate=0\r\nAltLook=" + std::to_string(altLook) + "\r\n");
        ClickTab(Page::Help);
        ClickTab(Page::Manual);
        HWND help = Control(ControlId::HelpList);
        HWND direction = Control(ControlId::DirectionLabel);
        HFONT windowFont = FontOf(window->PageArea());
        RECT r{};
        GetWindowRect(window->Handle(), &r);
        SetWindowPos(window->Handle(), nullptr, 0, 0, r.right - r.left + 100, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER);
        Pump();
        RECT list{};
        GetWindowRect(window->TodoList(), &list);
        if (altLook == 1) {
            EXPECT_EQ(FontOf(help), windowFont);
            EXPECT_EQ(FontOf(direction), windowFont);
            EXPECT_EQ(window->TodoViewForTesting().TabWidth(), 0);
        } else {
            EXPECT_NE(FontOf(help), windowFont);
            EXPECT_TRUE(DrawsFixedPitch(help));
            EXPECT_GE(LogFontOf(direction).lfWeight, FW_BOLD);
            EXPECT_EQ(window->TodoViewForTesting().TabWidth(), (list.right - list.left) * 45 / 100);
        }
        DestroyWindow(window->Handle());
        window.reset();
    }
}

// The end of a batch pass puts the filters back to neutral and the Main
// Filters tab in front, also while another page is shown.
TEST_F(WindowTest, ABatchPassPutsTheMainFiltersTabInFront) {
    data.WriteFile(L"src\\a.txt", "alpha");
    data.MakeDir(L"dst");
    Start();
    ClickTab(Page::Manual);
    HWND filterTabs = Control(ControlId::FilterTabs);
    RECT files{};
    SendMessageW(filterTabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&files));
    const LPARAM at = MAKELPARAM((files.left + files.right) / 2, (files.top + files.bottom) / 2);
    SendMessageW(filterTabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(filterTabs, WM_LBUTTONUP, 0, at);
    Pump();
    ASSERT_EQ(SendMessageW(filterTabs, TCM_GETCURSEL, 0, 0), 1);
    ASSERT_TRUE(GetWindowLongW(GetParent(Control(ControlId::FromDate)), GWL_STYLE) & WS_VISIBLE);
    Click(ControlId::NewFilesOnly);

    ClickTab(Page::Batch);
    Type(Control(ControlId::BatchEditor), data.Path(L"src") + L"\\*.* > " + data.Path(L"dst") + L" /us");
    Click(CommandId::PreviewBatch);
    EXPECT_GT(App().todo.Count(), 0);
    EXPECT_EQ(SendMessageW(filterTabs, TCM_GETCURSEL, 0, 0), 0);
    EXPECT_FALSE(GetWindowLongW(GetParent(Control(ControlId::FromDate)), GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(GetWindowLongW(GetParent(Control(ControlId::IncFilesMask)), GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(IsChecked(Control(ControlId::NewFilesOnly)));
}

// A box nobody answers fails the test that met it and is closed, instead of
// holding up every test after it.
TEST_F(WindowTest, ADialogNoTestExpectedFailsThatTestAndIsClosed) {
    Start();
    ClickTab(Page::Options);
    EXPECT_NONFATAL_FAILURE(Click(ControlId::CompareFileContent), "did not expect");
    EXPECT_TRUE(IsChecked(Control(ControlId::CompareFileContent)));
    Pump(200);
    EXPECT_FALSE(FindWindowW(L"#32770", nullptr) && IsWindowVisible(FindWindowW(L"#32770", nullptr)));
}

// Every page tab carries its own picture, in the size of the DPI.
TEST_F(WindowTest, EveryPageTabHasItsPicture) {
    Start("[Fendra]\r\nCheckUpdate=0\r\nMakeReport=1\r\n");
    HWND tabs = window->PageArea();
    auto pictures = reinterpret_cast<HIMAGELIST>(SendMessageW(tabs, TCM_GETIMAGELIST, 0, 0));
    ASSERT_TRUE(pictures);
    EXPECT_EQ(ImageList_GetImageCount(pictures), 8);
    // The largest drawn size that the DPI's scale allows (16, 24 or 32 pixels).
    int cx = 0, cy = 0;
    ImageList_GetIconSize(pictures, &cx, &cy);
    const int scaled = window->Scale(16);
    EXPECT_EQ(cx, scaled >= 32 ? 32 : scaled >= 24 ? 24 : 16);
    EXPECT_EQ(cy, cx);
    const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    ASSERT_EQ(count, 7);  // all but the Test page
    std::vector<int> images;
    for (int i = 0; i < count; ++i) {
        TCITEMW item{};
        item.mask = TCIF_IMAGE;
        SendMessageW(tabs, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
        images.push_back(item.iImage);
    }
    EXPECT_EQ(images, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    // Each picture draws something on a white ground, and no two are alike.
    std::vector<std::vector<std::uint32_t>> drawn;
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), cx, -cy, 1, 32, BI_RGB};
        void* bits = nullptr;
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP canvas = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(dc, canvas);
        RECT all{0, 0, cx, cy};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        ASSERT_TRUE(ImageList_Draw(pictures, i, dc, 0, 0, ILD_NORMAL));
        GdiFlush();
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        std::vector<std::uint32_t> picture(pixels, pixels + cx * cy);
        for (auto& p : picture) p &= 0xFFFFFF;
        EXPECT_NE(std::count(picture.begin(), picture.end(), 0xFFFFFFu), cx * cy) << "nothing drawn";
        for (const auto& earlier : drawn) EXPECT_NE(picture, earlier);
        drawn.push_back(std::move(picture));
        SelectObject(dc, old);
        DeleteObject(canvas);
        DeleteDC(dc);
    }
}
