/*
 * Pins down the exact text of the one-line batch form of a job by comparing whole strings, so
 * blanks, letter order and letter case all count. BuildBatchLine with Origin::Program takes the
 * folders from app.job, while AddJobToBatch takes them from the panes in app.display, may shorten
 * them with shortcuts, and appends the result to app.batch. The header functions wrap the program
 * form for the to-do list and the report. Building a line also tidies the job and options it is
 * given, so tests work on their own AppState with a ScriptedHost tied to it.
 */
#include "preview/batch_line_builder.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/scripted_host.h"
#include "support/test_tree.h"
#include "system/special_folders.h"
#include "state/clear_list.h"

namespace {

// setUp runs on a new AppState, so whatever a row leaves alone has its default. Subfolders are on
// by default, which is why the dated backup row expects an s it never asks for.
struct Case {
    const char* what;
    std::function<void(AppState&)> setUp;
    std::wstring expected;
};

// Program form: folders from JobSettings, no shortcuts beyond "\===".
TEST(BatchLineBuilder, ProgramFormRendersTheJob) {
    // Returns a setter that captures its arguments by value, because it runs long after this call
    // has ended. Subdirs is switched off so that the expected option group shows the mode letter
    // without a trailing s.
    auto job = [](CopyMode mode, const wchar_t* source, const wchar_t* target) {
        return [=](AppState& app) {
            app.job.Mode = mode;
            app.job.SourceDir = source;
            app.job.TargetDir = target;
            app.job.Subdirs = false;
        };
    };
    const Case cases[] = {
        {"update with subfolders and date filter",
         [](AppState& app) {
             app.job.SourceDir = L"C:\\work";
             app.job.TargetDir = L"D:\\backup\\work";
             app.job.Subdirs = true;
             // The date range needs this switch to appear. It becomes a t=[from_to] parameter
             // after the option group, with an underscore between the two dates.
             app.job.DateFilter = true;
             app.job.DateFrom = L"01.01.2010";
             app.job.DateTo = L"31.12.2010";
         },
         L"C:\\work\\*.* > D:\\backup\\work  /us t=[01.01.2010_31.12.2010]"},
        {"dated backup format 4",
         [](AppState& app) {
             app.job.Mode = CopyMode::DatedBackup;
             app.job.SourceDir = L"C:\\work";
             app.job.TargetDir = L"D:\\backup";
             // The format number is written directly after the d, so 4 gives /d4, and the default
             // subfolder switch then adds the s.
             app.options.DirDateNameFormat = 4;
         },
         L"C:\\work\\*.* > D:\\backup  /d4s"},
        {"erase source",
         [&](AppState& app) {
             // A target is given on purpose: in this mode the line shows (nul) in its place, so
             // D:\ignored must not turn up.
             job(CopyMode::EraseSource, L"C:\\temp", L"D:\\ignored")(app);
             app.job.IncludeFileMasks = L"*.tmp";
         },
         L"C:\\temp\\*.tmp >  (nul)  /e"},
        {"mirror", job(CopyMode::Mirror, L"C:\\a", L"D:\\a"), L"C:\\a\\*.* > D:\\a  /m"},
        {"copy all", job(CopyMode::CopyAll, L"C:\\a", L"D:\\a"), L"C:\\a\\*.* > D:\\a  /c"},
        {"synchronize", job(CopyMode::Synchronize, L"C:\\a", L"D:\\a"), L"C:\\a\\*.* > D:\\a  /U"},
        {"restore", job(CopyMode::Restore, L"C:\\a", L"D:\\a"), L"C:\\a\\*.* > D:\\a  /o"},
        {"drive roots and lower-case letters", job(CopyMode::Update, L"c:\\", L"d:\\"), L"C:\\*.* > D:\\  /u"},
        {"UNC folders", job(CopyMode::Update, L"\\\\srv\\share\\a", L"\\\\nas\\b"),
         L"\\\\srv\\share\\a\\*.* > \\\\nas\\b  /u"},
        {"include source path",
         [&](AppState& app) {
             job(CopyMode::Update, L"C:\\work\\docs", L"D:\\backup")(app);
             // Adds \=== behind the target folder. SubstSpecDirs is on as well, to show that the
             // program form writes both folders out in full even then.
             app.job.IncludeSourcePath = true;
             app.options.SubstSpecDirs = true;
         },
         L"C:\\work\\docs\\*.* > D:\\backup\\===  /u"},
        {"include source path onto a root",
         [&](AppState& app) {
             job(CopyMode::Update, L"C:\\work", L"D:\\")(app);
             app.job.IncludeSourcePath = true;
         },
         L"C:\\work\\*.* > D:\\===  /u"},
        {"option letters in their order, shred",
         [&](AppState& app) {
             job(CopyMode::Update, L"C:\\a", L"D:\\a")(app);
             // Letters follow a fixed order after the mode: n for new files only, s for
             // subfolders, h for shred, p for existing folders only, v for keeping the old
             // version, y for asking first. With u in front this reads /unshpvy.
             app.job.NewFilesOnly = true;
             app.job.Subdirs = true;
             app.job.DeleteSource = DeleteSourceState::Shred;
             app.job.ExistDirsOnly = true;
             app.job.KeepOldVersion = true;
             app.job.OldVersionStamp = L'3';  // never written
             app.job.AskBefore = true;
         },
         L"C:\\a\\*.* > D:\\a  /unshpvy"},
        {"option letters in their order, move",
         [&](AppState& app) {
             job(CopyMode::Mirror, L"C:\\a", L"D:\\a")(app);
             // The counterparts take the same places as in the row above: r where n stood, x where
             // h stood, q where p stood. Mode m in front gives /mrxq.
             app.job.ExistFilesOnly = true;
             app.job.DeleteSource = DeleteSourceState::Delete;
             app.job.NewDirsOnly = true;
         },
         L"C:\\a\\*.* > D:\\a  /mrxq"},
        {"parameters in their order, trimmed",
         [&](AppState& app) {
             job(CopyMode::Update, L"C:\\a", L"D:\\a")(app);
             // Blanks and tabs are cut only at the ends, and the include masks keep their letter
             // case, unlike the exclude masks and folder lists below.
             app.job.IncludeFileMasks = L"  *.doc;*.txt \t";
             // The size filter is set before the date filter, yet the line has t= before z=. The
             // order is t, z, k, f, g, however the fields were filled.
             app.job.SizeFilter = true;
             app.job.SizeFromKB = L" 10 ";
             app.job.SizeToKB = L"2000";
             app.job.DateFilter = true;
             app.job.DateFrom = L"1/1/2010";
             app.job.DateTo = L" 12/31/2010";
             // Exclude masks are written in upper case, and so are both folder lists. The umlaut
             // checks that this reaches beyond ASCII: ~ä*.tmp becomes ~Ä*.TMP.
             app.job.ExcludeFileMasks = L" *.bak;~\u00e4*.tmp ";
             app.job.IncludeDirs = L"docs;\u00e9t\u00e9";
             app.job.ExcludeDirs = L"temp";
         },
         L"C:\\a\\*.doc;*.txt > D:\\a  /u t=[1/1/2010_12/31/2010] z=[10-2000] k=[*.BAK;~\u00c4*.TMP] "
         L"f=[DOCS;\u00c9T\u00c9] g=[TEMP]"},
        {"empty include mask", [&](AppState& app) {
             job(CopyMode::Update, L"C:\\a", L"D:\\a")(app);
             // A mask of nothing but blanks is empty after trimming and is then replaced by *.*.
             app.job.IncludeFileMasks = L"   ";
         },
         L"C:\\a\\*.* > D:\\a  /u"},
        {"dated backup without a chosen format",
         [&](AppState& app) {
             job(CopyMode::DatedBackup, L"C:\\a", L"D:\\b")(app);
             // Zero means no format was chosen, and the line falls back to format 1.
             app.options.DirDateNameFormat = 0;
         },
         L"C:\\a\\*.* > D:\\b  /d1"},
        {"names of any script, blanks and dots",
         job(CopyMode::Update, L"C:\\Users\\\u00c5sa\\\u65e5\u672c \u8a9e.", L"D:\\ bak . \\x"),
         L"C:\\Users\\\u00c5sa\\\u65e5\u672c \u8a9e.\\*.* > D:\\ bak . \\x  /u"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new state for each row, because building a line can change the job and options passed
        // in; a shared one would carry those changes into later rows.
        AppState app;
        ScriptedHost host{app};
        c.setUp(app);
        EXPECT_EQ(BuildBatchLine(app.job, app.options, app.environment, app.display, host, Origin::Program), c.expected);
    }
}

TEST(BatchLineBuilder, ContradictorySwitchesAreWrittenAsNeitherAndSwitchedOff) {
    AppState app;
    ScriptedHost host{app};
    app.job.SourceDir = L"C:\\a";
    app.job.TargetDir = L"D:\\a";
    app.job.Subdirs = false;
    // Either switch alone would add n or r. Set together they cancel each other, and the folder
    // pair below does the same with q and p, so only /u is left.
    app.job.NewFilesOnly = app.job.ExistFilesOnly = true;
    app.job.NewDirsOnly = app.job.ExistDirsOnly = true;
    EXPECT_EQ(BuildBatchLine(app.job, app.options, app.environment, app.display, host, Origin::Program), L"C:\\a\\*.* > D:\\a  /u");
    // The job itself is changed, not just the text, so the switches stay off for whatever reads
    // the job afterwards.
    EXPECT_FALSE(app.job.NewFilesOnly || app.job.ExistFilesOnly || app.job.NewDirsOnly || app.job.ExistDirsOnly);
}

// Only the side effects matter here, so the returned text is dropped. The date and size filters
// stay off, which shows that their fields are trimmed even when they are not written into the
// line.
TEST(BatchLineBuilder, TrimmedFieldsAndTheDateFormatAreWrittenBackForThePreview) {
    AppState app;
    app.job.SourceDir = L"C:\\a";
    app.job.TargetDir = L"D:\\a";
    app.job.IncludeFileMasks = L" \t ";
    app.job.ExcludeFileMasks = L" *.bak ";
    app.job.IncludeDirs = L" docs";
    app.job.ExcludeDirs = L"temp ";
    app.job.DateFrom = L" 1/1/2010";
    app.job.DateTo = L"2/2/2010 ";
    app.job.SizeFromKB = L" 1";
    app.job.SizeToKB = L"2 ";
    app.options.DirDateNameFormat = 0;
    (void)JobHeaderText(app.job, app.options);
    EXPECT_EQ(app.job.IncludeFileMasks, L"*.*");
    EXPECT_EQ(app.job.ExcludeFileMasks, L"*.bak");  // upper case only in the line
    EXPECT_EQ(app.job.IncludeDirs, L"docs");
    EXPECT_EQ(app.job.ExcludeDirs, L"temp");
    EXPECT_EQ(app.job.DateFrom, L"1/1/2010");
    EXPECT_EQ(app.job.DateTo, L"2/2/2010");
    EXPECT_EQ(app.job.SizeFromKB, L"1");
    EXPECT_EQ(app.job.SizeToKB, L"2");
    // The fallback is stored in the options even though the mode is Update, where no format number
    // is written.
    EXPECT_EQ(app.options.DirDateNameFormat, 1);
}

// The header is "# == ", the name of the mode, " - ", the batch line in program form and " ==".
// The rows cover modes whose printed name differs from the enum name.
TEST(BatchLineBuilder, TheJobHeaderGoesToTheListAndTheReport) {
    const struct {
        CopyMode mode;
        const wchar_t* header;
    } cases[] = {
        {CopyMode::Update, L"# == Update - C:\\work\\*.* > D:\\backup\\work  /us t=[01.01.2010_31.12.2010] =="},
        {CopyMode::CopyAll, L"# == Copy All files - C:\\work\\*.* > D:\\backup\\work  /cs t=[01.01.2010_31.12.2010] =="},
        {CopyMode::DatedBackup, L"# == Backup [Date] - C:\\work\\*.* > D:\\backup\\work  /d1s t=[01.01.2010_31.12.2010] =="},
        {CopyMode::Restore, L"# == Restore << - C:\\work\\*.* > D:\\backup\\work  /os t=[01.01.2010_31.12.2010] =="},
    };
    for (const auto& c : cases) {
        AppState app;
        ScriptedHost host{app};
        app.job.Mode = c.mode;
        app.job.SourceDir = L"C:\\work";
        app.job.TargetDir = L"D:\\backup\\work";
        app.job.DateFilter = true;
        app.job.DateFrom = L"01.01.2010";
        app.job.DateTo = L"31.12.2010";
        // the shortcut options belong to the button form only
        app.options.SubstSpecDirs = true;
        // With these two options the button form would shorten D:\backup\work to D:\backup\==,
        // because the source is C:\work. The expected headers keep the full path.
        app.options.DrivesByName = true;
        // An existing line makes it visible that the header is appended at index 1 and that the
        // list is not cleared first.
        app.todo.Add(L"# earlier line");
        AddJobHeaderToList(app.job, app.options, app.todo, app.report);
        ASSERT_EQ(app.todo.Count(), 2);
        EXPECT_EQ(app.todo.Get(1), c.header);
        // a header line is never executed
        EXPECT_EQ(app.todo.GetState(1), LineState::Disabled);
        EXPECT_EQ(app.report.lines, std::vector<std::wstring>{});  // Make Report off
        app.options.MakeReport = true;
        // The text is the same when it is requested a second time, after the first call has tidied
        // the job and with the report switched on.
        EXPECT_EQ(JobHeaderText(app.job, app.options), c.header);
        // Writing a header must leave the batch script alone and must not switch the page.
        EXPECT_TRUE(app.batch.lines.empty());
        EXPECT_TRUE(host.pages.empty());
    }
    // A separate state with the report on from the start: the same header text then goes to the
    // report as its single line.
    AppState app;
    ScriptedHost host{app};
    app.options.MakeReport = true;
    app.job.SourceDir = L"C:\\a";
    app.job.TargetDir = L"D:\\a";
    AddJobHeaderToList(app.job, app.options, app.todo, app.report);
    EXPECT_EQ(app.report.lines, std::vector<std::wstring>{L"# == Update - C:\\a\\*.* > D:\\a  /us =="});
}

// Button form: the folders of the panes, with shortcuts and codes.
class AddToBatch : public testing::Test {
protected:
    // Fills the panes, runs the button action and returns the newest script line, or an empty
    // string if nothing was written. The script keeps growing over repeated calls in one test,
    // hence back().
    std::wstring Add(const std::wstring& left, const std::wstring& right) {
        app.display.leftPaneFolder = left;
        app.display.rightPaneFolder = right;
        AddJobToBatch(app.job, app.options, app.environment, app.batch, app.display, host);
        return app.batch.lines.empty() ? std::wstring() : app.batch.lines.back();
    }
    // Must stay declared before host, which is built from it; members are initialised in order of
    // declaration.
    AppState app;
    ScriptedHost host{app};
};

TEST_F(AddToBatch, AppendsTheLineToTheScriptAndShowsTheBatchPage) {
    app.batch.lines = {L"existing line"};
    // A different folder in the job proves that the button form reads the panes. In the result
    // only the drive letters are raised to upper case.
    app.job.SourceDir = L"C:\\not used";
    EXPECT_EQ(Add(L"c:\\work", L"d:\\backup\\work"), L"C:\\work\\*.* > D:\\backup\\work  /us");
    EXPECT_EQ(app.batch.lines.size(), 2u);
    EXPECT_EQ(host.pages, std::vector<Page>{Page::Batch});
    EXPECT_EQ(host.stateChangedCalls, 1);
    EXPECT_EQ(app.todo.Count(), 0);
}

// The end of the target is compared with the source, ignoring case. If it holds the whole source
// path without the drive, that part becomes \==; if only the last folder name agrees, it becomes
// \=. The longer match wins: C:\docs to D:\docs fits both and gives \==. A drive root as source
// has no name to match.
TEST_F(AddToBatch, TargetShortcutsWithSubstSpecDirs) {
    app.options.SubstSpecDirs = true;
    app.job.Subdirs = false;
    const struct {
        const wchar_t* left;
        // A match has to begin right after a backslash. D:\xsrv\share\docs does end in
        // srv\share\docs, but inside the name xsrv, so only docs is replaced and the line ends in
        // \=.
        const wchar_t* right;
        const wchar_t* line;
    } cases[] = {
        {L"C:\\work\\docs", L"D:\\backup\\work\\docs", L"C:\\work\\docs\\*.* > D:\\backup\\==  /u"},
        {L"C:\\Work\\Docs", L"d:\\BACKUP\\WORK\\DOCS", L"C:\\Work\\Docs\\*.* > D:\\BACKUP\\==  /u"},
        {L"C:\\work\\docs", L"D:\\work\\docs", L"C:\\work\\docs\\*.* > D:\\==  /u"},
        {L"C:\\work\\docs", L"D:\\old\\docs", L"C:\\work\\docs\\*.* > D:\\old\\=  /u"},
        {L"C:\\docs", L"D:\\docs", L"C:\\docs\\*.* > D:\\==  /u"},
        {L"C:\\", L"D:\\backup", L"C:\\*.* > D:\\backup  /u"},
        {L"C:\\work\\docs", L"D:\\backup\\papers", L"C:\\work\\docs\\*.* > D:\\backup\\papers  /u"},
        {L"C:\\\u00c4rger", L"D:\\b\\\u00e4RGER", L"C:\\\u00c4rger\\*.* > D:\\b\\==  /u"},
        {L"C:\\x\\\u00c4rger", L"D:\\b\\\u00e4RGER", L"C:\\x\\\u00c4rger\\*.* > D:\\b\\=  /u"},
        // a network source: "\==" stands for srv\share\docs after a backslash
        {L"\\\\srv\\share\\docs", L"D:\\backup\\srv\\share\\docs", L"\\\\srv\\share\\docs\\*.* > D:\\backup\\==  /u"},
        {L"\\\\srv\\share\\docs", L"\\\\nas\\b\\SRV\\share\\docs", L"\\\\srv\\share\\docs\\*.* > \\\\nas\\b\\==  /u"},
        {L"\\\\srv\\share\\docs", L"D:\\xsrv\\share\\docs", L"\\\\srv\\share\\docs\\*.* > D:\\xsrv\\share\\=  /u"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.right)));
        EXPECT_EQ(Add(c.left, c.right), c.line);
    }
}

