// Every command a person can give the main window: one identifier, its text,
// its key (if any) and its handler, all in one table. Buttons and menu
// entries carry the identifier as their control or menu id, so a click, a
// menu choice and a key all end in the same handler.
#pragma once

#include <windows.h>

#include <span>
#include <string_view>

class MainWindow;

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
    // Batch page and its menu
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
};

struct Command {
    CommandId id;
    std::wstring_view text;  // caption of its button or menu entry ("&" marks the mnemonic)
    UINT key;                // virtual key that gives it from anywhere in the window, 0 none
    bool control;            // the key with Ctrl
    void (*handler)(MainWindow& window);
};

[[nodiscard]] std::span<const Command> Commands();
[[nodiscard]] const Command* FindCommand(WORD id);
[[nodiscard]] inline const Command* FindCommand(CommandId id) { return FindCommand(static_cast<WORD>(id)); }
[[nodiscard]] std::wstring_view CommandText(CommandId id);
// The command of a key pressed with or without Ctrl (Shift and Alt give none).
[[nodiscard]] const Command* CommandForKey(UINT key, bool control, bool shift, bool alt);
// Runs the command's handler; false for an unknown id.
bool RunCommand(MainWindow& window, CommandId id);
