// The command line: the first argument is a batch line, a batch file or a
// file or folder whose folder opens the left pane; the second starts a batch
// preview or run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/shell_state.h"
#include "state/app_state.h"

enum class FirstArgumentForm {
    None,       // no argument: LastDir opens the left pane
    BatchLine,  // contains ">" after its first character
    BatchFile,  // extension ".bal" in any case
    Folder,     // anything else: its folder opens the left pane
};

[[nodiscard]] FirstArgumentForm ClassifyFirstArgument(std::wstring_view argument);

// The arguments after the program name of a command line, split as the
// system splits them.
[[nodiscard]] std::vector<std::wstring> SplitCommandLineArguments(const wchar_t* commandLine);

// Applies the first argument (window show step): appends a batch line to the
// batch script; makes a batch file the DefaultBatchFile and its folder the
// DataFolder (a name without ":" is taken in the DataFolder); opens the
// folder of any other argument in the left pane when that folder exists.
void ApplyFirstArgument(BatchScript& batch, Environment& environment, DisplayState& display, ShellState& shell,
                        std::wstring_view argument);

// The second argument ("/l" preview the batch, "/r" run it, "/R[s]" run it
// unattended and close). It is kept here; the batch run it asks for is
// started from this function once the batch machinery provides it.
void ApplySecondArgument(AppState& app, ShellState& shell, Host& host, std::wstring_view argument);
