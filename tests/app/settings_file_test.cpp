#include "app/settings_file.h"

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "system/ini_file.h"

using namespace app_test;

namespace {

// Every option away from its default, as the window would hold them.
ProgramOptions NonDefaultOptions() {
    ProgramOptions o;
    o.FormWidth = 900;
    o.FormHeight = 700;
    o.BatchHeight = 400;
    o.FontName = L"Lucida Console";
    o.FontSize = 11;
    o.AltLook = 5;
    o.SubstSpecDirs = true;
    o.DrivesByName = true;
    o.CompareFileContent = true;
    o.CopyFileAttrib = false;
    o.DelNonEmptyDirsMirror = false;
    o.MakeReport = true;
    o.MakeEmptyDirs = EmptyDirs::NotListed;
    o.CopySysHidden = true;
    o.HideSimpleBackup = true;
    o.SaveLastExecDate = UsageLogging::RunOverdue;
    o.IgnoreNTFSDaylight = true;
    o.SetNTCreationDate = true;
    o.DirDateNameFormat = 6;
    o.QuietMode = true;
    o.VerifyCopy = true;
    o.CheckUpdate = false;
    o.SimpleIncSrcPath = false;
    o.SkipLongPaths = true;
    o.UnattendedWait = 5;
    return o;
}

}  // namespace

TEST(SettingsFile, SaveAndReadRestoreEveryOptionWithAUnicodeLastDir) {
    StateInTree s;
    const std::wstring lastDir = s.tree.Path(L"Ünïcødé 日本語 ✓ фото");
    s.tree.MakeDir(L"Ünïcødé 日本語 ✓ фото");
    s.app.options = NonDefaultOptions();
    s.shell.leftPaneFolder = lastDir;
    s.tree.MakeDir(L"target");
    s.shell.rightPaneFolder = s.tree.Path(L"target");

    ASSERT_TRUE(SaveOptions(s.app, s.shell, s.host, SaveOrigin::SaveOptionsButton));
    EXPECT_TRUE(s.host.prompts.empty());
    EXPECT_EQ(s.host.status[1], L" * SAVED * " + s.app.run.SettingsFile);
    // Created in a Unicode form, so the folder name survives.
    EXPECT_EQ(ReadBytes(s.app.run.SettingsFile).substr(0, 2), std::string("\xFF\xFE"));
    // The button's save leaves BackupDir to the backup-location command.
    EXPECT_FALSE(IniFile(s.app.run.SettingsFile).MaybeReadString(kSettingsSection, L"BackupDir").has_value());

    s.Reset(L"Fendra.ini");
    ReadSettings(s.app, s.shell, s.host, kMetrics);
    ProgramOptions expected = NonDefaultOptions();
    expected.LastDir = lastDir;
    expected.LastTarget = s.tree.Path(L"target");
    EXPECT_EQ(s.app.options, expected);
    EXPECT_EQ(s.shell.leftPaneFolder, lastDir);
    EXPECT_EQ(s.shell.rightPaneFolder, s.tree.Path(L"target"));
    // Options take effect as they are read.
    EXPECT_EQ(s.app.run.QuietLevel, 1);
    EXPECT_TRUE(s.shell.simplePagesHidden);
    EXPECT_TRUE(s.shell.reportPageVisible);
    EXPECT_TRUE(s.host.prompts.empty());
}

