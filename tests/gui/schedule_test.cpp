// The Schedule dialog of the Batch page, driven as a person drives it, with
// the tasks registered in a task scheduler folder of the test's own.
#include <gtest/gtest.h>

#include "app/schedule_dialog.h"
#include "gui/window_fixture.h"
#include "system/file_time.h"
#include "system/task_scheduler.h"

namespace gui_test {
namespace {

std::wstring TextOf(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

std::wstring ItemText(HWND dialog, int id) {
    wchar_t text[512] = {};
    GetDlgItemTextW(dialog, id, text, 512);
    return text;
}

// Sent, not posted, so the dialog has handled the click by the time this returns and a check may
// follow at once.
void ClickItem(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

class ScheduleTest : public WindowTest {
protected:
    void TearDown() override {
        TaskFolder folder;
        // A test that registered nothing has no folder to open and skips the cleanup. Where the
        // folder does open, Remove must succeed even if the dialog has already taken the task out;
        // the task goes first because the folder is removed only when empty.
        if (folder.Open(taskFolder, false)) {
            EXPECT_TRUE(folder.Remove(kName));
            EXPECT_TRUE(folder.RemoveFolderIfEmpty());
        }
        WindowTest::TearDown();
    }
    void StartOnBatchPage() {
        Start();
        // Set before the Batch page is shown and before any scheduling, so that the page works in
        // the test's folder from the start.
        window->Shell().taskFolder = taskFolder;
        ClickTab(Page::Batch);
    }
    // Selects the file's entry in the batch file list; its place.
    int SelectFile(const std::wstring& name) {
        HWND list = Control(ControlId::BatchFileList);
        const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // Matched by prefix, since the entry of a scheduled file carries a tab and more text
            // after the name.
            if (EntryText(i).rfind(name, 0) == 0) {
                ClickListEntry(list, i);
                return i;
            }
        }
        ADD_FAILURE() << "no entry for the file";
        return -1;
    }
    std::wstring EntryText(int index) {
        HWND list = Control(ControlId::BatchFileList);
        // LB_GETTEXTLEN leaves out the terminating null that LB_GETTEXT writes, hence one more;
        // the resize below drops it again.
        std::wstring text(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, index, 0)) + 1, L'\0');
        text.resize(static_cast<size_t>(SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()))));
        return text;
    }
    // Asks the scheduler itself, not the dialog or the list. Empty when the folder does not open
    // as well as when it holds no such task; a failed read also fails the test.
    std::optional<ScheduledTask> Task() {
        TaskFolder folder;
        std::optional<ScheduledTask> task;
        if (folder.Open(taskFolder, false)) EXPECT_TRUE(folder.Read(kName, NowLocal(), task));
        return task;
    }

    // A letter outside ASCII, spaces and an ampersand, all of which must come through the title,
    // the list and the task's name unchanged.
    static constexpr wchar_t kName[] = L"W\u00f6chentlich & Co.bal";
    // The process ID keeps simultaneous runs apart. Tests within one process share the name, so
    // each must leave no folder behind.
    const std::wstring taskFolder = L"FendraTest-gui-" + std::to_wstring(GetCurrentProcessId());
};

// The choices of the dialog become the plan: weekdays (Monday to Friday
// proposed), the time typed, on battery.
TEST_F(ScheduleTest, TheDialogsChoicesBecomeThePlan) {
    StartOnBatchPage();
    const std::wstring file = program.Path(kName);
    // Set up before the dialog is shown, because ShowScheduleDialog returns only after this
    // function has pressed OK.
    DialogAnswerer act([&](HWND d) {
        EXPECT_EQ(TextOf(d), std::wstring(L"Schedule ") + kName);
        EXPECT_TRUE(Checked(d, kScheduleDaily));
        EXPECT_EQ(ItemText(d, kScheduleTime), L"20:00");
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, kScheduleFirstDay + 1))) << "weekdays only for a weekly run";
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, kScheduleRemove)));
        EXPECT_EQ(ItemText(d, kScheduleState), L"Not scheduled yet.");
        ClickItem(d, kScheduleWeekly);
        EXPECT_FALSE(Checked(d, kScheduleDaily));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, kScheduleFirstDay + 1)));
        // A click toggles its box: of the proposed days 1 to 5, clearing 2, 3 and 5 leaves 1 and
        // 4.
        for (int day : {2, 3, 5}) ClickItem(d, kScheduleFirstDay + day);  // Tue, Wed, Fri off: Mon, Thu stay
        ClickItem(d, kScheduleBattery);
        SetDlgItemTextW(d, kScheduleTime, L"7:30");
        Press(d, IDOK);
    });
    const ScheduleDialogResult result = ShowScheduleDialog(window->Handle(), file, std::nullopt);
    EXPECT_EQ(result.choice, ScheduleChoice::Schedule);
    // Day n is bit n, so Monday and Thursday give 2 + 16 = 18; the last value is the battery box.
    EXPECT_EQ(result.plan, (TaskPlan{TaskSchedule::Weekly, 7, 30, (1u << 1) | (1u << 4), true}));
}