TEST_F(AddToBatch, IncludeSourcePathWinsOverTheOtherShortcuts) {
    app.options.SubstSpecDirs = true;
    // The target ends in work\docs and would be shortened to D:\backup\== otherwise. Here it stays
    // complete and \=== is added behind it.
    app.job.IncludeSourcePath = true;
    EXPECT_EQ(Add(L"C:\\work\\docs", L"D:\\backup\\work\\docs"), L"C:\\work\\docs\\*.* > D:\\backup\\work\\docs\\===  /us");
}

TEST_F(AddToBatch, DriveNamesReplaceLettersOfLabelledDrives) {
    // T: is labelled FENDRA_T and S: BACKUP2 in the test environment; Q: is not ready.
    app.options.DrivesByName = true;
    // The label between bars takes the place of the letter and its colon, and a lower-case letter
    // finds its label too.
    EXPECT_EQ(Add(L"T:\\work", L"s:\\backup"), L"|FENDRA_T|\\work\\*.* > |BACKUP2|\\backup  /us");
    // A drive without a readable label keeps its letter, and a network path has no letter to
    // replace.
    EXPECT_EQ(Add(L"Q:\\work", L"\\\\srv\\share"), L"Q:\\work\\*.* > \\\\srv\\share  /us");
    app.options.DrivesByName = false;
    EXPECT_EQ(Add(L"T:\\work", L"S:\\backup"), L"T:\\work\\*.* > S:\\backup  /us");
}

