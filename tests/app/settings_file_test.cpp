/*
 * Checks how the program's options travel between the ini file and the state in memory. Reading
 * tests write a file into the test tree, call Reset with its name, run ReadSettings and compare
 * options, folders and flags; saving tests call SaveOptions or SaveOptionsWithBackupFolder and
 * compare the file left on disk. Two rule tables restate what each key accepts and are matched
 * against OptionSchema, so a key added on one side only makes a test fail. Where an error message
 * is provoked, messagesExpected is set on the host first, and set again after a Reset.
 */
#include "app/settings_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cwchar>
#include <utility>

#include "app/startup.h"
#include "app_fixture.h"
#include "support/small_drive.h"
#include "system/ini_file.h"

using namespace app_test;

namespace {

// Every option away from its default, as the window would hold them.
ProgramOptions NonDefaultOptions() {
    // Each value also has to lie inside the range the reader accepts, or the round trip would not
    // give it back: FormWidth 900 lies between 730 and 1280, BatchHeight 400 between 266 and 560.
    ProgramOptions o;
    o.FormWidth = 900;
    o.FormHeight = 700;
    o.BatchHeight = 400;
    o.FontName = L"Lucida Console";
    o.FontSize = 11;
    o.AltLook = Look::NoCriticalErrorBoxes;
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
    // A save takes LastDir and LastTarget from the two panes; the options themselves hold no
    // folder here.
    s.app.display.leftPaneFolder = lastDir;
    s.tree.MakeDir(L"target");
    s.app.display.rightPaneFolder = s.tree.Path(L"target");

    ASSERT_TRUE(SaveOptions(s.app.options, s.app.environment, s.app.display, s.host));
    EXPECT_TRUE(s.host.prompts.empty());
    EXPECT_EQ(s.host.status[1], L" * SAVED * " + s.app.environment.SettingsFile);
    // Created in a Unicode form, so the folder name survives.
    EXPECT_EQ(ReadBytes(s.app.environment.SettingsFile).substr(0, 2), std::string("\xFF\xFE"));
    // The button's save leaves BackupDir to the backup-location command.
    EXPECT_FALSE(IniFile(s.app.environment.SettingsFile).MaybeReadString(kSettingsSection, L"BackupDir").has_value());

    s.Reset(L"Fendra.ini");
    ReadSettings(s.app, s.shell, s.host, kMetrics);
    ProgramOptions expected = NonDefaultOptions();
    expected.LastDir = lastDir;
    expected.LastTarget = s.tree.Path(L"target");
    EXPECT_EQ(s.app.options, expected);
    EXPECT_EQ(s.app.display.leftPaneFolder, lastDir);
    EXPECT_EQ(s.app.display.rightPaneFolder, s.tree.Path(L"target"));
    // Options take effect as they are read.
    EXPECT_EQ(s.app.flags.QuietLevel, 1);
    EXPECT_TRUE(s.shell.simplePagesHidden);
    EXPECT_TRUE(s.app.display.reportTabShown);
    EXPECT_TRUE(s.host.prompts.empty());
}

TEST(SettingsFile, StoredValuesAreClampedOrRefused) {
    // Out of range is handled per key. BatchHeight moves to the nearer end: 100 gives 266, 5000
    // gives 640 - 80 = 560. FormWidth falls back to the client width 730, even for 1280, the full
    // screen width. FormHeight 2000 is cut to 1024 - 60 = 964. An enumeration returns to its own
    // fallback, 0 for MakeEmptyDirs and -1 for SaveLastExecDate, and a FontSize with too many
    // digits gives 9, just as a word does.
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
        {"CopyThreads=8", &ProgramOptions::CopyThreads, 8},
        {"CopyThreads=0", &ProgramOptions::CopyThreads, 4},
    };
    StateInTree s;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A file of its own per case: the profile functions cache the last file.
        const std::wstring name = L"case" + std::to_wstring(++n) + L".ini";
        // The section is in lower case here, so each case also shows that its name is matched
        // without regard to case.
        s.tree.WriteFile(name, std::string("[fendra]\r\n") + c.line + "\r\n");
        s.Reset(name);
        ReadSettings(s.app, s.shell, s.host, kMetrics);
        // The entry is built only to tell OptionNumber which member to read; integers and
        // enumerations come back as plain numbers and share one table.
        EXPECT_EQ(OptionNumber(OptionEntry{.key = L"", .member = c.field, .kind = OptionKind::Number}, s.app.options),
                  c.expected);
    }
}