// Schedule... beside the list registers the task; the list shows it; the
// dialog opened again shows the task and removes it.
TEST_F(ScheduleTest, ScheduleRegistersTheTaskAndTheDialogOpenedAgainRemovesIt) {
    program.WriteFile(kName, "# weekly\r\n");
    StartOnBatchPage();
    const int entry = SelectFile(kName);
    ASSERT_GE(entry, 0);
    EXPECT_EQ(EntryText(entry), kName) << "no task yet";
    {
        // The block ends this answerer before the one for the second dialog is made.
        DialogAnswerer act([&](HWND d) {
            ClickItem(d, kScheduleAtLogOn);
            EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, kScheduleTime))) << "no time for a start at log-on";
            ClickItem(d, kScheduleBattery);
            Press(d, IDOK);
        });
        Click(CommandId::ScheduleBatchFile);
    }
    const auto task = Task();
    // Stops here without a task, as the next line dereferences it.
    ASSERT_TRUE(task);
    EXPECT_TRUE(task->definition.alsoOnBattery);
    EXPECT_EQ(EntryText(entry).rfind(std::wstring(kName) + L"\t", 0), 0u) << "the list marks the scheduled file";
    {
        DialogAnswerer act([&](HWND d) {
            EXPECT_TRUE(Checked(d, kScheduleBattery));
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, kScheduleRemove)));
            EXPECT_EQ(ItemText(d, kScheduleState).rfind(L"Scheduled: ", 0), 0u) << ItemText(d, kScheduleState);
            Press(d, kScheduleRemove);
        });
        Click(CommandId::ScheduleBatchFile);
    }
    EXPECT_FALSE(Task());
    EXPECT_EQ(EntryText(entry), kName);
}

// Hours run from 0 to 23 in one or two digits, minutes from 0 to 59 in exactly two, so "7:30"
// passes and "1:5" does not. A dot may replace the colon, and spaces around the time are ignored.
TEST(ScheduleDialog, TheTimeIsReadAsHoursAndMinutes) {
    struct Case {
        const wchar_t* text;
        std::optional<std::pair<int, int>> time;
    } cases[] = {
        {L"20:00", std::pair{20, 0}}, {L"7:30", std::pair{7, 30}}, {L" 07.05 ", std::pair{7, 5}},
        {L"0:00", std::pair{0, 0}},   {L"23:59", std::pair{23, 59}}, {L"24:00", std::nullopt},
        {L"12:60", std::nullopt},     {L"12", std::nullopt},         {L"1:5", std::nullopt},
        {L"", std::nullopt},          {L"ab:cd", std::nullopt},      {L"123:00", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseTimeOfDay(c.text), c.time) << std::string(c.text, c.text + wcslen(c.text));
}

// A name the task scheduler would change is refused before any dialog.
TEST_F(ScheduleTest, ANameWithAPercentSignIsRefusedWithTheReason) {
    program.WriteFile(L"100% sure.bal", "# job\r\n");
    StartOnBatchPage();
    ASSERT_GE(SelectFile(L"100% sure.bal"), 0);
    {
        DialogAnswerer reply([](HWND d) { Press(d, IDOK); });
        Click(CommandId::ScheduleBatchFile);
    }
    // An assertion, since back() on an empty list is undefined.
    ASSERT_FALSE(DialogAnswerer::Seen().empty());
    EXPECT_NE(DialogAnswerer::Seen().back().find(L"percent sign"), std::wstring::npos) << DialogAnswerer::Seen().back();
    TaskFolder folder;
    // Opened without creating it: failure shows that the refusal came before anything was
    // registered.
    EXPECT_FALSE(folder.Open(taskFolder, false));
}

}  // namespace
}  // namespace gui_test
