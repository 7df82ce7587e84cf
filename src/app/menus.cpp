/*
 * Turns two fixed lists of command ids into pop-up menus and runs the entry that is picked.
 * ShowMenu has BuildMenu make a fresh menu from the host's state, so greying and check marks are
 * worked out at each opening; it then tracks the menu and hands the chosen id back to the host.
 * The command ids double as the menu item ids, so the result needs no translation.
 */
#include "app/menus.h"

#include <string>


namespace {

constexpr CommandId kTodoMenuItems[] = {
    CommandId::ReverseSelectedLines,
    CommandId::EnableSelectedLines,
    CommandId::DisableSelectedLines,
    kMenuSeparator,
    CommandId::ReverseBlock,
    CommandId::EnableBlock,
    CommandId::DisableBlock,
    CommandId::EnableLinesOfKind,
    CommandId::DisableLinesOfKind,
    kMenuSeparator,
    CommandId::DeleteLeftFiles,
    CommandId::DeleteRightFiles,
    CommandId::DeleteLeftFolders,
    kMenuSeparator,
    CommandId::FileProperties,
    CommandId::OpenLeftFile,
    CommandId::ExploreLeftFolder,
    CommandId::ExploreRightFolder,
    CommandId::SaveReport,
};

constexpr CommandId kBatchFileMenuItems[] = {
    CommandId::UsageList,
    CommandId::SetDueInterval,
    CommandId::RunOverdueJobs,
    kMenuSeparator,
    CommandId::DeleteBatchFile,
    CommandId::RenameBatchFile,
    CommandId::ScheduleBatchFile,
    kMenuSeparator,
    CommandId::DrivesProperties,
    CommandId::SleepWhenDone,
};

const MenuTable kTodoMenu{kTodoMenuItems, TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN};
const MenuTable kBatchFileMenu{kBatchFileMenuItems, TPM_LEFTALIGN | TPM_TOPALIGN};

}  // namespace

const MenuTable& TodoMenu() { return kTodoMenu; }
const MenuTable& BatchFileMenu() { return kBatchFileMenu; }

UniqueMenu BuildMenu(const MenuTable& table, const AppState& app, const ShellState& shell) {
    UniqueMenu menu(CreatePopupMenu());
    if (!menu) return menu;
    for (const CommandId id : table.items) {
        // An id that FindCommand does not know ends up like a separator: it shows as a line and
        // cannot be chosen.
        const Command* command = id == kMenuSeparator ? nullptr : FindCommand(id);
        if (!command) {
            AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const UINT flags = MF_STRING | (CommandEnabled(*command, app, shell) ? 0 : MF_GRAYED) |
                           (CommandChecked(*command, app, shell) ? MF_CHECKED : 0);
        // The std::wstring copy guarantees the terminating null that AppendMenuW needs, and lives
        // until the call returns.
        AppendMenuW(menu.get(), flags, static_cast<UINT_PTR>(id), std::wstring(command->text).c_str());
    }
    return menu;
}

void ShowMenu(PageHost& host, const MenuTable& table, POINT at) {
    UINT chosen = 0;
    {
        const UniqueMenu menu = BuildMenu(table, host.State(), host.Shell());
        if (!menu) return;
        // The menu's own loop runs to its end; the command runs after it closed.
        chosen = static_cast<UINT>(TrackPopupMenu(menu.get(), TPM_RETURNCMD | table.trackFlags, at.x, at.y, 0,
                                                  host.Frame(), nullptr));
    }
    // Zero means the menu was dismissed or could not be shown. No command item can carry it,
    // because the zero id is kMenuSeparator.
    if (chosen) host.RunCommand(static_cast<CommandId>(chosen));
}
