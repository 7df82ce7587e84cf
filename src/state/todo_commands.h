// What a person does to the to-do list between preview and execution: a
// click (or Space) on a line, and the commands of the list's context menu
// that change states or open files and folders. They change states only,
// never line texts. The delete commands live with deleting (exec/delete.h).
#pragma once

#include <string>

#include "state/app_state.h"
#include "system/host.h"

// A click or Space on the focused line: explains it in the status bar,
// keeps comment lines Disabled, turns a Reverse on lines that cannot be
// reversed into Enabled, and passes a label's new state to its block when
// its icon was clicked.
void ExplainAndSettleFocusedLine(ToDoList& list, ReportLog& report, const ProgramOptions& options, DisplayState& display,
                     Host& host);

// The selected lines.
void ReverseSelectedLines(ToDoList& list, Host& host);
void EnableSelectedLines(ToDoList& list, Host& host);
void DisableSelectedLines(ToDoList& list, Host& host);

// Every line of the focused label's block.
void ReverseBlock(ToDoList& list, Host& host);
void EnableBlock(ToDoList& list, Host& host);
void DisableBlock(ToDoList& list, Host& host);

// Every line of the list that begins with the focused line's first two characters.
void EnableLinesOfFocusedKind(ToDoList& list, Host& host);
void DisableLinesOfFocusedKind(ToDoList& list, Host& host);

// Both files of the focused copy line with their times and sizes.
void ShowFileProperties(const ToDoList& list, ReportLog& report, const ProgramOptions& options, Host& host);
// The focused line's left path, opened by the shell.
void OpenLeftFile(const ToDoList& list, ReportLog& report, const ProgramOptions& options);

// The folder that "Explore Left/Right Directory" opens for the focused line.
// Without a line, or for a line that names no folder on that side: the pane's folder.
[[nodiscard]] std::wstring ExploreFolder(const ToDoList& list, ReportLog& report, const ProgramOptions& options,
                                       const DisplayState& display, Side side);
void ExploreLeftFolder(const ToDoList& list, ReportLog& report, const ProgramOptions& options,
                       const DisplayState& display, Host& host);
void ExploreRightFolder(const ToDoList& list, ReportLog& report, const ProgramOptions& options,
                        const DisplayState& display, Host& host);
