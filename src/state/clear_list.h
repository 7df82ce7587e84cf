// The Clear operation of the to-do list.
#pragma once

#include <string_view>

#include "state/app_state.h"
#include "state/origin.h"

class Host;

// The Clear operation (the C button, and the program before every preview).
// Started by a person it also clears the ReportLog, and it leaves the list
// of a running job in place.
void ClearTodoList(ToDoList& list, ReportLog& report, RunFlags& flags, DisplayState& display, Host& host,
                   Origin origin);

inline constexpr std::wstring_view kClearedStatusText = L" F1=HELP.  When executing press Esc to break";
