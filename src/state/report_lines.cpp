#include "state/report_lines.h"

#include "state/app_state.h"
#include "todo/todo_line.h"
#include "todo/todo_list.h"

// ---- Report ---------------------------------------------------------------

void AddReportLine(ReportLog& report, const ProgramOptions& options, std::wstring_view text) {
    if (!options.MakeReport && !text.starts_with(L"ERR") && !IsWarningLine(text)) return;
    report.lines.emplace_back(text);
}

std::wstring ResolveLinePathReportingFailure(const ToDoList& list, ReportLog& report, const ProgramOptions& options,
                                             std::wstring_view line, int index, Side side) {
    LinePath resolved = ResolveLinePath(list, line, index, side);
    if (!resolved.Resolved) {
        std::wstring message(side == Side::Left ? L"ERROR getDirL: " : L"ERROR getDirR: ");
        message += resolved.Path;
        AddReportLine(report, options, message);
    }
    return std::move(resolved.Path);
}
