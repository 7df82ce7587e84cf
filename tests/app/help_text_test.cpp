// The Help page teaches the batch language: every letter, filter and example
// it shows is taken from its text and decoded as a batch line, and must mean
// what the text says.
#include "app/pages/help_page.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "batch/batch_syntax.h"
#include "system/file_time.h"

namespace {

// Fixed folders make the decoded paths the same on any machine. FolderExists answers no
// throughout, so no result depends on the disk. Today's date is the real one, because the date
// filter test compares against it.
BatchSyntaxEnvironment Environment() {
    BatchSyntaxEnvironment env;
    env.ExeFolder = L"E:\\prog";
    env.DefaultBackupDir = L"B:\\bak";
    env.TempFolder = L"C:\\tmp";
    env.MyDocumentsFolder = [] { return std::wstring(L"C:\\Users\\me\\Documents"); };
    env.UserProfileFolder = [] { return std::wstring(L"C:\\Users\\me"); };
    env.ProgramFilesFolder = [] { return std::wstring(L"C:\\Program Files"); };
    env.TodayShortDate = [] { return TodayShortDate(); };
    env.FolderExists = [](const std::wstring&) { return false; };
    return env;
}

// The outcome of decoding one line. The command is meaningful when ok is true; after an option or
// split error it may be partly filled, and error then holds the reason.
struct Decoded {
    bool ok = false;
    std::wstring error;
    BatchCommand command;
};

// A line as the batch interpreter takes it apart (without its questions).
Decoded Decode(const std::wstring& line) {
    // Fresh directives for each call, so nothing set by one line can colour the next.
    BatchDirectives directives;
    const BatchSyntaxEnvironment env = Environment();
    const BatchLineStep step = DecodeBatchLine(line, directives, env);
    Decoded out;
    // Lines that decode to something other than a command end here, with the step's text in the
    // error, so that a failing test shows what was taken.
    if (step.kind != BatchLineStep::Kind::Command) {
        out.error = L"not a command line: " + step.text;
        return out;
    }
    // Starting from default JobSettings means that a setting which differs afterwards comes from
    // the line itself.
    out.command = DecodeBatchCommand(step.text, L"K", directives, JobSettings{}, env);
    // Option errors are reported ahead of split errors, so a line with both shows the option
    // error.
    if (out.command.options.error) {
        out.error = *out.command.options.error;
    } else if (out.command.split.status != JobSplit::Status::Ok) {
        out.error = out.command.split.ErrorText;
    } else {
        out.ok = true;
    }
    return out;
}

// Strips blanks but not tabs; a line of blanks alone becomes empty.
std::wstring Trimmed(std::wstring_view s) {
    while (!s.empty() && s.front() == L' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == L' ') s.remove_suffix(1);
    return std::wstring(s);
}

// The lines of the help text from the one that begins with `heading` to the
// next empty line.
std::vector<std::wstring> Section(std::wstring_view heading) {
    std::vector<std::wstring> lines;
    const auto help = HelpText();
    auto at = std::find_if(help.begin(), help.end(), [&](std::wstring_view l) { return l.starts_with(heading); });
    // A missing heading gives an empty result rather than a failure, so callers have to notice it
    // themselves, by a size check or by comparing what was shown with what was expected.
    if (at == help.end()) return lines;
    // Steps past the heading before copying, so the heading is not among the lines. A line holding
    // only blanks is not empty and does not end the section.
    for (++at; at != help.end() && !at->empty(); ++at) lines.emplace_back(*at);
    return lines;
}

// Cuts each character to one byte. That is enough for failure messages, but characters beyond
// ASCII would be garbled.
std::string Narrow(const std::wstring& s) { return std::string(s.begin(), s.end()); }

// What a decoded job does, in a short form that the expectations read.
std::wstring Describe(const BatchCommand& c) {
    // The order of the parts is fixed, since the result is compared as a whole string, as in
    // "c:\work|*.* > d:\backup\work /u subdirs". Date filters, excluded folders, shredding, the
    // folder-only options and the question flag are not written out; an example that uses one
    // needs a part added here, or the comparison will not see it.
    const JobSettings& job = c.job;
    std::wostringstream out;
    out << c.split.SourceFolder << L"|" << c.split.Mask << L" > " << c.target << L" /" << CopyModeLetter(job.Mode);
    if (job.Subdirs) out << L" subdirs";
    if (job.NewFilesOnly) out << L" newfiles";
    if (job.ExistFilesOnly) out << L" existfiles";
    if (job.KeepOldVersion) out << L" keep";
    if (job.DeleteSource == DeleteSourceState::Delete) out << L" delete";
    if (job.SizeFilter) out << L" size=" << job.SizeFromKB << L".." << job.SizeToKB;
    if (!job.ExcludeFileMasks.empty()) out << L" k=" << job.ExcludeFileMasks;
    if (!job.IncludeDirs.empty()) out << L" f=" << job.IncludeDirs;
    return out.str();
}

// Ends in the slash, so that appended text is read as options: adding "s" gives "c:\a\*.* > d:\b
// /s".
constexpr wchar_t kPlainLine[] = L"c:\\a\\*.* > d:\\b /";

}  // namespace

TEST(HelpText, EachModeLetterShownSelectsItsMode) {
    const std::vector<std::wstring> modes = Section(L"  Batch mode:");
    // The page has to list the modes in the order of the CopyMode values, because the line's index
    // is taken as the expected mode below.
    ASSERT_EQ(modes.size(), 7u);
    for (size_t i = 0; i < modes.size(); ++i) {
        SCOPED_TRACE(Narrow(modes[i]));
        // Letter and "=" sit at positions 2 and 3, after two blanks; the length check keeps both
        // substr calls in range.
        ASSERT_GE(modes[i].size(), 4u);
        ASSERT_EQ(modes[i].substr(3, 1), L"=");
        const Decoded d = Decode(kPlainLine + modes[i].substr(2, 1));
        ASSERT_TRUE(d.ok) << Narrow(d.error);
        EXPECT_EQ(d.command.job.Mode, static_cast<CopyMode>(i));
    }
}

// "s= include subdirectories" and its neighbours: every letter of the
// language is shown once, and a line with it does what its words say.
TEST(HelpText, EachOptionLetterShownDoesWhatItsWordsSay) {
    // Pairs a phrase the page must contain with a test of the decoded command, so that a wrong
    // description and a wrong decoding both fail.
    struct Meaning {
        std::wstring_view words;  // what the page must say about it
        bool (*holds)(const BatchCommand&);
    };
    // Keys are case-sensitive: "r" asks for existing files only, while "R" asks for that and
    // Synchronize mode together. A new option letter on the page needs an entry here.
    const std::map<wchar_t, Meaning> meanings = {
        {L's', {L"subdirectories", [](const BatchCommand& c) { return c.job.Subdirs; }}},
        {L'n', {L"new files only", [](const BatchCommand& c) { return c.job.NewFilesOnly; }}},
        {L'r', {L"existing files only", [](const BatchCommand& c) { return c.job.ExistFilesOnly; }}},
        {L'q', {L"new dirs only", [](const BatchCommand& c) { return c.job.NewDirsOnly; }}},
        {L'p', {L"existing dirs only", [](const BatchCommand& c) { return c.job.ExistDirsOnly; }}},
        {L'v', {L"keep old versions", [](const BatchCommand& c) { return c.job.KeepOldVersion; }}},
        {L'x', {L"delete source", [](const BatchCommand& c) { return c.job.DeleteSource == DeleteSourceState::Delete; }}},
        {L'h', {L"shred source", [](const BatchCommand& c) { return c.job.DeleteSource == DeleteSourceState::Shred; }}},
        {L'y', {L"ask before", [](const BatchCommand& c) { return c.asks; }}},
        {L'b', {L"bidirectional", [](const BatchCommand& c) { return c.job.Mode == CopyMode::Synchronize; }}},
        {L'R',
         {L"sync existing files only",
          [](const BatchCommand& c) { return c.job.Mode == CopyMode::Synchronize && c.job.ExistFilesOnly; }}},
    };
    const std::vector<std::wstring> lines = Section(L"  Batch options:");
    ASSERT_FALSE(lines.empty());
    // Cells "X= words" stand two or more blanks apart.
    const std::wregex cell(L"(?:^|\\s{2,})([A-Za-z])= (.+?)(?=\\s{2,}[A-Za-z]= |\\s*$)");
    std::set<wchar_t> shown;
    for (const std::wstring& line : lines) {
        // One line can hold several cells. The pattern looks ahead to the next cell without
        // consuming its leading blanks, so "s= include subdirectories   n= new files only" yields
        // s, then n with its gap still there to match.
        for (std::wsregex_iterator m(line.begin(), line.end(), cell), end; m != end; ++m) {
            const wchar_t letter = (*m)[1].str()[0];
            const std::wstring words = (*m)[2].str();
            SCOPED_TRACE(Narrow(std::wstring(1, letter) + L"= " + words));
            EXPECT_TRUE(shown.insert(letter).second) << "shown twice";
            const auto meaning = meanings.find(letter);
            // Has to stop the test, as the iterator is dereferenced next.
            ASSERT_NE(meaning, meanings.end()) << "a letter the test does not know";
            EXPECT_NE(words.find(meaning->second.words), std::wstring::npos);
            const Decoded with = Decode(kPlainLine + std::wstring(1, letter));
            // The counter-check: a plain "u" line must not have the property. Without it, a
            // setting that is on by default would pass for any letter.
            const Decoded without = Decode(kPlainLine + std::wstring(L"u"));
            ASSERT_TRUE(with.ok) << Narrow(with.error);
            EXPECT_TRUE(meaning->second.holds(with.command));
            EXPECT_FALSE(meaning->second.holds(without.command));
        }
    }
    // The loop above catches letters that the test does not know; this one catches known letters
    // that the page leaves out.
    for (const auto& [letter, meaning] : meanings) EXPECT_TRUE(shown.count(letter)) << "not shown: " << char(letter);
}

// "k=[*.tmp,*.bak]  exclude these files": each filter as it is shown, typed
// after the letters of a line, sets its filter to what the brackets hold.
TEST(HelpText, EachFilterShownDecodesToWhatItsBracketsHold) {
    const std::vector<std::wstring> lines = Section(L"  Filters, written after the letters");
    // Takes one small letter, "=", a bracketed value and, after two or more blanks, the
    // description. Lines of another shape are passed over as plain text, so a misprinted filter
    // shows up in the comparison of letters at the end.
    const std::wregex form(L"^\\s*([a-z])=\\[([^\\]]*)\\]\\s{2,}(.+)$");
    std::set<wchar_t> shown;
    bool dateRangeShown = false;
    for (const std::wstring& line : lines) {
        std::wsmatch m;
        if (!std::regex_match(line, m, form)) continue;
        const wchar_t letter = m[1].str()[0];
        const std::wstring value = m[2].str();
        SCOPED_TRACE(Narrow(line));
        shown.insert(letter);
        // The filter "k=[*.tmp,*.bak]" becomes "c:\a\*.* > d:\b /us k=[*.tmp,*.bak]". The "s"
        // ahead of it is there to prove that a filter does not swallow the letters before it.
        const Decoded d = Decode(kPlainLine + std::wstring(L"us ") + letter + L"=[" + value + L"]");
        ASSERT_TRUE(d.ok) << Narrow(d.error);
        const JobSettings& job = d.command.job;
        EXPECT_TRUE(job.Subdirs) << "the letters before the filter count";
        switch (letter) {
            case L'k': EXPECT_EQ(job.ExcludeFileMasks, value); break;
            case L'f': EXPECT_EQ(job.IncludeDirs, value); break;
            case L'g': EXPECT_EQ(job.ExcludeDirs, value); break;
            case L'z': {
                // Splits at the first dash and compares as text: "0-50000" must give "0" and
                // "50000".
                const size_t dash = value.find(L'-');
                ASSERT_NE(dash, std::wstring::npos);
                EXPECT_TRUE(job.SizeFilter);
                EXPECT_EQ(job.SizeFromKB, value.substr(0, dash));
                EXPECT_EQ(job.SizeToKB, value.substr(dash + 1));
                break;
            }
            case L't': {
                // Dates in this machine's form, so that the preview takes them.
                const size_t bar = value.find(L'_');
                // With no "_" in the value, bar is npos, so substr returns the whole value as the
                // start date and today serves as the end. With one, the parts on either side are
                // the two dates.
                const std::wstring from = value.substr(0, bar);
                const std::wstring to = bar == std::wstring::npos ? TodayShortDate() : value.substr(bar + 1);
                dateRangeShown = dateRangeShown || bar != std::wstring::npos;
                EXPECT_TRUE(job.DateFilter);
                EXPECT_EQ(job.DateFrom, from);
                EXPECT_EQ(job.DateTo, to);
                EXPECT_TRUE(ParseShortDate(from).has_value());
                EXPECT_TRUE(ParseShortDate(to).has_value());
                // A single date silently runs to today, so the page has to say so beside it.
                if (bar == std::wstring::npos) {
                    EXPECT_NE(m[3].str().find(L"up to today"), std::wstring::npos);
                }
                break;
            }
            default: ADD_FAILURE() << "a filter the language does not have"; break;
        }
    }
    // Comparing whole sets fails both for a filter that has gone from the page and for one that is
    // new to it.
    EXPECT_EQ(shown, (std::set<wchar_t>{L'f', L'g', L'k', L't', L'z'}));
    // The letter t alone could be satisfied by the single-date form; this demands an example with
    // two dates as well.
    EXPECT_TRUE(dateRangeShown);
}

// The example lines decode to the jobs their comments describe.
TEST(HelpText, EveryExampleLineDecodesToTheJobItsCommentDescribes) {
    // Keys are the page's lines without outer blanks, so a change of spacing there must be made
    // here too. The "#(...)" remark is decoded along with the line and must leave no trace in the
    // job. In the targets, "e:\=" stands for e:\photos when the source is c:\photos, and
    // "d:\backup\==" for d:\backup\mail when it is c:\mail.
    const std::map<std::wstring, std::wstring> jobs = {
        {L"c:\\work\\*.*  >  d:\\backup\\work  /us   #(backup current work to D:)",
         L"c:\\work|*.* > d:\\backup\\work /u subdirs"},
        {L"c:\\work\\*.doc  >  d:\\backup\\work  /msv k=[~*.doc]   #(mirror the documents, keep replaced ones)",
         L"c:\\work|*.doc > d:\\backup\\work /m subdirs keep k=~*.doc"},
        {L"c:\\photos\\*.*  >  e:\\=  /usn f=[2024,2025]   #(new photos of two folders into e:\\photos)",
         L"c:\\photos|*.* > e:\\photos /u subdirs newfiles f=2024,2025"},
        {L"c:\\data\\*.*  >  f:\\data  /Rs   #(sync with a stick: only files that both sides have)",
         L"c:\\data|*.* > f:\\data /U subdirs existfiles"},
        {L"c:\\mail\\*.*  >  d:\\backup\\==  /us z=[0-50000]   #(mail files up to 50 MB into d:\\backup\\mail)",
         L"c:\\mail|*.* > d:\\backup\\mail /u subdirs size=0..50000"},
    };
    const std::vector<std::wstring> examples = Section(L"  Examples:");
    std::set<std::wstring> seen;
    for (const std::wstring& shown : examples) {
        const std::wstring line = Trimmed(shown);
        SCOPED_TRACE(Narrow(line));
        seen.insert(line);
        const auto expected = jobs.find(line);
        ASSERT_NE(expected, jobs.end()) << "an example the test does not know";
        const Decoded d = Decode(line);
        ASSERT_TRUE(d.ok) << Narrow(d.error);
        EXPECT_EQ(Describe(d.command), expected->second);
        // Describe leaves the mask warning out, so it is checked on its own.
        EXPECT_FALSE(d.command.split.MaskWarning);
    }
    // Also covers a missing Examples section: the loop above would then run zero times, and each
    // expected line is reported here.
    for (const auto& [line, job] : jobs) EXPECT_TRUE(seen.count(line)) << "not shown: " << Narrow(line);
}

// The forms that read as options instead ("k[*.tmp]" turns Mirror on) are
// nowhere on the page.
TEST(HelpText, ShowsNoBracketWithoutItsEqualsSign) {
    // Matches a filter letter directly before "[", unless another letter precedes it: "k[*.tmp]"
    // is caught, "k=[*.tmp]" is not, and neither is a word that merely ends in such a letter.
    const std::wregex wrong(L"(^|[^A-Za-z])[ktzfg]\\[");
    for (std::wstring_view line : HelpText()) {
        const std::wstring text(line);
        EXPECT_FALSE(std::regex_search(text, wrong)) << Narrow(text);
    }
}
