// The batch line decoder: a batch file's lines taken through the two decoding
// steps of a pass (directives carry over to the lines that follow), with
// everything the rules ask of the system answered here.
#include "batch/batch_syntax.h"
#include "batch/batch_text.h"
#include "todo/todo_line.h"

#include "fuzz_input.h"
#include "system/text_helpers.h"

namespace {

// A control character but TAB, or a surrogate without its partner (a byte
// of the file that was not of its encoding).
bool HasLineControl(std::wstring_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            ++i;
            continue;
        }
        if ((c < L' ' && c != L'\t') || (c >= 0x7F && c <= 0x9F) || (c >= 0xD800 && c <= 0xDFFF)) return true;
    }
    return false;
}

// Counts everything up to U+0020 as blank, so a tab or control character at either end fails too.
// Empty text passes before front() and back() could touch it.
bool IsTrimmed(std::wstring_view text) { return text.empty() || (text.front() > L' ' && text.back() > L' '); }

// Looks at the second character only: "C:x" passes as well as "C:\x", and the letter itself is not
// checked.
bool IsDrivePath(std::wstring_view path) { return (path.size() >= 2 && path[1] == L':') || path.starts_with(L"\\\\"); }

constexpr wchar_t kBackupFolder[] = L"D:\\Backup";  // odd length: does not exist here
constexpr wchar_t kTempFolder[] = L"C:\\Temp";

// The note of a line's filters names each filter the job was given, with its
// values as the line wrote them.
void CheckFilterNote(const std::wstring& note, const JobSettings& job) {
    std::vector<std::wstring> parts;
    if (job.DateFilter) parts.push_back(L" #f.date=" + job.DateFrom + L" - " + job.DateTo);
    if (job.SizeFilter) parts.push_back(L" #f.size=" + job.SizeFromKB + L" - " + job.SizeToKB);
    if (!job.ExcludeFileMasks.empty()) parts.push_back(L" #excl.files=" + job.ExcludeFileMasks);
    if (!job.IncludeDirs.empty()) parts.push_back(L" #incl.dirs=" + job.IncludeDirs);
    if (!job.ExcludeDirs.empty()) parts.push_back(L" #excl.dirs=" + job.ExcludeDirs);
    if (!parts.empty()) FUZZ_CHECK(!note.empty());
    if (note.empty()) return;
    FUZZ_CHECK(note.starts_with(L"# FILTERS:"));
    for (const std::wstring& part : parts) FUZZ_CHECK(note.find(part) != std::wstring::npos);
}

// One line as a pass decodes it, with the checks of each step's value.
void ProcessLine(const std::wstring& raw, BatchDirectives& directives, const BatchSyntaxEnvironment& env) {
    FUZZ_CHECK(IsTrimmed(std::wstring(TrimBlanksAndControls(raw))));
    (void)ClassifyBatchLine(std::wstring(TrimBlanksAndControls(raw)));
    const BatchLineStep step = DecodeBatchLine(raw, directives, env);
    if (step.kind == BatchLineStep::Kind::Directive && !directives.DefinedDrive.empty())
        FUZZ_CHECK(directives.DefinedDrive.size() == 1);
    // No control character but TAB, and no byte read in doubt, reaches a job
    // or a directive's texts: a NUL would end the path the system sees before
    // the one the line names, and a doubtful byte would name another folder.
    for (const std::wstring* text : {&directives.ReplacePair.first, &directives.ReplacePair.second,
                                     &directives.SwapPair.first, &directives.SwapPair.second})
        FUZZ_CHECK(!HasLineControl(*text));
    if (step.kind != BatchLineStep::Kind::Command) return;
    FUZZ_CHECK(!HasLineControl(step.text));
    FUZZ_CHECK(step.text.find(L'|') == std::wstring::npos);
    FUZZ_CHECK(IsWellFormedCommandLine(step.text));
    if (NeedsDrivePrompt(step.text) && directives.DefinedDrive.empty()) directives.DefinedDrive = L"R";

    const BatchCommand command = DecodeBatchCommand(step.text, directives.DefinedDrive, directives, JobSettings{}, env);
    if (!command.written.HasOptions) FUZZ_CHECK(command.written.OptionsPart.empty());
    const DecodedOptions& decoded = command.options;
    const JobSettings& job = command.job;
    if (decoded.error) return;
    FUZZ_CHECK(decoded.DirDateNameFormat >= 1 && decoded.DirDateNameFormat <= 6);
    if (job.KeepOldVersion) FUZZ_CHECK(job.OldVersionStamp == L'@' || (job.OldVersionStamp >= L'1' && job.OldVersionStamp <= L'6'));
    const JobSplit& parts = command.split;
    if (parts.status != JobSplit::Status::Ok) {
        FUZZ_CHECK(!parts.ErrorText.empty());
        return;
    }
    FUZZ_CHECK(IsDrivePath(parts.SourceFolder));
    FUZZ_CHECK(IsDrivePath(parts.Target) || parts.Target == kNulTarget);
    (void)FolderOfPath(parts.Target);
    (void)LastPathComponent(parts.Target);
    // An erase-source job copies into the backup folder when there is one,
    // else into the temporary folder; this environment has no backup folder.
    FUZZ_CHECK(command.target == (job.Mode == CopyMode::EraseSource ? std::wstring(kTempFolder) : parts.Target));
    CheckFilterNote(command.filterNote, job);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const DriveNameTable drives{{L"MAIN=C", L"STICK=R", L"=Q", L"\u00c4RCHIV=S", L"X"}};
    BatchSyntaxEnvironment env;
    env.ExeFolder = L"C:\\Program Files\\Fendra";
    env.DefaultBackupDir = kBackupFolder;
    env.TempFolder = kTempFolder;
    env.driveNames = &drives;
    env.MyDocumentsFolder = [] { return std::wstring(L"C:\\Users\\me\\Documents"); };
    env.UserProfileFolder = [] { return std::wstring(L"C:\\Users\\me"); };
    env.ProgramFilesFolder = [] { return std::wstring(L"?"); };
    env.TodayShortDate = [] { return std::wstring(L"12/14/2026"); };
    env.FolderExists = [](const std::wstring& path) { return path.size() % 2 == 0; };

    // The lines as a batch file gives them (Latin-1 as its code page).
    const AnsiCodePage latin1{[](std::string_view b) { return WideFromFuzzBytes(b); },
                              [](std::wstring_view) { return std::string(); }};
    const BatchText text = DecodeBatchBytes(std::string_view(reinterpret_cast<const char*>(bytes), size), latin1);
    BatchDirectives directives;
    for (const auto& line : text.lines) ProcessLine(line, directives, env);
    return 0;
}
