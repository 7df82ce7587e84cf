// The report pane's lines.
#pragma once

#include <string>
#include <vector>

struct ReportLog {
    std::vector<std::wstring> lines;
};