TEST_F(AddToBatch, SpecialFolderCodes) {
    const std::wstring documents = MyDocumentsFolder();
    const std::wstring profile = UserProfileFolder();
    // The expected lines are built from these folders, so the test stops if one of them comes back
    // as the "?" placeholder.
    ASSERT_NE(documents, L"?");
    ASSERT_NE(profile, L"?");
    ASSERT_EQ(documents.rfind(profile + L"\\", 0), 0u) << "documents lie in the profile";
    TestTree backup(L"S:\\fendra backup");  // outside the profile, which is coded first
    app.environment.DefaultBackupDir = backup.Root();
    app.options.SubstSpecDirs = true;
    app.job.Subdirs = false;

    // The documents folder lies inside the profile, so %user% would match as well; the more
    // specific %mydocs% has to win.
    EXPECT_EQ(Add(documents, L"D:\\x"), L"%mydocs%\\*.* > D:\\x  /u");
    EXPECT_EQ(Add(documents + L"\\letters", L"T:\\y"), L"%mydocs%\\letters\\*.* > T:\\y  /u");
    EXPECT_EQ(Add(profile + L"\\Music", L"T:\\y"), L"%user%\\Music\\*.* > T:\\y  /u");
    const std::wstring programs = ProgramFilesFolder();
    ASSERT_NE(programs, L"?");
    EXPECT_EQ(Add(programs + L"\\Tool", L"T:\\y"), L"%progfiles%\\Tool\\*.* > T:\\y  /u");
    EXPECT_EQ(Add(L"T:\\y", backup.Root() + L"\\jobs"), L"T:\\y\\*.* > %backup%\\jobs  /u");
    // A folder code and a shortcut can meet in one path: the root becomes %backup%, and the
    // remaining y equals the source T:\y without its drive, giving %backup%\==.
    EXPECT_EQ(Add(L"T:\\y", backup.Root() + L"\\y"), L"T:\\y\\*.* > %backup%\\==  /u");
    // without the option nothing is coded
    app.options.SubstSpecDirs = false;
    EXPECT_EQ(Add(documents + L"\\letters", L"T:\\y"), documents + L"\\letters\\*.* > T:\\y  /u");
}

