/*
 * Ties a batch file to a task in the Windows Task Scheduler whose name is derived from the file:
 * the tasks are read, described, registered, removed and moved to a new name. One name can stand
 * for files in different folders, so a task that is read is also checked for the path in its
 * action; removing and moving leave another file's task alone, and scheduling asks before
 * replacing it. Calls given a Host report failures in message boxes, while the reading of a whole
 * list skips them silently. Nothing is kept between calls: each opens the task folder anew.
 */
#include "batch/batch_schedule.h"

#include "system/path_text.h"

namespace {

// Questions and messages of the window's commands (no unattended run asks them).
void TellError(Host& host, std::wstring_view text) { host.Ask(ErrorBox(text)); }
int AskQuestion(Host& host, std::wstring_view text, int style) { return host.Ask(QuestionBox(text, style)); }

std::wstring TaskNameOf(const std::wstring& batchFile) { return TaskNameOfBatchFile(batchFile); }

// The task of this name runs a file of another path. Unknown when the
// scheduler kept no program line of it: then it counts as this file's.
bool RunsAnotherFile(const ScheduledTask& task, const std::wstring& batchFile) {
    // Counting an unknown action as this file's lets the user still remove or replace the task.
    if (!task.definition.action) return false;
    const auto runs = BatchFileOfAction(*task.definition.action);
    // An action that is there but yields no batch file path counts as another file's, so such a
    // task is not removed or replaced without a question.
    return !runs || !SamePath(*runs, batchFile);
}

std::wstring SchedulerUnreachable(TaskStatus status) {
    return L"The task scheduler cannot be reached:\r\n\r\n" + TaskStatusText(status);
}

}  // namespace

bool NameLess::operator()(const std::wstring& a, const std::wstring& b) const {
    // Task names and file names compare without regard to case.
    return _wcsicmp(a.c_str(), b.c_str()) < 0;
}

BatchFileTasks ReadBatchFileTasks(std::wstring_view taskFolder, const std::wstring& folder,
                                  const std::vector<std::wstring>& names, const DateTime& now) {
    BatchFileTasks tasks;
    TaskFolder scheduler;
    if (!scheduler.Open(taskFolder, false)) return tasks;
    for (const std::wstring& name : names) {
        std::optional<ScheduledTask> task;
        // Here the bare file name is passed, elsewhere the full path; both must give the same task
        // name, or the list and the commands would look at different tasks. A failed read drops
        // just this one name.
        if (!scheduler.Read(TaskNameOfBatchFile(name), now, task) || !task) continue;
        // Worked out before the next line moves the task away.
        const bool another = RunsAnotherFile(*task, JoinPath(folder, name));
        tasks.emplace(name, BatchFileTask{std::move(*task), another});
    }
    return tasks;
}

std::optional<BatchFileTask> ReadBatchFileTask(Host& host, std::wstring_view taskFolder, const std::wstring& batchFile,
                                               const DateTime& now) {
    TaskFolder scheduler;
    const TaskStatus opened = scheduler.Open(taskFolder, false);
    // A missing folder means that no task was registered yet, which is no error. This test must
    // precede the general one, which would report it to the user.
    if (opened.code == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)) return std::nullopt;
    if (!opened) {
        TellError(host, SchedulerUnreachable(opened));
        return std::nullopt;
    }
    std::optional<ScheduledTask> task;
    if (const TaskStatus read = scheduler.Read(TaskNameOf(batchFile), now, task); !read) {
        TellError(host, SchedulerUnreachable(read));
        return std::nullopt;
    }
    if (!task) return std::nullopt;
    const bool another = RunsAnotherFile(*task, batchFile);
    return BatchFileTask{std::move(*task), another};
}

// The order of the tests decides: a disabled task shows "off" even if a next run is known. A next
// run gives weekday and time without the date, and the log-on text is reached only when there is
// no next run.
std::wstring TaskListNote(const BatchFileTask& task) {
    const TaskDefinition& def = task.task.definition;
    if (!def.enabled) return L"off";
    if (task.task.nextRun) {
        const DateTime& t = *task.task.nextRun;
        return std::wstring(WeekdayName(WeekdayOf(t.date()))) + L" " + FormatDateTime(L"hh:nn", t);
    }
    if (def.plan && def.plan->schedule == TaskSchedule::AtLogOn) return L"at log-on";
    return L"scheduled";
}

std::wstring TaskDescription(const BatchFileTask& task) {
    const TaskDefinition& def = task.task.definition;
    std::wstring text = L"Scheduled: ";
    // A start set in the scheduler's own window (or one it does not tell)
    // is not shown as a choice here: OK puts the choice of the dialog in its place.
    text += def.plan ? PlanText(*def.plan) : L"as set in the task scheduler (OK replaces it with the choice above)";
    // A disabled task gets no next run in the text, even if one was read.
    if (!def.enabled) text += L" (switched off in the task scheduler)";
    else if (task.task.nextRun) text += L"; next run " + RunTimeText(*task.task.nextRun);
    return text;
}

std::optional<TaskAction> ScheduledRunActionOrTell(Host& host, std::wstring_view program, const std::wstring& batchFile) {
    UnattendedActionResult result = UnattendedRunAction(program, batchFile);
    if (!result.action) TellError(host, result.refusal);
    return result.action;
}

