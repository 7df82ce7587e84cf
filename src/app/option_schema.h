// Every option of the settings file once: its key, the member it fills, how
// it is stored, the range a stored value must keep, and the control that
// shows it. The reading, the writing and the control bindings all walk this
// one table; a new option is one new entry.
#pragma once

#include <climits>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "app/bindings.h"
#include "state/app_state.h"

enum class OptionKind {
    // "1" or "0"; on reading any whole number but 0 is on. A check box.
    Flag,
    // A whole number; one outside the range keeps the value before.
    Number,
    // 0, 1, 2 as unchecked, checked, grayed; another value keeps the value
    // before. A three-state box.
    ThreeState,
    // A position in a drop-down list; one outside the list is no selection.
    ListPosition,
    // As it is; empty gives the default.
    Text,
    // A pane's folder: written from the pane, a missing key gives the default.
    PaneFolder,
    // A size of the window, fitted to the window and the screen at reading.
    WindowSize,
    // DefaultBackupDir, not a member: written only by the backup-location
    // command.
    BackupFolder,
};

// The member an entry fills; the enums are stored as their numbers.
using OptionMember = std::variant<std::monostate, bool ProgramOptions::*, int ProgramOptions::*,
                                  std::wstring ProgramOptions::*, EmptyDirs ProgramOptions::*,
                                  UsageLogging ProgramOptions::*, Look ProgramOptions::*>;

enum class PaneSide { None, Left, Right };

// Sizes of the window and the screen at the time of reading, in pixels.
struct WindowMetrics {
    int clientWidth = 0;
    int clientHeight = 0;
    int outerHeight = 0;
    int screenWidth = 0;
    int screenHeight = 0;
};

// A window size as the window is to take it, from the stored value (none
// when missing or not a number) and the options read before it.
using WindowSizeFit = int (*)(std::optional<int> stored, const WindowMetrics& metrics, const ProgramOptions& read);

struct OptionEntry {
    // As written; the file's keys match without regard to case.
    const wchar_t* key;
    OptionMember member;
    OptionKind kind;
    int min = INT_MIN;
    int max = INT_MAX;
    // The control showing the option, or none (only editable in the file).
    ControlId control = ControlId{};
    // Read under another spelling than written (the look key); null: `key`.
    const wchar_t* readKey = nullptr;
    PaneSide pane = PaneSide::None;
    WindowSizeFit fit = nullptr;

    [[nodiscard]] const wchar_t* KeyRead() const { return readKey ? readKey : key; }
    [[nodiscard]] bool HasControl() const { return control != ControlId{}; }
};

// In the order the file is written (and read: the batch page's height is
// fitted to the window's height read before it).
[[nodiscard]] std::span<const OptionEntry> OptionSchema();

// The entry's value as a number (a flag is 1 or 0); 0 for texts.
[[nodiscard]] int OptionNumber(const OptionEntry& entry, const ProgramOptions& options);
void SetOptionNumber(const OptionEntry& entry, ProgramOptions& options, int value);
// The entry's text member (null for other kinds).
[[nodiscard]] std::wstring* OptionText(const OptionEntry& entry, ProgramOptions& options);
[[nodiscard]] const std::wstring* OptionText(const OptionEntry& entry, const ProgramOptions& options);
