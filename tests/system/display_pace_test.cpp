// The pace at which a window shows what a running operation reports.
#include "system/display_pace.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;

TEST(DisplayPace, AChangeShowsAtOnceOnlyWhenNothingWasShownForAnInterval) {
    const DisplayPace::Clock::time_point start{};
    struct Step {
        int atMs;
        bool due;
    };
    // The first change shows; the next ones wait for the interval to pass
    // since the last change that showed.
    const Step steps[] = {{0, true}, {1, false}, {49, false}, {50, true}, {60, false}, {99, false}, {100, true}, {400, true}};
    DisplayPace pace;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.atMs);
        EXPECT_EQ(pace.Due(start + milliseconds(step.atMs)), step.due);
    }
}

TEST(DisplayPace, WhatATimerShowsStartsANewInterval) {
    const DisplayPace::Clock::time_point start{};
    DisplayPace pace;
    EXPECT_TRUE(pace.Due(start));
    pace.Shown(start + milliseconds(50));  // the held-back change, shown by the timer
    EXPECT_FALSE(pace.Due(start + milliseconds(60)));
    EXPECT_TRUE(pace.Due(start + milliseconds(100)));
}

TEST(DisplayPace, KeepsAnIntervalOfItsOwn) {
    const DisplayPace::Clock::time_point start{};
    DisplayPace pace(milliseconds(20));
    EXPECT_TRUE(pace.Due(start));
    EXPECT_FALSE(pace.Due(start + milliseconds(19)));
    EXPECT_TRUE(pace.Due(start + milliseconds(20)));
}

}  // namespace
