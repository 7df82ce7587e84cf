// The usage log in the settings file: texts, the overdue rule, the recorded
// use and the usage list.
#include "batch/usage_log.h"

#include <gtest/gtest.h>

#include "support/scripted_host.h"
#include "support/test_tree.h"

namespace {

// A fixed day keeps the day counts in the expected texts stable. The span back to 2023-03-13
// crosses 29 February 2024, hence 366 days and not 365.
const Date kToday{2024, 3, 13};

// Each row stores its keys by hand and reads them back through UsageText. The overdue state is
// then taken from that text alone, so the wording of the text and IsOverdueUsageText have to
// change together.
TEST(UsageLog, TextAndOverdueRule) {
    TestTree tree;
    IniFile settings(tree.Path(L"Fendra.ini"));
    const std::wstring job = L"C:\\Users\\me\\Fendra\\weekly.bal";
    // The section name is the batch file's path without its drive letter and colon.
    const std::wstring section = L"\\Users\\me\\Fendra\\weekly.bal";
    EXPECT_EQ(UsageText(settings, job, kToday, Look::Normal), L"");  // no settings file yet

    struct Case {
        // A null key stays out of the section, which is a different case from a key holding an
        // empty value.
        const wchar_t* date;      // nullptr: key missing
        const wchar_t* interval;  // nullptr: key missing
        const wchar_t* kilobytes;
        int altLook;
        const wchar_t* text;
        bool overdue;
    };
    // A job is overdue only once its age exceeds the interval: with interval 7, 7 days gives no
    // mark and 8 days gives 8 - 7 = 1. Interval 0, or a word such as "weekly" that reads as 0,
    // never marks it. The alternative look drops the "/int." part but keeps the overdue mark. An
    // interval without a date gives no text at all, while a size without a date is still shown.
    const Case cases[] = {
        {L"2024-03-06", L"7", nullptr, 0, L"2024-03-06 (7 days ago)/int.7", false},
        {L"2024-03-05", L"7", nullptr, 0, L"2024-03-05 (8 days ago)/int.7  >OVERDUE DAYS: 1", true},
        {L"2024-03-01", L"7", L"1,234", 0, L"2024-03-01 (12 days ago)/int.7  >OVERDUE DAYS: 5  kB: 1,234", true},
        {L"2023-03-13", L"0", nullptr, 0, L"2023-03-13 (366 days ago)/int.0", false},
        {L"2023-03-13", nullptr, nullptr, 1, L"2023-03-13 (366 days ago)", false},
        {L"2024-03-01", L"7", nullptr, 1, L"2024-03-01 (12 days ago)  >OVERDUE DAYS: 5", true},
        {L"2024-03-01", L"weekly", nullptr, 0, L"2024-03-01 (12 days ago)/int.0", false},
        {nullptr, L"3", nullptr, 0, L"", false},
        {nullptr, nullptr, L"77", 0, L"  kB: 77", false},
        {L"13.03.2024", L"1", nullptr, 0, L"13.03.2024 (?)", false},
        {L"2024-3-1", L"1", nullptr, 0, L"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        (void)settings.DeleteSection(section);
        if (c.date) {
            ASSERT_TRUE(settings.WriteString(section, kKeyLastExecDate, c.date).ok());
        }
        if (c.interval) {
            ASSERT_TRUE(settings.WriteString(section, kKeyWarnDaysAgo, c.interval).ok());
        }
        if (c.kilobytes) {
            ASSERT_TRUE(settings.WriteString(section, kKeyTotCopykByte, c.kilobytes).ok());
        }
        std::wstring text = UsageText(settings, job, kToday, static_cast<Look>(c.altLook));
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(IsOverdueUsageText(text), c.overdue);
        // The second character of a list line carries the mark, as in "#-" for an overdue job and
        // "# " otherwise.
        EXPECT_EQ(UsageListLine(L"weekly.bal", text)[1], c.overdue ? L'-' : L' ');
    }
}

TEST(UsageLog, RecordedUseSharesTheSectionAcrossDriveLetters) {
    TestTree tree;
    // The test creates no folder "sub"; Windows resolves "sub\.." within the path's text, so this
    // still names Fendra.ini in the root.
    IniFile settings(tree.Path(L"sub\\..\\Fendra.ini"));
    // 1536000 bytes / 1024 = 1500, stored with a thousands separator.
    ASSERT_TRUE(WriteUsage(settings, L"R:\\jobs\\a.bal", L"@", kToday, 1536000).ok());
    // The same path on another drive updates the same section. The interval is trimmed to "7", and
    // a size of 0 leaves the earlier 1,500 in place.
    ASSERT_TRUE(WriteUsage(settings, L"S:\\jobs\\a.bal", L" 7 ", kToday, 0).ok());
    EXPECT_EQ(settings.ReadString(L"\\jobs\\a.bal", kKeyLastExecDate, L""), L"2024-03-13");
    EXPECT_EQ(settings.ReadString(L"\\jobs\\a.bal", kKeyTotCopykByte, L""), L"1,500");
    EXPECT_EQ(settings.ReadString(L"\\jobs\\a.bal", kKeyWarnDaysAgo, L""), L"7");
    // A third drive letter finds the entry too: 13 to 21 March is 8 days, 1 more than the
    // interval.
    EXPECT_EQ(UsageText(settings, L"T:\\jobs\\a.bal", Date{2024, 3, 21}, Look::Normal),
              L"2024-03-13 (8 days ago)/int.7  >OVERDUE DAYS: 1  kB: 1,500");
    // A network path loses its first two characters as well, here the leading backslashes.
    EXPECT_EQ(UsageSection(L"\\\\srv\\jobs\\a.bal"), L"srv\\jobs\\a.bal");
    // 5 TB comes to 5 * 1024^3 kB, more than 32 bits can hold. The leading 5.0 makes the whole
    // product a double; in int it would overflow.
    ASSERT_TRUE(WriteUsage(settings, L"R:\\big.bal", L"@", kToday, 5.0 * 1024 * 1024 * 1024 * 1024).ok());
    EXPECT_EQ(settings.ReadString(L"\\big.bal", kKeyTotCopykByte, L""), L"5,368,709,120");
}

TEST(UsageLog, UsageListShowsEveryBatchFileOfTheDataFolder) {
    TestTree tree;
    AppState app;
    ScriptedHost host{app};
    app.environment.DataFolder = tree.Root();
    app.environment.SettingsFile = tree.Path(L"Fendra.ini");
    tree.WriteFile(L"b.bal", "x");
    tree.WriteFile(L"A.bal", "x");
    tree.WriteFile(L"a_very_long_name_indeed.bal", "x");
    tree.WriteFile(L"notes.txt", "x");
    // A folder with a matching name must not be listed, nor the .txt file above.
    tree.MakeDir(L"dir.bal");
    IniFile settings(app.environment.SettingsFile);
    // A section that belongs to no batch file must add no line.
    ASSERT_TRUE(settings.WriteString(L"\\x", L"y", L"z").ok());
    ASSERT_TRUE(WriteUsage(settings, tree.Path(L"b.bal"), L"@", {2024, 3, 1}, 2048).ok());
    // With 0 bytes only the interval changes: the list below still counts from 1 March, so 12 - 3
    // = 9 days overdue.
    ASSERT_TRUE(WriteUsage(settings, tree.Path(L"b.bal"), L"3", kToday, 0).ok());

    ListUsageDetails(app, host, kToday);
    // Two heading lines and three batch files; the count is asserted because the lines are then
    // read by index.
    ASSERT_EQ(app.todo.Count(), 5);
    EXPECT_EQ(app.todo.Get(0), kLoggingNotEnabled);
    EXPECT_EQ(app.todo.Get(1), kUsageListHeader);
    EXPECT_EQ(app.todo.Get(2), L"#           A.bal   ");
    // Short names are padded on the left to 15 characters; a longer one is kept whole.
    EXPECT_EQ(app.todo.Get(3), L"# a_very_long_name_indeed.bal   ");
    EXPECT_EQ(app.todo.Get(4), L"#-          b.bal   2024-03-01 (12 days ago)/int.3  >OVERDUE DAYS: 9  kB: 2");

    app.options.SaveLastExecDate = UsageLogging::On;
    ListUsageDetails(app, host, kToday);
    EXPECT_EQ(app.todo.Get(0), kUsageListHeader);
}

TEST(UsageLog, IntervalPromptAndDeleteAskFirst) {
    TestTree tree;
    AppState app;
    ScriptedHost host{app};
    app.environment.SettingsFile = tree.Path(L"Fendra.ini");
    const std::wstring file = tree.WriteFile(L"job.bal", "x");

    // One input is used per call, in order; nullopt stands for Cancel.
    host.inputs = {std::nullopt, std::wstring(L" 14 ")};
    SetJobDueInterval(app.environment, host, file);
    // Cancel writes nothing, so the settings file is not even created.
    EXPECT_FALSE(IniFile(app.environment.SettingsFile).Exists());
    SetJobDueInterval(app.environment, host, file);
    EXPECT_EQ(IniFile(app.environment.SettingsFile).ReadInt(UsageSection(file), kKeyWarnDaysAgo, -1), 14);
    ASSERT_EQ(host.prompts.size(), 2u);
    // The prompt offers 0 because no interval is stored yet.
    EXPECT_EQ(host.prompts[0].text, L"SET: job.bal|Interval between backups in days (0=disable)|0");

    host.answers = {kAnswerNo, kAnswerYes};
    EXPECT_FALSE(DeleteBatchJobFile(app, host, file));
    EXPECT_TRUE(tree.Exists(L"job.bal"));
    app.environment.DefaultBatchFile = file;
    app.batch.lines = {L"still here"};
    EXPECT_TRUE(DeleteBatchJobFile(app, host, file));
    EXPECT_FALSE(tree.Exists(L"job.bal"));
    // Deleting the current batch file leaves both its name and the loaded lines in place, so the
    // user's text is not lost with the file.
    EXPECT_EQ(app.environment.DefaultBatchFile, file);
    EXPECT_EQ(app.batch.lines, std::vector<std::wstring>{L"still here"});
    EXPECT_EQ(host.prompts.back().text, L"Delete\r\n\r\n" + file);
}

// Rename Batch job file: the new name gets its .bal, never takes another
// file's place, refuses what cannot be a name, and the current batch file
// follows it.
TEST(UsageLog, RenameNeverOverwritesAndTheCurrentFileFollows) {
    TestTree tree;
    AppState app;
    ScriptedHost host{app};
    host.messagesExpected = true;
    app.environment.SettingsFile = tree.Path(L"Fendra.ini");
    const std::wstring file = tree.WriteFile(L"job.bal", "# job");
    tree.WriteFile(L"other.bal", "# other");
    app.environment.DefaultBatchFile = file;

    // Five inputs for the five calls below: Cancel, a taken name, a forbidden character, an
    // extension alone, and a good name with spaces around it.
    host.inputs = {std::nullopt, std::wstring(L"other"), std::wstring(L"a?b"), std::wstring(L" .bal"),
                   std::wstring(L" Nightly W\u00f6che ")};
    EXPECT_FALSE(RenameBatchJobFile(app, host, file)) << "Cancel";
    EXPECT_FALSE(RenameBatchJobFile(app, host, file)) << "a name taken";
    EXPECT_EQ(tree.ReadFile(L"other.bal"), "# other");
    EXPECT_EQ(tree.ReadFile(L"job.bal"), "# job");
    EXPECT_FALSE(RenameBatchJobFile(app, host, file)) << "no name";
    EXPECT_FALSE(RenameBatchJobFile(app, host, file)) << "no name before the extension";
    // Three errors for four failed calls, since Cancel is silent.
    EXPECT_EQ(host.PromptTexts(HostScript::Prompt::Error).size(), 3u);
    const auto renamed = RenameBatchJobFile(app, host, file);
    ASSERT_TRUE(renamed);
    // The outer spaces are trimmed, the inner one and the non-ASCII letter stay, and .bal is
    // added.
    EXPECT_EQ(*renamed, tree.Path(L"Nightly W\u00f6che.bal"));
    EXPECT_FALSE(tree.Exists(L"job.bal"));
    EXPECT_EQ(tree.ReadFile(L"Nightly W\u00f6che.bal"), "# job");
    EXPECT_EQ(app.environment.DefaultBatchFile, *renamed);
    EXPECT_EQ(host.prompts[0].text, L"RENAME: job.bal|New name of the batch file|job.bal");
}

}  // namespace
