// What the main window shows beside AppState: the fields of the simple
// pages, the page shown, and the command line. Start-up and the settings file
// write it without a window, so the tests can check it; the window shows it.
#pragma once

#include <string>
#include <vector>

#include "batch/simple_panel.h"
#include "state/display_state.h"
#include "system/host.h"
#include "system/task_plan.h"

inline constexpr wchar_t kApplicationTitle[] = L"Fendra";
inline constexpr wchar_t kStartCaption[] = L" Fendra - backup and synchronization tool ";

struct ShellState {
    // Fields of the simple pages.
    SimplePanelFields simple;

    Page shownPage = Page::Manual;
    bool testPageVisible = false;
    bool simplePagesHidden = false;
    // "Sleep PC when done" of the batch menu, for Execute B and Batch Run.
    bool sleepWhenDone = false;
    // The task scheduler's folder of the batch files' tasks (the tests use
    // one of their own).
    std::wstring taskFolder = kTaskFolderName;

    // Arguments after the program name, as the system split them.
    std::vector<std::wstring> arguments;
    // The command line asks for an unattended run ("/R..."): nobody is there
    // to close a message box, so start-up problems go to the report instead.
    bool unattendedStart = false;
    // A folder argument opened the left pane: LastDir is not applied.
    bool folderFromCommandLine = false;
    // The second argument, kept for the batch run it starts.
    std::wstring secondArgument;
    bool hasSecondArgument = false;
    // The batch run of the second argument and the overdue check of start-up
    // run at the first activation only.
    bool secondArgumentApplied = false;
    bool usageCheckDone = false;
};
