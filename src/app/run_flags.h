// The busy guard that keeps a second operation (or closing) from starting
// while one runs, the BreakRequest of the Esc key, and closing.
#pragma once

#include <string>
#include <string_view>

#include "system/host.h"
#include "todo/app_state.h"

inline constexpr wchar_t kBusyQuestion[] =
    L"Fendra is busy !\r\n\r\ndo you want to let it finish job ?\r\n\r\nYes = continue (recommended), No = Break.";

// False when idle. When busy, asks whether to let the job finish: Yes keeps
// it running, No breaks it off (the next attempt finds the program idle).
// Either way returns true, which the caller treats as a refusal.
[[nodiscard]] bool BusyGuard(AppState& app, Host& host);

// Esc: asks the running operation to stop and closes the wait window.
void BreakRequest(AppState& app, Host& host);

struct CloseDecision {
    bool allowed = false;
    // Start the version checker ("/@") on the way out.
    bool startVersionCheck = false;
};

// The close query. `dice` is a random whole number from 0 to 4; the version
// checker runs one time in five (dice 2) when the option is on.
[[nodiscard]] CloseDecision FormCloseQuery(AppState& app, Host& host, int dice);

// The version checker beside the program, started through the shell with
// "/@", without waiting; a failure is ignored.
void StartVersionCheckOnClose(const AppState& app);
[[nodiscard]] std::wstring VersionCheckerPath(const AppState& app);

// The window closes: default cursor, any running loop told to stop, wait
// window closed.
void FormClose(AppState& app, Host& host);
