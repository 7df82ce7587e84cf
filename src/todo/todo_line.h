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

// A line beginning with this closes a directory block: job headers, the
// reverse pass's header and the notes that end a run.
inline constexpr std::wstring_view kBlockEndPrefix = L"# ==";
inline constexpr std::wstring_view kCommentPrefix = L"# ";
// Warnings and errors: reports keep them, and a run that wrote one says so.
inline constexpr std::wstring_view kWarningPrefix = L"#-";
// A warning of the comparison about the line that follows it.
inline constexpr std::wstring_view kPreviewWarningPrefix = L"#-VVV ";
inline constexpr std::wstring_view kPathTooLongText = L"WARNING: Path too long: ";

// Longest full target path that the list accepts without a warning.
inline constexpr std::size_t kMaxPathLength = 259;

// Type characters.
inline constexpr wchar_t kTypeCopy = L'+';
inline constexpr wchar_t kTypeCreateDir = L'[';
inline constexpr wchar_t kTypeDeleteFile = L'*';
inline constexpr wchar_t kTypeDeleteDir = L'$';
inline constexpr wchar_t kTypeLabel = L'=';
inline constexpr wchar_t kTypeComment = L'#';

// Qualifiers: what the comparison found, and what execution did.
inline constexpr wchar_t kQualifierRefresh = L' ';         // source newer than target
inline constexpr wchar_t kQualifierNew = L'-';             // no target yet
inline constexpr wchar_t kQualifierOverwriteNewer = L'*';  // target newer than source
inline constexpr wchar_t kQualifierIdentical = L'=';       // copied all the same
inline constexpr wchar_t kQualifierOtherSize = L'^';       // same time, other size
inline constexpr wchar_t kQualifierOtherContent = L'"';    // same time and size, other contents
inline constexpr wchar_t kQualifierKeepOld = L'@';         // the default stamp of keep-old-version
inline constexpr wchar_t kQualifierSource = L'!';          // a deletion of the source file
inline constexpr wchar_t kQualifierExecuted = L'>';
inline constexpr wchar_t kQualifierExecutedReverse = L'<';
inline constexpr wchar_t kQualifierLabel = L'[';
inline constexpr wchar_t kQualifierReverseLabel = L'|';
// Ends the left part of the lines the comparison writes, right before the
// separator: it marks their parts as exact (see LeftPart).
inline constexpr wchar_t kExactPartsMark = L'\t';

// ---- Building lines: one function per kind -------------------------------

// The separator of the forward or the reverse pass.
[[nodiscard]] constexpr std::wstring_view SeparatorFor(bool reversePass) {
    return reversePass ? kReverseSeparator : kSeparator;
}

// "+" qualifier name separator name; a new file's line has no right part.
[[nodiscard]] std::wstring CopyLine(wchar_t qualifier, std::wstring_view name, std::wstring_view separator);
// "[-" folder separator folder: the target folder to create.
[[nodiscard]] std::wstring CreateDirLine(std::wstring_view left, std::wstring_view right, std::wstring_view separator);
// The surplus target file `name` (Mirror, or a copy's remnant).
[[nodiscard]] std::wstring DeleteFileLine(std::wstring_view name);
// The surplus target folder at `path` (Mirror).
[[nodiscard]] std::wstring DeleteDirLine(std::wstring_view path);
// The source file at `path`, erased by the Erase source mode.
[[nodiscard]] std::wstring EraseSourceLine(std::wstring_view path);
// The source file at `path`, deleted or shredded after its copy (a move).
[[nodiscard]] std::wstring MoveDeleteLine(std::wstring_view path);
[[nodiscard]] std::wstring MoveShredLine(std::wstring_view path);
// Whether a line deletes (or shreds) the source of the copy above it.
[[nodiscard]] bool IsMoveLine(std::wstring_view line);
[[nodiscard]] bool IsMoveShredLine(std::wstring_view line);
// The label that opens a directory block; paths of the block resolve against it.
[[nodiscard]] std::wstring LabelLine(std::wstring_view left, std::wstring_view right, bool reversePass);
// "# == " text: a line that closes the block above it.
[[nodiscard]] std::wstring BlockEndLine(std::wstring_view text);
// "# == " caption " - " batch line " ==": the header of a job's lines.
[[nodiscard]] std::wstring JobHeaderLine(std::wstring_view modeCaption, std::wstring_view batchLine);
[[nodiscard]] std::wstring CommentLine(std::wstring_view text, std::wstring_view subject = {});
[[nodiscard]] std::wstring WarningLine(std::wstring_view text, std::wstring_view subject = {});
[[nodiscard]] std::wstring PreviewWarningLine(std::wstring_view text, std::wstring_view subject);
// The warning written above a line whose target path is too long.
[[nodiscard]] std::wstring PathTooLongLine(std::wstring_view line);
// Puts the exact-parts mark before the separator at `separator`.
void InsertExactPartsMark(std::wstring& line, std::size_t separator);

// First and second character; 0 when the line is too short.
[[nodiscard]] inline wchar_t LineType(std::wstring_view line) { return line.empty() ? L'\0' : line[0]; }
[[nodiscard]] inline wchar_t LineQualifier(std::wstring_view line) { return line.size() < 2 ? L'\0' : line[1]; }

[[nodiscard]] inline bool IsLabelLine(std::wstring_view line) { return LineType(line) == kTypeLabel; }
[[nodiscard]] inline bool IsCommentLine(std::wstring_view line) { return LineType(line) == kTypeComment; }
[[nodiscard]] inline bool IsBlockEnd(std::wstring_view line) { return line.starts_with(kBlockEndPrefix); }
[[nodiscard]] inline bool IsWarningLine(std::wstring_view line) { return line.starts_with(kWarningPrefix); }
// A copy line's qualifier that keeps the target's old version: the stamp
// "@" or one of the digits 1 to 6.
[[nodiscard]] inline bool IsKeepOldQualifier(wchar_t qualifier) {
    return qualifier == kQualifierKeepOld || (qualifier >= L'1' && qualifier <= L'6');
}

// 0-based position of the separator, or nullopt for a line without parts.
[[nodiscard]] std::optional<std::size_t> SeparatorPosition(std::wstring_view line);

// The trimmed left and right parts as written in the line (no resolution);
// empty for a line without separator. Blanks that end a name survive in
// lines with the TAB before the separator.
[[nodiscard]] std::wstring_view LeftPart(std::wstring_view line);
[[nodiscard]] std::wstring_view RightPart(std::wstring_view line);


// The description texts shown in the status bar for a line.
[[nodiscard]] std::wstring_view LineTypeText(wchar_t type);
[[nodiscard]] std::wstring_view QualifierText(wchar_t type, wchar_t qualifier);
// Type text followed by qualifier text, e.g. "Copy file (new)".
[[nodiscard]] std::wstring LineDescription(std::wstring_view line);

// The line with its qualifier replaced (unchanged when it has none).
[[nodiscard]] std::wstring WithQualifier(std::wstring_view line, wchar_t qualifier);