TEST(SettingsFile, BooleansTakeWholeNumbersAndKeepTheirDefaultOtherwise) {
    // A whole number other than 0 means true, so 5 and -1 both switch on. The unreadable values
    // are paired with options whose default differs from a sloppy reading: "abc" taken as 0 would
    // give false where CheckUpdate defaults to true, and "1.5" taken as 1 would give true where
    // MakeReport defaults to false.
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
    // Drops the two characters of the drive, which the file then writes as "%:".
    const std::wstring relative = s.tree.Root().substr(2);  // "\fendra-settings-test"
    // Copies one char per wchar_t, which is right only for an ASCII path.
    std::string rel(relative.begin(), relative.end());
    s.tree.WriteFile(L"Fendra.ini", "[Fendra]\r\nBackupDir=%:" + rel + "\\backup\r\n");
    s.Reset(L"Fendra.ini");
    ReadSettings(s.app, s.shell, s.host, kMetrics);
    EXPECT_EQ(s.app.environment.DefaultBackupDir, L"T:" + relative + L"\\backup");
    EXPECT_TRUE(s.app.environment.MissingBackupDir.empty());

    s.tree.WriteFile(L"missing.ini", "[Fendra]\r\nBackupDir=%:" + rel + "\\nothing-here\r\n");
    s.Reset(L"missing.ini");
    ReadSettings(s.app, s.shell, s.host, kMetrics);
    EXPECT_EQ(s.app.environment.DefaultBackupDir, L"c:\\Backup");
    // Kept, so that an unattended run can say where its backups went instead.
    EXPECT_EQ(s.app.environment.MissingBackupDir, L"T:" + relative + L"\\nothing-here");
}

TEST(SettingsFile, LastDirIsIgnoredWhenMissingNotReadyOrAfterAFolderArgument) {
    StateInTree s;
    s.tree.MakeDir(L"last");
    const std::wstring lastPath = s.tree.Path(L"last");
    // Narrowed character by character, so the test folder's path has to be ASCII.
    const std::string last(lastPath.begin(), lastPath.end());
    // The last member says whether the left pane moves to lastDir. A folder given on the command
    // line wins even over a LastDir that exists.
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
        s.app.display.leftPaneFolder = L"C:\\start";
        s.shell.folderFromCommandLine = c.folderArgument;
        ReadSettings(s.app, s.shell, s.host, kMetrics);
        EXPECT_EQ(s.app.display.leftPaneFolder, c.opens ? std::wstring(c.lastDir.begin(), c.lastDir.end()) : L"C:\\start");
        // The option keeps the stored text even when the pane does not follow it.
        EXPECT_EQ(s.app.options.LastDir, std::wstring(c.lastDir.begin(), c.lastDir.end()));
    }
}

