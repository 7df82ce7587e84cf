// Start-up of the main window in its three steps (create, show, activate),
// as functions of the state, so they run without a window. The window calls
// them from its own creation, first showing and activation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/settings_file.h"
#include "app/shell_state.h"
#include "system/host.h"
#include "state/app_state.h"

inline constexpr wchar_t kInstallMarker[] = L"install.ini";
inline constexpr wchar_t kMaintainFolder[] = L"Maintain";
inline constexpr wchar_t kDocumentsDataFolder[] = L"Fendra";
inline constexpr wchar_t kDefaultBatchFileName[] = L"Fendra.bal";
inline constexpr wchar_t kDataFolderFailedText[] = L"Unable to create the data folder ";

// Folder of the running program file, without a trailing backslash.
[[nodiscard]] std::wstring ProgramFolder();

struct DataFolderChoice {
    std::wstring folder;
    // The Documents folder of an installed copy could not be made.
    bool creationFailed = false;
};

// Where settings and batch files live: an installed copy (install.ini beside
// the program) keeps them in Documents\Fendra, made when missing; a copy
// with batch files in its Maintain folder keeps them there; a portable copy
// keeps them beside the program.
[[nodiscard]] DataFolderChoice ChooseDataFolder(std::wstring_view exeFolder);

// DefaultBackupDir stays if it is a UNC path, or if its drive is removable,
// fixed, network or RAM and the folder exists; otherwise the program drive's
// "\backup".
[[nodiscard]] std::wstring CheckedBackupDir(std::wstring_view backupDir, std::wstring_view exeFolder);

// A second argument "/R..." asks for an unattended run: the window goes on
// minimised and the program ends with the run.
[[nodiscard]] bool UnattendedStart(const std::vector<std::wstring>& arguments);

// How an unattended start shows the window: minimised at once, activated or
// not as the showing asked for would be (the run's minimising then hands the
// activation on, as after any start), so its prompts come up as they would.
[[nodiscard]] int UnattendedShowCommand(int showCommand);

// Window creation: program and temporary folders, the DataFolder and the
// paths made from it, the date filter's dates, the panes at the current
// folder. `exeFolder` is the program's folder (ProgramFolder() in the
// program; a made-up folder in the tests).
void PrepareStartState(Environment& environment, JobSettings& job, DisplayState& display, std::wstring_view exeFolder);

// The start-up's reading of the environment's SettingsFile: takes the
// options, sets DefaultBackupDir and the panes from them, applies their
// effects, and reports the warnings. An unreadable file changes nothing.
// Like the other start-up steps it sets most parts of the state, so it takes
// the whole.
void ReadSettings(AppState& app, ShellState& shell, Host& host, const WindowMetrics& metrics);

// First showing: command line, run counters and flags, the removable drive,
// the settings file, the look, the start page, the backup folder and the
// job's folders. `metrics` are the window's sizes before the settings apply.
void ApplyStartSettings(AppState& app, ShellState& shell, Host& host, const WindowMetrics& metrics);

// The right pane's folder when neither the backup folder nor the last
// target exists: the nearest existing folder towards the backup folder, else
// the source's drive; never the program's own folder.
[[nodiscard]] std::wstring ProposedTarget(const Environment& environment, std::wstring_view sourceFolder);

// The simple sync target: the sync source's path on the removable drive
// (looked for now if not yet), when that drive is ready; else empty. The
// first showing does this, or for an unattended run the window once it is
// restored: nobody sees the page before.
void OfferRemovableSyncTarget(Environment& environment, ShellState& shell);

// Every activation of the main window: with batch lines present, the batch
// file is made current and the second argument applied.
void RunActivationJobs(AppState& app, ShellState& shell, Host& host);

// Tells a start-up problem: a message box, or in an unattended start a
// "#-WARNING: " line of the report, which is kept and saved with it.
void ReportStartupError(ReportLog& report, const ProgramOptions& options, Outcome& outcome, const ShellState& shell,
                        Host& host, std::wstring_view text);

// The to-do panel's frame colour for the look variant: AltLook 1 shows every
// state in the neutral colour.
[[nodiscard]] PanelColour ShownPanelColour(PanelColour colour, Look look);
