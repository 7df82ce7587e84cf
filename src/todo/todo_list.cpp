#include "todo/todo_list.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>

#include "system/file_time.h"
#include "system/number_format.h"
#include "system/path_text.h"
#include "system/paths.h"
#include "system/text_helpers.h"
#include "system/unique_handle.h"
#include "state/app_state.h"

// ---- ToDoList -------------------------------------------------------------

int ToDoList::Add(std::wstring text) { return Add(std::move(text), LineState::Disabled); }

int ToDoList::Add(std::wstring text, LineState state) {
    const int index = Count();
    // Lines are only appended here, so the label index stays sorted by push_back.
    if (IsLabelLine(text)) labels_.push_back(index);
    lines_.push_back(std::move(text));
    flags_.push_back(static_cast<std::uint8_t>(state));
    return index;
}

const std::wstring& ToDoList::Get(int index) const {
    static const std::wstring kNone;
    return InRange(index) ? lines_[static_cast<std::size_t>(index)] : kNone;
}

void ToDoList::Put(int index, std::wstring text) {
    if (!InRange(index)) return;
    auto& line = lines_[static_cast<std::size_t>(index)];
    const bool wasLabel = IsLabelLine(line);
    line = std::move(text);
    NoteLabelChange(index, wasLabel, IsLabelLine(line));
}

void ToDoList::SetQualifier(int index, wchar_t qualifier) {
    if (!InRange(index)) return;
    auto& line = lines_[static_cast<std::size_t>(index)];
    if (line.size() >= 2) line[1] = qualifier;
}

void ToDoList::NoteLabelChange(int index, bool wasLabel, bool isLabel) {
    if (wasLabel == isLabel) return;
    const auto at = std::lower_bound(labels_.begin(), labels_.end(), index);
    if (isLabel)
        labels_.insert(at, index);
    else
        labels_.erase(at);
}

void ToDoList::Delete(int index) {
    if (!InRange(index)) return;
    const auto i = static_cast<std::size_t>(index);
    auto at = std::lower_bound(labels_.begin(), labels_.end(), index);
    if (at != labels_.end() && *at == index) at = labels_.erase(at);
    for (; at != labels_.end(); ++at) --*at;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
    flags_.erase(flags_.begin() + static_cast<std::ptrdiff_t>(i));
    if (focused_ == index)
        focused_ = -1;
    else if (focused_ > index)
        --focused_;
}

void ToDoList::Clear() {
    // Give the memory back: a cleared list of a million lines should not keep it.
    std::vector<std::wstring>().swap(lines_);
    std::vector<std::uint8_t>().swap(flags_);
    std::vector<int>().swap(labels_);
    focused_ = -1;
    iconHit_ = false;
}

void ToDoList::Reserve(std::size_t lineCount) {
    lines_.reserve(lineCount);
    flags_.reserve(lineCount);
}

LineState ToDoList::GetState(int index) const {
    if (!InRange(index)) return LineState::Disabled;
    return static_cast<LineState>(flags_[static_cast<std::size_t>(index)] & kStateMask);
}

void ToDoList::SetState(int index, LineState state) {
    if (!InRange(index)) return;
    auto& f = flags_[static_cast<std::size_t>(index)];
    f = static_cast<std::uint8_t>((f & ~kStateMask) | static_cast<std::uint8_t>(state));
}

bool ToDoList::IsSelected(int index) const {
    return InRange(index) && (flags_[static_cast<std::size_t>(index)] & kSelectedBit) != 0;
}

void ToDoList::SetSelected(int index, bool selected) {
    if (!InRange(index)) return;
    auto& f = flags_[static_cast<std::size_t>(index)];
    f = static_cast<std::uint8_t>(selected ? (f | kSelectedBit) : (f & ~kSelectedBit));
}

void ToDoList::ClearSelection() {
    for (auto& f : flags_) f = static_cast<std::uint8_t>(f & ~kSelectedBit);
}

void ToDoList::SetFocusedIndex(int index) { focused_ = InRange(index) ? index : -1; }

void ToDoList::StateIconClick(int index) {
    if (!InRange(index)) return;
    SetState(index, NextStateOfCycle(GetState(index)));
    focused_ = index;
    iconHit_ = true;
}

