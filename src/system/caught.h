// A place for what a catch-all caught where nothing may unwind further (window
// and dialog procedures): the debug output, which a debugger or a debug-output
// viewer shows, so that a swallowed failure still leaves a trace.
#pragma once

#include <string_view>

// Call only inside a catch block. `where` names the code that caught it.
void LogCaughtException(std::wstring_view where) noexcept;
