// The Windows task scheduler, through its own COM interface (Task Scheduler
// 2.0): Fendra's tasks live in one folder of it, each registered from a task
// definition that this file writes and read back from the definition the
// scheduler holds. Failures are status codes; nothing throws.
#pragma once

#include <windows.h>
#include <taskschd.h>

#include <optional>
#include <string>
#include <string_view>

#include "system/com_object.h"
#include "system/date_time.h"
#include "system/task_plan.h"

// S_OK or the failing call's HRESULT.
struct [[nodiscard]] TaskStatus {
    HRESULT code = S_OK;

    [[nodiscard]] bool ok() const { return SUCCEEDED(code); }
    explicit operator bool() const { return ok(); }
};
// The system's words for a failure of the task scheduler.
[[nodiscard]] std::wstring TaskStatusText(TaskStatus status);

// A task definition as far as Fendra reads it.
struct TaskDefinition {
    // Nothing when the triggers are not one start of ours (changed in the
    // task scheduler's own window, or not kept by the scheduler).
    std::optional<TaskPlan> plan;
    // Nothing unless the task starts exactly one program.
    std::optional<TaskAction> action;
    // The first start the plan counts from (its start boundary).
    DateTime firstStart;
    bool alsoOnBattery = false;
    bool enabled = true;
};

// The definition that registers `plan` and `action`, first starting at
// `firstStart` (local time), for the user `userId` (DOMAIN\name), as the
// task scheduler's XML.
[[nodiscard]] std::wstring TaskDefinitionXml(const TaskPlan& plan, const TaskAction& action, const DateTime& firstStart,
                                             std::wstring_view userId);
// Reads such a definition (also one the scheduler wrote itself); nothing for
// text that is no task definition.
[[nodiscard]] std::optional<TaskDefinition> ReadTaskDefinitionXml(std::wstring_view xml);

struct ScheduledTask {
    std::wstring name;
    TaskDefinition definition;
    // The scheduler's own next start, or the plan's when it does not say;
    // nothing for a start at log-on or a disabled task.
    std::optional<DateTime> nextRun;
};

// The account the program runs in, as DOMAIN\name; empty when unknown.
[[nodiscard]] std::wstring CurrentUserAccount();

// One folder of the task scheduler of this computer, for the life of the
// object (COM stays initialised as long).
class TaskFolder {
public:
    TaskFolder() = default;
    TaskFolder(const TaskFolder&) = delete;
    TaskFolder& operator=(const TaskFolder&) = delete;

    // Connects and opens "\<folderName>"; makes it first when it is missing
    // and `createIfMissing`. A missing folder is status
    // HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND).
    TaskStatus Open(std::wstring_view folderName, bool createIfMissing);

    // Registers the task `name`, replacing a task of that name.
    TaskStatus Register(std::wstring_view name, const TaskPlan& plan, const TaskAction& action,
                        const DateTime& firstStart);
    // The task `name`, or nothing (with an ok status) when there is none.
    TaskStatus Read(std::wstring_view name, const DateTime& now, std::optional<ScheduledTask>& task);
    // Removes the task `name`; a task that is not there is no failure.
    TaskStatus Remove(std::wstring_view name);
    // Removes the folder itself when it holds no task any more.
    TaskStatus RemoveFolderIfEmpty();

private:
    ComApartment apartment_;  // first in, last out
    ComPtr<ITaskService> service_;
    ComPtr<ITaskFolder> folder_;
    std::wstring folderName_;
};