TEST(SettingsFile, StoredValuesAreClampedOrRefused) {
    struct Case {
        const char* line;
        OptionMember field;
        int expected;
    };
    // kMetrics: client 730 x 640, outer height 680, screen 1280 x 1024.
    const Case cases[] = {
        {"BatchHeight=100", &ProgramOptions::BatchHeight, 266},
        {"BatchHeight=5000", &ProgramOptions::BatchHeight, 640 - 80},
        {"BatchHeight=300", &ProgramOptions::BatchHeight, 300},
        {"FormWidth=500", &ProgramOptions::FormWidth, 730},
        {"FormWidth=900", &ProgramOptions::FormWidth, 900},
        {"FormWidth=1280", &ProgramOptions::FormWidth, 730},
        {"FormHeight=700", &ProgramOptions::FormHeight, 700},
        {"FormHeight=2000", &ProgramOptions::FormHeight, 1024 - 60},
        {"MakeEmptyDirs=2", &ProgramOptions::MakeEmptyDirs, 2},
        {"MakeEmptyDirs=1", &ProgramOptions::MakeEmptyDirs, 1},
        {"MakeEmptyDirs=3", &ProgramOptions::MakeEmptyDirs, 0},
        {"SaveLastExecDate=2", &ProgramOptions::SaveLastExecDate, 2},
        {"SaveLastExecDate=3", &ProgramOptions::SaveLastExecDate, -1},
        {"SaveLastExecDate=-4", &ProgramOptions::SaveLastExecDate, -1},
        {"DirDateNameFormat=6", &ProgramOptions::DirDateNameFormat, 6},
        {"DirDateNameFormat=7", &ProgramOptions::DirDateNameFormat, -1},
        {"ALTLOOK=1", &ProgramOptions::AltLook, 1},
        {"altlook=2", &ProgramOptions::AltLook, 2},
        {"AltLook=5", &ProgramOptions::AltLook, 5},
        {"FontSize=99999999999999999999", &ProgramOptions::FontSize, 9},
        {"FontSize=big", &ProgramOptions::FontSize, 9},
        {"FontSize= 12 ", &ProgramOptions::FontSize, 12},
        {"UnattendedWait=0", &ProgramOptions::UnattendedWait, 0},
        {"UnattendedWait=-3", &ProgramOptions::UnattendedWait, 60},
        {"UnattendedWait=never", &ProgramOptions::UnattendedWait, 60},
    };
    StateInTree s;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A file of its own per case: the profile functions cache the last file.
        const std::wstring name = L"case" + std::to_wstring(++n) + L".ini";
        s.tree.WriteFile(name, std::string("[fendra]\r\n") + c.line + "\r\n");
        s.Reset(name);
        ReadSettings(s.app, s.shell, s.host, kMetrics);
        EXPECT_EQ(OptionNumber(OptionEntry{.key = L"", .member = c.field, .kind = OptionKind::Number}, s.app.options),
                  c.expected);
    }
}

TEST(SettingsFile, BooleansTakeWholeNumbersAndKeepTheirDefaultOtherwise) {
    struct Case {
        const char* line;
        bool ProgramOptions::*field;
        bool expected;
    };
    const Case cases[] = {
        {"CheckUpdate=0", &ProgramOptions::CheckUpdate, false},
        {"CheckUpdate=abc", &ProgramOptions::CheckUpdate, true},
        {"CheckUpdate=", &ProgramOptions::CheckUpdate, true},
        {"MakeReport=5", &ProgramOptions::MakeReport, true},
        {"MakeReport=-1", &ProgramOptions::MakeReport, true},
        {"MakeReport=1.5", &ProgramOptions::MakeReport, false},
        {"DELNONEMPTYDIRSMIR=0", &ProgramOptions::DelNonEmptyDirsMirror, false},
        {"SimpleIncSrcPath=0", &ProgramOptions::SimpleIncSrcPath, false},
    };
    StateInTree s;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::wstring name = L"bool" + std::to_wstring(++n) + L".ini";
        s.tree.WriteFile(name, std::string("[Fendra]\r\n") + c.line + "\r\n");
        s.Reset(name);
        ReadSettings(s.app, s.shell, s.host, kMetrics);
        EXPECT_EQ(s.app.options.*(c.field), c.expected);
    }
}

TEST(SettingsFile, BackupDirOnTheProgramDriveAndOnlyWhenItExists) {
    // The program folder on test drive T:, so "%:" must become "T:".
    StateInTree s(L"T:\\fendra-settings-test");
    s.tree.MakeDir(L"backup");
    const std::wstring relative = s.tree.Root().substr(2);  // "\fendra-settings-test"
    std::string rel(relative.begin(), relative.end());
    s.tree.WriteFile(L"Fendra.ini", "[Fendra]\r\nBackupDir=%:" + rel + "\\backup\r\n");
    s.Reset(L"Fendra.ini");
    ReadSettings(s.app, s.shell, s.host, kMetrics);
    EXPECT_EQ(s.app.run.DefaultBackupDir, L"T:" + relative + L"\\backup");
    EXPECT_TRUE(s.app.run.MissingBackupDir.empty());

    s.tree.WriteFile(L"missing.ini", "[Fendra]\r\nBackupDir=%:" + rel + "\\nothing-here\r\n");
    s.Reset(L"missing.ini");
    ReadSettings(s.app, s.shell, s.host, kMetrics);
    EXPECT_EQ(s.app.run.DefaultBackupDir, L"c:\\Backup");
    // Kept, so that an unattended run can say where its backups went instead.
    EXPECT_EQ(s.app.run.MissingBackupDir, L"T:" + relative + L"\\nothing-here");
}

