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

#include "system/side.h"
#include "todo/todo_line.h"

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
    void CycleLineState(int index);
    // A click outside the icon: focuses the line, clears the icon-hit flag.
    void FocusLine(int index);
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

// A line's left or right part as written, before resolution: a new file's
// missing right part is its left part, since it has the same name on both sides.
[[nodiscard]] std::wstring_view LinePart(std::wstring_view line, Side side);

// A line's path on one side: an absolute part as it is, a relative part
// joined to the folder of the block label at or above `index`. Resolved is
// false when the path stays relative (no label above, or a relative label);
// Path then holds what could be joined, and the caller reports it.
struct LinePath {
    std::wstring Path;
    bool Resolved = true;
};
[[nodiscard]] LinePath ResolveLinePath(const ToDoList& list, std::wstring_view line, int index, Side side);
