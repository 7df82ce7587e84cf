#include "state/todo_commands.h"

#include <string_view>

#include "state/block_writer.h"
#include "state/report_lines.h"
#include "system/launch.h"
#include "system/path_text.h"
#include "todo/todo_list.h"

namespace {

constexpr std::wstring_view kFilePropertiesSeparator = L"  >>  ";

bool IsCopyLine(std::wstring_view line) { return LineType(line) == kTypeCopy; }
bool IsNewFileLine(std::wstring_view line) { return IsCopyLine(line) && LineQualifier(line) == kQualifierNew; }

// Reverse where a line can be reversed: copy lines of existing files. A new
// file has nothing on the right to copy back, so it is switched off instead.
void MarkReverse(ToDoList& list, int index) {
    const std::wstring& line = list.Get(index);
    if (!IsCopyLine(line)) return;
    list.SetState(index, IsNewFileLine(line) ? LineState::Disabled : LineState::Reverse);
}

template <typename Change>
void ForEachSelected(ToDoList& list, Host& host, Change change) {
    for (int i = 0; i < list.Count(); ++i)
        if (list.IsSelected(i)) change(list, i);
    host.Changed(kListPart);
}

void SetSelectedUnlessComment(ToDoList& list, Host& host, LineState state) {
    ForEachSelected(list, host, [state](ToDoList& list, int i) {
        if (!IsCommentLine(list.Get(i))) list.SetState(i, state);
    });
}

// The focused label's block: the lines after it up to the next label or
// "# ==" line. Nothing when the focused line is not a label.
template <typename Change>
void ForBlockOfFocusedLabel(ToDoList& list, Host& host, LineState labelState, Change change) {
    const int label = list.FocusedIndex();
    if (label < 0 || !IsLabelLine(list.Get(label))) return;
    const int end = list.BlockEnd(label);
    for (int i = label + 1; i < end; ++i) change(list, i);
    list.SetState(label, labelState);
    host.Changed(kListPart);
}

void SetBlockUnlessComment(ToDoList& list, Host& host, LineState state) {
    ForBlockOfFocusedLabel(list, host, state, [state](ToDoList& list, int i) {
        if (!IsCommentLine(list.Get(i))) list.SetState(i, state);
    });
}

void SetAllOfFocusedKind(ToDoList& list, Host& host, LineState state) {
    const int focused = list.FocusedIndex();
    if (focused < 0) return;
    const std::wstring kind = list.Get(focused).substr(0, 2);
    for (int i = 0; i < list.Count(); ++i)
        if (std::wstring_view(list.Get(i)).substr(0, 2) == kind) list.SetState(i, state);
    host.Changed(kListPart);
}

// The folder part of a path, with its trailing backslash.
std::wstring FolderWithBackslash(const std::wstring& path) { return AddTrailingBackslash(FolderOfPath(path)); }

}  // namespace

void ExplainAndSettleFocusedLine(ToDoList& list, ReportLog& report, const ProgramOptions& options, DisplayState& display,
                     Host& host) {
    ShowPanelColour(display, host, PanelColour::Idle);
    ShowListHint(display, host, false);
    const int i = list.FocusedIndex();
    if (i < 0) {
        list.ClearIconHit();
        return;
    }
    const std::wstring line = list.Get(i);
    const wchar_t type = LineType(line);
    const LineState state = list.GetState(i);

    if (type == kTypeComment) {
        list.SetState(i, LineState::Disabled);
    } else if (state == LineState::Reverse &&
               (type == kTypeDeleteDir || type == kTypeDeleteFile || type == kTypeCreateDir ||
                LineQualifier(line) == kQualifierNew)) {
        // Only copy lines of files that exist on both sides can be reversed.
        list.SetState(i, LineState::Enabled);
    } else if (type == kTypeLabel && list.IconHit()) {
        switch (state) {
            case LineState::Enabled: EnableBlock(list, host); break;
            case LineState::Reverse: ReverseBlock(list, host); break;
            case LineState::Disabled: DisableBlock(list, host); break;
        }
    }

    ShowFirstPanel(display, host, std::to_wstring(i + 1) + L": " + LineDescription(line));
    host.SetStatus(StatusPanel::Second, type == kTypeComment ? std::wstring() : L">> " + ResolveLinePathReportingFailure(list, report, options, line, i, Side::Right));
    host.Changed(kListPart);
    list.ClearIconHit();
}

