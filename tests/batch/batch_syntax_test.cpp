// The batch language rules, line by line, through the interpreter's decoding.
#include "batch/batch_syntax.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/test_tree.h"

namespace {

// Each entry is a name, an equals sign and a letter. Names match in any case and the letter comes
// out as a capital: |stick| gives R: and |main drive| gives C:. DUP is listed twice to show that
// the first entry wins, so |dup| gives S:. The entry without a name must never match: a line with
// || is still skipped as a drive not found.
const DriveNameTable kDrives{{L"MAIN DRIVE=C", L"STICK=r", L"DUP=S", L"DUP=T", L"=Q"}};

// Fixed answers for what the decoder asks of the machine, so that the expected texts are the same
// everywhere. Only the existence of the backup folder can be varied.
BatchSyntaxEnvironment TestEnvironment(bool backupExists = true) {
    BatchSyntaxEnvironment env;
    env.ExeFolder = L"E:\\prog";
    env.DefaultBackupDir = L"B:\\bak";
    env.TempFolder = L"C:\\tmp";
    // The environment holds a pointer, not a copy. The table has static lifetime, so it outlives
    // each environment returned from here.
    env.driveNames = &kDrives;
    env.MyDocumentsFolder = [] { return std::wstring(L"C:\\Users\\me\\Documents"); };
    env.UserProfileFolder = [] { return std::wstring(L"C:\\Users\\me"); };
    // A question mark in place of a folder makes the %progfiles% line malformed, and the text
    // reported still shows the code unreplaced.
    env.ProgramFilesFolder = [] { return std::wstring(L"?"); };
    // This date closes a range left open at its end: t=[01.01.2010_] and t=[01.01.2010] both run
    // to 12/14/2026.
    env.TodayShortDate = [] { return std::wstring(L"12/14/2026"); };
    // The flag is captured by value because the function object is called after this function has
    // returned. Paths other than B:\bak do not exist for the decoder.
    env.FolderExists = [backupExists](const std::wstring& p) { return backupExists && p == L"B:\\bak"; };
    return env;
}

// One job in a compact, readable form: only what differs from neutral shows.
std::wstring Describe(const JobSettings& job, int dateFormat) {
    std::wostringstream out;
    out << job.SourceDir << L"|" << job.IncludeFileMasks << L" > " << job.TargetDir << L" /" << CopyModeLetter(job.Mode);
    if (job.Subdirs) out << L" subdirs";
    if (job.NewFilesOnly) out << L" newfiles";
    if (job.ExistFilesOnly) out << L" existfiles";
    if (job.ExistDirsOnly) out << L" existdirs";
    if (job.NewDirsOnly) out << L" newdirs";
    // The stamp follows without a blank, so /uv2 reads keep2, while /uv and /uv7 both read keep@.
    if (job.KeepOldVersion) out << L" keep" << job.OldVersionStamp;
    if (job.DeleteSource == DeleteSourceState::Delete) out << L" delete";
    if (job.DeleteSource == DeleteSourceState::Shred) out << L" shred";
    // Bidirectional has to agree with the mode in every job. Printing only a disagreement lets
    // each table row check this without spelling it out.
    if (job.Bidirectional != (job.Mode == CopyMode::Synchronize)) out << L" BIDIRECTIONAL-MISMATCH";
    // Dates and sizes show only while their switch is on. Texts left over from an earlier line
    // therefore stay invisible here and need a check of their own.
    if (job.DateFilter) out << L" date=" << job.DateFrom << L".." << job.DateTo;
    if (job.SizeFilter) out << L" size=" << job.SizeFromKB << L".." << job.SizeToKB;
    // Masks and folder lists have no switch: a text that is not empty is an active filter. An
    // empty k=[] thus leaves no trace in the job, though it still produces a filter note.
    if (!job.ExcludeFileMasks.empty()) out << L" k=" << job.ExcludeFileMasks;
    if (!job.IncludeDirs.empty()) out << L" f=" << job.IncludeDirs;
    if (!job.ExcludeDirs.empty()) out << L" g=" << job.ExcludeDirs;
    // A dated backup always shows its format, even the neutral 1. Another mode shows it only when
    // it is not 1, so the /u3 row also proves that a digit behind u leaves the format alone.
    if (job.Mode == CopyMode::DatedBackup || dateFormat != 1) out << L" fmt" << dateFormat;
    return out.str();
}

struct Decoded {
    // Also "skipped", with the drive note beside it, when a name between bars has no entry in the
    // table.
    std::wstring result;              // "job: ...", "comment", "directive", "end", "error: ...", "malformed"
    std::vector<std::wstring> notes;  // note lines in order
    // True when the options hold the ask letter outside brackets: /uy asks, g=[yy] does not.
    bool asks = false;
};

// A line through the interpreter's two decoding steps, without the questions
// and drive checks (the "?:" code takes DefinedDrive, or "K" when none is set).
Decoded DecodeLine(std::wstring raw, BatchDirectives& d, const BatchSyntaxEnvironment& env, JobSettings& job) {
    using Kind = BatchLineStep::Kind;
    // The directives are passed by reference because a directive line acts only through what it
    // stores there. Later lines must be decoded with the same object to feel it.
    const BatchLineStep step = DecodeBatchLine(raw, d, env);
    switch (step.kind) {
        case Kind::Comment:
            return {L"comment"};
        case Kind::Directive:
            return {L"directive", {step.note}};
        case Kind::End:
            return {L"end", {step.note}};
        case Kind::DriveNotFound:
            return {L"skipped", {step.note}};
        case Kind::Malformed:
            // The text is the decoder's version of the line, not the raw one: trimmed, with
            // replacements made and control characters spelled out.
            return {L"malformed: " + step.text};
        case Kind::Command:
            break;
    }
    // This step gets the text from the first step, where replacements and drive names are already
    // resolved. The drive for "?:" is handed over as a bare letter without a colon.
    const BatchCommand command = DecodeBatchCommand(step.text, d.DefinedDrive.empty() ? L"K" : d.DefinedDrive, d, job, env);
    Decoded out;
    // Taken before the error returns below, so a line with an error still reports whether it asks.
    out.asks = command.asks;
    // The job goes back to the caller before any error is looked at. A caller that passes the same
    // job again hands its old filter texts on to the next line.
    job = command.job;
    // An option error is reported ahead of a path error, and without any notes, since none has
    // been added yet.
    if (command.options.error) {
        out.result = L"error: " + *command.options.error;
        return out;
    }
    // The filter summary comes before the mask warning. The tests compare notes in order, so these
    // two steps must not change places.
    if (!command.filterNote.empty()) out.notes.push_back(command.filterNote);
    const JobSplit& js = command.split;
    // A filter note added above stays in the result when the split fails, unlike with an option
    // error.
    if (js.status != JobSplit::Status::Ok) {
        out.result = L"error: " + js.ErrorText;
        return out;
    }
    if (js.MaskWarning) out.notes.push_back(*js.MaskWarning);
    // Mask, source and target are filled in only once the split has succeeded. After an error
    // these three are whatever the command's job held.
    job.IncludeFileMasks = js.Mask;
    job.SourceDir = js.SourceFolder;
    // The target is the finished one, with its shortcuts resolved: d:\backup\= for the source
    // c:\beta\toto arrives here as d:\backup\toto.
    job.TargetDir = command.target;
    // The date format is passed separately because it belongs to the options and not to the job.
    out.result = L"job: " + Describe(job, command.options.DirDateNameFormat);
    return out;
}

struct LineCase {
    const wchar_t* before;  // a directive line run first, or nullptr
    const wchar_t* line;
    const wchar_t* result;
    // Compared as a whole, so an empty list states that the line must give no notes at all.
    std::vector<std::wstring> notes;
    bool asks = false;
};

// Position and precedence matter in the options. In /d3s the digit stands right behind the d and
// sets format 3, while in /ds3 it comes too late and the format stays 1. In /mu the u wins over
// the m, and in /uhx the x wins over the h, giving delete instead of shred. A comment is cut only
// after a blank: /u#note is still read as letters, and its n switches on newfiles.
TEST(BatchSyntax, DecodesLinesIntoJobsAndNotes) {
    // The target shortcuts differ in how much of the source path they add. For c:\beta\toto, one
    // equals sign adds toto, two add beta\toto and three add c(#)\beta\toto. With "<" they take
    // the path on the left before the sides change: c:\data < d:\backup\= reads from
    // d:\backup\data and writes to c:\data. A swap works both ways at once and in any case, so
    // $c:<>d: turns c:\a > D:\b into d:\a > c:\b.
    const LineCase cases[] = {
        // Line kinds.
        {nullptr, L"", L"comment", {}},
        {nullptr, L"  ab \t", L"comment", {}},
        {nullptr, L"# c:\\a\\*.* > d:\\b /u", L"comment", {}},
        {nullptr, L"##", L"end", {L"# BATCH ENDED: ##"}},
        {nullptr, L"## rest", L"end", {L"# BATCH ENDED: ## rest"}},
        {nullptr, L"?=", L"comment", {}},
        {nullptr, L"?=k", L"directive", {L"# DEFINED DRIVE ?=K"}},
        {nullptr, L"<=> from here", L"directive", {L"# REVERSE: <=> from here"}},
        {nullptr, L"$c:\\work=>e:\\work  # moved", L"directive", {L"# REPLACE: c:\\work => e:\\work"}},
        {nullptr, L"$ a <> b ", L"directive", {L"# SWAP:  a  <>  b"}},
        // Modes, letters and digits.
        {nullptr, L"c:\\work\\*.* > d:\\backup /us", L"job: c:\\work|*.* > d:\\backup /u subdirs", {}},
        {nullptr, L"c:\\work\\*.* > d:\\b /mu", L"job: c:\\work|*.* > d:\\b /u", {}},
        {nullptr, L"c:\\work\\*.* > d:\\b /m", L"job: c:\\work|*.* > d:\\b /m", {}},
        {nullptr, L"c:\\work\\*.* > d:\\b /c", L"job: c:\\work|*.* > d:\\b /c", {}},
        {nullptr, L"c:\\work\\*.* > d:\\b /Rs", L"job: c:\\work|*.* > d:\\b /U subdirs existfiles", {}},
        {nullptr, L"c:\\work\\*.* > d:\\b /bs", L"job: c:\\work|*.* > d:\\b /U subdirs", {}},
        {nullptr, L"c:\\work\\*.* > d:\\b /us b", L"job: c:\\work|*.* > d:\\b /U subdirs", {}},
        {nullptr, L"c:\\work\\*.* > d:\\b /o", L"job: c:\\work|*.* > d:\\b /o", {}},
        {nullptr, L"c:\\work\\*.* > d:\\b /ds3", L"job: c:\\work|*.* > d:\\b /d subdirs fmt1", {}},
        {nullptr, L"c:\\work\\*.* > d:\\b /d3s", L"job: c:\\work|*.* > d:\\b /d subdirs fmt3", {}},
        {nullptr, L"c:\\work\\*.* > d:\\b /d6", L"job: c:\\work|*.* > d:\\b /d fmt6", {}},
        {nullptr, L"c:\\work\\*.* > d:\\b /u3", L"job: c:\\work|*.* > d:\\b /u", {}},
        {nullptr, L"c:\\work\\*.* > d:\\b /uv2", L"job: c:\\work|*.* > d:\\b /u keep2", {}},
        {nullptr, L"c:\\work\\*.* > d:\\b /uv7", L"job: c:\\work|*.* > d:\\b /u keep@", {}},
        {nullptr, L"c:\\work\\*.* > d:\\b /uv", L"job: c:\\work|*.* > d:\\b /u keep@", {}},
        {nullptr, L"c:\\work\\*.* > d:\\b /unrpq", L"job: c:\\work|*.* > d:\\b /u newfiles existfiles existdirs newdirs", {}},
        {nullptr, L"c:\\work\\*.* > d:\\b /uhx", L"job: c:\\work|*.* > d:\\b /u delete", {}},
        {nullptr, L"c:\\work\\*.* > d:\\b /uh", L"job: c:\\work|*.* > d:\\b /u shred", {}},
        {nullptr, L"c:\\work\\*.* > d:\\b /u z Q!", L"job: c:\\work|*.* > d:\\b /u", {}},
        // Ask letter.
        {nullptr, L"c:\\work\\*.* > d:\\b /uy", L"job: c:\\work|*.* > d:\\b /u", {}, true},
        {nullptr, L"c:\\work\\*.* > d:\\b /u g=[yy]", L"job: c:\\work|*.* > d:\\b /u g=yy", {L"# FILTERS: #excl.dirs=yy"}},
        {nullptr, L"c:\\work\\*.* > d:\\b /uy g=[yy]", L"job: c:\\work|*.* > d:\\b /u g=yy", {L"# FILTERS: #excl.dirs=yy"}, true},
        // Bracket parameters and the filter summary.
        {nullptr, L"c:\\w\\*.* > d:\\b /us t=[01.01.2010_] x", L"job: c:\\w|*.* > d:\\b /u subdirs date=01.01.2010..12/14/2026",
         {L"# FILTERS: #f.date=01.01.2010 - 12/14/2026"}},
        {nullptr, L"c:\\w\\*.* > d:\\b /u t=[01.01.2010]", L"job: c:\\w|*.* > d:\\b /u date=01.01.2010..12/14/2026",
         {L"# FILTERS: #f.date=01.01.2010 - 12/14/2026"}},
        {nullptr, L"c:\\w\\*.* > d:\\b /u t=[1/1/2010_12/31/2010]", L"job: c:\\w|*.* > d:\\b /u date=1/1/2010..12/31/2010",
         {L"# FILTERS: #f.date=1/1/2010 - 12/31/2010"}},
        {nullptr, L"c:\\w\\*.* > d:\\b /u t=[_31.12.2010]", L"error: Skipped - No date given:  u t=[_31.12.2010]", {}},
        {nullptr, L"c:\\w\\*.* > d:\\b /u t=[", L"error: Skipped - No date given:  u t=[", {}},
        {nullptr, L"c:\\w\\*.* > d:\\b /u z=[10-20]", L"job: c:\\w|*.* > d:\\b /u size=10..20", {L"# FILTERS: #f.size=10 - 20"}},
        {nullptr, L"c:\\w\\*.* > d:\\b /u z=[10]", L"error: Skipped - Invalid size on:  u z=[10]", {}},
        {nullptr, L"c:\\w\\*.* > d:\\b /u z=[-20]", L"error: Skipped - Invalid size on:  u z=[-20]", {}},
        {nullptr, L"c:\\w\\*.* > d:\\b /u z=[10-]", L"error: Skipped - Invalid size on:  u z=[10-]", {}},
        {nullptr, L"c:\\w\\*.* > d:\\b /us k=[*.tmp] x", L"job: c:\\w|*.* > d:\\b /u subdirs delete k=*.tmp",
         {L"# FILTERS: #excl.files=*.tmp"}},
        {nullptr, L"c:\\w\\*.* > d:\\b /u k=[]", L"job: c:\\w|*.* > d:\\b /u", {L"# FILTERS: #excl.files="}},
        {nullptr, L"c:\\w\\*.* > d:\\b /u f=[Work,My Pictures] g=[Temp] k=[*.bac,*.tmp]",
         L"job: c:\\w|*.* > d:\\b /u k=*.bac,*.tmp f=Work,My Pictures g=Temp",
         {L"# FILTERS: #excl.files=*.bac,*.tmp #incl.dirs=Work,My Pictures #excl.dirs=Temp"}},
        {nullptr, L"c:\\w\\*.* > d:\\b /u k=[*.tmp", L"job: c:\\w|*.* > d:\\b /u k=*.tmp", {L"# FILTERS: #excl.files=*.tmp"}},
        {nullptr, L"c:\\w\\*.* > d:\\b /z=[1-2]s", L"job: c:\\w|*.* > d:\\b /u size=1..2", {L"# FILTERS: #f.size=1 - 2"}},
        {nullptr, L"c:\\w\\*.* > d:\\b /t=[1/1/2020_2/2/2020] z=[5-9] k=[*.x]m",
         L"job: c:\\w|*.* > d:\\b /u date=1/1/2020..2/2/2020 size=5..9 k=*.x",
         {L"# FILTERS: #f.date=1/1/2020 - 2/2/2020 #f.size=5 - 9 #excl.files=*.x"}},
        // Comments after the options.
        {nullptr, L"c:\\work\\*.* > d:\\backup  #note", L"job: c:\\work|*.* > d:\\backup  #note /u", {}},
        {nullptr, L"c:\\work\\*.* > d:\\backup /u  #note", L"job: c:\\work|*.* > d:\\backup /u", {}},
        {nullptr, L"c:\\work\\*.* > d:\\backup /u#note", L"job: c:\\work|*.* > d:\\backup /u newfiles", {}},
        {nullptr, L"c:\\work\\*.* > d:\\backup /c#mote", L"job: c:\\work|*.* > d:\\backup /m", {}},
        // Directives on later lines.
        {L"$c:\\work=>e:\\work", L"c:\\work\\*.* > d:\\b /u", L"job: e:\\work|*.* > d:\\b /u", {}},
        {L"$a=>ab", L"c:\\a\\*.* > d:\\b /u", L"job: c:\\a|*.* > d:\\b /u", {}},
        {L"$x=>", L"?=x", L"malformed: ?=", {}},  // no letter left: no drive defined
        {L"$c:<>d:", L"c:\\a\\*.* > D:\\b /u", L"job: d:\\a|*.* > c:\\b /u", {}},
        {L"<=>", L"c:\\a\\*.* > d:\\b /u", L"job: d:\\b|*.* > c:\\a /u", {}},
        {L"<=>", L"c:\\a\\*.tmp > (nul) /e", L"job: c:\\a|*.tmp > B:\\bak /e", {}},
        // Direction "<".
        {nullptr, L"c:\\data\\*.doc < d:\\save /u", L"job: d:\\save|*.doc > c:\\data /u", {}},
        {nullptr, L"c:\\data\\*.* < d:\\backup\\= /u", L"job: d:\\backup\\data|*.* > c:\\data /u", {}},
        // Target shortcuts.
        {nullptr, L"c:\\beta\\toto\\*.* > d:\\backup\\= /u", L"job: c:\\beta\\toto|*.* > d:\\backup\\toto /u", {}},
        {nullptr, L"c:\\beta\\toto\\*.* > d:\\backup\\== /u", L"job: c:\\beta\\toto|*.* > d:\\backup\\beta\\toto /u", {}},
        {nullptr, L"c:\\beta\\toto\\*.* > d:\\backup\\=== /u", L"job: c:\\beta\\toto|*.* > d:\\backup\\c(#)\\beta\\toto /u", {}},
        {nullptr, L"\\\\srv\\share\\dir\\*.* > d:\\b\\=== /u", L"job: \\\\srv\\share\\dir|*.* > d:\\b\\srv(#)\\share\\dir /u", {}},
        {nullptr, L"\\\\srv\\share\\dir\\*.* > d:\\b\\== /u", L"job: \\\\srv\\share\\dir|*.* > d:\\b\\srv\\share\\dir /u", {}},
        {nullptr, L"c:\\*.* > d:\\b\\== /u", L"job: c:\\|*.* > d:\\b\\ /u", {}},
        // Codes.
        {nullptr, L"%:\\data\\*.* > %:\\b /u", L"job: E:\\data|*.* > E:\\b /u", {}},
        {nullptr, L"|main drive|\\w\\*.* > |stick|\\b /u", L"job: C:\\w|*.* > R:\\b /u", {}},
        {nullptr, L"|dup|\\w\\*.* > d:\\b /u", L"job: S:\\w|*.* > d:\\b /u", {}},
        {nullptr, L"|NOSUCHNAME|\\w\\*.* > d:\\b /u", L"skipped", {L"#-SKIPPED: DRIVE NOT FOUND |NOSUCHNAME|"}},
        {nullptr, L"c:\\w|x\\*.* > d:\\b /u", L"skipped", {L"#-SKIPPED: DRIVE NOT FOUND ||"}},
        {nullptr, L"||\\w\\*.* > d:\\b /u", L"skipped", {L"#-SKIPPED: DRIVE NOT FOUND ||"}},
        {nullptr, L"%mydocs%\\*.* > %backup%\\= /u", L"job: C:\\Users\\me\\Documents|*.* > B:\\bak\\Documents /u", {}},
        {nullptr, L"%user%\\x\\*.* > d:\\b /u", L"job: C:\\Users\\me\\x|*.* > d:\\b /u", {}},
        {nullptr, L"%progfiles%\\x\\*.* > d:\\b /u", L"malformed: %progfiles%\\x\\*.* > d:\\b /u", {}},
        {L"?=e", L"?:\\data\\*.* > d:\\b /u", L"job: e:\\data|*.* > d:\\b /u", {}},
        {nullptr, L"?:\\data\\*.* > d:\\b /u", L"job: K:\\data|*.* > d:\\b /u", {}},
        // Shape, split and path checks.
        {nullptr, L"c:\\>d:\\b /u", L"malformed: c:\\>d:\\b /u", {}},
        {nullptr, L"work\\*.* > d:\\b /u", L"malformed: work\\*.* > d:\\b /u", {}},
        {nullptr, L"c:\\work\\*.* d:\\b /u", L"malformed: c:\\work\\*.* d:\\b /u", {}},
        {nullptr, L"c:\\work\\*.* > backup /u", L"error: Invalid batch line paths  c:\\work\\*.* > backup", {}},
        {nullptr, L"c:\\work\\*.* > (nul) /u", L"job: c:\\work|*.* > (nul) /u", {}},
        {nullptr, L"c:\\temp\\*.tmp > (nul) /e", L"job: c:\\temp|*.tmp > B:\\bak /e", {}},
        {nullptr, L"c:\\temp\\*.tmp > (nul) /es", L"job: c:\\temp|*.tmp > B:\\bak /e subdirs", {}},
        {nullptr, L"c:\\work\\Docs > d:\\b /u", L"job: c:\\work|Docs > d:\\b /u", {L"#-WARNING: check mask(*.*): Docs"}},
        {nullptr, L"c:\\*.* > d: /u", L"job: c:\\|*.* > d:\\ /u", {}},
        {nullptr, L"\\\\?\\c:\\*.* > \\\\?\\d: /u", L"job: \\\\?\\c:\\|*.* > \\\\?\\d:\\ /u", {}},
        {nullptr, L"\tc:\\w\\*.*   >   d:\\b   /u  ", L"job: c:\\w|*.* > d:\\b /u", {}},
    };
    // Directives and job are made anew for each row, so rows can be added or moved without
    // affecting one another.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.before ? c.before : L"") << L" | " << c.line);
        BatchDirectives directives;
        JobSettings job;
        const auto env = TestEnvironment();
        // Only the effect on the directives matters here. The result is dropped, so a mistake in
        // the first line shows up only through the second.
        if (c.before) DecodeLine(c.before, directives, env, job);
        Decoded d = DecodeLine(c.line, directives, env, job);
        EXPECT_EQ(d.result, c.result);
        EXPECT_EQ(d.notes, c.notes);
        EXPECT_EQ(d.asks, c.asks);
    }
}

