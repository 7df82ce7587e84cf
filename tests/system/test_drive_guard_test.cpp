// The tests' own guard: a test drive is told by its volume label, not by its
// letter, so a run in a prefix whose T: is some real disk touches nothing.
#include <gtest/gtest.h>

#include "support/test_places.h"
#include "support/test_tree.h"

namespace {

TEST(TestDriveGuard, KnowsTheTestDrivesByTheirLabels) {
    for (wchar_t letter : {L'T', L't', L'R', L'S', L'Y', L'F'}) {
        SCOPED_TRACE(static_cast<char>(letter));
        EXPECT_EQ(TestDriveProblem(letter), "");
    }
    // Another label on the letter, or no drive at all, is no test drive.
    EXPECT_NE(DriveLabelProblem(L'T', L"STICK").find("labelled \"FENDRA_T\", not \"STICK\""), std::string::npos);
    EXPECT_NE(DriveLabelProblem(L'Q', L"FENDRA_Q").find("not ready"), std::string::npos);
    // Folders of the user's that the tests write in are the test home's.
    EXPECT_EQ(TestHomeProblem(BuiltProgram(L"home\\Desktop")), "");
    EXPECT_NE(TestHomeProblem(BuiltProgram(L"tests")), "");
}

}  // namespace
