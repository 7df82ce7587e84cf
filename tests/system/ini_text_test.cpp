/*
 * Checks the editing of ini text in memory, with no file involved. Each case hands ApplyIniChanges
 * a text and a list of changes built by the small helpers, and compares the whole result, so a
 * line altered by accident fails as surely as a wrong value. The cases fix where new lines go,
 * which of several equal names is meant, and which line break is used.
 */
#include "system/ini_text.h"

#include <gtest/gtest.h>

namespace {

IniChange Set(std::wstring section, std::wstring key, std::wstring value) {
    return {IniChange::Kind::SetKey, std::move(section), std::move(key), std::move(value)};
}
IniChange DeleteKey(std::wstring section, std::wstring key) {
    return {IniChange::Kind::DeleteKey, std::move(section), std::move(key), {}};
}
IniChange DeleteSection(std::wstring section) { return {IniChange::Kind::DeleteSection, std::move(section), {}, {}}; }

}  // namespace

TEST(IniText, ChangesOnlyTheLinesOfTheirKeys) {
    struct Case {
        const char* what;
        std::wstring before;
        std::vector<IniChange> changes;
        std::wstring after;
    };
    // Indented, with blanks around the equals sign and at the line's end, so that any rewriting of
    // a section that was not named shows up.
    const std::wstring other = L"; kept by hand\r\n[Other]\r\n  Keep = me  \r\n\r\n";
    // In the first case the key is found as "fontname" although the change says "FontName"; the
    // line keeps the file's spelling but loses its indent and blanks, giving "fontname=Lucida". In
    // the second, the changes apply in turn: B goes after A=1, then C after the new B, and the two
    // blank lines stay in front of [Usage]. Deletions that find nothing are passed over without
    // harm to the rest of the list.
    const Case cases[] = {
        {"a key in any letter case and spacing gets name=value, the rest stays",
         other + L"[Fendra]\r\n; note\r\n  fontname = Courier \r\nMine=1\r\n\r\n[Usage]\r\nX=1\r\n",
         {Set(L"Fendra", L"FontName", L"Lucida")},
         other + L"[Fendra]\r\n; note\r\nfontname=Lucida\r\nMine=1\r\n\r\n[Usage]\r\nX=1\r\n"},
        {"a missing key goes after the section's last line that is not blank",
         L"[Fendra]\r\nA=1\r\n\r\n\r\n[Usage]\r\nX=1\r\n",
         {Set(L"fendra", L"B", L"2"), Set(L"Fendra", L"C", L"3")},
         L"[Fendra]\r\nA=1\r\nB=2\r\nC=3\r\n\r\n\r\n[Usage]\r\nX=1\r\n"},
        {"a missing section goes at the end, after a line break the last line lacked",
         L"[Usage]\r\nX=1",
         {Set(L"Fendra", L"A", L"1")},
         L"[Usage]\r\nX=1\r\n[Fendra]\r\nA=1\r\n"},
        {"an empty text gets the section", L"", {Set(L"Fendra", L"A", L"")}, L"[Fendra]\r\nA=\r\n"},
        {"a file of LF line breaks gets LF for its new lines",
         L"[Fendra]\nA=1\n",
         {Set(L"Fendra", L"B", L"2"), Set(L"New", L"C", L"3")},
         L"[Fendra]\nA=1\nB=2\n[New]\nC=3\n"},
        {"the first section and the first key of a name are the ones changed",
         L"[Fendra]\r\nA=1\r\nA=2\r\n[FENDRA]\r\nA=3\r\n",
         {Set(L"Fendra", L"A", L"9")},
         L"[Fendra]\r\nA=9\r\nA=2\r\n[FENDRA]\r\nA=3\r\n"},
        {"a header is what lies between [ and the last ]; a line without ] is no header",
         L"[Fendra\r\nA=1\r\n[Fendra] ; main\r\nA=2\r\n",
         {Set(L"Fendra", L"A", L"9")},
         L"[Fendra\r\nA=1\r\n[Fendra] ; main\r\nA=9\r\n"},
        {"a comment that looks like the key is not the key",
         L"[Fendra]\r\n;A=1\r\n",
         {Set(L"Fendra", L"A", L"2")},
         L"[Fendra]\r\n;A=1\r\nA=2\r\n"},
        {"deleting a key removes its line only",
         L"[Fendra]\r\nA=1\r\nB=2\r\n[Usage]\r\nA=3\r\n",
         {DeleteKey(L"Fendra", L"a"), DeleteKey(L"Fendra", L"Missing"), DeleteKey(L"Missing", L"A")},
         L"[Fendra]\r\nB=2\r\n[Usage]\r\nA=3\r\n"},
        {"deleting a section removes it up to the next header",
         L"[A]\r\nX=1\r\n\r\n[B]\r\nY=2\r\n[C]\r\nZ=3",
         {DeleteSection(L"b"), DeleteSection(L"Missing")},
         L"[A]\r\nX=1\r\n\r\n[C]\r\nZ=3"},
        {"names are found without regard to blanks around them",
         L"[Fendra]\r\n\tA\t=1\r\n",
         {Set(L" Fendra ", L" A ", L"2")},
         L"[Fendra]\r\nA=2\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ApplyIniChanges(c.before, c.changes), c.after);
    }
}

TEST(IniText, NoChangeGivesTheTextBackAsItWas) {
    // Collects what a parser might be tempted to repair: a byte order mark, a doubled carriage
    // return, a line without a key, an unclosed header, mixed line breaks and a closing 1A
    // character. The text must come back exactly.
    const std::wstring odd = L"\xFEFF  garbage\r\r\n=no key\n[x\r\n[Fendra]\r\nA=1\r\n\x1A";
    EXPECT_EQ(ApplyIniChanges(odd, {}), odd);
    // A deletion that finds no key counts as no change, so it must not normalise the text either.
    EXPECT_EQ(ApplyIniChanges(odd, {DeleteKey(L"Fendra", L"B")}), odd);
}
