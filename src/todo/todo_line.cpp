/*
 * Builds the text of to-do lines and takes it apart again. The builders join fixed starts, type
 * and qualifier characters and parts into one string; the readers find the first " >>" and cut the
 * line there. A TAB right before the separator switches the reading of both parts from trimming
 * blanks to keeping them. The part readers return views rather than copies, so the text passed in
 * has to outlive what they return.
 */
#include "todo/todo_line.h"

#include <initializer_list>

#include "system/text_helpers.h"

// Searches for the three characters that the forward and the reverse separator share, so that one
// search serves both. "+-a.txt >> " gives 7.
std::optional<std::size_t> SeparatorPosition(std::wstring_view line) {
    const std::size_t p = line.find(kSeparatorMark);
    if (p == std::wstring_view::npos) return std::nullopt;
    return p;
}

namespace {

// Removes trailing control characters only; blanks stay.
std::wstring_view TrimControlsOnly(std::wstring_view text) {
    // Stops at the first character from the blank upwards: "x " with a TAB after it gives "x ",
    // its blank intact.
    std::size_t n = text.size();
    while (n > 0 && text[n - 1] < L' ') --n;
    return text.substr(0, n);
}

// The lines the comparison writes end their left part with a TAB: there the
// TAB, not the blank, closes each part, and a name that ends in a blank keeps
// it (trimmed, "x " would stand for its neighbour "x").
bool HasTabBeforeSeparator(std::wstring_view line, std::size_t separator) {
    // A separator above 2 means that at least one character lies between the qualifier and the
    // separator, so the qualifier itself is never taken for the mark.
    return separator > 2 && line[separator - 1] == kExactPartsMark;
}

// The mark stands in the left part but rules both: a right part is read exactly when the TAB ends
// the left one.
std::wstring_view TrimPart(std::wstring_view line, std::size_t separator, std::wstring_view part) {
    return HasTabBeforeSeparator(line, separator) ? TrimControlsOnly(part) : TrimRightBlanksAndControls(part);
}

}  // namespace

std::wstring_view LeftPart(std::wstring_view line) {
    const auto p = SeparatorPosition(line);
    // At 2 the left part is empty; below 2 the unsigned subtraction in the next line would wrap
    // around.
    if (!p || *p <= 2) return {};
    return TrimPart(line, *p, line.substr(2, *p - 2));
}

std::wstring_view RightPart(std::wstring_view line) {
    const auto p = SeparatorPosition(line);
    // Skips the whole four-character separator, not just the mark that was searched for. In "+-a
    // >> " the separator is at 3, and 3 + 4 reaches the size of 7, so the right part is empty.
    if (!p || *p + kSeparatorLength >= line.size()) return {};
    return TrimPart(line, *p, line.substr(*p + kSeparatorLength));
}

std::wstring_view LineTypeText(wchar_t type) {
    switch (type) {
        case kTypeComment: return L"Comment line";
        case kTypeDeleteDir: return L"Delete surplus directory on target";
        case kTypeDeleteFile: return L"Delete file";
        case kTypeCopy: return L"Copy file";
        case kTypeLabel: return L"Directory label (enable/ disable/ reverse all in Dir.)";
        case kTypeCreateDir: return L"Create directory";
        default: return L"?";
    }
}

// The blank and "@" have a text of their own only on copy lines. The digits 1 to 6 have none and
// end in the default.
std::wstring_view QualifierText(wchar_t type, wchar_t qualifier) {
    switch (qualifier) {
        case kQualifierRefresh: return type == kTypeCopy ? L" (refresh existing)" : L" ";
        case kQualifierSource: return L" (source)";
        case kQualifierOtherContent: return L" (different content)";
        case kQualifierOverwriteNewer: return L" (overwrite newer ?)";
        case kQualifierNew: return L" (new)";
        case kQualifierExecutedReverse:
        case kQualifierExecuted: return L" (executed)";
        case kQualifierIdentical: return L" (identical)";
        case kQualifierKeepOld: return type == kTypeCopy ? L" (and keep old version)" : L" ";
        case kQualifierOtherSize: return L" (different size)";
        default: return L" ";
    }
}

// An empty line reads as type 0 and qualifier 0, which gives "? ".
std::wstring LineDescription(std::wstring_view line) {
    std::wstring text(LineTypeText(LineType(line)));
    text += QualifierText(LineType(line), LineQualifier(line));
    return text;
}

std::wstring WithQualifier(std::wstring_view line, wchar_t qualifier) {
    std::wstring result(line);
    if (result.size() >= 2) result[1] = qualifier;
    return result;
}

// ---- Building lines -------------------------------------------------------