TEST(SettingsFile, GarbageAndBinaryContentGiveDefaultsAndLoseNoOtherKeyOnSave) {
    StateInTree s;
    // "[Fendra" lacks its bracket and must not open the section; the real one comes later. The two
    // keys between them belong to a job and must still be there after the save.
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
    // 37 is odd, so 256 steps in a row give each byte value once, and 512 give each twice, zero
    // bytes and line breaks among them.
    for (int i = 0; i < 512; ++i) blob += static_cast<char>((i * 37 + 11) & 0xFF);
    content += blob + "\r\n[Other]\r\nKeep=me\r\n";
    s.tree.WriteFile(L"Fendra.ini", content);

    s.Reset(L"Fendra.ini");
    ReadSettings(s.app, s.shell, s.host, kMetrics);
    EXPECT_TRUE(s.app.options.VerifyCopy);
    // "wide" is no number and -3 is out of range: both count as missing, which gives the client
    // width and the font size 9.
    EXPECT_EQ(s.app.options.FormWidth, kMetrics.clientWidth);
    EXPECT_EQ(s.app.options.FontSize, 9);
    EXPECT_EQ(s.app.options.CheckUpdate, true);

    s.app.options.SkipLongPaths = true;
    ASSERT_TRUE(SaveOptions(s.app.options, s.app.environment, s.app.display, s.host));
    IniFile ini(s.app.environment.SettingsFile);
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
    EXPECT_EQ(s.app.display.leftPaneFolder, cafe);
    EXPECT_EQ(s.app.options.FontName, L"Courier");

    // Code page 1252 has no such characters, so the save can keep this folder only by turning the
    // whole file into UTF-16.
    s.tree.MakeDir(L"日本");
    s.app.display.leftPaneFolder = s.tree.Path(L"日本");
    ASSERT_TRUE(SaveOptions(s.app.options, s.app.environment, s.app.display, s.host));
    EXPECT_EQ(ReadBytes(s.app.environment.SettingsFile).substr(0, 2), std::string("\xFF\xFE"));
    s.Reset(L"Fendra.ini");
    ReadSettings(s.app, s.shell, s.host, kMetrics);
    EXPECT_EQ(s.app.options.LastDir, s.tree.Path(L"日本"));
    // The section of another owner has to survive the change of encoding.
    EXPECT_EQ(IniFile(s.app.environment.SettingsFile).ReadString(L"Usage", L"X", L""), L"1");
}

TEST(SettingsFile, BackupLocationSaveAsksFirstAndWritesBackupDir) {
    StateInTree s;
    s.app.environment.DefaultBackupDir = L"T:\\backup";
    s.host.answers = {kAnswerNo};
    // The answer No ends the command before a file is written: none exists afterwards.
    EXPECT_FALSE(SaveOptionsWithBackupFolder(s.app.options, s.app.environment, s.app.display, s.host, {}));
    ASSERT_EQ(s.host.prompts.size(), 1u);
    EXPECT_EQ(s.host.prompts[0].text, L"Save options ?");
    EXPECT_EQ(s.host.prompts[0].style, 36);
    EXPECT_FALSE(IniFile(s.app.environment.SettingsFile).Exists());

    s.host.answers = {kAnswerYes};
    EXPECT_TRUE(SaveOptionsWithBackupFolder(s.app.options, s.app.environment, s.app.display, s.host, L"%:\\backup"));
    // "%:" goes into the file unexpanded; the reader replaces it by the drive of the program
    // folder.
    EXPECT_EQ(IniFile(s.app.environment.SettingsFile).ReadString(kSettingsSection, L"BackupDir", L""), L"%:\\backup");
}

TEST(SettingsFile, ARefusedWriteIsReportedAndNotCalledSaved) {
    StateInTree s;
    s.host.messagesExpected = true;
    ASSERT_TRUE(SaveOptions(s.app.options, s.app.environment, s.app.display, s.host));
    const std::string before = ReadBytes(s.app.environment.SettingsFile);
    s.host.Reset();
    s.host.messagesExpected = true;
    s.app.options.VerifyCopy = true;
    {
        // Holds the file only to the end of this block, so it is free again when its bytes are
        // compared.
        ImmutableFile locked(s.app.environment.SettingsFile);
        ASSERT_TRUE(locked.ok());
        EXPECT_FALSE(SaveOptions(s.app.options, s.app.environment, s.app.display, s.host));
    }
    auto errors = s.host.PromptTexts(ScriptedHost::Prompt::Error);
    ASSERT_EQ(errors.size(), 1u);
    // rfind from position 0 finds the text only at the very start, which makes this a starts-with
    // test; more may follow the path.
    EXPECT_EQ(errors[0].rfind(std::wstring(kSaveFailedText) + s.app.environment.SettingsFile, 0), 0u) << errors[0];
    EXPECT_EQ(s.host.status[1], L"");
    EXPECT_EQ(ReadBytes(s.app.environment.SettingsFile), before);
}

