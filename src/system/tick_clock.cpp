/*
 * Reads the system's 64-bit uptime counter, which does not wrap in practice.
 */
#include "system/tick_clock.h"

#include <windows.h>

std::uint64_t TickMilliseconds() { return GetTickCount64(); }
