// Writing the preview's lines into the to-do list, one directory block at a
// time, with the totals and report lines each line brings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "todo/todo_list.h"

struct JobSettings;
struct PassState;
struct PreviewTotals;
struct ProgramOptions;
struct ReportLog;

// Where block lines go (the list and the report) and what shapes them: the
// job's keep-old-version stamp, the long-path and report options, and the
// pass's direction for the label.
struct BlockWriter {
    ToDoList& list;
    ReportLog& report;
    const JobSettings& job;
    const ProgramOptions& options;
    const PassState& pass;
};

// The context in which the comparison appends lines for one directory pair
// and one include mask.
struct DirectoryBlock {
    DirectoryBlock(std::wstring left, std::wstring right, int maskIndex, PreviewTotals& totals)
        : Left(std::move(left)), Right(std::move(right)), MaskIndex(maskIndex), Totals(&totals) {}

    std::wstring Left;   // absolute, without trailing backslash
    std::wstring Right;  // absolute, without trailing backslash
    int MaskIndex = 1;   // 1 for the job's first include mask
    bool LabelWritten = false;
    int PendingCreateDirLine = -1;     // index of the block's '[' line, or -1
    std::uint64_t CurrentFileSize = 0;  // size of the source file being listed
    PreviewTotals* Totals;
};

// The state argument of AddBlockLine that adds nothing.
inline constexpr std::optional<LineState> kNoLine = std::nullopt;

// Appends a line to the block: the keep-old-version qualifier, the path length
// check with its warning line, the TAB before the separator, the label before
// the block's first line, the PreviewTotals and the report lines. Returns the
// line's index, or nullopt when state is kNoLine (nothing is added).
std::optional<int> AddBlockLine(const BlockWriter& writer, DirectoryBlock& block, std::wstring line,
                                std::optional<LineState> state);

// "yyyy-mm-dd hh:nn:ss " + size (thousands separators) right-aligned in 8
// after one blank; "?" when no file or directory matches the path.
[[nodiscard]] std::wstring FileInfoText(std::wstring_view path);

