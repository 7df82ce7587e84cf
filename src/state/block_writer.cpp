#include "state/block_writer.h"

#include <windows.h>

#include "state/app_state.h"
#include "state/report_lines.h"
#include "system/file_time.h"
#include "system/number_format.h"
#include "system/path_text.h"
#include "system/paths.h"
#include "system/text_helpers.h"
#include "system/unique_handle.h"

// ---- FileInfoText ---------------------------------------------------------

std::wstring FileInfoText(std::wstring_view path) {
    WIN32_FIND_DATAW data{};
    const std::wstring query = ExtendedPath(path);
    const UniqueFindHandle find(
        FindFirstFileExW(query.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0));
    if (!find) return L"?";

    // Local time at the 2-second resolution of the packed date-time, as the
    // comparison sees it.
    DateTime time = LocalDateTime(data.ftLastWriteTime).value_or(DateTime{0, 0, 0});
    time.second &= ~1;
    const std::uint64_t size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return FormatDateTime(L"yyyy-mm-dd hh:nn:ss  ", time) + PaddedLeft(WholeNumberText(static_cast<std::int64_t>(size)), 8);
}

// ---- AddBlockLine ---------------------------------------------------------

std::optional<int> AddBlockLine(const BlockWriter& writer, DirectoryBlock& block, std::wstring line,
                                std::optional<LineState> state) {
    if (!state) return std::nullopt;
    ToDoList& list = writer.list;
    const JobSettings& job = writer.job;
    const ProgramOptions& options = writer.options;

    if (job.KeepOldVersion && LineType(line) == kTypeCopy && LineQualifier(line) != kQualifierNew &&
        line.size() >= 2)
        line[1] = job.OldVersionStamp;

    if (const auto p = SeparatorPosition(line)) {
        // Full target path: R + "\" + name, the name being positions 2 .. p-1.
        const bool tooLong =
            (LineType(line) == kTypeCopy && *p >= 2 && block.Right.size() + 1 + (*p - 2) > kMaxPathLength) ||
            (LineType(line) == kTypeCreateDir && block.Right.size() > kMaxPathLength);
        if (tooLong) {
            list.Add(PathTooLongLine(line), LineState::Disabled);
            if (options.SkipLongPaths) state = LineState::Disabled;
        }
        InsertExactPartsMark(line, *p);
    }

    const bool firstLine = !block.LabelWritten;
    if (firstLine) list.Add(LabelLine(block.Left, block.Right, writer.pass.ReverseFlag), LineState::Enabled);

    const wchar_t type = LineType(line);
    const int index = list.Add(std::move(line), *state);
    if (*state == LineState::Enabled && type == kTypeCopy && block.Totals) {
        block.Totals->ByteTotal += static_cast<double>(block.CurrentFileSize);
        block.Totals->CopyCount += 1;
    }
    if (*state == LineState::Enabled && (type == kTypeDeleteFile || type == kTypeDeleteDir) && block.Totals)
        block.Totals->DeleteCount += 1;
    if (type == kTypeCopy) block.PendingCreateDirLine = -1;

    if (options.MakeReport) {
        if (firstLine) {
            AddReportLine(writer.report, options, L"");
            if (block.MaskIndex == 1) AddReportLine(writer.report, options, L"[" + block.Left + L"  >  " + block.Right + L"]");
        }
        if (*state == LineState::Enabled) {
            const std::wstring& added = list.Get(index);
            const std::wstring right(LinePart(added, Side::Right));
            const std::wstring_view fileName = LastPathComponent(right);
            const std::wstring name =
                L" " + (options.AltLook != Look::Plain ? PaddedLeft(std::wstring(fileName), 20) : std::wstring(fileName));
            std::wstring report;
            switch (type) {
                case kTypeCopy:
                    report = added.substr(0, 2) + name + L" " + FileInfoText(JoinPath(block.Left, LinePart(added, Side::Left))) +
                             L" > " + FileInfoText(JoinPath(block.Right, right));
                    break;
                case kTypeDeleteDir:
                case kTypeDeleteFile:
                case kTypeCreateDir:
                    report = std::wstring(1, type) + L" " + name;
                    break;
                default:
                    report = added;
                    break;
            }
            AddReportLine(writer.report, options, report);
        }
    }

    block.LabelWritten = true;
    return index;
}

