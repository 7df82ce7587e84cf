#include "state/report_lines.h"

#include "state/app_state.h"
#include "todo/todo_line.h"
#include "todo/todo_list.h"

// ---- Report ---------------------------------------------------------------

void AddReportLine(AppState& app, std::wstring_view text) {
    if (!app.options.MakeReport && !text.starts_with(L"ERR") && !IsWarningLine(text)) return;
    app.report.lines.emplace_back(text);
}

std::wstring ResolveLinePathReportingFailure(AppState& app, std::wstring_view line, int index, Side side) {
    LinePath resolved = ResolveLinePath(app.todo, line, index, side);
    if (!resolved.Resolved) {
        std::wstring message(side == Side::Left ? L"ERROR getDirL: " : L"ERROR getDirR: ");
        message += resolved.Path;
        AddReportLine(app, message);
    }
    return std::move(resolved.Path);
}