// A NUL or another control character inside a line (a TAB aside) would make
// the system see a path other than the one logged: such a line is invalid,
// shown with its odd characters spelled out. At the ends they are trimmed.
TEST(BatchSyntax, ControlCharactersInsideALineMakeItInvalid) {
    using namespace std::string_literals;
    // The strings are std::wstring built with the s suffix because a plain pointer would end at
    // the first NUL and hide the rest of the line. Some literals are split, as in \x81 followed by
    // cher, since a hex escape takes every hex digit after it and would swallow the c.
    struct Case {
        std::wstring line;
        std::wstring result;
    } cases[] = {
        {L"c:\\s\\*.* > d:\\d\0zz /ms"s, L"malformed: c:\\s\\*.* > d:\\d<NUL>zz /ms"},
        {L"c:\\s\0x\\*.* > d:\\d /u"s, L"malformed: c:\\s<NUL>x\\*.* > d:\\d /u"},
        {L"c:\\s\\*.* > d:\\d /u\0s"s, L"malformed: c:\\s\\*.* > d:\\d /u<NUL>s"},
        {L"c:\\s\\*.* > d:\\d\x1b[0m /u", L"malformed: c:\\s\\*.* > d:\\d<0x1B>[0m /u"},
        {L"c:\\s\\*.* > d:\\d\x7f /u", L"malformed: c:\\s\\*.* > d:\\d<0x7F> /u"},
        {L"c:\\B\x81" L"cher\\*.* > d:\\d /u", L"malformed: c:\\B<0x81>cher\\*.* > d:\\d /u"},
        {L"c:\\s\\*.* > d:\\d\r\nx /u", L"malformed: c:\\s\\*.* > d:\\d<0x0D><0x0A>x /u"},
        {L"$d:\\d=>d:\\d\0zz"s, L"malformed: $d:\\d=>d:\\d<NUL>zz"},  // no replacement can bring one in
        {L"?=\0x"s, L"malformed: ?=<NUL>x"},
        {L"<=>\0"s, L"directive"},  // trimmed at the end
        {L"c:\\s\\*.*\t>\td:\\d\t/u", L"job: c:\\s|*.* > d:\\d /u"},
        {L"\0\x1a c:\\s\\*.* > d:\\d /u \x1a\0"s, L"job: c:\\s|*.* > d:\\d /u"},
        {L"# a note \x07 with a bell", L"comment"},
        // A byte of the batch file that was not of its encoding (kept as
        // U+DC00 + byte), and any other surrogate without its partner.
        {L"c:\\B\xDC81" L"cher\\*.* > d:\\d /u", L"malformed: c:\\B<0x81>cher\\*.* > d:\\d /u"},
        {L"c:\\s\\*.* > d:\\d\xDCFC /u", L"malformed: c:\\s\\*.* > d:\\d<0xFC> /u"},
        {L"c:\\s\\*.* > d:\\\xD83D /u", L"malformed: c:\\s\\*.* > d:\\<0xD83D> /u"},
        {L"c:\\s\\*.* > d:\\\xDE00\xD83D /u", L"malformed: c:\\s\\*.* > d:\\<0xDE00><0xD83D> /u"},
        {L"c:\\s\\*.* > d:\\\xD83D\xDE00 /u", L"job: c:\\s|*.* > d:\\\xD83D\xDE00 /u"},
        {L"# from the console: B\xDC81" L"cher", L"comment"},
    };
    for (const Case& c : cases) {
        // The expected text names the case, because the line itself holds characters that would
        // garble the output.
        SCOPED_TRACE(testing::Message() << c.result);
        BatchDirectives directives;
        JobSettings job;
        EXPECT_EQ(DecodeLine(c.line, directives, TestEnvironment(), job).result, c.result);
        // A refused line must not leave half a directive behind. This matters for the $ and ?=
        // rows, where the text before the NUL would be a valid directive on its own. It also holds
        // for the accepted <=> row, which sets neither of these two fields.
        EXPECT_TRUE(directives.ReplacePair.first.empty());
        EXPECT_TRUE(directives.DefinedDrive.empty());
    }
}

