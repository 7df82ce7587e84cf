// The batch language: line kinds, directives, codes and the rules that take a
// command line apart into the fields of JobSettings.
//
// Every rule here is a pure function of the line and its inputs; whatever a
// rule needs from the system (drive labels, special folders, today's date,
// whether a folder exists) comes in through BatchSyntaxEnvironment. The
// interpreter decodes each line with DecodeBatchLine and DecodeBatchCommand
// and does the asking and the drive checks in between.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/app_state.h"

// Messages and the texts of note lines of the language, each spelled in one
// place. Notes are comment lines, and the skipped and mask notes warning
// lines, of the to-do list (todo_line.h adds their prefix).
inline constexpr wchar_t kNoteReverse[] = L"REVERSE: ";
inline constexpr wchar_t kNoteBatchEnded[] = L"BATCH ENDED: ";
inline constexpr wchar_t kNoteReplace[] = L"REPLACE: ";
inline constexpr wchar_t kNoteSwap[] = L"SWAP: ";
inline constexpr wchar_t kNoteDefinedDrive[] = L"DEFINED DRIVE ?=";
inline constexpr wchar_t kNoteDriveNotFound[] = L"SKIPPED: DRIVE NOT FOUND |";
inline constexpr wchar_t kNoteSkipped[] = L"SKIPPED: ";
inline constexpr wchar_t kNoteFilters[] = L"FILTERS:";
inline constexpr wchar_t kNoteCheckMask[] = L"WARNING: check mask(*.*): ";
inline constexpr wchar_t kMessageNoDate[] = L"Skipped - No date given:  ";
inline constexpr wchar_t kMessageInvalidSize[] = L"Skipped - Invalid size on:  ";
inline constexpr wchar_t kMessageInvalidLine[] = L"Skipped - Invalid batch line: \r\n\r\n";
inline constexpr wchar_t kMessageInvalidPaths[] = L"Invalid batch line paths  ";
inline constexpr wchar_t kNulTarget[] = L"(nul)";

enum class BatchLineKind { Reverse, End, Comment, Replacement, Swap, DriveDirective, Command };

struct TextPair {
    std::wstring first;
    std::wstring second;
    bool operator==(const TextPair&) const = default;
};

// The directive state of one pass.
struct BatchDirectives {
    bool BatchReverse = false;
    TextPair ReplacePair;
    TextPair SwapPair;
    std::wstring DefinedDrive;
};

// What the rules need from outside. Folder lookups return "?" when the folder
// cannot be determined; driveNames may be null (then no name is found).
struct BatchSyntaxEnvironment {
    std::wstring ExeFolder;
    std::wstring DefaultBackupDir;
    std::wstring TempFolder;
    const DriveNameTable* driveNames = nullptr;
    std::function<std::wstring()> MyDocumentsFolder;
    std::function<std::wstring()> UserProfileFolder;
    std::function<std::wstring()> ProgramFilesFolder;
    std::function<std::wstring()> TodayShortDate;
    std::function<bool(const std::wstring&)> FolderExists;
};

// Blanks and control characters (tabs included) off both ends.
std::wstring TrimBatchText(std::wstring_view text);

// Kind of a trimmed line by the table order; Replacement/Swap/Drive tests
// look at the line as the earlier rules left it, so the interpreter calls the
// single tests below in its own order.
BatchLineKind ClassifyBatchLine(std::wstring_view line);
bool IsReverseDirective(std::wstring_view line);
bool IsEndDirective(std::wstring_view line);
bool IsBatchComment(std::wstring_view line);
bool IsReplacementDirective(std::wstring_view line);
bool IsSwapDirective(std::wstring_view line);
bool IsDriveDirective(std::wstring_view line);

// Directive parsing: the pair split at `sign` ("=>" or "<>").
TextPair ParseDirectivePair(std::wstring_view line, std::wstring_view sign);
std::wstring ReplaceNote(const TextPair& pair);
std::wstring SwapNote(const TextPair& pair);
std::wstring DefinedDriveNote(wchar_t drive);

void ApplyReplacementRule(const BatchDirectives& directives, std::wstring& line);
void ApplySwapRule(const BatchDirectives& directives, std::wstring& line);

