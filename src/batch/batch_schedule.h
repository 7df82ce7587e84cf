// Scheduled runs of batch files: each saved batch file may have one task in
// the task scheduler's Fendra folder, named after the file, that runs it
// unattended with its report saved beside it (fendra.exe "<file>" /Rs). The
// window's Schedule dialog, its batch file list and its Delete command use
// these; the person hears of every failure.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "system/date_time.h"
#include "system/host.h"
#include "system/task_plan.h"
#include "system/task_scheduler.h"

// The task of one batch file as the list and the dialog show it.
struct BatchFileTask {
    ScheduledTask task;
    // The task of this name runs a batch file of another folder.
    bool runsAnotherFile = false;
};

struct NameLess {
    bool operator()(const std::wstring& a, const std::wstring& b) const;
};
using BatchFileTasks = std::map<std::wstring, BatchFileTask, NameLess>;

// The tasks of the batch files `names` of `folder`, by file name, read over
// one connection; files without a task are left out. Nothing at all when the
// scheduler cannot be reached (the list then shows no tasks).
[[nodiscard]] BatchFileTasks ReadBatchFileTasks(std::wstring_view taskFolder, const std::wstring& folder,
                                                const std::vector<std::wstring>& names, const DateTime& now);
// The task of one batch file, or nothing; a scheduler that cannot be reached
// is told to the person.
[[nodiscard]] std::optional<BatchFileTask> ReadBatchFileTask(Host& host, std::wstring_view taskFolder,
                                                             const std::wstring& batchFile, const DateTime& now);

// What the batch file list shows beside a file with a task: its next start
// ("Tue 20:00"), "at log-on", "off" for a disabled task, or "scheduled" when the
// scheduler does not say.
[[nodiscard]] std::wstring TaskListNote(const BatchFileTask& task);
// What the dialog shows of a task: its plan and next start in words.
[[nodiscard]] std::wstring TaskDescription(const BatchFileTask& task);

// The action of the batch file's run, or the reason it cannot be scheduled,
// told to the person (nothing then).
[[nodiscard]] std::optional<TaskAction> ScheduledRunActionOrTell(Host& host, std::wstring_view program,
                                                                 const std::wstring& batchFile);

// Registers (or changes) the task of `batchFile`; a task of that name that
// runs another batch file is replaced only when the person agrees. True when
// registered; a failure is told.
bool ScheduleBatchFile(Host& host, std::wstring_view taskFolder, std::wstring_view program,
                       const std::wstring& batchFile, const TaskPlan& plan, const DateTime& now);
// Removes the task of `batchFile`; true when it is gone (also when there was
// none); a failure is told. A task of that name that runs another batch file
// is left alone.
bool RemoveBatchFileTask(Host& host, std::wstring_view taskFolder, const std::wstring& batchFile);
// After `batchFile` was deleted from the window: when it had a task, asks
// whether to remove it too, and does so on Yes.
void OfferToRemoveTaskOfDeletedFile(Host& host, std::wstring_view taskFolder, const std::wstring& batchFile);
// After `oldFile` was renamed to `newFile` from the window: when the old
// file had a task, asks whether the task should run the new name (the same
// plan, under the new name) and does so on Yes.
void OfferToMoveTaskOfRenamedFile(Host& host, std::wstring_view taskFolder, std::wstring_view program,
                                  const std::wstring& oldFile, const std::wstring& newFile, const DateTime& now);
