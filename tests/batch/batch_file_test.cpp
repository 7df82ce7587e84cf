// Batch files: encodings found by their marks (or UTF-8 by its form), the
// three line ends, writing back in the remembered encoding, and the merged load.
#include "batch/batch_file.h"

#include <gtest/gtest.h>

#include "support/test_tree.h"

namespace {

// Holds a character outside ASCII, an empty line in the middle and a "##" at the end, so a save
// that loses one of them fails to read back equal.
const std::vector<std::wstring> kLines = {L"# j\u00e4hrlich", L"c:\\w\\*.* > d:\\b /us", L"", L"##"};

TEST(BatchFile, ReadsEachEncodingAndLineEnd) {
    struct Case {
        const char* name;
        std::string bytes;
        TextEncoding encoding;
        std::vector<std::wstring> lines;
    };
    const Case cases[] = {
        {"utf8 bom crlf", "\xEF\xBB\xBF" "a\xC3\xA4\r\nb\r\n", TextEncoding::Utf8, {L"a\u00e4", L"b"}},
        {"utf16le", std::string("\xFF\xFE" "a\0\r\0\n\0\xE4\0", 10), TextEncoding::Utf16LE, {L"a", L"\u00e4"}},
        {"utf16be", std::string("\xFE\xFF\0a\0\n\x20\xAC", 8), TextEncoding::Utf16BE, {L"a", L"\u20ac"}},
        {"ansi lf", "a\xE4\nb", TextEncoding::Ansi, {L"a\u00e4", L"b"}},
        {"cr only", "a\rb\r", TextEncoding::Ansi, {L"a", L"b"}},
        {"mixed with empty lines", "a\r\n\r\n\nb\r\rc", TextEncoding::Ansi, {L"a", L"", L"", L"b", L"", L"c"}},
        {"empty", "", TextEncoding::Ansi, {}},
        {"only a line end", "\r\n", TextEncoding::Ansi, {L""}},
        {"utf16 odd byte", std::string("\xFF\xFE" "a\0b", 5), TextEncoding::Utf16LE, {L"a"}},
        // A byte that is not UTF-8 is kept as U+DC00 + byte.
        {"invalid utf8", "\xEF\xBB\xBF" "a\xFF\xC3", TextEncoding::Utf8, {L"a\xDCFF\xDCC3"}},
        {"binary", std::string("a\0\x01\r\nb", 6), TextEncoding::Ansi, {std::wstring(L"a\0\x01", 3), L"b"}},
        // Without a mark: valid UTF-8 holding non-ASCII bytes is UTF-8 ...
        {"utf8 without mark", "a\xC3\xA4\r\n\xE6\x96\x87\xF0\x9F\x98\x80", TextEncoding::Utf8NoMark,
         {L"a\u00e4", L"\u6587\U0001F600"}},
        // ... also beside bytes that are not (a line added in another code
        // page), which are kept and mark their lines ...
        {"utf8 cut off", "a\xC3\xA4\xE6\x96", TextEncoding::Utf8NoMark, {L"a\u00e4\xDCE6\xDC96"}},
        {"utf8 and a console line", "B\xC3\xBC" "cher\r\n# B\x81" "cher\r\n", TextEncoding::Utf8NoMark,
         {L"B\u00fccher", L"# B\xDC81" L"cher"}},
        // ... while plain ASCII, a lone 1252 umlaut, an overlong form and an
        // encoded surrogate are the ANSI code page.
        {"ascii only", "c:\\a > d:\\b\r\n", TextEncoding::Ansi, {L"c:\\a > d:\\b"}},
        {"1252 umlauts", "\xC4rger \xFC\xDF", TextEncoding::Ansi, {L"\u00c4rger \u00fc\u00df"}},
        {"overlong", "\xC0\xAF", TextEncoding::Ansi, {L"\u00c0\u00af"}},
        {"surrogate", "\xED\xA0\x80", TextEncoding::Ansi, {L"\u00ed\u00a0\u20ac"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BatchText text = DecodeBatchBytes(c.bytes, SystemAnsiCodePage());
        EXPECT_EQ(text.encoding, c.encoding);
        EXPECT_EQ(text.lines, c.lines);
    }
}

TEST(BatchFile, SaveWritesTheRememberedEncodingUnicodeOrAscii) {
    TestTree tree;
    struct Case {
        TextEncoding remembered;
        BatchFileType type;
        std::string prefix;  // expected first bytes
        TextEncoding readBack;
        bool lossless;
    };
    // Remembered and AllFiles write the encoding passed in; Unicode and Ascii override it, so
    // UTF-8 text comes out as UTF-16LE or as plain ASCII with question marks.
    const Case cases[] = {
        {TextEncoding::Utf8, BatchFileType::Remembered, "\xEF\xBB\xBF# j\xC3\xA4hrlich\r\n", TextEncoding::Utf8, true},
        {TextEncoding::Utf8, BatchFileType::AllFiles, "\xEF\xBB\xBF", TextEncoding::Utf8, true},
        {TextEncoding::Utf16BE, BatchFileType::Remembered, std::string("\xFE\xFF\0#", 4), TextEncoding::Utf16BE, true},
        {TextEncoding::Utf8, BatchFileType::Unicode, std::string("\xFF\xFE#\0 \0j\0\xE4\0", 10), TextEncoding::Utf16LE, true},
        {TextEncoding::Ansi, BatchFileType::Remembered, "# j\xE4hrlich\r\n", TextEncoding::Ansi, true},
        {TextEncoding::Utf8, BatchFileType::Ascii, "# j?hrlich\r\nc:\\w\\*.* > d:\\b /us\r\n\r\n##\r\n", TextEncoding::Ansi,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + static_cast<int>(c.remembered));
        // The cases share one path, so each save after the first also has to replace an existing
        // file.
        const std::wstring path = tree.Path(L"job.bal");
        ASSERT_TRUE(WriteBatchFile(path, kLines, c.remembered, c.type).ok());
        std::string bytes = tree.ReadFile(L"job.bal");
        EXPECT_EQ(bytes.substr(0, c.prefix.size()), c.prefix);
        BatchText back;
        ASSERT_TRUE(ReadBatchFile(path, back).ok());
        EXPECT_EQ(back.encoding, c.readBack);
        if (c.lossless) {
            EXPECT_EQ(back.lines, kLines);
        }
        EXPECT_EQ(back.lines.size(), kLines.size());
    }
    // No job.bal.$$$ may stay beside the file once the saves are through.
    EXPECT_FALSE(tree.Exists(L"job.bal.$$$"));
}

// What today's editors save by default: UTF-8 without a mark. The file reads
// with its umlauts and CJK names intact and a save gives back the same bytes,
// still without a mark.
TEST(BatchFile, Utf8WithoutMarkReadsRightAndSavesByteForByte) {
    TestTree tree;
    // The text ends with CRLF, as a save ends its last line; without that the bytes could not come
    // back equal. "\x9C" is cut off from "bersicht" because b and e would be read as more hex
    // digits.
    const std::string bytes =
        "# J\xC3\xA4hrlich\r\n"
        "c:\\Fotos\\\xC3\x9C" "bersicht\\*.* > d:\\\xE5\x82\x99\xE4\xBB\xBD /us\r\n"
        "##\r\n";
    tree.WriteFile(L"notepad.bal", bytes);
    BatchText text;
    ASSERT_TRUE(ReadBatchFile(tree.Path(L"notepad.bal"), text).ok());
    EXPECT_EQ(text.encoding, TextEncoding::Utf8NoMark);
    const std::vector<std::wstring> expected = {L"# J\u00e4hrlich", L"c:\\Fotos\\\u00dcbersicht\\*.* > d:\\\u5099\u4efd /us",
                                                L"##"};
    EXPECT_EQ(text.lines, expected);
    ASSERT_TRUE(WriteBatchFile(tree.Path(L"notepad.bal"), text.lines, text.encoding, BatchFileType::Remembered).ok());
    EXPECT_EQ(tree.ReadFile(L"notepad.bal"), bytes);

    // A file in the ANSI code page keeps being read and written as such.
    const std::string ansi = "c:\\M\xFCller\\*.* > d:\\\xC4rger /us\r\n";
    // FC followed by l and C4 followed by r are no UTF-8 sequences, so the form of the bytes rules
    // UTF-8 out and the ANSI code page is taken.
    tree.WriteFile(L"ansi.bal", ansi);
    // text still holds the UTF-8 file, so the read has to replace both its lines and its encoding.
    ASSERT_TRUE(ReadBatchFile(tree.Path(L"ansi.bal"), text).ok());
    EXPECT_EQ(text.encoding, TextEncoding::Ansi);
    EXPECT_EQ(text.lines, std::vector<std::wstring>{L"c:\\M\u00fcller\\*.* > d:\\\u00c4rger /us"});
    ASSERT_TRUE(WriteBatchFile(tree.Path(L"ansi.bal"), text.lines, text.encoding, BatchFileType::Remembered).ok());
    EXPECT_EQ(tree.ReadFile(L"ansi.bal"), ansi);
}

// A UTF-8 file (with its mark or without) to which a line was added from the
// console in the console's code page ("echo ... >> job.bal"): the UTF-8 lines
// keep their names, the added line keeps its bytes (and its job is refused by
// the batch language), and a save gives back every line byte for byte, also
// after an edit of another line.
TEST(BatchFile, AFewBytesOfAnotherCodePageMisreadNoName) {
    TestTree tree;
    const std::string utf8Lines = "T:\\B\xC3\xBC" "cher\\*.* > T:\\Sicherung\\B\xC3\xBC" "cher /u\r\n";
    const std::string consoleLines = "# added B\x81" "cher\r\nT:\\B\x81" "cher\\*.* > T:\\x /u\r\n";
    for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
        SCOPED_TRACE(mark.empty() ? "without mark" : "with mark");
        const std::string bytes = mark + utf8Lines + consoleLines;
        tree.WriteFile(L"mixed.bal", bytes);
        BatchText text;
        ASSERT_TRUE(ReadBatchFile(tree.Path(L"mixed.bal"), text).ok());
        EXPECT_EQ(text.encoding, mark.empty() ? TextEncoding::Utf8NoMark : TextEncoding::Utf8);
        const std::vector<std::wstring> expected = {L"T:\\B\u00fccher\\*.* > T:\\Sicherung\\B\u00fccher /u",
                                                    L"# added B\xDC81" L"cher", L"T:\\B\xDC81" L"cher\\*.* > T:\\x /u"};
        EXPECT_EQ(text.lines, expected);

        ASSERT_TRUE(WriteBatchFile(tree.Path(L"mixed.bal"), text.lines, text.encoding, BatchFileType::Remembered).ok());
        EXPECT_EQ(tree.ReadFile(L"mixed.bal"), bytes);
        text.lines.insert(text.lines.begin(), L"# edited \u00e4");
        ASSERT_TRUE(WriteBatchFile(tree.Path(L"mixed.bal"), text.lines, text.encoding, BatchFileType::Remembered).ok());
        EXPECT_EQ(tree.ReadFile(L"mixed.bal"), mark + "# edited \xC3\xA4\r\n" + utf8Lines + consoleLines);
    }
    // Saved in the code page or as UTF-16, the kept bytes are kept too.
    const std::vector<std::wstring> lines = {L"# B\xDC81" L"cher \u00e4"};
    EXPECT_EQ(EncodeBatchText(lines, TextEncoding::Ansi, SystemAnsiCodePage()), "# B\x81" "cher \xE4\r\n");
    const std::string utf16 = EncodeBatchText(lines, TextEncoding::Utf16LE, SystemAnsiCodePage());
    EXPECT_EQ(DecodeBatchBytes(utf16, SystemAnsiCodePage()).lines, lines);
    EXPECT_EQ(EncodeBatchTextAscii(lines), "# B?cher ?\r\n");
}

TEST(BatchFile, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    std::string ansi = EncodeBatchText({L"\u0416\u00e9\U0001F600"}, TextEncoding::Ansi, SystemAnsiCodePage());
    // Only the first two bytes are compared, which leaves open how many question marks the
    // character beyond U+FFFF turns into here; the ASCII writer below gives exactly one for it.
    EXPECT_EQ(ansi.substr(0, 2), "?\xE9");
    EXPECT_EQ(EncodeBatchTextAscii({L"\U0001F600x"}), "?x\r\n");
}

TEST(BatchFile, ReadAndWriteFailuresAreReportedAndKeepTheOldFile) {
    TestTree tree;
    BatchText text;
    EXPECT_EQ(ReadBatchFile(tree.Path(L"missing.bal"), text).error, static_cast<std::uint32_t>(ERROR_FILE_NOT_FOUND));
    // The save does not make the folders on the way to the file.
    EXPECT_FALSE(WriteBatchFile(tree.Path(L"no\\such\\dir\\a.bal"), kLines, TextEncoding::Utf8, BatchFileType::Remembered).ok());
    // A folder of that name cannot be replaced by the file; nothing is lost.
    tree.MakeDir(L"taken.bal");
    tree.WriteFile(L"taken.bal\\inner.txt", "keep");
    EXPECT_FALSE(WriteBatchFile(tree.Path(L"taken.bal"), kLines, TextEncoding::Utf8, BatchFileType::Remembered).ok());
    EXPECT_EQ(tree.ReadFile(L"taken.bal\\inner.txt"), "keep");
    // A failed save may not leave a .$$$ file behind either.
    EXPECT_FALSE(tree.Exists(L"taken.bal.$$$"));
}

TEST(BatchFile, MergedLoadMarksEachFileAndDropsEndLines) {
    // The second file shows what counts as an end line: "##" after leading blanks or a tab. Such a
    // line is dropped while the lines after it stay, so b2 survives, and "#-x" with a single # is
    // kept. The third has no lines and still gets its heading.
    std::vector<std::pair<std::wstring, BatchText>> files = {
        {L"C:\\j\\a.bal", {{L"a1"}, TextEncoding::Ansi}},
        {L"C:\\j\\b.bal", {{L"b1", L"  ## stop", L"\t## tab", L"b2", L"#-x"}, TextEncoding::Utf8}},
        {L"C:\\j\\c.bal", {{}, TextEncoding::Utf16LE}},
    };
    const std::vector<std::wstring> expected = {L"",   L"# **** FILE: C:\\j\\a.bal", L"a1", L"", L"# **** FILE: C:\\j\\b.bal",
                                                L"b1", L"b2", L"#-x", L"", L"# **** FILE: C:\\j\\c.bal"};
    EXPECT_EQ(MergeBatchFiles(files), expected);
}

}  // namespace