bool ScheduleBatchFile(Host& host, std::wstring_view taskFolder, std::wstring_view program,
                       const std::wstring& batchFile, const TaskPlan& plan, const DateTime& now) {
    // The action and the plan are checked before the folder is opened with true, so a refused
    // request leaves the scheduler untouched.
    const auto action = ScheduledRunActionOrTell(host, program, batchFile);
    if (!action) return false;
    if (!PlanIsComplete(plan)) {
        TellError(host, L"Choose at least one day of the week for a weekly run.");
        return false;
    }
    TaskFolder scheduler;
    if (const TaskStatus opened = scheduler.Open(taskFolder, true); !opened) {
        TellError(host, SchedulerUnreachable(opened));
        return false;
    }
    const std::wstring name = TaskNameOf(batchFile);
    std::optional<ScheduledTask> existing;
    if (scheduler.Read(name, now, existing) && existing && RunsAnotherFile(*existing, batchFile)) {
        const auto other = existing->definition.action ? BatchFileOfAction(*existing->definition.action) : std::nullopt;
        // Dereferencing the action is valid here: RunsAnotherFile returns true only for a task
        // that has one. If no batch file can be read from it, its program is shown instead.
        const std::wstring question = L"The task \"" + name + L"\" already runs another batch file:\r\n\r\n" +
                                      (other ? *other : existing->definition.action->program) +
                                      L"\r\n\r\nReplace it with a task for\r\n\r\n" + batchFile + L" ?";
        if (AskQuestion(host, question, kStyleYesNoExclamation) != kAnswerYes) return false;
    }
    // Only the date is passed on: 14:35 on the 3rd becomes 00:00 on the 3rd.
    const DateTime today{now.year, now.month, now.day, 0, 0, 0, 0};
    if (const TaskStatus registered = scheduler.Register(name, plan, *action, today); !registered) {
        TellError(host, L"The task for\r\n\r\n" + batchFile + L"\r\n\r\ncould not be registered:\r\n\r\n" +
                       TaskStatusText(registered));
        return false;
    }
    return true;
}

// True means that no task of this file is left to remove, so a missing folder, a missing task and
// a task of another file all count as success.
bool RemoveBatchFileTask(Host& host, std::wstring_view taskFolder, const std::wstring& batchFile) {
    TaskFolder scheduler;
    const TaskStatus opened = scheduler.Open(taskFolder, false);
    if (opened.code == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)) return true;
    if (!opened) {
        TellError(host, SchedulerUnreachable(opened));
        return false;
    }
    const std::wstring name = TaskNameOf(batchFile);
    std::optional<ScheduledTask> existing;
    // An empty time will do, as only the task's existence and its action are looked at.
    if (const TaskStatus read = scheduler.Read(name, DateTime{}, existing); !read) {
        TellError(host, SchedulerUnreachable(read));
        return false;
    }
    if (!existing) return true;
    if (RunsAnotherFile(*existing, batchFile)) return true;
    if (const TaskStatus removed = scheduler.Remove(name); !removed) {
        TellError(host, L"The task \"" + name + L"\" could not be removed:\r\n\r\n" + TaskStatusText(removed));
        return false;
    }
    // The folder came with the first task; it goes with the last.
    static_cast<void>(scheduler.RemoveFolderIfEmpty());
    return true;
}

void OfferToRemoveTaskOfDeletedFile(Host& host, std::wstring_view taskFolder, const std::wstring& batchFile) {
    // Only the name and the ownership flag are used, so no current time is needed. Read failures
    // have already been reported by the call.
    const auto task = ReadBatchFileTask(host, taskFolder, batchFile, DateTime{});
    if (!task || task->runsAnotherFile) return;
    const std::wstring question = L"The deleted batch file had a scheduled run (task \"" + task->task.name +
                                  L"\" in the task scheduler's Fendra folder).\r\n\r\nRemove the task too?";
    if (AskQuestion(host, question, kStyleYesNoQuestion) == kAnswerYes) RemoveBatchFileTask(host, taskFolder, batchFile);
}

void OfferToMoveTaskOfRenamedFile(Host& host, std::wstring_view taskFolder, std::wstring_view program,
                                  const std::wstring& oldFile, const std::wstring& newFile, const DateTime& now) {
    const auto task = ReadBatchFileTask(host, taskFolder, oldFile, now);
    if (!task || task->runsAnotherFile) return;
    const std::wstring question = L"The batch file had a scheduled run (task \"" + task->task.name +
                                  L"\").\r\n\r\nShould the task run it under its new name\r\n\r\n" + newFile +
                                  L" ?\r\n\r\nNo removes the task, which would find no file to run.";
    const int answer = AskQuestion(host, question, kStyleYesNoCancelQuestion);
    // Cancel leaves the old task as it is, still pointing to the old file name.
    if (answer == kAnswerCancel) return;
    if (answer == kAnswerYes) {
        // Without a plan there is nothing to register again, so the old task stays in place.
        if (!task->task.definition.plan) {
            TellError(host, L"The task was changed in the task scheduler and cannot be moved here. Schedule the "
                           L"renamed file again.");
            return;
        }
        // The new task is registered before the old one is removed: if that fails, or the user
        // declines to replace another file's task, the old one survives.
        if (!ScheduleBatchFile(host, taskFolder, program, newFile, *task->task.definition.plan, now)) return;
        // A new name that differs only in case keeps the task's name: the
        // task just registered is that task.
        if (NameLess{}(TaskNameOf(oldFile), TaskNameOf(newFile)) == NameLess{}(TaskNameOf(newFile), TaskNameOf(oldFile)))
            return;
    }
    // Reached after No, and after Yes once the new task exists under a different name.
    RemoveBatchFileTask(host, taskFolder, oldFile);
}