// The example batch files shipped with the program decode into the jobs
// their comments promise (read as shipped, from beside the built program).
TEST(BatchSyntax, ShippedExamplesAreTheJobsTheyDescribe) {
    struct Example {
        const wchar_t* file;
        std::vector<std::wstring> jobs;
    };
    // Folders come from the test environment. The K: in the second example is the letter
    // DecodeLine supplies when no drive has been defined.
    const Example examples[] = {
        {L"backup-documents.bal",
         {L"job: C:\\Users\\me\\Documents|*.* > B:\\bak\\C(#)\\Users\\me\\Documents /u subdirs k=*.tmp,*.bak"}},
        {L"stick-sync.bal", {L"job: C:\\Users\\me\\Documents\\Work|*.* > K:\\Work /U subdirs"}},
        {L"weekly-dated.bal", {L"job: C:\\Projects|*.* > D:\\Archive /d subdirs fmt4"}},
    };
    for (const auto& example : examples) {
        SCOPED_TRACE(example.file);
        // Binary mode keeps the CR of each line, which text mode on Windows would drop before the
        // check below could see it.
        std::ifstream in(std::filesystem::path(BuiltProgram(L"examples\\" + std::wstring(example.file))), std::ios::binary);
        ASSERT_TRUE(in) << "not beside the built program";
        // One set of directives serves the whole file, so a directive acts on the lines after it,
        // as in a real run. The next file starts with none.
        BatchDirectives directives;
        const auto env = TestEnvironment();
        std::vector<std::wstring> jobs;
        std::string line;
        while (std::getline(in, line)) {
            // This is also what makes end() - 1 below valid: an empty line would have no last
            // character to leave out. The last line of a file needs its CR LF as well.
            ASSERT_TRUE(!line.empty() && line.back() == '\r') << "lines end with CR LF: " << line;
            JobSettings job;
            // Each byte becomes one wide character and the CR is left out. This gives the right
            // text for ASCII only.
            Decoded d = DecodeLine(std::wstring(line.begin(), line.end() - 1), directives, env, job);  // ASCII
            // Directives, errors and malformed lines are collected too. An example holding one of
            // them fails the comparison instead of passing unnoticed. Blank lines count as
            // comments.
            if (d.result != L"comment") jobs.push_back(d.result);
        }
        EXPECT_EQ(jobs, example.jobs);
    }
}

