// The busy guard that keeps a second operation (or closing) from starting
// while one runs, and the BreakRequest of the Esc key. Every layer that starts
// an operation asks the same guard.
#pragma once

#include "system/host.h"
#include "state/app_state.h"

inline constexpr wchar_t kBusyQuestion[] =
    L"Fendra is busy !\r\n\r\ndo you want to let it finish job ?\r\n\r\nYes = continue (recommended), No = Break.";

// False when idle. When busy, asks whether to let the job finish: Yes keeps
// it running, No breaks it off (the next attempt finds the program idle).
// Either way returns true, which the caller treats as a refusal.
[[nodiscard]] bool BusyGuard(RunFlags& flags, Host& host);

// Esc: asks the running operation to stop and closes the wait window.
void BreakRequest(RunFlags& flags, Host& host);
