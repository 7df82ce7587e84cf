/*
 * Keeps the to-do lines with their states, selection and focus, and turns a line's parts into
 * paths. Texts and flags lie in two vectors that share one index, while a third holds the sorted
 * positions of the label lines. Whatever adds, replaces or removes a line has to keep all three in
 * step, because path resolution finds a line's folder through the label positions alone. Indices
 * outside the list are ignored or answered with a neutral value.
 */
#include "todo/todo_list.h"

#include <algorithm>
#include <cwchar>

#include "system/path_text.h"

// ---- ToDoList -------------------------------------------------------------

int ToDoList::Add(std::wstring text) { return Add(std::move(text), LineState::Disabled); }

int ToDoList::Add(std::wstring text, LineState state) {
    const int index = Count();
    // Lines are only appended here, so the label index stays sorted by push_back.
    if (IsLabelLine(text)) labels_.push_back(index);
    // The label test has to come before this move, which leaves the text unspecified.
    lines_.push_back(std::move(text));
    // The state fills the whole byte, so a new line starts unselected.
    flags_.push_back(static_cast<std::uint8_t>(state));
    return index;
}

// Returns a reference into the list, which adding, deleting or clearing lines can invalidate. The
// shared empty string gives an index outside the list something to refer to.
const std::wstring& ToDoList::Get(int index) const {
    static const std::wstring kNone;
    return InRange(index) ? lines_[static_cast<std::size_t>(index)] : kNone;
}

void ToDoList::Put(int index, std::wstring text) {
    if (!InRange(index)) return;
    auto& line = lines_[static_cast<std::size_t>(index)];
    // Read before the old text is overwritten; the label index changes only if the two answers
    // differ.
    const bool wasLabel = IsLabelLine(line);
    line = std::move(text);
    NoteLabelChange(index, wasLabel, IsLabelLine(line));
}

// Changes the second character only. The type stays, so the label index needs no update.
void ToDoList::SetQualifier(int index, wchar_t qualifier) {
    if (!InRange(index)) return;
    auto& line = lines_[static_cast<std::size_t>(index)];
    if (line.size() >= 2) line[1] = qualifier;
}

// For a new label the search gives the place that keeps the index sorted. For a former one it
// gives the entry itself, which is there because each label line is recorded.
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
    // The focus follows its line when an earlier one goes, and is lost with the line itself.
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
    // Replaces the two state bits and leaves the selected bit as it was.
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

void ToDoList::CycleLineState(int index) {
    if (!InRange(index)) return;
    SetState(index, NextStateOfCycle(GetState(index)));
    focused_ = index;
    iconHit_ = true;
}

void ToDoList::FocusLine(int index) {
    SetFocusedIndex(index);
    iconHit_ = false;
}

// Finds the first label beyond the index and steps back one. With labels at 0 and 8, index 5 gives
// 0 and index 8 gives 8.
int ToDoList::LabelAtOrAbove(int index) const {
    if (index < 0 || labels_.empty()) return -1;
    const auto after = std::upper_bound(labels_.begin(), labels_.end(), index);
    return after == labels_.begin() ? -1 : *(after - 1);
}

// The result is exclusive: a label with no lines of its own gives labelIndex + 1.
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
        // An empty string's capacity is the size of the inline buffer; a larger capacity means a
        // heap block. The 1 added below is the terminating zero.
        if (line.capacity() > std::wstring().capacity())
            bytes += kHeapBlockHeader + (line.capacity() + 1 - line.size()) * sizeof(wchar_t);
    }
    return bytes;
}

// ---- Path resolution ------------------------------------------------------

std::wstring_view LinePart(std::wstring_view line, Side side) {
    if (side == Side::Left) return LeftPart(line);
    std::wstring_view right = RightPart(line);
    // A new file has the same name on both sides.
    if (right.empty() && LineType(line) == kTypeCopy) right = LeftPart(line);
    return right;
}

LinePath ResolveLinePath(const ToDoList& list, std::wstring_view line, int index, Side side) {
    const std::wstring_view part = LinePart(line, side);
    LinePath result{std::wstring(part), true};
    if (IsAbsolutePath(part)) return result;
    // An index past the end counts as the last line, so a line not yet added resolves against the
    // block it would join. In an empty list this becomes -1, which finds no label.
    const int label = list.LabelAtOrAbove(std::min(index, list.Count() - 1));
    if (label >= 0) {
        const std::wstring& labelLine = list.Get(label);
        // Each side takes the label's folder of the same side, in both passes.
        result.Path = JoinPath(side == Side::Left ? LeftPart(labelLine) : RightPart(labelLine), part);
    }
    // Joining to a relative label still gives a relative path, so the result is tested rather than
    // assumed.
    result.Resolved = IsAbsolutePath(result.Path);
    return result;
}