namespace {

// A settings file as UTF-16LE bytes with their mark, and back.
std::string Utf16File(std::wstring_view text) {
    std::string bytes = "\xFF\xFE";
    // wchar_t has two bytes on Windows, low byte first: "ab" gives 2 bytes of mark and 4 of text.
    bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    return bytes;
}
std::wstring Utf16Text(const std::string& bytes) {
    // The reverse of Utf16File: 6 bytes give (6 - 2) / 2 = 2 characters. The mark is skipped
    // unchecked, and input under 2 bytes would make the unsigned length wrap, so the caller has to
    // pass a file that has its mark.
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
}

// Replaces the first occurrence only. The ASSERT needs a function returning void and ends just
// this helper, so after a miss the test is marked failed but its caller runs on.
void ReplaceOnce(std::wstring& text, std::wstring_view from, std::wstring_view to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::wstring::npos) << testing::PrintToString(std::wstring(from));
    text.replace(at, from.size(), to);
}

}  // namespace

TEST(SettingsFile, ASaveChangesOnlyTheLinesOfItsKeysAndKeepsEveryOtherByte) {
    StateInTree s;
    // Starts from a file the program wrote, so that it holds each key a save writes and the second
    // save changes lines instead of adding them.
    ASSERT_TRUE(SaveOptions(s.app.options, s.app.environment, s.app.display, s.host));
    std::wstring fendra = Utf16Text(ReadBytes(s.app.environment.SettingsFile));
    // The same keys among what a person and other programs put in the file.
    ReplaceOnce(fendra, L"[Fendra]\r\n", L"[Fendra]\r\n; my comment\r\nMyOwnKey=mine\r\n");
    ReplaceOnce(fendra, L"FontName=Courier New\r\n", L"  fontname = Courier New\r\n");
    // The last line has no line break at its end, and the save must not add one.
    const std::wstring before = L"; Fendra settings, edited by hand\r\n\r\n[Other Program]\r\nKeep = me \r\n; its note\r\n\r\n" +
                                fendra + L"\r\n[C:\\jobs\\daily.bal]\r\nLastRun=2025-03-03\r\n[Tail]\r\nLast=1";
    s.tree.WriteFile(L"Fendra.ini", Utf16File(before));

    s.app.options.FontName = L"Lucida Console";
    s.app.options.VerifyCopy = true;
    ASSERT_TRUE(SaveOptions(s.app.options, s.app.environment, s.app.display, s.host));
    std::wstring expected = before;
    // The rewritten line keeps the file's spelling of the key but loses the blanks around it.
    // Untouched lines such as "Keep = me " keep theirs.
    ReplaceOnce(expected, L"  fontname = Courier New\r\n", L"fontname=Lucida Console\r\n");
    ReplaceOnce(expected, L"VerifyCopy=0\r\n", L"VerifyCopy=1\r\n");
    EXPECT_EQ(Utf16Text(ReadBytes(s.app.environment.SettingsFile)), expected);
    // Compares the raw bytes as well, because Utf16Text drops the mark without looking at it.
    EXPECT_EQ(ReadBytes(s.app.environment.SettingsFile), Utf16File(expected));
    EXPECT_FALSE(s.tree.Exists(L"Fendra.ini.$$$"));
}

// A save that does not fit on the drive changes nothing: not one key of the
// file is written unless all are.
TEST(SettingsFile, ASaveThatCannotBeWrittenWholeLeavesTheOldFile) {
    FENDRA_REQUIRE_SMALL_DRIVE();
    StateInTree s(L"F:\\fendra-settings");
    s.host.messagesExpected = true;
    const std::string before =
        Utf16File(L"[Other]\r\nKeep=me\r\n[Fendra]\r\nFormWidth=640\r\nFontName=Courier\r\n; " + std::wstring(4000, L'c'));
    s.tree.WriteFile(L"Fendra.ini", before);
    ULARGE_INTEGER free{};
    ASSERT_TRUE(GetDiskFreeSpaceExW(L"F:\\", &free, nullptr, nullptr));
    // The filler takes all but 16 KB; were less than that free, the unsigned subtraction below
    // would wrap.
    ASSERT_GT(free.QuadPart, 64u * 1024);
    s.tree.WriteFileOfSize(L"filler.bin", free.QuadPart - 16 * 1024, 'f');

    s.app.options.FormWidth = 900;
    // 65536 characters need 128 KB in UTF-16 against 16 KB left free, so the write has to fail.
    // FormWidth, whose line comes earlier, must not be changed either.
    s.app.options.FontName = std::wstring(64 * 1024, L'x');
    EXPECT_FALSE(SaveOptions(s.app.options, s.app.environment, s.app.display, s.host));
    EXPECT_EQ(s.host.PromptTexts(ScriptedHost::Prompt::Error).size(), 1u);
    EXPECT_EQ(ReadBytes(s.app.environment.SettingsFile), before);
    EXPECT_FALSE(s.tree.Exists(L"Fendra.ini.$$$"));
}

