// Every command a person can give the main window, in one table: its
// identifier, text, key, owner, handler, and the rules for its enabled state
// and its check mark. Buttons and menu entries carry the identifier as their
// control or menu id, so a click, a menu choice and a key all end in the same
// handler, and the menus are built from the same entries (menus.h).
#pragma once

#include <windows.h>

#include <optional>
#include <span>
#include <string_view>

#include "state/display_state.h"
#include "system/host.h"

class MainWindow;
struct AppState;
struct ShellState;

enum class CommandId : WORD {
    // Manual page
    Preview = 100,
    Execute,
    AddToBatch,
    Swap,
    TodoMenu,
    ClearList,
    MakeDir,
    BrowseLeft,
    BrowseRight,
    // Batch page and its file menu
    NewBatch = 120,
    BatchMenu,
    PreviewBatch,
    SaveBatch,
    ExecuteBatch,
    LoadBatch,
    BatchRun,
    UsageList,
    SetDueInterval,
    RunOverdueJobs,
    DeleteBatchFile,
    DrivesProperties,
    SleepWhenDone,
    ScheduleBatchFile,
    RenameBatchFile,
    // Options page
    SetDefaultBackupDir = 140,
    SaveOptions,
    Font,
    DesktopIcon,
    CheckForNewVersionNow,
    SystemFolders,
    // Simple pages
    SimpleBackSourceChoose = 150,
    SimpleBackTargetChoose,
    BackupPreview,
    RestorePreview,
    SimpleBackExecute,
    SimpleSyncSourceChoose,
    SimpleSyncTargetChoose,
    SyncPreview,
    MirrorPreview,
    SimpleSyncExecute,
    // Help page and keys
    UserGuide = 170,
    HomePage,
    SendMail,
    BreakRequest,
    DesignSize,
    // Test page
    FillDriveList = 180,
    // The to-do list's menu
    ReverseSelectedLines = 200,
    EnableSelectedLines,
    DisableSelectedLines,
    ReverseBlock,
    EnableBlock,
    DisableBlock,
    EnableLinesOfKind,
    DisableLinesOfKind,
    DeleteLeftFiles,
    DeleteRightFiles,
    DeleteLeftFolders,
    FileProperties,
    OpenLeftFile,
    ExploreLeftFolder,
    ExploreRightFolder,
    SaveReport,
};

// A key that gives a command from anywhere in the window.
struct CommandKey {
    UINT key = 0;  // virtual key, 0 none
    bool control = false;
};

// A rule over the state: whether a command can be given now, whether its
// menu entry carries a check mark. The rules look at any part, read only.
using CommandRule = bool (*)(const AppState& app, const ShellState& shell);

// The frame owns the commands of the to-do list and the keys that work on
// every page; a page owns its buttons, links and menu entries, and runs them
// in its OnCommand (page_dialog.h).
inline constexpr std::optional<Page> kFrame = std::nullopt;

struct Command {
    CommandId id;
    std::wstring_view text;  // caption of its button or menu entry ("&" marks the mnemonic)
    CommandKey key;
    std::optional<Page> owner;
    // The frame's commands only: what they do.
    void (*handler)(MainWindow& window) = nullptr;
    CommandRule enabled = nullptr;  // null: always
    CommandRule checked = nullptr;  // null: no check mark
};

[[nodiscard]] std::span<const Command> Commands();
[[nodiscard]] const Command* FindCommand(WORD id);
[[nodiscard]] inline const Command* FindCommand(CommandId id) { return FindCommand(static_cast<WORD>(id)); }
[[nodiscard]] std::wstring_view CommandText(CommandId id);
[[nodiscard]] bool CommandEnabled(const Command& command, const AppState& app, const ShellState& shell);
[[nodiscard]] bool CommandChecked(const Command& command, const AppState& app, const ShellState& shell);
// The command of a key pressed with or without Ctrl (Shift and Alt give none).
// The window runs commands (MainWindow::RunCommand).
[[nodiscard]] const Command* CommandForKey(UINT key, bool control, bool shift, bool alt);