// FolderExists now says no to every path, C:\tmp included, and the temp folder is still taken. The
// fallback does not depend on that folder being reported as present.
TEST(BatchSyntax, EraseSourceFallsBackToTempWhenBackupFolderIsMissing) {
    BatchDirectives directives;
    JobSettings job;
    Decoded d = DecodeLine(L"c:\\temp\\*.tmp > (nul) /e", directives, TestEnvironment(false), job);
    EXPECT_EQ(d.result, L"job: c:\\temp|*.tmp > C:\\tmp /e");
}

// Both lines are decoded into the same job, as when a batch runs. What the first one switched on
// must not leak into the second.
TEST(BatchSyntax, EveryLineSetsAllFieldsAndKeepsOnlyTheOldFilterTexts) {
    BatchDirectives directives;
    JobSettings job;
    const auto env = TestEnvironment();
    // Sets as much as one line can: switches, the old version stamp, deletion, both ranges and all
    // three lists.
    DecodeLine(L"c:\\a\\*.* > d:\\b /mnrpqvxs t=[1/1/2020_2/2/2020] z=[1-9] k=[*.k] f=[F] g=[G]", directives, env, job);
    Decoded d = DecodeLine(L"c:\\a\\*.txt > d:\\b /u", directives, env, job);
    // Describe would show any switch or list left on, so this one text proves them all reset. The
    // lists k, f and g must be empty, because they have no switch to turn them off.
    EXPECT_EQ(d.result, L"job: c:\\a|*.txt > d:\\b /u");
    // The filter switches are off but their texts stay for the user.
    EXPECT_FALSE(job.DateFilter);
    // Describe hides the range texts while their switches are off, so they are read directly from
    // the job.
    EXPECT_EQ(job.DateFrom, L"1/1/2020");
    EXPECT_EQ(job.SizeToKB, L"9");
}

