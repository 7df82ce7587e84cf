// Carrying out the to-do list.
#pragma once

#include <string>
#include <vector>

#include "system/host.h"
#include "state/app_state.h"
#include "state/origin.h"

// What one execution did, for the batch pass and the unattended run.
struct ExecutionSummary {
    int deletedFiles = 0;
    int deletedDirs = 0;
    int errors = 0;
    int skipped = 0;                // protected targets the person chose not to overwrite
    bool started = false;           // false when a running job or an empty list refused
    bool driveNotReady = false;     // the walk ended at a target drive that was gone
    std::wstring retryScriptPath;   // the console script written and started, if any
    std::vector<std::wstring> retryScriptLines;
    int copiedAhead = 0;            // new files copied on other threads ahead of their lines
};

inline constexpr wchar_t kNothingToDo[] = L"Nothing to do - You should Preview list first!";
inline constexpr wchar_t kExecDoneLine[] = L"# == EXEC done!";
// Below the done line, so that a run that did not do everything does not
// end on what reads as success.
inline constexpr wchar_t kExecBrokenLine[] = L"#-EXEC BREAKED! Lines not carried out: ";
inline constexpr wchar_t kExecSkippedLine[] = L"#-SKIPPED: protected files not overwritten: ";
inline constexpr wchar_t kNotOverwrittenReport[] = L"#-SKIPPED: not overwritten: ";
inline constexpr wchar_t kSkippedStatus[] = L",  Skipped: ";

// Walks the list once and carries out every Enabled or Reverse line: creates
// folders, copies, deletes (to the recycle bin, or shredding for "SHREAD"
// lines), marks and disables the lines it passed, reports every action and
// failure, and asks about protected targets and failed copies. A start that
// owns its run first asks the busy guard; a batch pass's starts just above
// its new block.
// An execution works on nearly every part of the state (the list, the
// report, the flags, the pass's totals, the job and the options, the copies
// in flight, the display), so it takes the whole.
ExecutionSummary ExecuteList(AppState& app, Host& host, Origin origin);
