// The to-do list's context menu: one table of its items in their order, the
// menu built from it, and the command each item runs. It opens on a right
// click in the list and from the Manual page's "v" button.
#pragma once

#include <windows.h>

#include "system/host.h"
#include "state/app_state.h"

enum class TodoMenuCommand : UINT {
    Separator = 0,
    ReverseCopy = 3001,
    EnableLines,
    DisableLines,
    ReverseAllInDirectory,
    EnableAllInDirectory,
    DisableAllInDirectory,
    EnableAllOfKind,
    DisableAllOfKind,
    DeleteLeftFiles,
    DeleteRightFiles,
    DeleteLeftDirectories,
    FileProperties,
    OpenLeftFile,
    ExploreLeftDirectory,
    ExploreRightDirectory,
    SaveReport,
};

struct TodoMenuItem {
    TodoMenuCommand command;
    const wchar_t* caption;
    // Runs the command; `owner` is the window that owns its dialogs.
    void (*run)(AppState& app, Host& host, HWND owner);
};

// The items in menu order; separators have no caption and no command.
extern const TodoMenuItem kTodoMenuItems[];
extern const int kTodoMenuItemCount;

// A new popup menu of the items (the caller destroys it).
[[nodiscard]] HMENU CreateTodoMenu();
// Runs the command of a menu item id; false for an id that is not one of the menu's.
bool RunTodoMenuCommand(UINT id, AppState& app, Host& host, HWND owner);
// Opens the menu at a point in screen coordinates and runs what the person chooses.
void ShowTodoMenu(HWND owner, POINT at, AppState& app, Host& host);
