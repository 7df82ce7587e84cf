/*
 * Pins down the text format of a to-do line from both sides: builders turn a kind, names and a
 * separator into a line, and readers take such a line apart into left part, right part,
 * description and kind. The first two characters of a line carry type and qualifier, the rest
 * holds the parts around a four-character separator. A TAB directly before that separator marks
 * the parts as exact, so trailing blanks belong to the name. The tests are mostly tables of
 * literal texts, and one test runs a built line through the TAB insertion and back into the
 * readers.
 */
#include "todo/todo_line.h"

#include <gtest/gtest.h>

namespace {

// The two leading characters are skipped before the left part is read, so `*!## delete SRC (move)`
// yields `## delete SRC (move)`. Lines without a separator give two empty parts instead of
// failing, down to the empty line and a lone `+`.
TEST(TodoLine, PartsAreReadAtTheFirstSeparatorAndTrimmedOnlyWhereTheLayoutAllows) {
    // In the row `+ a b.txt  \t >> a b.txt \t` the TAB stands before the separator, so the left
    // part keeps both trailing blanks and the right part keeps one, losing just its closing TAB.
    // The next row has no TAB, and the same blanks are dropped on both sides. A closing CR LF is
    // removed even from an exact line.
    struct Case {
        const wchar_t* line;
        const wchar_t* left;
        const wchar_t* right;
    } cases[] = {
        {L"=[C:\\Work\t >> D:\\Backup\\Work", L"C:\\Work", L"D:\\Backup\\Work"},
        {L"+-report.doc\t >> ", L"report.doc", L""},
        // Lines of the comparison (TAB before the separator) are exact: a
        // name ending in a blank keeps it, or it would stand for its
        // neighbour. Lines written by hand are trimmed.
        {L"+ a b.txt  \t >> a b.txt \t", L"a b.txt  ", L"a b.txt "},
        {L"+ a b.txt   >> a b.txt  ", L"a b.txt", L"a b.txt"},
        {L"* ## delete file\t >> x ", L"## delete file", L"x "},
        {L"$ ## delete DIRECTORY\t >> D:\\B\\d  ", L"## delete DIRECTORY", L"D:\\B\\d  "},
        {L"*!## delete SRC (move)\t >> C:\\A\\x \r\n", L"## delete SRC (move)", L"C:\\A\\x "},
        {L"+-x \t >> ", L"x ", L""},
        // the reverse pass separator is four characters too
        {L"+ name.txt\t >>>name.txt", L"name.txt", L"name.txt"},
        {L"$ ## delete DIRECTORY\t >> D:\\B\\old", L"## delete DIRECTORY", L"D:\\B\\old"},
        // a name that itself holds ">>" after the first separator stays whole
        {L"+ x\t >> y >> z", L"x", L"y >> z"},
        {L"# == Update - C:\\w\\*.* > D:\\b  /us ==", L"", L""},
        {L"#-INFO: Directory not exists  C:\\x", L"", L""},
        {L"+", L"", L""},
        {L"", L"", L""},
        {L"+- >> ", L"", L""},
        {L"+ \u00c4rger \u65e5\u672c.txt\t >> \u00c4rger \u65e5\u672c.txt", L"\u00c4rger \u65e5\u672c.txt",
         L"\u00c4rger \u65e5\u672c.txt"},
        {L"+ .hidden.\t >> .hidden.", L".hidden.", L".hidden."},
    };
    // Both parts come from the same line in one pass, so a change in where the separator is found
    // shows up on both sides.
    for (const auto& c : cases) {
        // The rows share the same two expectations, so the trace is what tells which line failed.
        SCOPED_TRACE(testing::Message() << "line " << testing::PrintToString(std::wstring(c.line)));
        EXPECT_EQ(LeftPart(c.line), c.left);
        EXPECT_EQ(RightPart(c.line), c.right);
    }
}

// The description is a type text followed by a qualifier text. Type texts end in a blank, which
// stays when the qualifier adds nothing: `+3a` gives `Copy file ` with the blank, `+-a` gives
// `Copy file (new)`.
TEST(TodoLine, DescriptionCombinesTypeAndQualifierTexts) {
    // A qualifier is read in the light of its type: `@` adds a text after `+` but none after `*`,
    // and `!` adds `(source)` to a deletion. An unknown first character and an empty line both
    // fall back to `? `.
    struct Case {
        const wchar_t* line;
        const wchar_t* text;
    } cases[] = {
        {L"+-a\t >> ", L"Copy file (new)"},
        {L"+ a\t >> a", L"Copy file (refresh existing)"},
        {L"+*a\t >> a", L"Copy file (overwrite newer ?)"},
        {L"+\"a\t >> a", L"Copy file (different content)"},
        {L"+=a\t >> a", L"Copy file (identical)"},
        {L"+^a\t >> a", L"Copy file (different size)"},
        {L"+@a\t >> a", L"Copy file (and keep old version)"},
        {L"+3a\t >> a", L"Copy file "},
        {L"+>a\t >> a", L"Copy file (executed)"},
        {L"+<a\t >> a", L"Copy file (executed)"},
        {L"* ## delete file\t >> a", L"Delete file "},
        {L"*!##-erase SOURCE file\t >> C:\\a", L"Delete file (source)"},
        {L"*@x", L"Delete file "},
        {L"$ ## delete DIRECTORY\t >> D:\\x", L"Delete surplus directory on target "},
        {L"[-C:\\a\t >> D:\\a", L"Create directory (new)"},
        {L"=[C:\\a\t >> D:\\a", L"Directory label (enable/ disable/ reverse all in Dir.) "},
        {L"=|C:\\a\t >> D:\\a", L"Directory label (enable/ disable/ reverse all in Dir.) "},
        {L"# note", L"Comment line "},
        {L"?x", L"? "},
        {L"", L"? "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.line)));
        EXPECT_EQ(LineDescription(c.line), c.text);
    }
}

