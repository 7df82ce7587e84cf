// The main of every test program: GoogleTest's, except that a run in which
// nothing failed but some test was skipped ends with kSkippedExitCode, which
// CTest shows as skipped rather than passed (and the test script fails a CI
// run on).
#include <gtest/gtest.h>

namespace {
constexpr int kSkippedExitCode = 77;  // SKIP_RETURN_CODE in tests/CMakeLists.txt
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (RUN_ALL_TESTS() != 0) return 1;
    return testing::UnitTest::GetInstance()->skipped_test_count() > 0 ? kSkippedExitCode : 0;
}
