// The to-do list: lines of planned actions (format in todo_line.h), each with
// a LineState and a selected flag, plus the focused line and the icon-hit
// flag. It holds no window; the list view asks it for line i.
//
// Paths of a line resolve against its block's directory label. The list keeps
// the positions of all label lines in a sorted index so that a line's label
// is found by binary search, never by scanning from the top.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "todo/todo_line.h"

struct AppState;
class Host;

enum class LineState : unsigned char { Disabled, Enabled, Reverse };

// The state a click on the state icon (or Space) gives a line in `state`.
[[nodiscard]] constexpr LineState NextStateOfCycle(LineState state) {
    switch (state) {
        case LineState::Enabled: return LineState::Disabled;
        case LineState::Disabled: return LineState::Reverse;
        default: return LineState::Enabled;
    }
}

class ToDoList {
public:
    // Appends a line (Disabled) and returns its index.
    int Add(std::wstring text);
    int Add(std::wstring text, LineState state);
    // Text of a line; empty for an index outside the list.
    [[nodiscard]] const std::wstring& Get(int index) const;
    // Replaces the text of a line; the state stays.
    void Put(int index, std::wstring text);
    // Replaces the qualifier (second character), e.g. the executed marks.
    void SetQualifier(int index, wchar_t qualifier);
    void Delete(int index);
    [[nodiscard]] int Count() const { return static_cast<int>(lines_.size()); }
    [[nodiscard]] bool Empty() const { return lines_.empty(); }
    void Clear();
    void Reserve(std::size_t lineCount);

    // States. Outside the list GetState reads Disabled and SetState does nothing.
    [[nodiscard]] LineState GetState(int index) const;
    void SetState(int index, LineState state);

    // Selection (several lines at once) and the focused line (-1: none).
    [[nodiscard]] bool IsSelected(int index) const;
    void SetSelected(int index, bool selected);
    void ClearSelection();
    [[nodiscard]] int FocusedIndex() const { return focused_; }
    void SetFocusedIndex(int index);

    // A click inside the line's state icon or Space on the focused line: moves
    // the state on by the cycle Enabled -> Disabled -> Reverse -> Enabled,
    // focuses the line and sets the icon-hit flag.
    void StateIconClick(int index);
    // A click outside the icon: focuses the line, clears the icon-hit flag.
    void LineClick(int index);
    [[nodiscard]] bool IconHit() const { return iconHit_; }
    void ClearIconHit() { iconHit_ = false; }

    // Index of the nearest label line at or above `index` (the line itself
    // first), or -1 when there is none.
    [[nodiscard]] int LabelAtOrAbove(int index) const;
    // One past the last line of the block that the label at `labelIndex` opens:
    // the next label, the next line beginning "# ==", or the end of the list.
    [[nodiscard]] int BlockEnd(int labelIndex) const;

    // Heap bytes the list holds beyond the characters of its texts.
    [[nodiscard]] std::size_t OverheadBytesForTesting() const;

private:
    static constexpr std::uint8_t kStateMask = 0x03;
    static constexpr std::uint8_t kSelectedBit = 0x04;

    [[nodiscard]] bool InRange(int index) const { return index >= 0 && index < Count(); }
    void NoteLabelChange(int index, bool wasLabel, bool isLabel);

    std::vector<std::wstring> lines_;
    // Per line: LineState in the low bits, selected flag above.
    std::vector<std::uint8_t> flags_;
    // Sorted indices of the lines that begin with '='.
    std::vector<int> labels_;
    int focused_ = -1;
    bool iconHit_ = false;
};

// Copy count and byte total of the copy lines a preview added Enabled, and
// the count of its Enabled deletions (surplus files and folders, erased and
// moved sources): what Execute will remove.
struct PreviewTotals {
    int CopyCount = 0;
    double ByteTotal = 0;
    int DeleteCount = 0;
    // Folders that could not be listed and jobs refused: the preview's own
    // errors, which an unattended run must not report as success.
    int Errors = 0;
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

// The left / right path of a line, resolved against the block label above
// `index` when the part is relative. index -1 returns the bare part without
// resolution and without report; otherwise an unresolved relative part is
// reported as "ERROR getDirL: " / "ERROR getDirR: ".
[[nodiscard]] std::wstring getDirL(AppState& app, std::wstring_view line, int index);
[[nodiscard]] std::wstring getDirR(AppState& app, std::wstring_view line, int index);

// Appends a line to the block: the keep-old-version qualifier, the path length
// check with its warning line, the TAB before the separator, the label before
// the block's first line, the PreviewTotals and the report lines. Returns the
// line's index, or nullopt when state is kNoLine (nothing is added).
std::optional<int> AddBlockLine(AppState& app, DirectoryBlock& block, std::wstring line,
                                std::optional<LineState> state);

// "yyyy-mm-dd hh:nn:ss " + size (thousands separators) right-aligned in 8
// after one blank; "?" when no file or directory matches the path.
[[nodiscard]] std::wstring FileInfoText(std::wstring_view path);

// Appends a line to the ReportLog; without the Make Report option only lines
// beginning "ERR" or "#-" are kept.
void AddReportLine(AppState& app, std::wstring_view text);

// Who started an operation: the user by a button, or the program itself.
enum class Sender { Program, Button };

// The Clear operation (the C button, and the program before every preview).
// With a Button sender it also clears the ReportLog, and it leaves the list
// of a running job in place.
void ClearTodoList(AppState& app, Host& host, Sender sender);

inline constexpr std::wstring_view kClearedStatusText = L" F1=HELP.  When executing press Esc to break";
