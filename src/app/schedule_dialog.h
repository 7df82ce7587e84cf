// The Schedule dialog of a saved batch file: daily at a time, on chosen
// weekdays at a time, or at log-on; also on battery; the task's present
// state; Remove; and the way to the task scheduler's own window for what is
// set there (a run without log-on).
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "batch/batch_schedule.h"
#include "system/task_plan.h"

inline constexpr wchar_t kScheduleCommandText[] = L"Sc&hedule...";

// Control ids of the dialog (the window tests drive it by them).
enum ScheduleDialogId : WORD {
    kScheduleDaily = 300,
    kScheduleWeekly,
    kScheduleAtLogOn,
    kScheduleTime,
    kScheduleBattery,
    kScheduleState,
    kScheduleRemove,
    kScheduleOpenScheduler,
    kScheduleIntro,
    kScheduleTimeLabel,
    kScheduleLogOnNote,
    kScheduleFirstDay = 320,  // + 0 Sunday ... + 6 Saturday
};

enum class ScheduleChoice { Cancel, Schedule, Remove };

struct ScheduleDialogResult {
    ScheduleChoice choice = ScheduleChoice::Cancel;
    TaskPlan plan;
};

// The time typed as "hh:mm" (or "h:mm", "hh.mm"), or nothing.
[[nodiscard]] std::optional<std::pair<int, int>> ParseTimeOfDay(std::wstring_view text);

// Shows the dialog for `batchFile` with its present task (nothing: none yet).
ScheduleDialogResult ShowScheduleDialog(HWND owner, const std::wstring& batchFile,
                                        const std::optional<BatchFileTask>& task);
