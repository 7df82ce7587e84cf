/*
 * Checks that a query whose answer length is not known beforehand comes back whole, whichever of
 * two ways it reports a short buffer. FakeQuery plays both ways and counts its calls; GrowingQuery
 * has to retry with a larger buffer until the text fits, and gives empty text when the query fails
 * or the answer is too long. The last test sends real system queries through their wrappers, with
 * paths longer than MAX_PATH.
 */
#include "system/growing_query.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "support/test_tree.h"
#include "system/paths.h"
#include "system/special_folders.h"

namespace {

// A query answering with `text` by one of the two conventions of the system.
struct FakeQuery {
    std::wstring text;
    bool cutsText = false;  // GetModuleFileNameW: gives the size it was given
    // A pointer, because operator() is const and the test reads the count after the temporary
    // query is gone.
    int* calls = nullptr;

    DWORD operator()(wchar_t* buffer, DWORD size) const {
        if (calls) ++*calls;
        if (text.empty()) return 0;
        // Strictly less, since the closing NUL needs a place too: 260 characters do not fit a
        // buffer of 260. That makes MAX_PATH and MAX_PATH + 1 the edge cases of the table.
        if (text.size() < size) {
            std::wmemcpy(buffer, text.data(), text.size() + 1);
            return static_cast<DWORD>(text.size());
        }
        if (!cutsText) return static_cast<DWORD>(text.size() + 1);
        std::wmemcpy(buffer, text.data(), size - 1);
        buffer[size - 1] = 0;
        return size;
    }
};

TEST(GrowingQuery, TheBufferGrowsUntilTheTextFits) {
    const struct {
        std::size_t length;
        bool cutsText;
        bool answered;
    } cases[] = {
        {1, false, true},       {MAX_PATH, false, true},  {MAX_PATH + 1, false, true}, {32767, false, true},
        {1, true, true},        {MAX_PATH, true, true},   {MAX_PATH + 1, true, true},  {32767, true, true},
        {0, false, false},  // the query failed
        {kLongestQueryAnswer, false, false}, {kLongestQueryAnswer, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << (c.cutsText ? " cut" : " sized"));
        std::wstring text(c.length, L'a');
        for (std::size_t i = 0; i < text.size(); i += 7) text[i] = L'b';  // a cut would show
        int calls = 0;
        const std::wstring answer = GrowingQuery(FakeQuery{text, c.cutsText, &calls});
        EXPECT_EQ(answer, c.answered ? text : std::wstring());
        // Bounds how the buffer grows: adding a fixed 260 characters each time would take over a
        // hundred calls to reach 32767.
        EXPECT_LE(calls, 10);
    }
}

// The system's own queries through it: answers longer than MAX_PATH.
TEST(GrowingQuery, SystemQueriesGiveLongAnswersWhole) {
    // The dot part drops out and the 200 e's are undone by "..", which leaves 3 + 300 + 6 = 309
    // characters, still over MAX_PATH.
    const std::wstring deep = L"C:\\" + std::wstring(300, L'd') + L"\\.\\" + std::wstring(200, L'e') + L"\\..\\f.txt";
    EXPECT_EQ(FullPathName(deep), L"C:\\" + std::wstring(300, L'd') + L"\\f.txt");

    const std::wstring program = RunningProgramPath();
    EXPECT_TRUE(program.ends_with(L"system_tests.exe")) << program;
    EXPECT_TRUE(FileExists(program));

    TestTree tree;
    const std::wstring folder = std::wstring(120, L'g');
    const std::wstring file = tree.WriteFile(folder + L"\\" + folder + L"\\a long name.text", "x");
    const std::wstring shortForm = ShortPathName(file);
    ASSERT_FALSE(shortForm.empty());
    EXPECT_LT(shortForm.size(), file.size());
    EXPECT_TRUE(FileExists(shortForm));
    EXPECT_EQ(ShortPathName(tree.Path(L"missing.txt")), L"");
}

}  // namespace
