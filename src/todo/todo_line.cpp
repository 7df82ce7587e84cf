#include "todo/todo_line.h"

#include "system/text_helpers.h"

std::optional<std::size_t> SeparatorPosition(std::wstring_view line) {
    const std::size_t p = line.find(kSeparatorMark);
    if (p == std::wstring_view::npos) return std::nullopt;
    return p;
}

namespace {

// Removes trailing control characters only; blanks stay.
std::wstring_view TrimControlsOnly(std::wstring_view text) {
    std::size_t n = text.size();
    while (n > 0 && text[n - 1] < L' ') --n;
    return text.substr(0, n);
}

// The lines the comparison writes end their left part with a TAB: there the
// TAB, not the blank, closes each part, and a name that ends in a blank keeps
// it (trimmed, "x " would stand for its neighbour "x").
bool HasTabBeforeSeparator(std::wstring_view line, std::size_t separator) {
    return separator > 2 && line[separator - 1] == L'\t';
}

std::wstring_view TrimPart(std::wstring_view line, std::size_t separator, std::wstring_view part) {
    return HasTabBeforeSeparator(line, separator) ? TrimControlsOnly(part) : TrimRightBlanksAndControls(part);
}

}  // namespace

std::wstring_view LeftPart(std::wstring_view line) {
    const auto p = SeparatorPosition(line);
    if (!p || *p <= 2) return {};
    return TrimPart(line, *p, line.substr(2, *p - 2));
}

std::wstring_view RightPart(std::wstring_view line) {
    const auto p = SeparatorPosition(line);
    if (!p || *p + kSeparatorLength >= line.size()) return {};
    return TrimPart(line, *p, line.substr(*p + kSeparatorLength));
}

bool IsAbsolutePart(std::wstring_view part) {
    return part.find(L":\\") != std::wstring_view::npos || part.find(L"\\\\") != std::wstring_view::npos;
}

std::wstring_view LineTypeText(wchar_t type) {
    switch (type) {
        case L'#': return L"Comment line";
        case L'$': return L"Delete surplus directory on target";
        case L'*': return L"Delete file";
        case L'+': return L"Copy file";
        case L'=': return L"Directory label (enable/ disable/ reverse all in Dir.)";
        case L'[': return L"Create directory";
        default: return L"?";
    }
}

std::wstring_view QualifierText(wchar_t type, wchar_t qualifier) {
    switch (qualifier) {
        case L' ': return type == kTypeCopy ? L" (refresh existing)" : L" ";
        case L'!': return L" (source)";
        case L'"': return L" (different content)";
        case L'*': return L" (overwrite newer ?)";
        case L'-': return L" (new)";
        case L'<':
        case L'>': return L" (executed)";
        case L'=': return L" (identical)";
        case L'@': return type == kTypeCopy ? L" (and keep old version)" : L" ";
        case L'^': return L" (different size)";
        default: return L" ";
    }
}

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