// "%:" and the drive names between bars. Returns the upper-case name that was
// not found (the line is then skipped), nullopt when all were resolved.
std::optional<std::wstring> ResolveDriveCodes(std::wstring& line, const BatchSyntaxEnvironment& env);
// "%mydocs%", "%user%", "%progfiles%", "%backup%".
void ResolveFolderCodes(std::wstring& line, const BatchSyntaxEnvironment& env);
// "?:" once the drive is known.
void ResolveDrivePromptCode(std::wstring& line, std::wstring_view definedDrive);

bool IsWellFormedCommandLine(std::wstring_view line);

struct OptionsSplit {
    std::wstring CommandPart;
    std::wstring OptionsPart;
    bool HasOptions = false;
};
OptionsSplit SplitOptions(std::wstring_view line);
bool AsksBeforeProcessing(std::wstring_view optionsPart);

void ApplyTargetShortcuts(std::wstring& commandPart);

// Option decoding into JobSettings and the dated-folder format. On an invalid
// date or size the error holds the message text and the line is skipped.
struct DecodedOptions {
    std::optional<std::wstring> error;
    std::wstring FilterSummary;
    int DirDateNameFormat = 1;
};
DecodedOptions DecodeOptions(std::wstring optionsPart, JobSettings& job, const BatchSyntaxEnvironment& env);

void ApplyDirectionRule(std::wstring& commandPart, bool batchReverse, CopyMode mode);

// The job split with its path checks. SourcePath is the raw text before ">" (the interpreter
// checks its drive before it acts on a path error).
struct JobSplit {
    enum class Status { Ok, SignTooEarly, BadPaths } status = Status::Ok;
    std::wstring ErrorText;  // message box text for SignTooEarly / BadPaths
    std::wstring SourcePath;
    std::wstring SourceFolder;
    std::wstring Mask;
    std::wstring Target;
    std::optional<std::wstring> MaskWarning;  // note line
};
JobSplit SplitJob(std::wstring_view commandPart);
// The target of an erase-source line: DefaultBackupDir when it exists, else
// TempFolder (the written target is not used).
std::wstring EraseSourceTarget(const BatchSyntaxEnvironment& env);

// A line decoded in two steps, each a value the interpreter then acts on. The
// first takes the directives and codes up to the command text; the
// interpreter then asks for the drive of "?:" when the line has one, and the
// second takes the command apart.
struct BatchLineStep {
    enum class Kind { Comment, Directive, End, DriveNotFound, Malformed, Command } kind = Kind::Comment;
    std::wstring note;              // note line of a directive, an end or a missing drive name
    std::wstring text;              // the line with its codes resolved (Malformed, Command)
    bool usesBackupFolder = false;  // the line named the backup folder by its code
};
// Directives change `directives`; nothing else is touched.
BatchLineStep DecodeBatchLine(std::wstring_view raw, BatchDirectives& directives, const BatchSyntaxEnvironment& env);
bool NeedsDrivePrompt(std::wstring_view line);

struct BatchCommand {
    std::wstring line;         // with "?:" resolved
    OptionsSplit written;      // command and options as written (the question shows them)
    bool asks = false;         // the line asks before it is processed
    DecodedOptions options;    // on options.error nothing below is set
    JobSettings job;           // the current job with the line's options
    std::wstring commandPart;  // after the target shortcuts and the direction rule
    JobSplit split;
    std::wstring filterNote;  // the note of the line's filters; empty when it has none
    // The folder the job writes to when the split is good: the split's target,
    // or for erase source the backup folder (the temporary one without it).
    std::wstring target;
};
// `drive` stands for "?:"; `current` is the job the line's options change.
BatchCommand DecodeBatchCommand(std::wstring line, std::wstring_view drive, const BatchDirectives& directives,
                                const JobSettings& current, const BatchSyntaxEnvironment& env);

// Folder part of a path (text before its last "\", a drive root keeps its
// backslash) and its last component.
std::wstring BatchFolderPart(std::wstring_view path);
std::wstring BatchLastComponent(std::wstring_view path);
// "X:" becomes "X:\"; other paths unchanged.
std::wstring WithRootBackslash(std::wstring path);
