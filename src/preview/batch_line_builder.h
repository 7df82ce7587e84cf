// Turns the current job into one line of the batch language: the "Add to
// Batch" command of the Manual page, and the job header that every preview
// writes at the top of its part of the to-do list.
#pragma once

#include <string>
#include <string_view>

#include "state/app_state.h"
#include "state/origin.h"

// Caption of a copy mode, as the Mode group and the job headers show it.
[[nodiscard]] std::wstring_view ModeCaption(CopyMode mode);

// The batch line of the current job. Trims the mask, folder-list, date and
// size fields of the job in place, puts "*.*" into empty include masks,
// switches off both halves of a contradictory new-only/existing-only pair and
// turns dated-name format 0 into 1, as the preview relies on.
// Started by a person, the folders come from the directory panes and the
// shortcuts ("\=", "\==", "\==="), drive names and special-folder codes are
// written as the options ask; started by the program, the line names
// JobSettings' SourceDir and TargetDir (only "\===" is written).
[[nodiscard]] std::wstring BuildBatchLine(JobSettings& job, ProgramOptions& options, const Environment& environment,
                                          const DisplayState& display, Host& host, Origin origin);

// "# == " + mode caption + " - " + batch line (program form) + " ==".
[[nodiscard]] std::wstring JobHeaderText(JobSettings& job, ProgramOptions& options);

// The "Add to Batch" command: appends the job's line (the form of a person's start)
// to the batch script, shows the Batch page and tells the host that the
// state changed.
void AddJobToBatch(JobSettings& job, ProgramOptions& options, const Environment& environment, BatchScript& batch,
                   DisplayState& display, Host& host);

// A preview's job header: appended to the to-do list and reported.
void AddJobHeaderToList(JobSettings& job, ProgramOptions& options, ToDoList& list, ReportLog& report);