void ReverseSelectedLines(ToDoList& list, Host& host) { ForEachSelected(list, host, MarkReverse); }
void EnableSelectedLines(ToDoList& list, Host& host) { SetSelectedUnlessComment(list, host, LineState::Enabled); }
void DisableSelectedLines(ToDoList& list, Host& host) { SetSelectedUnlessComment(list, host, LineState::Disabled); }

void ReverseBlock(ToDoList& list, Host& host) {
    ForBlockOfFocusedLabel(list, host, LineState::Reverse, MarkReverse);
}
void EnableBlock(ToDoList& list, Host& host) { SetBlockUnlessComment(list, host, LineState::Enabled); }
void DisableBlock(ToDoList& list, Host& host) {
    SetBlockUnlessComment(list, host, LineState::Disabled);
}

void EnableLinesOfFocusedKind(ToDoList& list, Host& host) {
    SetAllOfFocusedKind(list, host, LineState::Enabled);
}
void DisableLinesOfFocusedKind(ToDoList& list, Host& host) {
    SetAllOfFocusedKind(list, host, LineState::Disabled);
}

void ShowFileProperties(const ToDoList& list, ReportLog& report, const ProgramOptions& options, Host& host) {
    const int i = list.FocusedIndex();
    if (i < 0 || !IsCopyLine(list.Get(i))) return;
    const std::wstring& line = list.Get(i);
    const std::wstring left = ResolveLinePathReportingFailure(list, report, options, line, i, Side::Left);
    const std::wstring right = ResolveLinePathReportingFailure(list, report, options, line, i, Side::Right);
    std::wstring text = left;
    text += kFilePropertiesSeparator;
    text += right;
    text += L"\r\n\r\n";
    text += FileInfoText(left);
    text += kFilePropertiesSeparator;
    text += FileInfoText(right);
    host.Ask(PlainMessage(text));
}

void OpenLeftFile(const ToDoList& list, ReportLog& report, const ProgramOptions& options) {
    const int i = list.FocusedIndex();
    if (i < 0) return;
    OpenWithShell(ResolveLinePathReportingFailure(list, report, options, list.Get(i), i, Side::Left));
}

std::wstring ExploreFolder(const ToDoList& list, ReportLog& report, const ProgramOptions& options,
                           const DisplayState& display, Side side) {
    const int i = list.FocusedIndex();
    if (i < 0 || list.Empty()) return display.PaneFolder(side);
    const std::wstring& line = list.Get(i);
    const auto path = [&] { return ResolveLinePathReportingFailure(list, report, options, line, i, side); };
    switch (LineType(line)) {
        case kTypeCreateDir: return path();
        case kTypeCopy: return FolderWithBackslash(path());
        // The left part of a delete line is a fixed phrase: the folder it
        // resolves in is the block's left folder.
        case kTypeDeleteFile:
        case kTypeDeleteDir:
            return side == Side::Left ? FolderWithBackslash(path()) : display.PaneFolder(side);
        default: return display.PaneFolder(side);
    }
}

void ExploreLeftFolder(const ToDoList& list, ReportLog& report, const ProgramOptions& options,
                       const DisplayState& display, Host& host) {
    RunProgram(host, L"EXPLORER.EXE", L"/n,/e," + ExploreFolder(list, report, options, display, Side::Left));
}

void ExploreRightFolder(const ToDoList& list, ReportLog& report, const ProgramOptions& options,
                        const DisplayState& display, Host& host) {
    RunProgram(host, L"EXPLORER.EXE", L"/n,/e," + ExploreFolder(list, report, options, display, Side::Right));
}
