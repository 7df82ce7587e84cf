// Where tests may write and delete: the test drives the scripts set up, told
// by their volume labels (scripts/env.sh writes them as .windows-label, which
// Wine reads), and the home of the build folder, into which the scripts link
// the Wine prefix's Desktop and Documents. A plain ctest in another prefix,
// where T: or Documents may be a real disk or a person's own folder, fails
// these checks before anything there is touched.
#pragma once

#include <gtest/gtest.h>

#include <string>

// Empty when the letter is a test drive with the label the scripts give it
// (or no test drive letter at all), else what is wrong.
[[nodiscard]] std::string TestDriveProblem(wchar_t letter);
// The check itself: empty when the drive is ready and has this label.
[[nodiscard]] std::string DriveLabelProblem(wchar_t letter, const wchar_t* label);
// Empty when the folder lies in the build folder's own home, else what is wrong.
[[nodiscard]] std::string TestHomeProblem(const std::wstring& folder);

// Before a test writes or deletes on a test drive outside a TestTree, which
// checks its own root.
#define ASSERT_TEST_DRIVE(letter) ASSERT_EQ(TestDriveProblem(letter), std::string())
// Before a test writes or deletes in a folder of the user's (Desktop, Documents).
#define ASSERT_IN_TEST_HOME(folder) ASSERT_EQ(TestHomeProblem(folder), std::string())
