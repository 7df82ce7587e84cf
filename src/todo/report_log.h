// The report pane's lines, in the order they were reported. AddReportLine
// (state/report_lines.h) applies the Make Report rule before a line gets here.
#pragma once

#include <string>
#include <vector>

struct ReportLog {
    std::vector<std::wstring> lines;

    void Clear() { lines.clear(); }
};
