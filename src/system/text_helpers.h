// Small text surgery used by the batch language and the line builder, and the
// case-insensitive comparisons that paths and drive names need.
//
// "Without case" folds every UTF-16 code unit through Windows' own upper-case
// table (the one the file system uses to compare names), so that non-ASCII
// letters match the way a path on disk would: "ÄRCHIV" equals "ärchiv". The
// folding is one code unit for one code unit, so positions found in a folded
// text are positions in the original text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Without blanks and control characters (TAB, CR and LF among them) at both
// ends, or at the end only: the trimming of lines typed by the user.
[[nodiscard]] std::wstring_view TrimBlanksAndControls(std::wstring_view text);
[[nodiscard]] std::wstring_view TrimRightBlanksAndControls(std::wstring_view text);
// Without blanks at both ends; a TAB or a control character stays.
[[nodiscard]] std::wstring_view TrimBlanks(std::wstring_view text);

// Upper-case form of one code unit / a whole text, by Windows' upper-case table.
[[nodiscard]] wchar_t UpperCaseChar(wchar_t c);
[[nodiscard]] std::wstring UpperCase(std::wstring_view text);

[[nodiscard]] bool EqualsNoCase(std::wstring_view a, std::wstring_view b);
[[nodiscard]] bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix);
[[nodiscard]] bool EndsWithNoCase(std::wstring_view text, std::wstring_view suffix);
// Position of the first occurrence of `search` at or after `from`, compared
// without case; npos when there is none or `search` is empty.
[[nodiscard]] std::size_t FindNoCase(std::wstring_view text, std::wstring_view search, std::size_t from = 0);

// The text filled up to `width` code units with `fill` in front (aligned
// right) or behind (aligned left); a text as wide or wider stays as it is.
[[nodiscard]] std::wstring PaddedLeft(std::wstring text, std::size_t width, wchar_t fill = L' ');
[[nodiscard]] std::wstring PaddedRight(std::wstring text, std::size_t width, wchar_t fill = L' ');

// The part after the first `open` and before the next `close`; empty when
// either is missing or empty.
[[nodiscard]] std::wstring TextBetween(std::wstring_view text, std::wstring_view open, std::wstring_view close);

// Replaces the first occurrence of `search` (without case). An empty search
// text never matches.
void ReplaceFirstNoCase(std::wstring_view search, std::wstring_view replacement, std::wstring& text);

// Replaces every occurrence, searching again from the start after each
// replacement, so occurrences that a replacement forms with its neighbours go
// too. Does nothing when `replacement` contains `search` (it would feed
// itself) or when `search` is empty, and gives the text back unchanged when
// the replacements keep forming new occurrences without end.
void ReplaceAll(std::wstring_view search, std::wstring_view replacement, std::wstring& text);
void ReplaceAllNoCase(std::wstring_view search, std::wstring_view replacement, std::wstring& text);

// Exchanges every `first` for `second` and every `second` for `first` in one
// left-to-right scan (without case); inserted text is not scanned again. At the
// same position `first` wins. Does nothing when either text is empty.
void SwapAllNoCase(std::wstring_view first, std::wstring_view second, std::wstring& text);
