// The Batch page's commands on the state: the current batch file, New, Save,
// Load, opening from the list, Preview B, Execute B, Batch Run, the sleep
// countdown, running the overdue jobs, and the command line's batch runs.
// File dialogs belong to the window, which passes the chosen names in.
// The commands that change the current file or start a pass work on the
// script, the environment, the list, the report, the flags and the display
// together, and take the state whole; the small steps take their parts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_file.h"
#include "batch/batch_interpreter.h"
#include "system/host.h"
#include "state/app_state.h"
#include "state/origin.h"

inline constexpr wchar_t kNewBatchLine[] = L"# - new -";
inline constexpr wchar_t kNewBatchFileName[] = L"New.bal";
inline constexpr wchar_t kCaptionPrefix[] = L" Fendra - ";
inline constexpr wchar_t kRunDoneNote[] = L"# == RUN done!";
inline constexpr wchar_t kOverdueQuestion[] = L"Do you want to run all overdue batch jobs now ?";

// Reads a batch file into the editor with its encoding. False (the editor
// untouched) when the file cannot be read.
bool ReadBatchFileIntoScript(BatchScript& batch, const std::wstring& path);

// Makes `path` the current batch file: DataFolder follows it, the caption
// shows it with its usage, and at AltLook 1 the usage list is shown.
void SetCurrentBatchFile(AppState& app, Host& host, const std::wstring& path);
// The window caption for the current batch file.
std::wstring BatchCaption(const Environment& environment, const ProgramOptions& options);

// New: the editor holds "# - new -" and the current file is New.bal in the
// DataFolder (not written). False when the busy guard refused.
bool StartNewBatch(AppState& app, Host& host, Origin origin);
// Save to `path` (chosen in the save dialog) in the encoding its file type
// says. A failure is told in an error box; false then.
bool SaveBatchFile(AppState& app, Host& host, const std::wstring& path, BatchFileType type);
// Load of the files chosen in the open dialog (none: cancelled). Several
// files are merged into "multi.bal" of `listFolder`.
bool LoadBatchFiles(AppState& app, Host& host, const std::vector<std::wstring>& paths, const std::wstring& listFolder);
// A click on a file of the batch file list.
bool OpenListedBatchFile(AppState& app, Host& host, const std::wstring& path);

// Preview B: the pass in "list" mode.
BatchPassResult PreviewBatchScript(AppState& app, Host& host);
// Execute B: executes the list as its button would, logs the use.
void ExecuteBatchList(AppState& app, Host& host, bool sleepWhenDone);
// Batch Run: the pass in "run" mode, the use logged when not broken.
BatchPassResult RunBatchScript(AppState& app, Host& host, Origin origin, bool sleepWhenDone);

// Thirty seconds to abort with Esc, then the computer is suspended.
void SleepWhenDone(RunFlags& flags, Host& host);

// RUN Overdue Jobs: after a question, each overdue batch file of the
// DataFolder is loaded and run; the runs' reports add up.
void RunOverdueBatchJobs(AppState& app, Host& host);

// The report saved beside the batch file by "/Rs": DataFolder + "\" + the
// batch file's name without extension + ".txt", ANSI code page, CR LF.
std::wstring UnattendedReportPath(const Environment& environment);
FileStatus SaveReportText(const std::wstring& path, const std::vector<std::wstring>& lines);

// The process exit code of an unattended run: 0 every line ran without
// error, 1 errors, skipped lines, source folders that had to be made or
// `warnings` of the run (start-up problems, prompts nobody answered, preview
// warnings of things left undone, a usage log not written, a backup folder
// that fell back), 2 the run was broken off.
int UnattendedExitCode(const BatchPassResult& result, int warnings = 0);

// Forms "/l", "/r" and "/R[s]" of the second argument (case-sensitive),
// when the editor holds lines. An unattended run minimises the application
// first and closes the main window at the end, with the exit code set; with
// nothing to run it closes at once with exit code 2, so that a scheduled run
// of a missing batch file does not leave the program waiting. The report
// keeps the start-up warnings written before the run.
// Returns whether a batch pass was started.
bool RunSecondArgument(AppState& app, Host& host, std::wstring_view argument);
