// What a scheduled unattended run of a batch file is: when it starts (daily
// at a time, on chosen weekdays at a time, or at log-on), whether it may run
// on battery, and the program line it starts. The line is built here, and
// only from paths that reach the program unchanged.
// Pure text and date arithmetic: no system calls.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "system/date_time.h"

// The folder of the task scheduler that holds Fendra's tasks.
inline constexpr wchar_t kTaskFolderName[] = L"Fendra";

enum class TaskSchedule { Daily, Weekly, AtLogOn };

// Days of the week as the task scheduler counts them: bit 0 Sunday to bit 6
// Saturday.
inline constexpr unsigned kAllWeekdays = 0x7F;

struct TaskPlan {
    TaskSchedule schedule = TaskSchedule::Daily;
    int hour = 20;
    int minute = 0;
    unsigned weekdays = 0;  // Weekly only
    bool alsoOnBattery = false;

    bool operator==(const TaskPlan&) const = default;
};

// The program a task starts, its arguments and the folder it starts in,
// exactly as the task scheduler holds them.
struct TaskAction {
    std::wstring program;
    std::wstring arguments;
    std::wstring workingFolder;

    bool operator==(const TaskAction&) const = default;
};

// The second argument of a scheduled run: unattended, report saved.
inline constexpr wchar_t kScheduledRunSwitch[] = L"/Rs";

// The action of an unattended run of `batchFile` by `program`, or the
// reason, for the person, why these paths cannot be handed to the task
// scheduler without changing what runs.
struct UnattendedActionResult {
    std::optional<TaskAction> action;
    std::wstring refusal;
};
[[nodiscard]] UnattendedActionResult UnattendedRunAction(std::wstring_view program, std::wstring_view batchFile);

// The batch file an action of the form above runs, or nothing for any other
// action (a task changed by hand, or one the scheduler kept no action of).
[[nodiscard]] std::optional<std::wstring> BatchFileOfAction(const TaskAction& action);

// The task of a batch file carries the file's name.
[[nodiscard]] std::wstring TaskNameOfBatchFile(std::wstring_view batchFile);

// The plan can be registered: a time of day, and at least one weekday for a
// weekly plan.
[[nodiscard]] bool PlanIsComplete(const TaskPlan& plan);

// The next start of the plan after `now` (local time), at or after
// `firstStart`; nothing for a run at log-on, which has no time of its own.
[[nodiscard]] std::optional<DateTime> NextRunOf(const TaskPlan& plan, const DateTime& now,
                                                const DateTime& firstStart);

// The plan in words: "daily at 20:00", "Mon, Wed, Fri at 06:30", "at log-on".
[[nodiscard]] std::wstring PlanText(const TaskPlan& plan);
// A start time in words: "Tue 2027-01-05 20:00".
[[nodiscard]] std::wstring RunTimeText(const DateTime& time);
// The short name of a weekday, 0 Sunday to 6 Saturday.
[[nodiscard]] std::wstring_view WeekdayName(int day);
// 0 Sunday to 6 Saturday.
[[nodiscard]] int WeekdayOf(const Date& date);
