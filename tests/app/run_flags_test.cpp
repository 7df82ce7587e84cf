/*
 * Checks what DecideClose answers when the window is about to close, and what StopForClosing
 * leaves behind. The tests set flags and options in a fresh AppState; where a prompt is due,
 * ScriptedHost gives the scripted answers in their order. DecideClose decides and can mark a
 * break, while StopForClosing also ends the busy state and an open wait.
 */
#include "app/run_flags.h"

#include <gtest/gtest.h>

#include "support/scripted_host.h"

TEST(Closing, RefusedWhileBusyUnlessBrokenOff) {
    AppState app;
    ScriptedHost host{app};
    app.flags.BusyFlag = true;
    host.answers = {kAnswerYes, kAnswerNo};
    EXPECT_FALSE(DecideClose(app.flags, app.options, host, 0).allowed);
    EXPECT_FALSE(DecideClose(app.flags, app.options, host, 0).allowed);  // No breaks the run off
    EXPECT_TRUE(app.flags.BreakFlag);
    // BusyFlag is still set, but the break already asked for lets the close through without a
    // third prompt.
    EXPECT_TRUE(DecideClose(app.flags, app.options, host, 0).allowed);
    EXPECT_EQ(host.prompts.size(), 2u);
}

TEST(Closing, VersionCheckOneTimeInFiveWhenTheOptionIsOn) {
    struct Case {
        bool option;
        // Of the throws tried here only 2 starts the check; 0 and 4 do not.
        int dice;
        int quietLevel;
        bool starts;
    };
    // Never at the close of an unattended run: nobody would see its box.
    const Case cases[] = {{true, 2, 0, true},  {true, 2, 1, true},   {true, 0, 0, false},
                          {true, 4, 0, false}, {false, 2, 0, false}, {true, 2, 2, false}};
    for (const Case& c : cases) {
        AppState app;
        ScriptedHost host{app};
        app.options.CheckUpdate = c.option;
        app.flags.QuietLevel = c.quietLevel;
        CloseDecision d = DecideClose(app.flags, app.options, host, c.dice);
        EXPECT_TRUE(d.allowed);
        EXPECT_EQ(d.startVersionCheck, c.starts) << c.option << " " << c.dice << " " << c.quietLevel;
    }
    AppState app;
    app.environment.ExeFolder = L"C:\\Programs\\Fendra";
    EXPECT_EQ(VersionCheckerPath(app.environment), L"C:\\Programs\\Fendra\\tidings.exe");
}

TEST(Closing, StopsEverythingOnTheWayOut) {
    AppState app;
    ScriptedHost host{app};
    app.flags.BusyFlag = true;
    host.ShowWait(L"x");
    StopForClosing(app.flags, host);
    EXPECT_TRUE(app.flags.BreakFlag);
    EXPECT_FALSE(app.flags.BusyFlag);
    EXPECT_EQ(host.waitOpen, 0);
}