TEST(SettingsFile, LastDirIsIgnoredWhenMissingNotReadyOrAfterAFolderArgument) {
    StateInTree s;
    s.tree.MakeDir(L"last");
    const std::wstring lastPath = s.tree.Path(L"last");
    const std::string last(lastPath.begin(), lastPath.end());
    struct Case {
        std::string lastDir;
        bool folderArgument;
        bool opens;
    };
    const Case cases[] = {
        {last, false, true},
        {last, true, false},
        {last + "\\gone", false, false},
        {"Q:\\data", false, false},  // drive not ready
        {"?", false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastDir);
        const std::wstring name = L"last" + std::to_wstring(++n) + L".ini";
        s.tree.WriteFile(name, "[Fendra]\r\nLastDir=" + c.lastDir + "\r\n");
        s.Reset(name);
        s.shell.leftPaneFolder = L"C:\\start";
        s.shell.folderFromCommandLine = c.folderArgument;
        ReadSettings(s.app, s.shell, s.host, kMetrics);
        EXPECT_EQ(s.shell.leftPaneFolder, c.opens ? std::wstring(c.lastDir.begin(), c.lastDir.end()) : L"C:\\start");
        EXPECT_EQ(s.app.options.LastDir, std::wstring(c.lastDir.begin(), c.lastDir.end()));
    }
}

TEST(SettingsFile, GarbageAndBinaryContentGiveDefaultsAndLoseNoOtherKeyOnSave) {
    StateInTree s;
    std::string content =
        "garbage line without equals\r\n"
        "=value without key\r\n"
        "[Fendra\r\n"
        "[C:\\jobs\\daily.bal]\r\n"
        "LastRun=2025-03-03\r\n"
        "KBytes=1234\r\n"
        "[Fendra]\r\n"
        "VerifyCopy=1\r\n"
        "FormWidth=wide\r\n"
        "FontSize=-3\r\n";
    std::string blob;
    for (int i = 0; i < 512; ++i) blob += static_cast<char>((i * 37 + 11) & 0xFF);
    content += blob + "\r\n[Other]\r\nKeep=me\r\n";
    s.tree.WriteFile(L"Fendra.ini", content);

    s.Reset(L"Fendra.ini");
    ReadSettings(s.app, s.shell, s.host, kMetrics);
    EXPECT_TRUE(s.app.options.VerifyCopy);
    EXPECT_EQ(s.app.options.FormWidth, kMetrics.clientWidth);
    EXPECT_EQ(s.app.options.FontSize, 9);
    EXPECT_EQ(s.app.options.CheckUpdate, true);

    s.app.options.SkipLongPaths = true;
    ASSERT_TRUE(SaveOptions(s.app, s.shell, s.host, SaveOrigin::SaveOptionsButton));
    IniFile ini(s.app.run.SettingsFile);
    EXPECT_EQ(ini.ReadString(L"C:\\jobs\\daily.bal", L"LastRun", L""), L"2025-03-03");
    EXPECT_EQ(ini.ReadString(L"c:\\JOBS\\daily.bal", L"kbytes", L""), L"1234");
    EXPECT_EQ(ini.ReadString(L"Other", L"Keep", L""), L"me");
    EXPECT_TRUE(ini.ReadBool(L"Fendra", L"VerifyCopy", false));
    EXPECT_TRUE(ini.ReadBool(L"Fendra", L"SkipLongPaths", false));
}