TEST_F(AddToBatch, ABackupFolderThatDoesNotExistIsNotCoded) {
    app.options.SubstSpecDirs = true;
    // The path below begins with this folder, but since it is not on disk the target is written in
    // full.
    app.environment.DefaultBackupDir = L"T:\\no such backup folder";
    EXPECT_EQ(Add(L"T:\\y", L"T:\\no such backup folder\\jobs"), L"T:\\y\\*.* > T:\\no such backup folder\\jobs  /us");
}

TEST_F(AddToBatch, ADriveNameHidesThePathFromTheFolderCodes) {
    // The backup folder lies on T: (labelled FENDRA_T); once T: is written by
    // name the folder no longer matches its code.
    TestTree backup(L"T:\\fendra backup");
    app.environment.DefaultBackupDir = backup.Root();
    app.options.SubstSpecDirs = true;
    // Cuts off the two characters "T:", leaving the part that should follow the label.
    const std::wstring inBackup = backup.Root().substr(2) + L"\\jobs";
    app.options.DrivesByName = false;
    // First without drive names, to show that the code does match this path. A network source
    // keeps the drive name effect confined to the target.
    EXPECT_EQ(Add(L"\\\\srv\\share\\y", backup.Root() + L"\\jobs"), L"\\\\srv\\share\\y\\*.* > %backup%\\jobs  /us");
    app.options.DrivesByName = true;
    EXPECT_EQ(Add(L"\\\\srv\\share\\y", backup.Root() + L"\\jobs"),
              L"\\\\srv\\share\\y\\*.* > |FENDRA_T|" + inBackup + L"  /us");
}

TEST_F(AddToBatch, ADriveNameHidesTheDocumentsFolderFromItsCode) {
    // The documents folder lies on C:, which may or may not carry a label here.
    const std::wstring documents = MyDocumentsFolder();
    app.options.SubstSpecDirs = true;
    app.options.DrivesByName = true;
    // The label is read at run time because the expected source depends on it: without one the
    // path still starts with its letter and the code applies, with one the code can no longer
    // match.
    const std::wstring label = VolumeLabel(documents.substr(0, 1));
    const std::wstring line = Add(documents + L"\\a", L"T:\\y");
    if (label.empty())
        EXPECT_EQ(line, L"%mydocs%\\a\\*.* > |FENDRA_T|\\y  /us");
    else
        EXPECT_EQ(line, L"|" + label + L"|" + documents.substr(2) + L"\\a\\*.* > |FENDRA_T|\\y  /us");
}

}  // namespace