// A new file leaves the right side empty, while the other copy qualifiers repeat the name there.
// Apart from the labels, the builders write no TAB; for the other kinds it has to be inserted
// afterwards.
TEST(TodoLine, EachKindOfLineIsBuiltWithItsExactText) {
    // Stored lists, reports and the executor read these texts: they must not
    // change by a single character.
    const std::wstring_view fwd = kSeparator;
    // The reverse pass separator ends in `>` where the forward one ends in a blank. Both are four
    // characters, so code that skips a separator by its length works for either.
    const std::wstring_view rev = kReverseSeparator;
    // LabelLine is given a flag instead of a separator: the flag picks `=[` or `=|`, and the
    // separator stays the forward one in both cases. JobHeaderLine is the builder that also closes
    // its text, with ` ==`.
    struct Case {
        const char* kind;
        std::wstring built;
        const wchar_t* text;
    } cases[] = {
        {"new file", CopyLine(kQualifierNew, L"a b.txt", fwd), L"+-a b.txt >> "},
        {"new file, reverse pass", CopyLine(kQualifierNew, L"a.txt", rev), L"+-a.txt >>>"},
        {"source newer", CopyLine(kQualifierRefresh, L"a.txt", fwd), L"+ a.txt >> a.txt"},
        {"target newer", CopyLine(kQualifierOverwriteNewer, L"a.txt", rev), L"+*a.txt >>>a.txt"},
        {"identical", CopyLine(kQualifierIdentical, L"a.txt", fwd), L"+=a.txt >> a.txt"},
        {"other size", CopyLine(kQualifierOtherSize, L"a.txt", fwd), L"+^a.txt >> a.txt"},
        {"other content", CopyLine(kQualifierOtherContent, L"a.txt", fwd), L"+\"a.txt >> a.txt"},
        {"create dir", CreateDirLine(L"C:\\A", L"D:\\B", fwd), L"[-C:\\A >> D:\\B"},
        {"create dir, reverse pass", CreateDirLine(L"D:\\B", L"C:\\A", rev), L"[-D:\\B >>>C:\\A"},
        {"surplus file", DeleteFileLine(L"old.txt"), L"* ## delete file >> old.txt"},
        {"surplus dir", DeleteDirLine(L"D:\\B\\old"), L"$ ## delete DIRECTORY >> D:\\B\\old"},
        {"erase source", EraseSourceLine(L"C:\\A\\x"), L"*!##-erase SOURCE file >> C:\\A\\x"},
        {"move, delete", MoveDeleteLine(L"C:\\A\\x"), L"*!## delete SRC (move) >> C:\\A\\x"},
        {"move, shred", MoveShredLine(L"C:\\A\\x"), L"*!## SHREAD SRC (move) >> C:\\A\\x"},
        {"label", LabelLine(L"C:\\A", L"D:\\B", false), L"=[C:\\A\t >> D:\\B"},
        {"label, reverse pass", LabelLine(L"D:\\B", L"C:\\A", true), L"=|D:\\B\t >> C:\\A"},
        {"block end", BlockEndLine(L"EXEC done!"), L"# == EXEC done!"},
        {"job header", JobHeaderLine(L"Mirror", L"C:\\A\\*.* > D:\\B  /ms"), L"# == Mirror - C:\\A\\*.* > D:\\B  /ms =="},
        {"comment", CommentLine(L"SKIPPED subtree - Excl.Dir: ", L"C:\\A\\tmp"),
         L"# SKIPPED subtree - Excl.Dir: C:\\A\\tmp"},
        {"warning", WarningLine(L"INFO: Directory not exists  ", L"C:\\A"), L"#-INFO: Directory not exists  C:\\A"},
        {"preview warning", PreviewWarningLine(L"WARNING: size difference, same date: ", L"a.txt"),
         L"#-VVV WARNING: size difference, same date: a.txt"},
        {"path too long", PathTooLongLine(L"+-a.txt >> "), L"#-VVV WARNING: Path too long: +-a.txt >> "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(c.built, c.text);
    }
}

// A name ending in a blank is the hard case, since that blank touches the blank that opens the
// separator.
TEST(TodoLine, TheExactPartsMarkGoesRightBeforeTheSeparatorAndKeepsTrailingBlanks) {
    std::wstring line = CopyLine(kQualifierRefresh, L"x ", kSeparator);
    // The built line is `+ x  >> x `. The four separator characters first match at index 4,
    // because the blank at index 3 is followed by another blank and not by `>`. The TAB goes in at
    // 4, so the blank at 3 remains part of the name.
    InsertExactPartsMark(line, *SeparatorPosition(line));
    EXPECT_EQ(line, L"+ x \t >> x ");
    EXPECT_EQ(LeftPart(line), L"x ");
    EXPECT_EQ(RightPart(line), L"x ");
}

// Move deletions, source erasing and surplus deletions all begin with `*`, so the first character
// alone can't tell them apart.
TEST(TodoLine, MoveLinesAreToldApartFromOtherDeletionsAndShreddingOnlyByTheLineItself) {
    EXPECT_TRUE(IsMoveLine(MoveDeleteLine(L"C:\\A\\x")));
    EXPECT_TRUE(IsMoveLine(MoveShredLine(L"C:\\A\\x")));
    EXPECT_FALSE(IsMoveLine(EraseSourceLine(L"C:\\A\\x")));
    EXPECT_FALSE(IsMoveLine(DeleteFileLine(L"x")));
    EXPECT_TRUE(IsMoveShredLine(MoveShredLine(L"C:\\A\\x")));
    // The path contains the word that marks a shredding line, yet this is a plain move deletion. A
    // search through the whole line, path included, would get it wrong.
    EXPECT_FALSE(IsMoveShredLine(MoveDeleteLine(L"C:\\SHREAD\\x")));
    EXPECT_TRUE(IsWarningLine(PathTooLongLine(L"+-a >> ")));
    EXPECT_FALSE(IsWarningLine(CommentLine(L"x")));
    // A job header counts as a block end too, because both start with `# ==`.
    EXPECT_TRUE(IsBlockEnd(JobHeaderLine(L"Update", L"x")));
}

// The range is tested at its edges: 1 and 6 are accepted, 0 and 7 just outside are refused.
TEST(TodoLine, KeepOldQualifiersAreTheStampAndTheDigitsOneToSix) {
    for (wchar_t q : {L'@', L'1', L'6'}) EXPECT_TRUE(IsKeepOldQualifier(q)) << static_cast<int>(q);
    for (wchar_t q : {L'0', L'7', L' ', L'-', L'*', L'>'}) EXPECT_FALSE(IsKeepOldQualifier(q)) << static_cast<int>(q);
}

}  // namespace
