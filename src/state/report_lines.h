// Lines for the report pane, and the report of a line whose path did not resolve.
#pragma once

#include <string>
#include <string_view>

#include "system/side.h"

struct ProgramOptions;
struct ReportLog;
class ToDoList;

// Appends a line to the ReportLog; without the Make Report option only lines
// beginning "ERR" or "#-" are kept.
void AddReportLine(ReportLog& report, const ProgramOptions& options, std::wstring_view text);

// The path of a line on one side (ResolveLinePath against the list). A path
// that stays relative gets the report line "ERROR getDirL: " + path (left
// side) or "ERROR getDirR: " + path (right side), the texts of the report.
[[nodiscard]] std::wstring ResolveLinePathReportingFailure(const ToDoList& list, ReportLog& report,
                                                           const ProgramOptions& options, std::wstring_view line,
                                                           int index, Side side);