TEST(SettingsFile, AnUnreadableSettingsFileOrMissingDataFolderIsReportedNotFatal) {
    StateInTree s;
    s.host.messagesExpected = true;
    // A folder where the file should be: it can be neither read nor written.
    s.tree.MakeDir(L"Fendra.ini");
    ReadSettings(s.app, s.shell, s.host, kMetrics);
    // An unreadable file leaves the plain defaults, not the window measures that a file without
    // the keys would give.
    EXPECT_EQ(s.app.options, ProgramOptions{});
    EXPECT_FALSE(SaveOptions(s.app.options, s.app.environment, s.app.display, s.host));
    auto errors = s.host.PromptTexts(ScriptedHost::Prompt::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind(kReadFailedText, 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind(kSaveFailedText, 0), 0u) << errors[1];

    s.Reset(L"no such folder\\Fendra.ini");
    s.host.messagesExpected = true;
    EXPECT_FALSE(SaveOptions(s.app.options, s.app.environment, s.app.display, s.host));
    EXPECT_EQ(s.host.PromptTexts(ScriptedHost::Prompt::Error).size(), 1u);
}

namespace {

// The read rules of every key, stated apart from the schema: a value that is
// taken and what it sets, and values outside the range at either end (or an
// empty text) and what they set instead (nothing: the value read from an
// empty file).
struct KeyRule {
    const wchar_t* key;
    const char* taken;
    // Null marks the one key that sets no option, BackupDir.
    void (*setTaken)(ProgramOptions&);
    std::vector<const char*> refused;
    // Null when a refused value gives the same as a missing key; set where it gives something
    // else, as FormHeight 2000 does with 1024 - 60 = 964.
    void (*setRefused)(ProgramOptions&);
    bool number;  // a value that is no whole number counts as missing
};

using P = ProgramOptions;
// Several values sit right at the end of a range: CopyThreads takes 1 and refuses 0 and 65,
// UnattendedWait takes 0 and refuses -1. BatchHeight 100 needs no setter of its own because it
// rises to the minimum, which a missing key gives too.
const KeyRule kKeyRules[] = {
    {L"FormWidth", "900", [](P& o) { o.FormWidth = 900; }, {"1280", "500"}, nullptr, true},
    {L"FormHeight", "700", [](P& o) { o.FormHeight = 700; }, {"2000"}, [](P& o) { o.FormHeight = 1024 - 60; }, true},
    {L"BatchHeight", "300", [](P& o) { o.BatchHeight = 300; }, {"100"}, nullptr, true},
    {L"FontName", "Lucida Console", [](P& o) { o.FontName = L"Lucida Console"; }, {""}, nullptr, false},
    {L"FontSize", "11", [](P& o) { o.FontSize = 11; }, {"201", "0"}, nullptr, true},
    {L"BackupDir", "D:\\b", nullptr, {}, nullptr, false},
    {L"LastDir", "C:\\x", [](P& o) { o.LastDir = L"C:\\x"; }, {""}, [](P& o) { o.LastDir = L""; }, false},
    {L"LastTarget", "C:\\y", [](P& o) { o.LastTarget = L"C:\\y"; }, {""}, [](P& o) { o.LastTarget = L""; }, false},
    {L"MakeEmptyDirs", "2", [](P& o) { o.MakeEmptyDirs = EmptyDirs::NotListed; }, {"3", "-1"}, nullptr, true},
    {L"SaveLastExecDate", "2", [](P& o) { o.SaveLastExecDate = UsageLogging::RunOverdue; }, {"3", "-4"},
     [](P& o) { o.SaveLastExecDate = UsageLogging::NoSelection; }, true},
    {L"DirDateNameFormat", "6", [](P& o) { o.DirDateNameFormat = 6; }, {"7", "-1"}, [](P& o) { o.DirDateNameFormat = -1; },
     true},
    {L"Altlook", "5", [](P& o) { o.AltLook = Look::NoCriticalErrorBoxes; }, {}, nullptr, true},
    {L"UnattendedWait", "0", [](P& o) { o.UnattendedWait = 0; }, {"-1"}, nullptr, true},
    {L"CopyThreads", "1", [](P& o) { o.CopyThreads = 1; }, {"0", "65"}, nullptr, true},
};

struct FlagRule {
    // Flags share one set of read rules, so key and member are enough. The two names can differ,
    // as DelNonEmptyDirsMir and DelNonEmptyDirsMirror do.
    const wchar_t* key;
    bool ProgramOptions::*field;
};
const FlagRule kFlagRules[] = {
    {L"SubstSpecDirs", &P::SubstSpecDirs},         {L"DrivesByName", &P::DrivesByName},
    {L"CompareFileContent", &P::CompareFileContent}, {L"CopyFileAttrib", &P::CopyFileAttrib},
    {L"DelNonEmptyDirsMir", &P::DelNonEmptyDirsMirror}, {L"MakeReport", &P::MakeReport},
    {L"CopySysHidden", &P::CopySysHidden},         {L"HideSimpleBackup", &P::HideSimpleBackup},
    {L"IgnoreNTFSDaylight", &P::IgnoreNTFSDaylight}, {L"SetNTCreationDate", &P::SetNTCreationDate},
    {L"QuietMode", &P::QuietMode},                 {L"VerifyCopy", &P::VerifyCopy},
    {L"CheckUpdate", &P::CheckUpdate},             {L"SimpleIncSrcPath", &P::SimpleIncSrcPath},
    {L"SkipLongPaths", &P::SkipLongPaths},
};

// What a file without the key gives: the defaults, the window as it is.
ProgramOptions NothingStored() {
    // Only the three sizes are set apart from the defaults: the window gives two of them,
    // kMinBatchHeight the third.
    ProgramOptions o;
    o.FormWidth = kMetrics.clientWidth;
    o.FormHeight = kMetrics.outerHeight;
    o.BatchHeight = kMinBatchHeight;
    return o;
}

std::string Narrow(std::wstring_view text) { return std::string(text.begin(), text.end()); }

// The key in the letter case of the round: as written, upper case, lower case.
std::string Spelled(std::wstring_view key, int round) {
    // Round 0 keeps FontSize, round 1 gives FONTSIZE, round 2 fontsize. toupper and tolower are
    // handed plain chars, so keys have to be ASCII.
    std::string spelled = Narrow(key);
    for (char& c : spelled) {
        if (round == 1) c = static_cast<char>(toupper(c));
        if (round == 2) c = static_cast<char>(tolower(c));
    }
    return spelled;
}

}  // namespace

TEST(SettingsFile, EveryKeyOfTheSchemaIsReadByItsRulesInAnyLetterCase) {
    StateInTree s;
    int files = 0;
    // Writes one line into a file of its own and reads it with ReadSettingsFile, which returns
    // what it found, so no application state has to be reset between lines.
    auto read = [&](const std::string& line) {
        const std::wstring name = L"key" + std::to_wstring(++files) + L".ini";
        s.tree.WriteFile(name, "[FENDRA]\r\n" + line + "\r\n");
        SettingsReading reading = ReadSettingsFile(s.tree.Path(name), ProgramOptions{}, kMetrics);
        EXPECT_TRUE(reading.warnings.empty());
        return reading;
    };
    auto options = [&](const std::string& line) { return read(line).options.value_or(ProgramOptions{}); };

    // Each key of the schema has its rule here, and each rule a key there.
    std::vector<std::wstring> ruled;
    for (const KeyRule& r : kKeyRules) ruled.push_back(r.key);
    for (const FlagRule& r : kFlagRules) ruled.push_back(r.key);
    size_t found = 0;
    for (const OptionEntry& e : OptionSchema()) {
        SCOPED_TRACE(Narrow(e.KeyRead()));
        const auto same = [&](const std::wstring& k) { return _wcsicmp(k.c_str(), e.KeyRead()) == 0; };
        // Exactly one rule per schema key catches a missing or doubled rule.
        EXPECT_EQ(std::count_if(ruled.begin(), ruled.end(), same), 1);
        found += std::count_if(ruled.begin(), ruled.end(), same);
    }
    // Each schema key adds one, so a rule whose key the schema lacks leaves found short of the 14
    // + 15 = 29 rules.
    EXPECT_EQ(found, ruled.size());

    EXPECT_EQ(options(""), NothingStored());
    for (int round = 0; round < 3; ++round) {
        for (const KeyRule& r : kKeyRules) {
            const std::string key = Spelled(r.key, round);
            SCOPED_TRACE(key);
            if (!r.setTaken) {  // BackupDir: not an option, taken as written
                EXPECT_EQ(read(key + "=" + r.taken).backupDir, std::wstring(L"D:\\b"));
                EXPECT_FALSE(read("").backupDir.has_value());
                continue;
            }
            // The whole structure is compared, so a key that also changed some other option would
            // fail here.
            ProgramOptions expected = NothingStored();
            r.setTaken(expected);
            EXPECT_EQ(options(key + "=" + r.taken), expected);
            for (const char* refused : r.refused) {
                expected = NothingStored();
                if (r.setRefused) r.setRefused(expected);
                EXPECT_EQ(options(key + "=" + refused), expected) << refused;
            }
            // "1x" starts with a digit but is no whole number; taking just the digit would show
            // for keys such as CopyThreads, where 1 is valid.
            if (r.number) EXPECT_EQ(options(key + "=1x"), NothingStored());
        }
        for (const FlagRule& r : kFlagRules) {
            const std::string key = Spelled(r.key, round);
            SCOPED_TRACE(key);
            static constexpr std::pair<const char*, bool> kValues[] = {{"0", false}, {"1", true}, {"-7", true}};
            for (const auto& [value, on] : kValues) {
                ProgramOptions expected = NothingStored();
                expected.*(r.field) = on;
                EXPECT_EQ(options(key + "=" + value), expected) << value;
            }
            EXPECT_EQ(options(key + "=yes"), NothingStored());
        }
    }
}

TEST(SettingsFile, SaveWritesEveryKeyInItsOrderWithTheLookKeyAsAltLook) {
    StateInTree s;
    s.app.options = NonDefaultOptions();
    s.app.display.leftPaneFolder = L"C:\\left";
    s.app.display.rightPaneFolder = L"C:\\right";
    s.host.answers = {kAnswerYes};
    ASSERT_TRUE(SaveOptionsWithBackupFolder(s.app.options, s.app.environment, s.app.display, s.host, L"%:\\bk"));
    const std::string bytes = ReadBytes(s.app.environment.SettingsFile);
    std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
    // Comparing the full text fixes the order and that each key appears once. CopyThreads keeps
    // its default of 4, which NonDefaultOptions does not set.
    EXPECT_EQ(text,
              L"[Fendra]\r\nFormWidth=900\r\nFormHeight=700\r\nBatchHeight=400\r\nFontName=Lucida Console\r\n"
              L"FontSize=11\r\nBackupDir=%:\\bk\r\nLastDir=C:\\left\r\nLastTarget=C:\\right\r\nSubstSpecDirs=1\r\n"
              L"DrivesByName=1\r\nCompareFileContent=1\r\nCopyFileAttrib=0\r\nDelNonEmptyDirsMir=0\r\n"
              L"MakeReport=1\r\nMakeEmptyDirs=2\r\nCopySysHidden=1\r\nHideSimpleBackup=1\r\nSaveLastExecDate=2\r\n"
              L"IgnoreNTFSDaylight=1\r\nSetNTCreationDate=1\r\nDirDateNameFormat=6\r\nAltLook=5\r\nQuietMode=1\r\n"
              L"VerifyCopy=1\r\nCheckUpdate=0\r\nSimpleIncSrcPath=0\r\nSkipLongPaths=1\r\nUnattendedWait=5\r\n"
              L"CopyThreads=4\r\n");
}
