// The window's pop-up menus: each one a table of commands in menu order,
// built by one function from the command table (texts, enabled state, check
// marks) and carried out through it.
#pragma once

#include <windows.h>

#include <span>

#include "app/commands.h"
#include "app/pages/page_host.h"
#include "system/unique_handle.h"

// Marks a separator in a menu's table.
inline constexpr CommandId kMenuSeparator{};

struct MenuTable {
    std::span<const CommandId> items;
    UINT trackFlags;  // TrackPopupMenu's alignment and mouse buttons
};

// The to-do list's menu: a right click in the list and the Manual page's "v".
[[nodiscard]] const MenuTable& TodoMenu();
// The batch file menu: a right click in the batch file list and the Batch page's "^".
[[nodiscard]] const MenuTable& BatchFileMenu();

// A new popup menu of the table's commands as the state has them now.
[[nodiscard]] UniqueMenu BuildMenu(const MenuTable& table, const AppState& app, const ShellState& shell);
// Opens the menu at a point in screen coordinates and runs what the person
// chooses, after the menu has closed.
void ShowMenu(PageHost& host, const MenuTable& table, POINT at);