TEST(SettingsFile, AnAnsiFileIsReadAndBecomesUnicodeOnSave) {
    StateInTree s;
    s.tree.MakeDir(L"Café");
    const std::wstring cafe = s.tree.Path(L"Café");
    std::string root(s.tree.Root().begin(), s.tree.Root().end());
    // "é" in the ANSI code page (1252).
    s.tree.WriteFile(L"Fendra.ini", "[Fendra]\r\nLastDir=" + root + "\\Caf\xE9\r\nFontName=Courier\r\n[Usage]\r\nX=1\r\n");
    s.Reset(L"Fendra.ini");
    ReadSettings(s.app, s.shell, s.host, kMetrics);
    EXPECT_EQ(s.app.options.LastDir, cafe);
    EXPECT_EQ(s.shell.leftPaneFolder, cafe);
    EXPECT_EQ(s.app.options.FontName, L"Courier");

    s.tree.MakeDir(L"日本");
    s.shell.leftPaneFolder = s.tree.Path(L"日本");
    ASSERT_TRUE(SaveOptions(s.app, s.shell, s.host, SaveOrigin::SaveOptionsButton));
    EXPECT_EQ(ReadBytes(s.app.run.SettingsFile).substr(0, 2), std::string("\xFF\xFE"));
    s.Reset(L"Fendra.ini");
    ReadSettings(s.app, s.shell, s.host, kMetrics);
    EXPECT_EQ(s.app.options.LastDir, s.tree.Path(L"日本"));
    EXPECT_EQ(IniFile(s.app.run.SettingsFile).ReadString(L"Usage", L"X", L""), L"1");
}

TEST(SettingsFile, BackupLocationSaveAsksFirstAndWritesBackupDir) {
    StateInTree s;
    s.app.run.DefaultBackupDir = L"T:\\backup";
    s.host.answers = {kAnswerNo};
    EXPECT_FALSE(SaveOptions(s.app, s.shell, s.host, SaveOrigin::BackupLocation));
    ASSERT_EQ(s.host.prompts.size(), 1u);
    EXPECT_EQ(s.host.prompts[0].text, L"Save options ?");
    EXPECT_EQ(s.host.prompts[0].style, 36);
    EXPECT_FALSE(IniFile(s.app.run.SettingsFile).Exists());

    s.host.answers = {kAnswerYes};
    EXPECT_TRUE(SaveOptions(s.app, s.shell, s.host, SaveOrigin::BackupLocation, L"%:\\backup"));
    EXPECT_EQ(IniFile(s.app.run.SettingsFile).ReadString(kSettingsSection, L"BackupDir", L""), L"%:\\backup");
}

TEST(SettingsFile, ARefusedWriteIsReportedAndNotCalledSaved) {
    StateInTree s;
    ASSERT_TRUE(SaveOptions(s.app, s.shell, s.host, SaveOrigin::SaveOptionsButton));
    const std::string before = ReadBytes(s.app.run.SettingsFile);
    s.host = ScriptedHost{};
    s.app.options.VerifyCopy = true;
    {
        ImmutableFile locked(s.app.run.SettingsFile);
        ASSERT_TRUE(locked.ok());
        EXPECT_FALSE(SaveOptions(s.app, s.shell, s.host, SaveOrigin::SaveOptionsButton));
    }
    auto errors = s.host.PromptTexts(ScriptedHost::Prompt::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(std::wstring(kSaveFailedText) + s.app.run.SettingsFile, 0), 0u) << errors[0];
    EXPECT_EQ(s.host.status[1], L"");
    EXPECT_EQ(ReadBytes(s.app.run.SettingsFile), before);
}

TEST(SettingsFile, AnUnreadableSettingsFileOrMissingDataFolderIsReportedNotFatal) {
    StateInTree s;
    // A folder where the file should be: it can be neither read nor written.
    s.tree.MakeDir(L"Fendra.ini");
    ReadSettings(s.app, s.shell, s.host, kMetrics);
    EXPECT_EQ(s.app.options, ProgramOptions{});
    EXPECT_FALSE(SaveOptions(s.app, s.shell, s.host, SaveOrigin::SaveOptionsButton));
    auto errors = s.host.PromptTexts(ScriptedHost::Prompt::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind(kReadFailedText, 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind(kSaveFailedText, 0), 0u) << errors[1];

    s.Reset(L"no such folder\\Fendra.ini");
    EXPECT_FALSE(SaveOptions(s.app, s.shell, s.host, SaveOrigin::SaveOptionsButton));
    EXPECT_EQ(s.host.PromptTexts(ScriptedHost::Prompt::Error).size(), 1u);
}
