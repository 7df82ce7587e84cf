// Scheduling batch files through the task scheduler itself, in a folder of
// the tests' own that each test removes again.
#include "batch/batch_schedule.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "support/scripted_host.h"
#include "support/test_text.h"
#include "support/wine_files.h"

namespace {

constexpr wchar_t kProgram[] = L"C:\\Program Files\\Fendra\\fendra.exe";
const DateTime kNow{2027, 1, 5, 9, 15, 0, 0};
const TaskPlan kDaily{TaskSchedule::Daily, 20, 0, 0, false};

class BatchScheduleTest : public ::testing::Test {
protected:
    void TearDown() override {
        TaskFolder folder;
        if (!folder.Open(taskFolder, false)) return;
        for (const std::wstring& file : {weekly, daily, renamed}) EXPECT_TRUE(folder.Remove(TaskNameOfBatchFile(file)));
        EXPECT_TRUE(folder.RemoveFolderIfEmpty());
    }
    [[nodiscard]] bool HasTask(const std::wstring& file) {
        ScriptedHost quiet;
        return ReadBatchFileTask(quiet, taskFolder, file, kNow).has_value();
    }

    const std::wstring taskFolder = L"FendraTest-batch-" + std::to_wstring(GetCurrentProcessId());
    const std::wstring weekly = L"T:\\jobs\\W\u00f6chentlich & Co.bal";
    const std::wstring daily = L"T:\\jobs\\daily.bal";
    const std::wstring renamed = L"T:\\jobs\\nightly.bal";
    ScriptedHost host;
};

TEST_F(BatchScheduleTest, ANameThatCannotArriveUnchangedIsRefusedAndRegistersNothing) {
    host.messagesExpected = true;
    EXPECT_FALSE(ScheduleBatchFile(host, taskFolder, kProgram, L"T:\\jobs\\100%.bal", kDaily, kNow));
    ASSERT_EQ(host.prompts.size(), 1u);
    EXPECT_EQ(host.prompts[0].kind, ScriptedHost::Prompt::Error);
    EXPECT_NE(host.prompts[0].text.find(L"percent sign"), std::wstring::npos) << Narrow(host.prompts[0].text);
    TaskFolder folder;
    EXPECT_EQ(folder.Open(taskFolder, false).code, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)) << "no folder made";
}

// The folder is made with the first task; the list finds each file's task by
// its name, in any letter case; removing the last task removes the folder.
TEST_F(BatchScheduleTest, RegisteredTasksShowInTheListAndGoWithTheirFolder) {
    ASSERT_TRUE(ScheduleBatchFile(host, taskFolder, kProgram, weekly,
                                  {TaskSchedule::Weekly, 7, 30, (1u << 1) | (1u << 4), true}, kNow));
    ASSERT_TRUE(ScheduleBatchFile(host, taskFolder, kProgram, daily, kDaily, kNow));
    EXPECT_TRUE(host.prompts.empty());

    const BatchFileTasks tasks = ReadBatchFileTasks(
        taskFolder, L"T:\\jobs", {L"w\u00d6chentlich & co.bal", L"daily.bal", L"unscheduled.bal"}, kNow);
    ASSERT_EQ(tasks.size(), 2u);
    ASSERT_TRUE(tasks.count(L"DAILY.BAL"));
    const BatchFileTask& found = tasks.at(L"w\u00d6chentlich & co.bal");
    EXPECT_FALSE(found.runsAnotherFile);
    EXPECT_TRUE(found.task.definition.alsoOnBattery);
    if (RunsUnderWine()) {
        // Wine keeps no trigger: the list can only say that there is a task.
        EXPECT_EQ(TaskListNote(found), L"scheduled");
        EXPECT_EQ(TaskDescription(found),
                  L"Scheduled: as set in the task scheduler (OK replaces it with the choice above)");
    } else {
        EXPECT_EQ(TaskListNote(found), L"Thu 07:30");
        EXPECT_EQ(TaskDescription(found), L"Scheduled: Mon, Thu at 07:30; next run Thu 2027-01-07 07:30");
        EXPECT_EQ(TaskListNote(tasks.at(L"daily.bal")), L"Tue 20:00");
    }

    ASSERT_TRUE(RemoveBatchFileTask(host, taskFolder, weekly));
    EXPECT_FALSE(HasTask(weekly));
    EXPECT_TRUE(HasTask(daily));
    ASSERT_TRUE(RemoveBatchFileTask(host, taskFolder, daily));
    EXPECT_TRUE(RemoveBatchFileTask(host, taskFolder, daily)) << "nothing left to remove is no failure";
    TaskFolder folder;
    EXPECT_EQ(folder.Open(taskFolder, false).code, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(host.prompts.empty());
}

// Deleting a scheduled file asks about its task: No keeps it, Yes removes
// it; a file without a task asks nothing.
TEST_F(BatchScheduleTest, DeletingAScheduledFileOffersToRemoveItsTask) {
    ASSERT_TRUE(ScheduleBatchFile(host, taskFolder, kProgram, daily, kDaily, kNow));
    host.answers = {kAnswerNo};
    OfferToRemoveTaskOfDeletedFile(host, taskFolder, daily);
    ASSERT_EQ(host.prompts.size(), 1u);
    EXPECT_EQ(host.prompts[0].style, kStyleYesNoQuestion);
    EXPECT_NE(host.prompts[0].text.find(L"\"daily.bal\""), std::wstring::npos) << Narrow(host.prompts[0].text);
    EXPECT_TRUE(HasTask(daily));
    host.answers = {kAnswerYes};
    OfferToRemoveTaskOfDeletedFile(host, taskFolder, daily);
    EXPECT_FALSE(HasTask(daily));
    host.prompts.clear();
    OfferToRemoveTaskOfDeletedFile(host, taskFolder, weekly);
    EXPECT_TRUE(host.prompts.empty());
}

// Renaming a scheduled file: Cancel leaves the task, No removes it (it
// would find no file), Yes gives the new name the same plan.
TEST_F(BatchScheduleTest, RenamingAScheduledFileOffersToMoveItsTask) {
    ASSERT_TRUE(ScheduleBatchFile(host, taskFolder, kProgram, daily, kDaily, kNow));
    host.answers = {kAnswerCancel};
    OfferToMoveTaskOfRenamedFile(host, taskFolder, kProgram, daily, renamed, kNow);
    EXPECT_TRUE(HasTask(daily));
    EXPECT_FALSE(HasTask(renamed));
    if (!RunsUnderWine()) {
        host.answers = {kAnswerYes};
        OfferToMoveTaskOfRenamedFile(host, taskFolder, kProgram, daily, renamed, kNow);
        EXPECT_FALSE(HasTask(daily));
        ASSERT_TRUE(HasTask(renamed));
        ScriptedHost quiet;
        EXPECT_EQ(ReadBatchFileTask(quiet, taskFolder, renamed, kNow)->task.definition.plan, kDaily);
        ASSERT_TRUE(ScheduleBatchFile(host, taskFolder, kProgram, daily, kDaily, kNow));
    }
    host.answers = {kAnswerNo};
    OfferToMoveTaskOfRenamedFile(host, taskFolder, kProgram, daily, renamed, kNow);
    EXPECT_FALSE(HasTask(daily));
    EXPECT_EQ(host.prompts.back().style, kStyleYesNoCancelQuestion);
}

}  // namespace
