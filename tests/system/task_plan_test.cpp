/*
 * Checks how a program path and a batch file become the action of a scheduled run, and how a plan
 * becomes a next start and its wording. UnattendedRunAction gives either an action or a refusal
 * text; accepted actions are split by the system's parser and also handed to BatchFileOfAction, so
 * writing and reading are held to one form. The plan checks take their clock from the table, so no
 * result depends on the day of the run. No task is registered here.
 */
#include "system/task_plan.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "support/test_text.h"

namespace {

constexpr wchar_t kProgram[] = L"C:\\Program Files\\Fendra\\fendra.exe";

// How the program reads its command line: the system's own splitting.
std::vector<std::wstring> ArgumentsAsTheProgramReadsThem(const TaskAction& action) {
    // The program is quoted because its path holds a space: unquoted, the first argument would end
    // at C:\Program.
    const std::wstring line = L"\"" + action.program + L"\" " + action.arguments;
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(line.c_str(), &count);
    // The pointers and the strings they point to share one block, so the texts are copied out
    // before the single LocalFree.
    std::vector<std::wstring> out(argv, argv + count);
    LocalFree(argv);
    return out;
}

// Each name reaches the program as the one argument it is, followed by /Rs,
// and the run starts in the batch file's folder: what a person would type
// into the task scheduler.
TEST(UnattendedRunAction, EveryAcceptedNameReachesTheProgramUnchanged) {
    struct Case {
        const wchar_t* batchFile;
        const wchar_t* arguments;
        // Expected without a trailing backslash, except at a drive's root: C:\x.bal gives C:\,
        // since C: alone would mean the current folder of that drive.
        const wchar_t* folder;
    } cases[] = {
        {L"C:\\jobs\\daily.bal", L"\"C:\\jobs\\daily.bal\" /Rs", L"C:\\jobs"},
        {L"D:\\My Jobs\\weekly backup.BAL", L"\"D:\\My Jobs\\weekly backup.BAL\" /Rs", L"D:\\My Jobs"},
        {L"T:\\Sicherung\\W\u00f6chentlich \u65e5\u672c \U0001F4BE.bal",
         L"\"T:\\Sicherung\\W\u00f6chentlich \u65e5\u672c \U0001F4BE.bal\" /Rs", L"T:\\Sicherung"},
        // Characters a command shell would act on mean nothing here: no
        // shell stands between the scheduler and the program.
        {L"C:\\jobs\\Tom & Jerry's ^(copy) <1>.bal", L"\"C:\\jobs\\Tom & Jerry's ^(copy) <1>.bal\" /Rs", L"C:\\jobs"},
        {L"C:\\x.bal", L"\"C:\\x.bal\" /Rs", L"C:\\"},
        {L"\\\\server\\jobs\\nightly.bal", L"\"\\\\server\\jobs\\nightly.bal\" /Rs", L"\\\\server\\jobs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.batchFile));
        const UnattendedActionResult result = UnattendedRunAction(kProgram, c.batchFile);
        // Must stop the test on a refusal, because the lines below dereference the action.
        ASSERT_TRUE(result.action) << Narrow(result.refusal);
        EXPECT_EQ(result.action->program, kProgram);
        EXPECT_EQ(result.action->arguments, c.arguments);
        EXPECT_EQ(result.action->workingFolder, c.folder);
        // Exactly three arguments. Without its quotes, D:\My Jobs\weekly backup.BAL would fall
        // into three pieces and make five.
        EXPECT_EQ(ArgumentsAsTheProgramReadsThem(*result.action),
                  (std::vector<std::wstring>{kProgram, c.batchFile, L"/Rs"}));
        EXPECT_EQ(BatchFileOfAction(*result.action), std::wstring(c.batchFile));
    }
}

// A name the scheduler or the command line would change is refused, and the
// message says which character and what to do.
TEST(UnattendedRunAction, NamesThatWouldNotArriveUnchangedAreRefusedWithTheReason) {
    struct Case {
        const wchar_t* program;
        std::wstring batchFile;
        const wchar_t* reasonPart;
    } cases[] = {
        {kProgram, L"C:\\jobs\\100%.bal", L"percent sign"},
        {kProgram, L"C:\\jobs\\%USERNAME%.bal", L"percent sign"},
        {kProgram, L"C:\\50% off\\a.bal", L"percent sign"},
        {kProgram, L"C:\\jobs\\say \"hi\".bal", L"quotation mark"},
        {kProgram, L"C:\\jobs\\two\r\nlines.bal", L"control character"},
        {kProgram, L"C:\\jobs\\tab\there.bal", L"control character"},
        {kProgram, std::wstring(L"C:\\jobs\\") + wchar_t(0xD800) + L"x.bal", L"not valid text"},
        {kProgram, L"daily.bal", L"whole path"},
        {kProgram, L"\\jobs\\daily.bal", L"whole path"},
        {kProgram, L"\\\\?\\C:\\jobs\\daily.bal", L"whole path"},
        {kProgram, L"C:\\jobs\\daily.txt", L"(.bal)"},
        {kProgram, L"", L"Save it first"},
        {L"C:\\100% tools\\fendra.exe", L"C:\\jobs\\daily.bal", L"program's own path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.batchFile));
        const UnattendedActionResult result = UnattendedRunAction(c.program, c.batchFile);
        EXPECT_FALSE(result.action);
        EXPECT_NE(result.refusal.find(c.reasonPart), std::wstring::npos) << Narrow(result.refusal);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix check. It holds for the row that refuses the program's own path too.
        EXPECT_EQ(result.refusal.rfind(L"This batch file cannot be scheduled:", 0), 0u);
    }
}

// Reading back is strict: text that differs from the quoted name plus /Rs yields no batch file
// instead of a best guess.
TEST(UnattendedRunAction, OnlyTheProgramsOwnFormReadsBackAsABatchFile) {
    EXPECT_EQ(BatchFileOfAction({kProgram, L"\"C:\\a b.bal\" /Rs", L"C:\\"}), L"C:\\a b.bal");
    // In turn: no quotes, another switch, an extra argument, nothing at all, a quote inside the
    // name, and a lone quote that would have to be both the opening and the closing one.
    for (const wchar_t* arguments : {L"C:\\a.bal /Rs", L"\"C:\\a.bal\" /R", L"\"C:\\a.bal\" /Rs /x", L"",
                                     L"\"C:\\a\" b.bal\" /Rs", L"\" /Rs"})
        EXPECT_FALSE(BatchFileOfAction({kProgram, arguments, L"C:\\"})) << Narrow(arguments);
    // The task is named after the last part of the path, extension included.
    EXPECT_EQ(TaskNameOfBatchFile(L"C:\\jobs\\Tom & Jerry.bal"), L"Tom & Jerry.bal");
}

TEST(TaskPlan, NextRunAndWords) {
    const DateTime tuesdayMorning{2027, 1, 5, 9, 15, 0, 0};  // a Tuesday
    // Earlier than every "now" in the table, so it holds nothing back. Only the row with a first
    // start of 1 February 2027 shows that bound at work.
    const DateTime longAgo{2020, 1, 1, 0, 0, 0, 0};
    // Bit n stands for weekday n, counted from Sunday as 0. The wording still lists Monday first,
    // so Sunday and Monday together read "Mon, Sun".
    constexpr unsigned kMonday = 1u << 1, kTuesday = 1u << 2, kFriday = 1u << 5, kSunday = 1u << 0;
    struct Case {
        TaskPlan plan;
        DateTime now;
        DateTime firstStart;
        std::optional<DateTime> next;
        const wchar_t* words;
    } cases[] = {
        {{TaskSchedule::Daily, 20, 0}, tuesdayMorning, longAgo, DateTime{2027, 1, 5, 20, 0, 0, 0}, L"daily at 20:00"},
        {{TaskSchedule::Daily, 9, 15}, tuesdayMorning, longAgo, DateTime{2027, 1, 6, 9, 15, 0, 0}, L"daily at 09:15"},
        {{TaskSchedule::Daily, 6, 5}, tuesdayMorning, DateTime{2027, 2, 1, 6, 5, 0, 0}, DateTime{2027, 2, 1, 6, 5, 0, 0},
         L"daily at 06:05"},
        {{TaskSchedule::Daily, 23, 30}, DateTime{2027, 12, 31, 23, 45, 0, 0}, longAgo, DateTime{2028, 1, 1, 23, 30, 0, 0},
         L"daily at 23:30"},
        {{TaskSchedule::Weekly, 8, 0, kMonday | kFriday}, tuesdayMorning, longAgo, DateTime{2027, 1, 8, 8, 0, 0, 0},
         L"Mon, Fri at 08:00"},
        {{TaskSchedule::Weekly, 10, 0, kTuesday}, tuesdayMorning, longAgo, DateTime{2027, 1, 5, 10, 0, 0, 0},
         L"Tue at 10:00"},
        {{TaskSchedule::Weekly, 9, 0, kTuesday}, tuesdayMorning, longAgo, DateTime{2027, 1, 12, 9, 0, 0, 0},
         L"Tue at 09:00"},
        {{TaskSchedule::Weekly, 7, 0, kSunday | kMonday}, tuesdayMorning, longAgo, DateTime{2027, 1, 10, 7, 0, 0, 0},
         L"Mon, Sun at 07:00"},
        {{TaskSchedule::Weekly, 7, 0, kAllWeekdays}, tuesdayMorning, longAgo, DateTime{2027, 1, 6, 7, 0, 0, 0},
         L"daily at 07:00"},
        {{TaskSchedule::Weekly, 7, 0, 0}, tuesdayMorning, longAgo, std::nullopt, L" at 07:00"},
        {{TaskSchedule::AtLogOn}, tuesdayMorning, longAgo, std::nullopt, L"at log-on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(PlanText(c.plan)));
        // The next run lies strictly after now: at 09:15 a daily 09:15 start moves to tomorrow,
        // and a Tuesday 09:00 start moves a full week, from the 5th to the 12th. Plans without a
        // day or started at log-on have no next run.
        EXPECT_EQ(NextRunOf(c.plan, c.now, c.firstStart), c.next);
        // A weekly plan with all seven days is worded as daily.
        EXPECT_EQ(PlanText(c.plan), c.words);
    }
    // The table above passes this same dayless plan to NextRunOf and PlanText, so both must cope
    // with plans that are not complete.
    EXPECT_FALSE(PlanIsComplete({TaskSchedule::Weekly, 7, 0, 0}));
    EXPECT_FALSE(PlanIsComplete({TaskSchedule::Daily, 24, 0}));
    EXPECT_TRUE(PlanIsComplete({TaskSchedule::AtLogOn}));
    EXPECT_EQ(RunTimeText(DateTime{2027, 1, 5, 20, 0, 0, 0}), L"Tue 2027-01-05 20:00");
}

}  // namespace
