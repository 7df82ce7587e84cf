// The task scheduler through its real interface, in a folder of the tests'
// own that each test removes again; never the program's own folder.
#include "system/task_scheduler.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_text.h"
#include "support/wine_files.h"

namespace {

constexpr wchar_t kProgram[] = L"C:\\Program Files\\Fendra\\fendra.exe";
const DateTime kFirstStart{2027, 1, 5, 0, 0, 0, 0};
const DateTime kNow{2027, 1, 5, 9, 15, 0, 0};  // a Tuesday

// Wine's task scheduler (measured with Wine 8) registers, finds, reads the
// settings of and removes tasks, but writes the definition again without its
// triggers and without the program of its action, and knows no next start:
// the checks of what reads back differ there (RunsUnderWine).

TaskAction ActionFor(const std::wstring& batchFile) {
    const UnattendedActionResult result = UnattendedRunAction(kProgram, batchFile);
    EXPECT_TRUE(result.action) << Narrow(result.refusal);
    return result.action.value_or(TaskAction{});
}

// What goes to the scheduler reads back as the plan and the program line it
// was made of, for every kind of start and names the definition's text must
// escape.
TEST(TaskDefinition, EveryPlanAndNameReadsBackFromItsDefinition) {
    constexpr unsigned kMonWedFri = (1u << 1) | (1u << 3) | (1u << 5);
    const TaskPlan plans[] = {
        {TaskSchedule::Daily, 20, 0, 0, false},
        {TaskSchedule::Daily, 6, 45, 0, true},
        {TaskSchedule::Weekly, 23, 59, kMonWedFri, false},
        {TaskSchedule::Weekly, 0, 0, kAllWeekdays, true},
        {TaskSchedule::AtLogOn, 0, 0, 0, false},
        {TaskSchedule::AtLogOn, 0, 0, 0, true},
    };
    const std::wstring files[] = {L"C:\\jobs\\daily.bal", L"D:\\My Jobs\\Tom & Jerry's <copy>.bal",
                                  L"T:\\Sicherung\\W\u00f6chentlich \u65e5\u672c \U0001F4BE.bal"};
    for (const TaskPlan& plan : plans) {
        for (const std::wstring& file : files) {
            SCOPED_TRACE(Narrow(PlanText(plan) + L" " + file));
            const TaskAction action = ActionFor(file);
            const auto read = ReadTaskDefinitionXml(TaskDefinitionXml(plan, action, kFirstStart, L"PC\\Anna"));
            ASSERT_TRUE(read);
            EXPECT_EQ(read->plan, plan);
            EXPECT_EQ(read->action, action);
            EXPECT_EQ(read->alsoOnBattery, plan.alsoOnBattery);
            EXPECT_TRUE(read->enabled);
            if (plan.schedule != TaskSchedule::AtLogOn) {
                EXPECT_EQ(read->firstStart, (DateTime{2027, 1, 5, plan.hour, plan.minute, 0, 0}));
            }
        }
    }
}

// A definition as the scheduler gives it back after a person changed it in
// its own window: the parts Fendra does not make are no plan of Fendra's,
// and are not read as one.
TEST(TaskDefinition, WhatIsNotOneOfOurStartsIsNoPlan) {
    const std::wstring head =
        L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<Task version=\"1.4\" "
        L"xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">\r\n";
    const std::wstring action =
        L"<Actions Context=\"Author\">\r\n  <Exec>\r\n    <Command>C:\\Tools\\fendra.exe</Command>\r\n"
        L"    <Arguments>\"C:\\jobs\\a &amp; b.bal\" /Rs</Arguments>\r\n  </Exec>\r\n</Actions>\r\n";
    const std::wstring weekly =
        L"<CalendarTrigger><StartBoundary>2026-12-01T07:30:00+01:00</StartBoundary><ScheduleByWeek><DaysOfWeek>"
        L"<Sunday /><Saturday /></DaysOfWeek></ScheduleByWeek></CalendarTrigger>";
    struct Case {
        const char* what;
        std::wstring triggers;
        bool isPlan;
    } cases[] = {
        {"weekly, interval left at its default", weekly, true},
        {"two triggers", weekly + L"<LogonTrigger />", false},
        {"every second day", L"<CalendarTrigger><StartBoundary>2026-12-01T07:30:00</StartBoundary><ScheduleByDay>"
                             L"<DaysInterval>2</DaysInterval></ScheduleByDay></CalendarTrigger>", false},
        {"monthly", L"<CalendarTrigger><StartBoundary>2026-12-01T07:30:00</StartBoundary><ScheduleByMonth>"
                    L"<DaysOfMonth><Day>1</Day></DaysOfMonth></ScheduleByMonth></CalendarTrigger>", false},
        {"at boot", L"<BootTrigger />", false},
        {"none", L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto read = ReadTaskDefinitionXml(head + L"<Triggers>" + c.triggers + L"</Triggers>\r\n" +
                                                L"<Settings><Enabled>false</Enabled></Settings>" + action + L"</Task>");
        ASSERT_TRUE(read);
        EXPECT_EQ(read->plan.has_value(), c.isPlan);
        ASSERT_TRUE(read->action);
        EXPECT_EQ(read->action->program, L"C:\\Tools\\fendra.exe");
        EXPECT_EQ(BatchFileOfAction(*read->action), L"C:\\jobs\\a & b.bal");
        EXPECT_EQ(read->action->workingFolder, L"");
        EXPECT_FALSE(read->enabled);
        // The schema's defaults: a task does not start on battery.
        EXPECT_FALSE(read->alsoOnBattery);
    }
    const auto weeklyPlan = ReadTaskDefinitionXml(head + L"<Triggers>" + weekly + L"</Triggers>" + action + L"</Task>");
    ASSERT_TRUE(weeklyPlan && weeklyPlan->plan);
    EXPECT_EQ(*weeklyPlan->plan, (TaskPlan{TaskSchedule::Weekly, 7, 30, 1u | (1u << 6), false}));

    for (const wchar_t* notATask : {L"", L"<Task><Actions>", L"<Other/>", L"plain text"})
        EXPECT_FALSE(ReadTaskDefinitionXml(notATask)) << Narrow(notATask);
    // Two programs are not the one run Fendra registers.
    const auto twoActions = ReadTaskDefinitionXml(head + L"<Actions><Exec><Command>a.exe</Command></Exec><Exec>"
                                                         L"<Command>b.exe</Command></Exec></Actions></Task>");
    ASSERT_TRUE(twoActions);
    EXPECT_FALSE(twoActions->action);
}

class TaskSchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(folderName, std::wstring(kTaskFolderName));
        ASSERT_TRUE(folder.Open(folderName, true)) << Narrow(TaskStatusText(folder.Open(folderName, true)));
    }
    void TearDown() override {
        for (const std::wstring& name : names) {
            const TaskStatus removed = folder.Remove(name);
            EXPECT_TRUE(removed) << std::hex << removed.code;
        }
        const TaskStatus gone = folder.RemoveFolderIfEmpty();
        EXPECT_TRUE(gone) << std::hex << gone.code;
    }

