// Who started an operation, and the rules that hang on it.
#pragma once

enum class Origin {
    // The program itself, as a step of an operation it runs: a batch pass
    // (its previews and executions), the start-up, loading a batch file, a
    // simple panel, the overdue runner.
    Program,
    ManualPage,   // a button of the manual page
    BatchPage,    // a button of the batch page; the simple pages' Execute stands for its Execute B
    SimplePage,   // a folder chosen on a simple page
    HelpPage,     // showing the Help page clears the list as the C button would
    CommandLine,  // "/r" and "/R": the batch run as its button would start it
};

// A start by a person (the command line stands for one) owns its operation:
// it asks the busy guard, holds the BusyFlag, resets the totals, walks the
// whole list and writes the summary at the end.
constexpr bool OwnsRun(Origin origin) { return origin != Origin::Program; }

// The program's start is a step of a batch pass: it adds to the pass's list
// (the job's header, its block, the execution from the new block on) and
// leaves the BusyFlag and the totals to the pass.
constexpr bool AddsToBatchPass(Origin origin) { return origin == Origin::Program; }

// A person's start begins a fresh report; a person's Clear leaves the list
// of a job still running in place.
constexpr bool StartsFreshReport(Origin origin) { return origin != Origin::Program; }

// A person's job line is built from the folders of the panes, written with
// the options' folder shortcuts and drive names.
constexpr bool TakesPaneFolders(Origin origin) { return origin != Origin::Program; }

// Folders made from the manual page show in its panes at once.
constexpr bool RefreshesPanes(Origin origin) { return origin == Origin::ManualPage; }

// "Sleep PC when done" follows a run a person started.
constexpr bool MaySleepWhenDone(Origin origin) { return origin != Origin::Program; }