void ToDoList::LineClick(int index) {
    SetFocusedIndex(index);
    iconHit_ = false;
}

int ToDoList::LabelAtOrAbove(int index) const {
    if (index < 0 || labels_.empty()) return -1;
    const auto after = std::upper_bound(labels_.begin(), labels_.end(), index);
    return after == labels_.begin() ? -1 : *(after - 1);
}

int ToDoList::BlockEnd(int labelIndex) const {
    int i = labelIndex + 1;
    while (i < Count() && !IsLabelLine(Get(i)) && !IsBlockEnd(Get(i))) ++i;
    return i;
}

std::size_t ToDoList::OverheadBytesForTesting() const {
    // A text longer than the string's inline buffer lives in its own heap
    // block: count the block's header and its unused capacity as overhead.
    constexpr std::size_t kHeapBlockHeader = 16;
    std::size_t bytes = lines_.capacity() * sizeof(std::wstring) + flags_.capacity() + labels_.capacity() * sizeof(int);
    for (const auto& line : lines_) {
        if (line.capacity() > std::wstring().capacity())
            bytes += kHeapBlockHeader + (line.capacity() + 1 - line.size()) * sizeof(wchar_t);
    }
    return bytes;
}

// ---- Report ---------------------------------------------------------------

void AddReportLine(AppState& app, std::wstring_view text) {
    if (!app.options.MakeReport && !text.starts_with(L"ERR") && !IsWarningLine(text)) return;
    app.report.lines.emplace_back(text);
}

// ---- Path resolution ------------------------------------------------------

namespace {

// Resolves a relative part against the label at or above `index`; reports a
// part that stays relative when an index was given.
std::wstring Resolve(AppState& app, std::wstring_view part, int index, Side side) {
    std::wstring path(part);
    if (IsAbsolutePath(path) || index == -1) return path;
    const int label = app.todo.LabelAtOrAbove(std::min(index, app.todo.Count() - 1));
    if (label >= 0) {
        const std::wstring& labelLine = app.todo.Get(label);
        path = JoinPath(side == Side::Left ? LeftPart(labelLine) : RightPart(labelLine), part);
    }
    if (!IsAbsolutePath(path)) {
        std::wstring message(side == Side::Left ? L"ERROR getDirL: " : L"ERROR getDirR: ");
        message += path;
        AddReportLine(app, message);
    }
    return path;
}

}  // namespace

std::wstring getDirL(AppState& app, std::wstring_view line, int index) {
    return Resolve(app, LeftPart(line), index, Side::Left);
}

std::wstring getDirR(AppState& app, std::wstring_view line, int index) {
    std::wstring_view right = RightPart(line);
    // A new file has the same name on both sides.
    if (right.empty() && LineType(line) == kTypeCopy) right = LeftPart(line);
    return Resolve(app, right, index, Side::Right);
}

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
            const std::wstring right = getDirR(app, added, -1);
            const std::wstring_view fileName = LastPathComponent(right);
            const std::wstring name =
                L" " + (options.AltLook != Look::Plain ? PaddedLeft(std::wstring(fileName), 20) : std::wstring(fileName));
            std::wstring report;
            switch (type) {
                case kTypeCopy:
                    report = added.substr(0, 2) + name + L" " + FileInfoText(JoinPath(block.Left, getDirL(app, added, -1))) +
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

// ---- Clear ----------------------------------------------------------------

void ClearTodoList(AppState& app, Host& host, Sender sender) {
    // The list of a running job stays when the user presses C meanwhile.
    if (!(sender == Sender::Button && app.run.BusyFlag)) {
        app.todo.Clear();
        host.ListChanged();
    }
    host.SetReportAlert(false);
    app.run.Colour = PanelColour::Idle;
    host.SetPanelColour(PanelColour::Idle);
    host.SetStatus(StatusPanel::First, kClearedStatusText);
    host.SetStatus(StatusPanel::Second, L"");
    host.SetProgress(0);
    app.run.BreakFlag = false;
    host.ShowListHint(true);
    host.ProcessMessages();
    if (sender == Sender::Button) {
        app.report.Clear();
        host.ReportChanged();
    }
    // A moment for the cleared list to be seen before a preview that follows
    // at once fills it again.
    host.PauseForViewer(64);
}
