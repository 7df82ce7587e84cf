/*
 * Builds the to-do list's context menu from a single table and dispatches the chosen entry through
 * the same table. The id that a row gives to the menu is the id searched for after the choice, so
 * caption and action can't drift apart. Opening the menu creates it afresh, waits for a choice,
 * destroys it and only then runs the command on the state and host passed in.
 */
#include "app/todo_menu.h"

#include <iterator>

#include "app/shell_commands.h"
#include "exec/delete.h"
#include "todo/todo_commands.h"

namespace {

// The command is a template argument, so each instantiation is a plain function whose address fits
// the table's `run` pointer; the owner window is dropped.
template <void (*Command)(AppState&, Host&)>
void Run(AppState& app, Host& host, HWND) {
    Command(app, host);
}

// Can't go through Run: the command takes its state as const and needs the owner for its dialog.
void SaveReport(AppState& app, Host& host, HWND owner) { mnSaveReport1Click(app, host, owner); }

}  // namespace

// Ids come from the enum, not from the position, so rows can be reordered freely.
const TodoMenuItem kTodoMenuItems[] = {
    {TodoMenuCommand::ReverseCopy, L"<< Mark Selected Lines for Reverse Copy", Run<mnReverseCopy1Click>},
    {TodoMenuCommand::EnableLines, L">> Mark Selected Lines as Enabled", Run<mnEnableLines1Click>},
    {TodoMenuCommand::DisableLines, L"      Mark Selected Lines as Disabled", Run<mnDisableLines1Click>},
    {TodoMenuCommand::Separator, nullptr, nullptr},
    {TodoMenuCommand::ReverseAllInDirectory, L"= Mark All in Directory for Reverse Copy",
     Run<mnReverseAllInDirectory1Click>},
    {TodoMenuCommand::EnableAllInDirectory, L"= Mark All in Directory as Enabled", Run<mnEnableAllInDirectory1Click>},
    {TodoMenuCommand::DisableAllInDirectory, L"= Mark All in Directory as Disabled",
     Run<mnDisableAllInDirectory1Click>},
    {TodoMenuCommand::EnableAllOfKind, L"Mark Enabled All Lines of type as one selected",
     Run<mnEnableAllLinesAsOneSelected1Click>},
    {TodoMenuCommand::DisableAllOfKind, L"Mark Disabled All Lines of type as one selected",
     Run<mnDisableAllLinesAsOneSelected1Click>},
    {TodoMenuCommand::Separator, nullptr, nullptr},
    {TodoMenuCommand::DeleteLeftFiles, L"+ Delete Left Selected Files", Run<mnDeleteLeftSelFiles1Click>},
    {TodoMenuCommand::DeleteRightFiles, L"+ Delete Right Selected Files", Run<mnDeleteRightSelFiles1Click>},
    {TodoMenuCommand::DeleteLeftDirectories, L"[  Delete Left Selected Directories", Run<mnDeleteLeftSelDirs1Click>},
    {TodoMenuCommand::Separator, nullptr, nullptr},
    {TodoMenuCommand::FileProperties, L"+ File Properties", Run<mnFileProperties1Click>},
    {TodoMenuCommand::OpenLeftFile, L"+ Open Left File", Run<mnOpenLeftFile1Click>},
    {TodoMenuCommand::ExploreLeftDirectory, L"[  Explore Left  Directory", Run<mnExploreLeftDir1Click>},
    {TodoMenuCommand::ExploreRightDirectory, L"[  Explore Right Directory", Run<mnExploreRightDir1Click>},
    {TodoMenuCommand::SaveReport, L"Save Report", SaveReport},
};
// Separators count too: 16 commands and 3 separators give 19.
const int kTodoMenuItemCount = static_cast<int>(std::size(kTodoMenuItems));

HMENU CreateTodoMenu() {
    HMENU menu = CreatePopupMenu();
    for (const TodoMenuItem& item : kTodoMenuItems) {
        if (item.command == TodoMenuCommand::Separator)
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(item.command), item.caption);
    }
    return menu;
}

bool RunTodoMenuCommand(UINT id, AppState& app, Host& host, HWND owner) {
    for (const TodoMenuItem& item : kTodoMenuItems) {
        // A separator's id is 0 and its `run` is null, so without the first test id 0 would call a
        // null pointer.
        if (item.command != TodoMenuCommand::Separator && static_cast<UINT>(item.command) == id) {
            item.run(app, host, owner);
            // Means the id was found, not that the command succeeded: `run` returns nothing.
            return true;
        }
    }
    return false;
}

void ShowTodoMenu(HWND owner, POINT at, AppState& app, Host& host) {
    HMENU menu = CreateTodoMenu();
    // The menu's own loop runs to its end; the command runs after it closed.
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, 0, owner, nullptr));
    DestroyMenu(menu);
    // With TPM_RETURNCMD, 0 means nothing was chosen or the menu failed.
    if (chosen) RunTodoMenuCommand(chosen, app, host, owner);
}