TEST(BatchSyntax, DirectivePairsKeepBlanksAndCutComments) {
    // Blanks around the mark belong to the pair and are kept on both sides. Only those in front of
    // the # go away together with the comment.
    EXPECT_EQ(ParseDirectivePair(L"$ c: =>  d:   #x", L"=>"), (TextPair{L" c: ", L"  d:"}));
    EXPECT_EQ(ParseDirectivePair(L"$=>x", L"=>"), (TextPair{L"", L"x"}));
    // With both marks in one line => decides, although <> comes first. The search text is then
    // a<>b.
    EXPECT_EQ(ClassifyBatchLine(L"$a<>b=>c"), BatchLineKind::Replacement);
    EXPECT_EQ(ClassifyBatchLine(L"$a<>b"), BatchLineKind::Swap);
    // A $ without either mark is no directive and is classified like any other command line.
    EXPECT_EQ(ClassifyBatchLine(L"$abc"), BatchLineKind::Command);
    EXPECT_EQ(ClassifyBatchLine(L"<=>"), BatchLineKind::Reverse);
}

// An empty search text would be found at every position, so the pair may be stored but must leave
// later lines unchanged.
TEST(BatchSyntax, EmptyReplacementSearchIsNotApplied) {
    BatchDirectives directives;
    JobSettings job;
    const auto env = TestEnvironment();
    DecodeLine(L"$=>x", directives, env, job);
    EXPECT_EQ(DecodeLine(L"c:\\a\\*.* > d:\\b /u", directives, env, job).result, L"job: c:\\a|*.* > d:\\b /u");
}