namespace {

// Adds up the sizes first, so that the appends need no further allocation. The pieces are views
// and must stay alive until the call returns.
std::wstring Joined(std::initializer_list<std::wstring_view> pieces) {
    std::size_t size = 0;
    for (std::wstring_view piece : pieces) size += piece.size();
    std::wstring line;
    line.reserve(size);
    for (std::wstring_view piece : pieces) line.append(piece);
    return line;
}

// The view points at the caller's character and must not outlive it. That holds here for the
// constants and for locals used within one Joined call.
std::wstring_view Chars(const wchar_t& c) { return {&c, 1}; }

// The fixed left parts of the deletion lines; their right part is the file or
// folder, so that the executor reads it like any other path.
constexpr std::wstring_view kDeleteFileStart = L"* ## delete file >> ";
constexpr std::wstring_view kDeleteDirStart = L"$ ## delete DIRECTORY >> ";
// The "-" after "##" keeps this line from matching kMoveStart, so that IsMoveLine tells an erased
// source from a moved one.
constexpr std::wstring_view kEraseSourceStart = L"*!##-erase SOURCE file >> ";
// Both move lines begin alike; the shredding one names it in its left part.
constexpr std::wstring_view kMoveStart = L"*!## ";
// Both rests end with the separator, which makes the path appended to them the line's right part.
constexpr std::wstring_view kMoveDeleteRest = L"delete SRC (move) >> ";
constexpr std::wstring_view kMoveShredRest = L"SHREAD SRC (move) >> ";
constexpr std::wstring_view kShredMark = L"SHREAD";

}  // namespace

std::wstring CopyLine(wchar_t qualifier, std::wstring_view name, std::wstring_view separator) {
    // LinePart fills the empty right part in again from the left one when the path is needed.
    const std::wstring_view right = qualifier == kQualifierNew ? std::wstring_view{} : name;
    return Joined({Chars(kTypeCopy), Chars(qualifier), name, separator, right});
}

std::wstring CreateDirLine(std::wstring_view left, std::wstring_view right, std::wstring_view separator) {
    return Joined({Chars(kTypeCreateDir), Chars(kQualifierNew), left, separator, right});
}

std::wstring DeleteFileLine(std::wstring_view name) { return Joined({kDeleteFileStart, name}); }
std::wstring DeleteDirLine(std::wstring_view path) { return Joined({kDeleteDirStart, path}); }
std::wstring EraseSourceLine(std::wstring_view path) { return Joined({kEraseSourceStart, path}); }
std::wstring MoveDeleteLine(std::wstring_view path) { return Joined({kMoveStart, kMoveDeleteRest, path}); }
std::wstring MoveShredLine(std::wstring_view path) { return Joined({kMoveStart, kMoveShredRest, path}); }

// The start includes the qualifier "!". Once that is replaced, for example by an executed mark,
// the line no longer counts as a move line.
bool IsMoveLine(std::wstring_view line) { return line.starts_with(kMoveStart); }

bool IsMoveShredLine(std::wstring_view line) {
    // Only the line's own text asks for shredding, never a folder name.
    return IsMoveLine(line) && LeftPart(line).find(kShredMark) != std::wstring_view::npos;
}

// Writes the TAB itself, so folder names are exact. The separator is the forward one in both
// passes; the qualifier alone tells them apart.
std::wstring LabelLine(std::wstring_view left, std::wstring_view right, bool reversePass) {
    const wchar_t qualifier = reversePass ? kQualifierReverseLabel : kQualifierLabel;
    return Joined({Chars(kTypeLabel), Chars(qualifier), left, Chars(kExactPartsMark), kSeparator, right});
}

std::wstring BlockEndLine(std::wstring_view text) { return Joined({kBlockEndPrefix, L" ", text}); }

std::wstring JobHeaderLine(std::wstring_view modeCaption, std::wstring_view batchLine) {
    return Joined({kBlockEndPrefix, L" ", modeCaption, L" - ", batchLine, L" =="});
}

// A text that begins with "==" would turn the comment into a block end, because the prefix "# "
// completes "# ==".
std::wstring CommentLine(std::wstring_view text, std::wstring_view subject) {
    return Joined({kCommentPrefix, text, subject});
}

std::wstring WarningLine(std::wstring_view text, std::wstring_view subject) {
    return Joined({kWarningPrefix, text, subject});
}

std::wstring PreviewWarningLine(std::wstring_view text, std::wstring_view subject) {
    return Joined({kPreviewWarningPrefix, text, subject});
}

// The whole line is the subject, so the warning contains that line's separator too. Its type has
// to be checked before its parts are taken for paths.
std::wstring PathTooLongLine(std::wstring_view line) { return PreviewWarningLine(kPathTooLongText, line); }

// Takes the position that SeparatorPosition gave. The separator then moves on by one: in "+-a >>
// a" it goes from 3 to 4, and a position found earlier is out of date.
void InsertExactPartsMark(std::wstring& line, std::size_t separator) { line.insert(separator, 1, kExactPartsMark); }
