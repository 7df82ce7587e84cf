// The usage log: per batch file, in the settings file, the date of its last
// run, the kilobytes that run copied and the interval at which it is due.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "system/date_time.h"
#include "system/host.h"
#include "system/ini_file.h"
#include "state/app_state.h"

inline constexpr wchar_t kKeyLastExecDate[] = L"LastExecDate";
inline constexpr wchar_t kKeyTotCopykByte[] = L"TotCopykByte";
inline constexpr wchar_t kKeyWarnDaysAgo[] = L"WarnDaysAgo";
inline constexpr wchar_t kUsageListHeader[] = L"# == FILE NAME      LAST USED DATE";
inline constexpr wchar_t kLoggingNotEnabled[] = L"#--- LOGGING NOT ENABLED ---";
inline constexpr wchar_t kRecordUse[] = L"@";

// The section of a batch file: its path without the first two characters,
// so a file keeps its log when its drive letter changes.
std::wstring UsageSection(std::wstring_view batchFile);

// The usage text of a batch file as of `today`; empty when the settings file
// does not exist. The plain look leaves out the interval.
std::wstring UsageText(const IniFile& settings, std::wstring_view batchFile, const Date& today, Look look);
// Overdue texts carry ">OVERDUE " after their first character.
bool IsOverdueUsageText(std::wstring_view usageText);

// "@" records a use (today's date and copiedBytes / 1024 in kilobytes);
// any other value is stored, trimmed, as the due interval in days.
FileStatus WriteUsage(IniFile& settings, std::wstring_view batchFile, std::wstring_view value, const Date& today,
                          double copiedBytes);

// "# " + name right-aligned in 15 + "   " + usage text; "#-" when overdue.
std::wstring UsageListLine(std::wstring_view fileName, std::wstring_view usageText);

// Names of the "*.bal" files of a folder, in the list's order (by name,
// without regard to case).
std::vector<std::wstring> ListBatchFiles(const std::wstring& folder);

// Logging is on for "Log batch use date ON" and "Run all overdue batch".
inline bool UsageLoggingOn(const ProgramOptions& options) {
    return options.SaveLastExecDate == UsageLogging::On || options.SaveLastExecDate == UsageLogging::RunOverdue;
}

// Today in local time.
Date TodayLocal();

// LIST Usage details: the to-do list is replaced by one usage line per batch
// file of the DataFolder. Like the batch page's other commands that clear the
// list or make a file current, it takes the state whole.
void ListUsageDetails(AppState& app, Host& host, const Date& today);
// Set job due Interval for the selected file (nothing when none is).
void SetJobDueInterval(const Environment& environment, Host& host, const std::wstring& selectedFile);
// Delete Batch job file: to the recycle bin after a question; the editor and
// the current batch file stay (and are made current again, which refreshes
// the list). Returns whether the file was deleted.
bool DeleteBatchJobFile(AppState& app, Host& host, const std::wstring& selectedFile);
// Rename Batch job file: asks for the new name (".bal" is added when it has
// another extension or none) and renames the selected file, never over
// another file; the current batch file follows the rename, the usage section
// stays as after a delete. The new path, or nothing when nothing was renamed.
std::optional<std::wstring> RenameBatchJobFile(AppState& app, Host& host, const std::wstring& selectedFile);
