// The text format of one to-do line. Needs no operating system.
//
//   position 0      type character   (+ copy, [ create dir, * delete file,
//                                     $ delete dir, = directory label, # note)
//   position 1      qualifier character
//   2 .. p-1        left part (ends with one TAB in lines of AddBlockLine)
//   p .. p+3        separator " >> ", or " >>>" in the reverse pass
//   p+4 .. end      right part, possibly empty
//
// p is the first occurrence of " >>". Parts are read with trailing control
// characters removed, and trailing blanks too unless the left part ends with
// the TAB of AddBlockLine: such lines are exact, and a name ending in a blank
// keeps it. A part holding ":\" or "\\" is an absolute path;
// any other part is a name relative to the block's directory label.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "system/path_text.h"  // JoinPath and LastPathComponent for the parts of a line

inline constexpr std::wstring_view kSeparator = L" >> ";
inline constexpr std::wstring_view kReverseSeparator = L" >>>";
// What marks the separator's position; both separators begin with it.
inline constexpr std::wstring_view kSeparatorMark = L" >>";
inline constexpr std::size_t kSeparatorLength = 4;

inline constexpr std::wstring_view kJobHeaderPrefix = L"# == ";
// A line beginning with this closes a directory block.
inline constexpr std::wstring_view kBlockEndPrefix = L"# ==";
inline constexpr std::wstring_view kWarningPrefix = L"#-";
inline constexpr std::wstring_view kPathTooLongPrefix = L"#-VVV WARNING: Path too long: ";

// Longest full target path that the list accepts without a warning.
inline constexpr std::size_t kMaxPathLength = 259;

// Type characters.
inline constexpr wchar_t kTypeCopy = L'+';
inline constexpr wchar_t kTypeCreateDir = L'[';
inline constexpr wchar_t kTypeDeleteFile = L'*';
inline constexpr wchar_t kTypeDeleteDir = L'$';
inline constexpr wchar_t kTypeLabel = L'=';
inline constexpr wchar_t kTypeComment = L'#';

// Qualifiers with a meaning of their own.
inline constexpr wchar_t kQualifierNew = L'-';
inline constexpr wchar_t kQualifierExecuted = L'>';
inline constexpr wchar_t kQualifierExecutedReverse = L'<';
inline constexpr wchar_t kQualifierLabel = L'[';
inline constexpr wchar_t kQualifierReverseLabel = L'|';

// First and second character; 0 when the line is too short.
[[nodiscard]] inline wchar_t LineType(std::wstring_view line) { return line.empty() ? L'\0' : line[0]; }
[[nodiscard]] inline wchar_t LineQualifier(std::wstring_view line) { return line.size() < 2 ? L'\0' : line[1]; }

[[nodiscard]] inline bool IsLabelLine(std::wstring_view line) { return LineType(line) == kTypeLabel; }
[[nodiscard]] inline bool IsCommentLine(std::wstring_view line) { return LineType(line) == kTypeComment; }
[[nodiscard]] inline bool IsBlockEnd(std::wstring_view line) { return line.starts_with(kBlockEndPrefix); }

// 0-based position of the separator, or nullopt for a line without parts.
[[nodiscard]] std::optional<std::size_t> SeparatorPosition(std::wstring_view line);

// The trimmed left and right parts as written in the line (no resolution);
// empty for a line without separator. Blanks that end a name survive in
// lines with the TAB before the separator.
[[nodiscard]] std::wstring_view LeftPart(std::wstring_view line);
[[nodiscard]] std::wstring_view RightPart(std::wstring_view line);

[[nodiscard]] bool IsAbsolutePart(std::wstring_view part);


// The description texts shown in the status bar for a line.
[[nodiscard]] std::wstring_view LineTypeText(wchar_t type);
[[nodiscard]] std::wstring_view QualifierText(wchar_t type, wchar_t qualifier);
// Type text followed by qualifier text, e.g. "Copy file (new)".
[[nodiscard]] std::wstring LineDescription(std::wstring_view line);

// The line with its qualifier replaced (unchanged when it has none).
[[nodiscard]] std::wstring WithQualifier(std::wstring_view line, wchar_t qualifier);
