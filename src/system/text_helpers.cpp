#include "system/text_helpers.h"

#include <algorithm>

std::wstring_view TrimRightBlanksAndControls(std::wstring_view text) {
    while (!text.empty() && text.back() <= L' ') text.remove_suffix(1);
    return text;
}

std::wstring_view TrimBlanksAndControls(std::wstring_view text) {
    while (!text.empty() && text.front() <= L' ') text.remove_prefix(1);
    return TrimRightBlanksAndControls(text);
}

std::wstring_view TrimBlanks(std::wstring_view text) {
    while (!text.empty() && text.front() == L' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == L' ') text.remove_suffix(1);
    return text;
}

std::wstring UpperCase(std::wstring_view text) {
    std::wstring out(text);
    for (wchar_t& c : out) c = UpperCaseChar(c);
    return out;
}

bool EqualsNoCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && UpperCaseChar(a[i]) != UpperCaseChar(b[i])) return false;
    }
    return true;
}

bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::wstring_view text, std::wstring_view suffix) {
    return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::size_t FindNoCase(std::wstring_view text, std::wstring_view search, std::size_t from) {
    if (search.empty() || from > text.size() || text.size() - from < search.size()) return std::wstring_view::npos;
    const wchar_t head = UpperCaseChar(search[0]);
    const std::size_t last = text.size() - search.size();
    for (std::size_t i = from; i <= last; ++i) {
        if (UpperCaseChar(text[i]) == head && EqualsNoCase(text.substr(i + 1, search.size() - 1), search.substr(1))) {
            return i;
        }
    }
    return std::wstring_view::npos;
}

std::wstring PaddedLeft(std::wstring text, std::size_t width, wchar_t fill) {
    if (text.size() < width) text.insert(0, width - text.size(), fill);
    return text;
}

std::wstring PaddedRight(std::wstring text, std::size_t width, wchar_t fill) {
    if (text.size() < width) text.append(width - text.size(), fill);
    return text;
}

std::wstring TextBetween(std::wstring_view text, std::wstring_view open, std::wstring_view close) {
    // An empty delimiter is found nowhere, like every empty search text here.
    if (open.empty() || close.empty()) return {};
    const std::size_t start = text.find(open);
    if (start == std::wstring_view::npos) return {};
    const std::wstring_view rest = text.substr(start + open.size());
    const std::size_t end = rest.find(close);
    if (end == std::wstring_view::npos) return {};
    return std::wstring(rest.substr(0, end));
}

void ReplaceFirstNoCase(std::wstring_view search, std::wstring_view replacement, std::wstring& text) {
    const std::size_t at = FindNoCase(text, search);
    if (at != std::wstring::npos) text.replace(at, search.size(), replacement);
}

namespace {

// Restarting "from the beginning" after a replacement at `at` finds the same
// next occurrence as restarting at at - (search length - 1): nothing before
// that was changed, and no occurrence lay there before. Starting there keeps
// long texts linear instead of quadratic.
//
// A replacement can also feed itself through its neighbours without
// containing the search text ("ab" -> "bbaa" in "aab" grows for ever). Honest
// replacements grow the text by one replacement per original occurrence and
// rarely more; far beyond that the text is given back unchanged, as when the
// replacement contains the search text.
template <typename Find>
void ReplaceAllWith(std::wstring_view search, std::wstring_view replacement, std::wstring& text, Find find) {
    if (search.empty() || find(replacement, search, 0) != std::wstring_view::npos) return;
    const std::size_t limit = text.size() + (text.size() / search.size() + 1) * replacement.size() * 8 + 65536;
    std::wstring original;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = find(text, search, from);
        if (at == std::wstring_view::npos) return;
        if (original.empty()) original = text;
        text.replace(at, search.size(), replacement);
        if (text.size() > limit) {
            text = std::move(original);
            return;
        }
        from = at >= search.size() - 1 ? at - (search.size() - 1) : 0;
    }
}

std::size_t FindExact(std::wstring_view text, std::wstring_view search, std::size_t from) {
    return text.find(search, from);
}

}  // namespace

void ReplaceAll(std::wstring_view search, std::wstring_view replacement, std::wstring& text) {
    ReplaceAllWith(search, replacement, text, FindExact);
}

void ReplaceAllNoCase(std::wstring_view search, std::wstring_view replacement, std::wstring& text) {
    ReplaceAllWith(search, replacement, text, FindNoCase);
}

void SwapAllNoCase(std::wstring_view first, std::wstring_view second, std::wstring& text) {
    if (first.empty() || second.empty()) return;
    // Copies: the views may point into `text`.
    const std::wstring a(first), b(second);
    std::size_t scan = 0;
    for (;;) {
        const std::size_t atA = FindNoCase(text, a, scan);
        const std::size_t atB = FindNoCase(text, b, scan);
        if (atA == std::wstring::npos && atB == std::wstring::npos) return;
        if (atA <= atB) {
            text.replace(atA, a.size(), b);
            scan = atA + b.size();
        } else {
            text.replace(atB, b.size(), a);
            scan = atB + a.size();
        }
    }
}