TEST(BatchSyntax, LongAndBinaryLinesAreTakenApartWithoutHarm) {
    BatchDirectives directives;
    JobSettings job;
    const auto env = TestEnvironment();
    // Far longer than the classic Windows path limit of 260 characters. The folder name must come
    // back whole, once in the source and once more through the \= shortcut in the target.
    std::wstring longFolder(5000, L'a');
    Decoded d = DecodeLine(L"c:\\" + longFolder + L"\\*.* > d:\\b\\= /us k=[" + std::wstring(3000, L',') + L"]", directives,
                           env, job);
    EXPECT_EQ(d.result, L"job: c:\\" + longFolder + L"|*.* > d:\\b\\" + longFolder + L" /u subdirs k=" +
                            std::wstring(3000, L','));
    // Control characters stand both in the path and in the options, next to an unclosed bracket.
    // Only the absence of an exception is checked, not the result.
    std::wstring binary = L"c:\\a\x0001\xFFFD\\*.* > d:\\b /u\x0002=[\x0003";
    EXPECT_NO_THROW(DecodeLine(binary, directives, env, job));
    // Lines with missing parts: no source, no target, no mask, or marks with nothing around them.
    // Directives and job are shared through the loop, so the lines after $=> and $<> also run with
    // whatever those two leave behind.
    for (const wchar_t* odd : {L"/", L"///", L"c:/", L">>>>>", L"<<<<<<", L"c:\\a <", L"c:\\a\\*.* > /u=[", L"$=>", L"$<>",
                               L"c:\\a\\*.* > d:\\b /b", L"c:\\a\\*.* > d:\\b /R", L"\\\\\\*.* > d:\\b\\=== /u"}) {
        SCOPED_TRACE(testing::Message() << odd);
        EXPECT_NO_THROW(DecodeLine(odd, directives, env, job));
    }
}

}  // namespace
