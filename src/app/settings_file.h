// The settings file Fendra.ini: the program options in section "Fendra",
// read once at start and written only by Save Options (and the Set Default
// Backup location command). Other sections of the file (the usage log of the
// batch files) are left alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/option_schema.h"
#include "system/host.h"
#include "state/app_state.h"

inline constexpr wchar_t kSettingsSection[] = L"Fendra";
inline constexpr wchar_t kSettingsFileName[] = L"Fendra.ini";
inline constexpr wchar_t kSavedStatus[] = L" * SAVED * ";
inline constexpr wchar_t kSaveOptionsQuestion[] = L"Save options ?";
inline constexpr wchar_t kSaveFailedText[] = L"Unable to save options to ";
inline constexpr wchar_t kReadFailedText[] = L"Unable to read the settings file ";
inline constexpr int kMinBatchHeight = 266;
// Room the Batch page leaves below the page area.
inline constexpr int kBatchHeightReserve = 80;
// Room FormHeight leaves below the screen height.
inline constexpr int kScreenHeightReserve = 60;
inline constexpr int kSaveLastExecDateEntries = 3;
inline constexpr int kDirDateNameFormatEntries = 7;

// A stored width is taken only when wider than the window is now and
// narrower than the screen, so the window never shrinks below its design.
[[nodiscard]] int ClampFormWidth(int stored, int clientWidth, int screenWidth);
[[nodiscard]] int ClampFormHeight(int stored, int currentOuterHeight, int screenHeight);
[[nodiscard]] int ClampBatchHeight(int stored, int clientHeight);
// A list position, or -1 (no selection) when outside the list.
[[nodiscard]] int ListPosition(int stored, int entries);
// A stored path beginning with "%:" stands for the program's drive.
// The folder is the program's own, however it is written.
[[nodiscard]] bool IsProgramFolder(const Environment& environment, std::wstring_view folder);

[[nodiscard]] std::wstring ExpandProgramDrive(std::wstring_view stored, std::wstring_view exeFolder);

// What the settings file holds, read by walking the option schema: the
// options (a missing or unusable value keeps the one in `current`, or the
// default where the schema says so; the window sizes fitted to `metrics`),
// the stored BackupDir (as written, when present) and the problems met.
struct SettingsReading {
    std::optional<ProgramOptions> options;  // none when the file cannot be read
    std::optional<std::wstring> backupDir;
    std::vector<std::wstring> warnings;
};
[[nodiscard]] SettingsReading ReadSettingsFile(const std::wstring& path, const ProgramOptions& current,
                                               const WindowMetrics& metrics);

// Writes the options (Save Options). Returns whether the file now holds
// them; a failure is reported with the reason.
bool SaveOptions(const ProgramOptions& options, const Environment& environment, const DisplayState& display,
                 Host& host);
// The backup-location command's save: asks "Save options ?" first and also
// writes BackupDir, `backupDirAsChosen` as the person gave it (shortcuts
// unexpanded), or DefaultBackupDir when that is empty.
bool SaveOptionsWithBackupFolder(const ProgramOptions& options, const Environment& environment,
                                 const DisplayState& display, Host& host,
                                 std::wstring_view backupDirAsChosen);
