// Closing the window (the busy guard and the BreakRequest live with the
// engine state, in state/busy_guard.h).
#pragma once

#include <string>
#include <string_view>

#include "system/host.h"
#include "state/app_state.h"
#include "state/busy_guard.h"

struct CloseDecision {
    bool allowed = false;
    // Start the version checker ("/@") on the way out.
    bool startVersionCheck = false;
};

// The close query. `dice` is a random whole number from 0 to 4; the version
// checker runs one time in five (dice 2) when the option is on, never when an
// unattended run (QuietLevel 2) closes.
[[nodiscard]] CloseDecision DecideClose(RunFlags& flags, const ProgramOptions& options, Host& host, int dice);

// The version checker beside the program, started through the shell with
// "/@", without waiting; a failure is ignored.
void StartVersionCheckOnClose(const Environment& environment);
[[nodiscard]] std::wstring VersionCheckerPath(const Environment& environment);

// The window closes: default cursor, any running loop told to stop, wait
// window closed.
void StopForClosing(RunFlags& flags, Host& host);