    const std::wstring folderName = L"FendraTest-" + std::to_wstring(GetCurrentProcessId());
    const std::wstring names[2] = {L"daily jobs.bal", L"W\u00f6chentlich \u65e5\u672c & Co.bal"};
    TaskFolder folder;
};

// Registered, read back, changed and removed through the scheduler itself.
TEST_F(TaskSchedulerTest, RegisterReadChangeAndRemove) {
    const std::wstring file = L"T:\\jobs\\" + names[1];
    const TaskAction action = ActionFor(file);
    const TaskPlan daily{TaskSchedule::Daily, 20, 0, 0, false};
    const TaskPlan weekly{TaskSchedule::Weekly, 7, 30, (1u << 1) | (1u << 4), true};

    std::optional<ScheduledTask> task;
    ASSERT_TRUE(folder.Read(names[1], kNow, task));
    EXPECT_FALSE(task) << "no task before it is registered";

    ASSERT_TRUE(folder.Register(names[1], daily, action, kFirstStart));
    ASSERT_TRUE(folder.Read(names[1], kNow, task));
    ASSERT_TRUE(task);
    EXPECT_EQ(task->name, names[1]);
    EXPECT_FALSE(task->definition.alsoOnBattery);
    EXPECT_TRUE(task->definition.enabled);
    if (RunsUnderWine()) {
        EXPECT_FALSE(task->definition.plan);
        EXPECT_FALSE(task->definition.action);
    } else {
        EXPECT_EQ(task->definition.plan, daily);
        EXPECT_EQ(task->definition.action, action);
        EXPECT_EQ(task->nextRun, (DateTime{2027, 1, 5, 20, 0, 0, 0}));
    }

    // Registering again under the same name changes the task.
    ASSERT_TRUE(folder.Register(names[1], weekly, action, kFirstStart));
    ASSERT_TRUE(folder.Read(names[1], kNow, task));
    ASSERT_TRUE(task);
    EXPECT_TRUE(task->definition.alsoOnBattery);
    if (!RunsUnderWine()) {
        EXPECT_EQ(task->definition.plan, weekly);
    }

    // A second task beside it, then the first removed: the other stays.
    ASSERT_TRUE(folder.Register(names[0], {TaskSchedule::AtLogOn}, ActionFor(L"T:\\jobs\\" + names[0]), kFirstStart));
    ASSERT_TRUE(folder.Remove(names[1]));
    ASSERT_TRUE(folder.Read(names[1], kNow, task));
    EXPECT_FALSE(task);
    EXPECT_TRUE(folder.Remove(names[1])) << "removing a task that is gone is no failure";
    ASSERT_TRUE(folder.Read(names[0], kNow, task));
    ASSERT_TRUE(task);
    EXPECT_FALSE(task->nextRun) << "a start at log-on has no time";

    // The folder goes only once it is empty.
    ASSERT_TRUE(folder.RemoveFolderIfEmpty());
    TaskFolder again;
    ASSERT_TRUE(again.Open(folderName, false));
    ASSERT_TRUE(folder.Remove(names[0]));
    ASSERT_TRUE(folder.RemoveFolderIfEmpty());
    EXPECT_EQ(again.Open(folderName, false).code, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    ASSERT_TRUE(folder.Open(folderName, true)) << "made again when missing";
}

// An incomplete plan never reaches the scheduler.
TEST_F(TaskSchedulerTest, AWeeklyPlanWithoutADayIsRefused) {
    EXPECT_EQ(folder.Register(names[0], {TaskSchedule::Weekly, 7, 0, 0}, ActionFor(L"C:\\a.bal"), kFirstStart).code,
              E_INVALIDARG);
    std::optional<ScheduledTask> task;
    ASSERT_TRUE(folder.Read(names[0], kNow, task));
    EXPECT_FALSE(task);
}

}  // namespace
