// One pass of the batch interpreter over the batch script: each command line
// is decoded into JobSettings, checked, previewed and, in "run" mode,
// executed at once.
#pragma once

#include <string>

#include "system/host.h"
#include "state/app_state.h"

enum class BatchMode { List, Run };

inline constexpr wchar_t kBatchEmpty[] = L"Batch command list is empty !";
inline constexpr wchar_t kThereAreWarnings[] = L"#-THERE ARE WARNINGS (SEE REPORT)!";
inline constexpr wchar_t kBatchBreaked[] = L" # BREAKED #";

// What a pass did, for the unattended run's exit code.
struct BatchPassResult {
    bool started = false;  // false when the busy guard or an empty script refused
    bool broken = false;   // the pass ended with the BreakFlag set
    int skippedLines = 0;  // command lines that were not carried out
    int errors = 0;        // failed operations of the executions
    int createdSources = 0;  // missing source folders made without asking (unattended)
};

// The batch pass sets the job, the options, the flags and the pass's state
// line by line and previews and executes with them: it takes the state whole.
BatchPassResult RunBatch(AppState& app, Host& host, BatchMode mode);

// Puts the manual panel's filters back to neutral values.
void ResetJobFilters(JobSettings& job, DisplayState& display, Host& host);
