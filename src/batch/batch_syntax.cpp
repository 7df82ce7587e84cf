/*
 * Turns one line of a batch file into either a directive that changes the state of the pass or a
 * copy job with source, mask, target and options. DecodeBatchLine runs first: it rejects
 * unreadable units, handles directives, applies the replacement and swap rules and resolves drive
 * and folder codes. DecodeBatchCommand then takes the resulting text apart, with a drive for "?:"
 * supplied by the caller. The two steps share BatchDirectives, which carries rules from earlier
 * lines to later ones, so lines must be decoded in file order. The order of the helpers matters
 * too, since each sees the text its predecessors left.
 */
#include "batch/batch_syntax.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "system/path_text.h"
#include "system/text_helpers.h"
#include "system/utf8.h"
#include "todo/todo_line.h"

namespace {

constexpr auto npos = std::wstring::npos;

bool StartsWith(std::wstring_view text, std::wstring_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// Index of the first of `stops` at or after `from`, or the text's end.
size_t FindStop(std::wstring_view text, size_t from, std::wstring_view stops) {
    size_t at = text.find_first_of(stops, from);
    return at == npos ? text.size() : at;
}

// Removes a list parameter ("k=[", "f=[", "g=[") from the options and returns
// its value, or nullopt when the parameter is absent.
std::optional<std::wstring> TakeListParameter(std::wstring& options, std::wstring_view opener) {
    size_t k = options.find(opener);
    if (k == npos) return std::nullopt;
    // Each opener passed in is three characters long, hence the 3. From "sk=[*.bak]u" this takes
    // "*.bak" and leaves "su"; without a closing bracket the value runs to the end and everything
    // from the opener on is removed.
    size_t valueStart = k + 3;
    size_t close = options.find(L']', valueStart);
    std::wstring value = options.substr(valueStart, (close == npos ? options.size() : close) - valueStart);
    options.erase(k, close == npos ? npos : close - k + 1);
    return value;
}

bool IsFormatDigit(wchar_t c) { return c >= L'1' && c <= L'6'; }

}  // namespace

bool IsReverseDirective(std::wstring_view line) { return StartsWith(line, L"<=>"); }
bool IsEndDirective(std::wstring_view line) { return StartsWith(line, L"##"); }
// Lines shorter than three characters count as comments, the empty line included. The end sign
// "##" would match here as well, so callers must test IsEndDirective first.
bool IsBatchComment(std::wstring_view line) { return line.size() < 3 || line[0] == L'#'; }
bool IsReplacementDirective(std::wstring_view line) {
    return !line.empty() && line[0] == L'$' && line.find(L"=>", 1) != npos;
}
// A line that holds both signs is a replacement, not a swap.
bool IsSwapDirective(std::wstring_view line) {
    return !line.empty() && line[0] == L'$' && line.find(L"<>", 1) != npos && !IsReplacementDirective(line);
}
// The letter must be there: a replacement can leave "?=" alone on its line,
// which then defines no drive but is an invalid line.
bool IsDriveDirective(std::wstring_view line) { return line.size() >= 3 && StartsWith(line, L"?="); }

BatchLineKind ClassifyBatchLine(std::wstring_view line) {
    if (IsReverseDirective(line)) return BatchLineKind::Reverse;
    if (IsEndDirective(line)) return BatchLineKind::End;
    if (IsBatchComment(line)) return BatchLineKind::Comment;
    if (IsReplacementDirective(line)) return BatchLineKind::Replacement;
    if (IsSwapDirective(line)) return BatchLineKind::Swap;
    if (IsDriveDirective(line)) return BatchLineKind::DriveDirective;
    return BatchLineKind::Command;
}

TextPair ParseDirectivePair(std::wstring_view line, std::wstring_view sign) {
    // "$old=>new # note" gives "old" and "new". Blanks around the left text and in front of the
    // right text are kept as part of the pair; only the right end is trimmed, and a "#" cuts the
    // right text even without a blank before it.
    size_t p = line.find(sign, 1);
    if (p == npos) return {};
    TextPair pair;
    pair.first = std::wstring(line.substr(1, p - 1));
    std::wstring second(TrimRightBlanksAndControls(line.substr(p + sign.size())));
    if (size_t hash = second.find(L'#'); hash != npos)
        second = std::wstring(TrimRightBlanksAndControls(std::wstring_view(second).substr(0, hash)));
    pair.second = std::move(second);
    return pair;
}

std::wstring ReplaceNote(const TextPair& pair) { return CommentLine(kNoteReplace, pair.first + L" => " + pair.second); }
std::wstring SwapNote(const TextPair& pair) { return CommentLine(kNoteSwap, pair.first + L" <> " + pair.second); }
std::wstring DefinedDriveNote(wchar_t drive) { return CommentLine(kNoteDefinedDrive, std::wstring(1, UpperCaseChar(drive))); }

// An empty left text means that no rule is set, so a line "$=>" switches the current replacement
// off.
void ApplyReplacementRule(const BatchDirectives& directives, std::wstring& line) {
    if (!directives.ReplacePair.first.empty())
        ReplaceAll(directives.ReplacePair.first, directives.ReplacePair.second, line);
}

void ApplySwapRule(const BatchDirectives& directives, std::wstring& line) {
    if (!directives.SwapPair.first.empty())
        SwapAllNoCase(directives.SwapPair.first, directives.SwapPair.second, line);
}

// Replaces "%:" by the drive of the program's folder, then takes one name between bars per pass.
// With "Data" on drive E, "|Data|\a > D:\b" becomes "E:\a > D:\b". The first unknown name ends the
// work, with the codes before it already replaced in the line.
std::optional<std::wstring> ResolveDriveCodes(std::wstring& line, const BatchSyntaxEnvironment& env) {
    if (!env.ExeFolder.empty()) ReplaceAll(L"%:", std::wstring(1, env.ExeFolder[0]) + L":", line);
    while (line.find(L'|') != npos) {
        std::wstring name = UpperCase(TextBetween(line, L"|", L"|"));
        std::optional<wchar_t> letter;
        if (env.driveNames) letter = env.driveNames->MaybeFindLetter(name);
        if (!letter) return name;
        // The name was put in upper case for the lookup, so the replacement has to ignore case.
        // Otherwise "|Data|" would stay in the line and the loop would not end.
        ReplaceAllNoCase(L"|" + name + L"|", std::wstring(1, UpperCaseChar(*letter)) + L":", line);
    }
    return std::nullopt;
}

void ResolveFolderCodes(std::wstring& line, const BatchSyntaxEnvironment& env) {
    struct Code {
        const wchar_t* code;
        // A pointer to the environment's callback, so that a folder is looked up only when its
        // code occurs in the line.
        const std::function<std::wstring()>* folder;
    };
    const Code codes[] = {{L"%mydocs%", &env.MyDocumentsFolder},
                          {L"%user%", &env.UserProfileFolder},
                          {L"%progfiles%", &env.ProgramFilesFolder}};
    for (const auto& c : codes) {
        if (line.find(c.code) == npos || !*c.folder) continue;
        std::wstring folder = (*c.folder)();
        // A folder that cannot be determined leaves its code in the line as written.
        if (folder != L"?") ReplaceAll(c.code, folder, line);
    }
    if (line.find(L"%backup%") != npos) ReplaceAll(L"%backup%", env.DefaultBackupDir, line);
}

void ResolveDrivePromptCode(std::wstring& line, std::wstring_view definedDrive) {
    ReplaceAll(L"?:", std::wstring(definedDrive) + L":", line);
}

bool IsWellFormedCommandLine(std::wstring_view line) {
    // Positions 5 and later are indexes 4 and later.
    size_t gt = line.find(L'>');
    size_t lt = line.find(L'<');
    // One sign at index 4 or later is enough, the first of its kind being the one that counts:
    // "C:\a>D:\b" has it at index 4 and passes, "C:\>D:\b" has it at 3 and does not.
    bool signLateEnough = (gt != npos && gt >= 4) || (lt != npos && lt >= 4);
    bool pathShape = IsAbsolutePath(line);
    return signLateEnough && pathShape;
}

// Cuts at the first "/" when it stands at index 3 or later. "C:\a\*.* > D:\b /us # note" gives the
// command "C:\a\*.* > D:\b" and the options "us". A "#" starts a comment in the options only after
// a blank, so one inside a mask such as "k=[a#b]" is kept.
OptionsSplit SplitOptions(std::wstring_view line) {
    OptionsSplit split;
    size_t p = line.find(L'/');
    if (p != npos && p >= 3) {
        split.HasOptions = true;
        std::wstring options(TrimBlanksAndControls(line.substr(p + 1)));
        if (size_t comment = options.find(L" #"); comment != npos)
            options = std::wstring(TrimBlanksAndControls(std::wstring_view(options).substr(0, comment)));
        split.OptionsPart = std::move(options);
        split.CommandPart = std::wstring(TrimBlanksAndControls(line.substr(0, p)));
    } else {
        split.CommandPart = std::wstring(line);
    }
    return split;
}

// Looks at the options before the name lists are taken out, so a "y" counts only ahead of the
// first "=[". In "uk=[*.yml]" the "y" belongs to a mask and asks nothing.
bool AsksBeforeProcessing(std::wstring_view optionsPart) {
    size_t y = optionsPart.find(L'y');
    if (y == npos) return false;
    size_t bracket = optionsPart.find(L"=[");
    return bracket == npos || y < bracket;
}

// Expands "=", "==" or "===" at the end of the target from the folder left of the sign. With
// "C:\Data\Sub\*.*" on the left, "D:\=" becomes "D:\Sub", "D:\==" becomes "D:\Data\Sub" and
// "D:\===" becomes "D:\C(#)\Data\Sub". It needs the command without its options, because the marks
// must be the last characters.
void ApplyTargetShortcuts(std::wstring& command) {
    size_t q = command.find(L'>');
    if (q == npos) q = command.find(L'<');
    if (q == npos || q < 1) return;
    std::wstring source = FolderOfPath(TrimBlanksAndControls(std::wstring_view(command).substr(0, q)));
    const bool network = StartsWith(command, L"\\\\");
    // The first occurrence of the marker must also be the end of the command. This keeps "\=="
    // from matching a line that ends in "\===", where it is found one character too early.
    auto endsWithFirst = [&command](std::wstring_view marker) {
        size_t at = command.find(marker);
        return at != npos && at + marker.size() == command.size();
    };
    // A source that is just a drive root has nothing after its first three characters; the test
    // returns an empty text where substr could throw for an index past the end.
    auto from = [&source](size_t index) { return index < source.size() ? source.substr(index) : std::wstring(); };

    if (endsWithFirst(L"\\===")) {
        std::wstring replacement;
        if (network) {
            // For "\\srv\share\dir" the server ends at index 5, which gives "srv(#)\" followed by
            // the source from index 6, "share\dir".
            size_t serverEnd = command.find(L'\\', 2);
            std::wstring server = command.substr(2, serverEnd == npos ? npos : serverEnd - 2);
            replacement = server + L"(#)\\" + from(2 + server.size() + 1);
        } else {
            replacement = std::wstring(1, command[0]) + L"(#)\\" + from(3);
        }
        command.replace(command.size() - 3, 3, replacement);
    }
    if (endsWithFirst(L"\\==")) command.replace(command.size() - 2, 2, network ? from(2) : from(3));
    if (endsWithFirst(L"\\=")) command.replace(command.size() - 1, 1, LastPathComponent(source));
}

namespace {

// "t=[from_to]": the date filter; an empty end date is today. False (with the
// message in `result`) when the start date is missing.
bool DecodeDateFilter(const std::wstring& options, const std::wstring& asWritten, JobSettings& job,
                      const BatchSyntaxEnvironment& env, DecodedOptions& result) {
    // Off until both ends are read, so a line without the parameter does not inherit the filter of
    // the current job, and neither does one that fails.
    job.DateFilter = false;
    const size_t k = options.find(L"t=[");
    if (k == npos) return true;
    job.DateFrom.clear();
    job.DateTo.clear();
    size_t stop = FindStop(options, k + 3, L"]_");
    std::wstring from = options.substr(k + 3, stop - (k + 3));
    if (from.empty()) {
        result.error = kMessageNoDate + asWritten;
        return false;
    }
    // "t=[A_B]" stops at "_" and reads B after it. "t=[A]" stops at the bracket, so the end text
    // comes out empty and today's date is used.
    if (stop < options.size() && options[stop] == L'_') ++stop;
    size_t end = FindStop(options, stop, L"]");
    std::wstring to = options.substr(stop, end - stop);
    if (to.empty() && env.TodayShortDate) to = env.TodayShortDate();
    job.DateFrom = from;
    job.DateTo = to;
    job.DateFilter = true;
    result.FilterSummary += L" #f.date=" + from + L" - " + to;
    return true;
}

// "z=[from-to]": the size filter in KB; both bounds are needed. False (with
// the message in `result`) when one is missing.
bool DecodeSizeFilter(const std::wstring& options, const std::wstring& asWritten, JobSettings& job,
                      DecodedOptions& result) {
    job.SizeFilter = false;
    const size_t k = options.find(L"z=[");
    if (k == npos) return true;
    job.SizeFromKB.clear();
    job.SizeToKB.clear();
    size_t stop = FindStop(options, k + 3, L"-]");
    std::wstring from = options.substr(k + 3, stop - (k + 3));
    std::wstring to;
    if (!from.empty()) {
        job.SizeFromKB = from;
        if (stop < options.size() && options[stop] == L'-') {
            size_t end = FindStop(options, stop + 1, L"]");
            to = options.substr(stop + 1, end - (stop + 1));
            job.SizeToKB = to;
        }
    }
    // "z=[10-500]" gives 10 and 500; "z=[10]" and "z=[-500]" are errors. The bounds stay text and
    // are not checked to be numbers here.
    if (from.empty() || to.empty()) {
        result.error = kMessageInvalidSize + asWritten;
        return false;
    }
    job.SizeFilter = true;
    result.FilterSummary += L" #f.size=" + from + L" - " + to;
    return true;
}

// The name lists "k=[...]", "f=[...]" and "g=[...]", taken out of the options
// so that their letters do not count as switches.
void DecodeListParameters(std::wstring& options, JobSettings& job, DecodedOptions& result) {
    struct ListParameter {
        const wchar_t* opener;
        std::wstring* field;
        const wchar_t* summary;
    };
    const ListParameter lists[] = {{L"k=[", &job.ExcludeFileMasks, L" #excl.files="},
                                   {L"f=[", &job.IncludeDirs, L" #incl.dirs="},
                                   {L"g=[", &job.ExcludeDirs, L" #excl.dirs="}};
    for (const auto& list : lists) {
        // Cleared even when the parameter is absent, so that lists of the current job do not carry
        // over to this line.
        list.field->clear();
        if (auto value = TakeListParameter(options, list.opener)) {
            *list.field = *value;
            result.FilterSummary += list.summary + *value;
        }
    }
}

// The letters that stand for others: "R" for "Ur" (synchronize existing
// files only), "b" (both ways) for the Synchronize "U", which takes the place
// of an Update "u". Letters after a date or size parameter do not count.
void ExpandShorthandLetters(std::wstring& options) {
    // "Rs" becomes "Urs". For the "b" below, "sub" becomes "sU" and "sb" becomes "Us"; a doubled
    // "U" does no harm because the letters are only tested for presence.
    for (size_t at = options.find(L'R'); at != npos; at = options.find(L'R', at + 2)) options.replace(at, 1, L"Ur");
    if (size_t b = options.find(L'b'); b != npos) {
        options.erase(b, 1);
        if (size_t u = options.find(L'u'); u != npos)
            options[u] = L'U';
        else
            options.insert(0, 1, L'U');
    }
    // Drops the letter before "=[" as well, so "ust=[A_B]" leaves "us". The name lists must be
    // gone by now, or the switches behind them would be cut off too.
    if (size_t bracket = options.find(L"=["); bracket != npos) options.resize(bracket >= 1 ? bracket - 1 : 0);
}

// The switch letters, the keep-old-version stamp, the mode and the dated
// folder's name format.
void DecodeLetters(const std::wstring& options, JobSettings& job, DecodedOptions& result) {
    auto has = [&options](wchar_t letter) { return options.find(letter) != npos; };
    job.Subdirs = has(L's');
    job.ExistDirsOnly = has(L'p');
    job.NewDirsOnly = has(L'q');
    job.NewFilesOnly = has(L'n');
    job.ExistFilesOnly = has(L'r');
    job.KeepOldVersion = has(L'v');
    // "x" wins over "h" when both are given.
    job.DeleteSource = has(L'x') ? DeleteSourceState::Delete
                       : has(L'h') ? DeleteSourceState::Shred
                                   : DeleteSourceState::Off;

    // A digit from 1 to 6 right after the first "v" replaces the default stamp and is stored as a
    // character: "v3" gives '3'.
    job.OldVersionStamp = kQualifierKeepOld;
    if (size_t v = options.find(L'v'); v != npos && v + 1 < options.size() && IsFormatDigit(options[v + 1]))
        job.OldVersionStamp = options[v + 1];

    // The index of a letter in kCopyModeLetters is cast to CopyMode, so the table and the enum
    // must keep the same order. When several mode letters are present, the first in the table
    // wins, not the first in the line.
    job.Mode = CopyMode::Update;
    for (int i = 0; kCopyModeLetters[i] != 0; ++i) {
        if (has(kCopyModeLetters[i])) {
            job.Mode = static_cast<CopyMode>(i);
            break;
        }
    }
    job.Bidirectional = job.Mode == CopyMode::Synchronize;

    result.DirDateNameFormat = 1;
    if (job.Mode == CopyMode::DatedBackup) {
        // Relies on "d" being the table's letter for DatedBackup, which guarantees that it is
        // found here. "d3" gives format 3 as a number, unlike the stamp above.
        size_t d = options.find(L'd');
        if (d + 1 < options.size() && IsFormatDigit(options[d + 1])) result.DirDateNameFormat = options[d + 1] - L'0';
    }
}

}  // namespace

// The date and size filters are read first, since ExpandShorthandLetters cuts them off. A failed
// filter returns before the letters are decoded, so the job then still holds the switches it came
// with and must not be run.
DecodedOptions DecodeOptions(std::wstring options, JobSettings& job, const BatchSyntaxEnvironment& env) {
    DecodedOptions result;
    const std::wstring asWritten = options;
    if (!DecodeDateFilter(options, asWritten, job, env, result)) return result;
    if (!DecodeSizeFilter(options, asWritten, job, result)) return result;
    DecodeListParameters(options, job, result);
    ExpandShorthandLetters(options);
    DecodeLetters(options, job, result);
    return result;
}

// Brings the command to the form "source > target", the only one SplitJob accepts. "C:\a\*.txt <
// D:\b" becomes "D:\b\*.txt > C:\a": the mask moves to the folder on the right. In reverse mode
// the signs are flipped first, so a "<" line then runs from left to right. Erase-source lines are
// not flipped.
void ApplyDirectionRule(std::wstring& command, bool batchReverse, CopyMode mode) {
    if (batchReverse && mode != CopyMode::EraseSource) {
        for (size_t i = 3; i < command.size(); ++i) {
            if (command[i] == L'>')
                command[i] = L'<';
            else if (command[i] == L'<')
                command[i] = L'>';
        }
    }
    size_t lt = command.find(L'<');
    if (lt != npos && lt >= 4 && command.find(L'>') == npos) {
        std::wstring left(TrimBlanksAndControls(std::wstring_view(command).substr(0, lt)));
        std::wstring right(TrimBlanksAndControls(std::wstring_view(command).substr(lt + 1)));
        command = right + L"\\" + std::wstring(LastPathComponent(left)) + L" > " + FolderOfPath(left);
    }
}

JobSplit SplitJob(std::wstring_view command) {
    JobSplit split;
    size_t q = command.find(L'>');
    if (q == npos || q < 4) {
        split.status = JobSplit::Status::SignTooEarly;
        split.ErrorText = kMessageInvalidLine + std::wstring(command);
        return split;
    }
    split.SourcePath = std::wstring(TrimBlanksAndControls(command.substr(0, q)));
    split.Target = std::wstring(TrimBlanksAndControls(command.substr(q + 1)));
    split.Mask = LastPathComponent(split.SourcePath);
    split.SourceFolder = FolderOfPath(split.SourcePath);
    // A last component without "." or "*" may be a folder name where a mask was meant. This only
    // warns; the status stays Ok.
    if (split.Mask.find_first_of(L".*") == npos) split.MaskWarning = WarningLine(kNoteCheckMask, split.Mask);

    // The paths are already filled in when this fails, so the caller can still look at SourcePath.
    if (!IsAbsolutePath(split.SourceFolder) || !(IsAbsolutePath(split.Target) || split.Target == kNulTarget)) {
        split.status = JobSplit::Status::BadPaths;
        split.ErrorText = kMessageInvalidPaths + std::wstring(command);
        return split;
    }
    split.SourceFolder = WithRootBackslash(split.SourceFolder);
    split.Target = WithRootBackslash(split.Target);
    return split;
}

// Without a FolderExists callback the temporary folder is used.
std::wstring EraseSourceTarget(const BatchSyntaxEnvironment& env) {
    return env.FolderExists && env.FolderExists(env.DefaultBackupDir) ? env.DefaultBackupDir : env.TempFolder;
}

namespace {

// A control character other than TAB: a NUL would end the path the system
// sees before the one the line names, and none of the others belongs in a
// path or an option (C1 controls come from text read in the wrong code page).
bool IsLineControl(wchar_t c) { return (c < L' ' && c != L'\t') || (c >= 0x7F && c <= 0x9F); }

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Positions of the units that are no character: a control (TAB aside), or a
// surrogate without its partner, which is what a byte of a batch file that
// could not be read as its encoding becomes. A name read in doubt must not
// reach the file system as some other name.
std::vector<bool> UnitsInDoubt(std::wstring_view line) {
    std::vector<bool> doubt(line.size(), false);
    for (size_t i = 0; i < line.size(); ++i) {
        // A complete surrogate pair is one character; skipping its second half keeps that half
        // from being marked as a lone one.
        if (IsHighSurrogate(line[i]) && i + 1 < line.size() && IsLowSurrogate(line[i + 1])) {
            ++i;
        } else if (IsLineControl(line[i]) || IsHighSurrogate(line[i]) || IsLowSurrogate(line[i])) {
            doubt[i] = true;
        }
    }
    return doubt;
}

// The line with those units spelled out, for the question and the report,
// which would otherwise cut it at a NUL or show nothing: a byte that could
// not be read as its own code, as "<0xFC>".
std::wstring WithDoubtShown(std::wstring_view line, const std::vector<bool>& doubt) {
    std::wstring out;
    for (size_t i = 0; i < line.size(); ++i) {
        const wchar_t c = line[i];
        if (!doubt[i]) {
            out += c;
        } else if (c == L'\0') {
            out += L"<NUL>";
        } else {
            // The unit 0xDCFC stands for the byte 0xFC and is shown as "<0xFC>"; a lone 0xD83D is
            // shown as "<0xD83D>".
            const unsigned code = IsKeptByteUnit(c) ? c - 0xDC00u : c;
            wchar_t text[12];
            swprintf(text, 12, code <= 0xFF ? L"<0x%02X>" : L"<0x%04X>", code);
            out += text;
        }
    }
    return out;
}

}  // namespace

BatchLineStep DecodeBatchLine(std::wstring_view raw, BatchDirectives& directives, const BatchSyntaxEnvironment& env) {
    using Kind = BatchLineStep::Kind;
    std::wstring line(TrimBlanksAndControls(raw));
    // Comments are exempt because nothing in them is acted on. A directive with a doubtful unit is
    // refused before it can change the state.
    if (!IsBatchComment(line)) {
        const std::vector<bool> doubt = UnitsInDoubt(line);
        if (std::find(doubt.begin(), doubt.end(), true) != doubt.end()) {
            BatchLineStep invalid;
            invalid.kind = Kind::Malformed;
            invalid.text = WithDoubtShown(line, doubt);
            return invalid;
        }
    }
    if (IsReverseDirective(line)) {
        directives.BatchReverse = true;
        return {Kind::Directive, CommentLine(kNoteReverse, line)};
    }
    if (IsEndDirective(line)) return {Kind::End, CommentLine(kNoteBatchEnded, line)};
    if (IsBatchComment(line)) return {Kind::Comment};
    // Tested before the current replacement is applied, so the old rule cannot rewrite the line
    // that defines the new one. Swap directives get the same protection from the old swap, but
    // replacements do apply to them.
    if (IsReplacementDirective(line)) {
        directives.ReplacePair = ParseDirectivePair(line, L"=>");
        return {Kind::Directive, ReplaceNote(directives.ReplacePair)};
    }
    ApplyReplacementRule(directives, line);
    if (IsSwapDirective(line)) {
        directives.SwapPair = ParseDirectivePair(line, L"<>");
        return {Kind::Directive, SwapNote(directives.SwapPair)};
    }
    ApplySwapRule(directives, line);
    // The note text ends in a bar, so adding the second one shows the name as "|DATA|".
    if (auto missing = ResolveDriveCodes(line, env)) return {Kind::DriveNotFound, WarningLine(kNoteDriveNotFound, *missing + L"|")};
    if (IsDriveDirective(line)) {
        directives.DefinedDrive = std::wstring(1, line[2]);
        return {Kind::Directive, DefinedDriveNote(line[2])};
    }
    BatchLineStep step;
    // Must be read before ResolveFolderCodes replaces the code.
    step.usesBackupFolder = line.find(L"%backup%") != npos;
    ResolveFolderCodes(line, env);
    step.kind = IsWellFormedCommandLine(line) ? Kind::Command : Kind::Malformed;
    step.text = std::move(line);
    return step;
}

bool NeedsDrivePrompt(std::wstring_view line) { return line.find(L"?:") != npos; }

// Works on a copy of the current job. The options are split off before the shortcuts, which need
// the marks at the end, and decoded before the direction rule, which needs the mode.
BatchCommand DecodeBatchCommand(std::wstring line, std::wstring_view drive, const BatchDirectives& directives,
                                const JobSettings& current, const BatchSyntaxEnvironment& env) {
    BatchCommand out;
    if (NeedsDrivePrompt(line)) ResolveDrivePromptCode(line, drive);
    out.written = SplitOptions(line);
    out.line = std::move(line);
    out.asks = AsksBeforeProcessing(out.written.OptionsPart);
    out.commandPart = out.written.CommandPart;
    ApplyTargetShortcuts(out.commandPart);
    out.job = current;
    out.options = DecodeOptions(out.written.OptionsPart, out.job, env);
    // The split still has its default status Ok here, so callers must check options.error before
    // split.status.
    if (out.options.error) return out;
    if (!out.options.FilterSummary.empty()) out.filterNote = CommentLine(kNoteFilters, out.options.FilterSummary);
    ApplyDirectionRule(out.commandPart, directives.BatchReverse, out.job.Mode);
    out.split = SplitJob(out.commandPart);
    if (out.split.status == JobSplit::Status::Ok)
        out.target = out.job.Mode == CopyMode::EraseSource ? EraseSourceTarget(env) : out.split.Target;
    return out;
}
