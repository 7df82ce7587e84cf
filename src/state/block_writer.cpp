#include "state/block_writer.h"

#include <windows.h>

#include <cwchar>

#include "state/app_state.h"
#include "state/report_lines.h"
#include "system/number_format.h"
#include "system/paths.h"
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
    FILETIME local{};
    SYSTEMTIME time{};
    FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
    FileTimeToSystemTime(&local, &time);
    time.wSecond = static_cast<WORD>(time.wSecond & ~1u);

    wchar_t stamp[32];
    swprintf(stamp, 32, L"%04u-%02u-%02u %02u:%02u:%02u ", time.wYear, time.wMonth, time.wDay, time.wHour,
             time.wMinute, time.wSecond);
    const std::uint64_t size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    std::wstring sizeText = WholeNumberText(static_cast<std::int64_t>(size));
    std::wstring text(stamp);
    text += L' ';
    if (sizeText.size() < 8) text.append(8 - sizeText.size(), L' ');
    text += sizeText;
    return text;
}

// ---- AddBlockLine ---------------------------------------------------------

std::optional<int> AddBlockLine(AppState& app, DirectoryBlock& block, std::wstring line,
                                std::optional<LineState> state) {
    if (!state) return std::nullopt;
    ToDoList& list = app.todo;
    const JobSettings& job = app.job;
    const ProgramOptions& options = app.options;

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
    if (firstLine) list.Add(LabelLine(block.Left, block.Right, app.run.ReverseFlag), LineState::Enabled);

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
            AddReportLine(app, L"");
            if (block.MaskIndex == 1) AddReportLine(app, L"[" + block.Left + L"  >  " + block.Right + L"]");
        }
        if (*state == LineState::Enabled) {
            const std::wstring& added = list.Get(index);
            const std::wstring right(LinePart(added, Side::Right));
            const std::wstring_view fileName = LastPathComponent(right);
            std::wstring name = L" ";
            if (options.AltLook != Look::Plain && fileName.size() < 20) name.append(20 - fileName.size(), L' ');
            name += fileName;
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
            AddReportLine(app, report);
        }
    }

    block.LabelWritten = true;
    return index;
}

