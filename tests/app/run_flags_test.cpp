/*
 * Runs the busy, break and close handlers on a fresh AppState and a ScriptedHost, which supplies
 * queued answers and records prompts, so no user is needed. BusyGuard returns true to refuse a new
 * operation, and FormCloseQuery turns such a refusal into a close that is not allowed. A run is
 * broken off through several fields of app.run at once, so the tests check them together.
 */
#include "app/run_flags.h"

#include <gtest/gtest.h>

#include "support/scripted_host.h"

TEST(BusyGuard, IdleLetsTheOperationStart) {
    AppState app;
    ScriptedHost host;
    EXPECT_FALSE(BusyGuard(app, host));
    EXPECT_TRUE(host.prompts.empty());
}

TEST(BusyGuard, YesLetsTheJobFinishAndNoBreaksIt) {
    struct Case {
        int answer;
        bool busyAfter;
        bool breakAfter;
    };
    // Both answers refuse the current attempt, but only No clears BusyFlag. After Yes the job
    // keeps running, so BreakFlag, CopyCancel and ChecksumAbort must all stay unset.
    for (Case c : {Case{kAnswerYes, true, false}, Case{kAnswerNo, false, true}}) {
        SCOPED_TRACE(c.answer);
        AppState app;
        ScriptedHost host;
        app.run.BusyFlag = true;
        host.answers = {c.answer};
        EXPECT_TRUE(BusyGuard(app, host));  // a refusal either way
        ASSERT_EQ(host.prompts.size(), 1u);
        EXPECT_EQ(host.prompts[0].kind, ScriptedHost::Prompt::Question);
        EXPECT_EQ(host.prompts[0].style, 52);
        EXPECT_EQ(host.prompts[0].text,
                  L"Fendra is busy !\r\n\r\ndo you want to let it finish job ?\r\n\r\nYes = continue (recommended), "
                  L"No = Break.");
        EXPECT_EQ(app.run.BusyFlag, c.busyAfter);
        EXPECT_EQ(app.run.BreakFlag, c.breakAfter);
        EXPECT_EQ(app.run.CopyCancel, c.breakAfter ? -1 : 0);
        EXPECT_EQ(app.run.ChecksumAbort, c.breakAfter ? 1 : 0);
        // After a No the program is idle: the next attempt goes through.
        EXPECT_EQ(BusyGuard(app, host), c.busyAfter);
    }
}

TEST(BreakRequest, StopsTheRunAndClosesTheWaitWindow) {
    AppState app;
    ScriptedHost host;
    // Opened first, so that a waitOpen of 0 at the end shows that BreakRequest closed it.
    host.ShowWait(L"copying");
    BreakRequest(app, host);
    EXPECT_TRUE(app.run.BreakFlag);
    EXPECT_EQ(app.run.CopyCancel, -1);
    EXPECT_EQ(app.run.ChecksumAbort, 1);
    EXPECT_EQ(host.waitOpen, 0);
}

TEST(Closing, RefusedWhileBusyUnlessBrokenOff) {
    AppState app;
    ScriptedHost host;
    app.run.BusyFlag = true;
    // Two answers serve three close attempts. The first two use up Yes and No. The third finds the
    // program idle and must not ask, so the prompt count ends at 2.
    host.answers = {kAnswerYes, kAnswerNo};
    EXPECT_FALSE(FormCloseQuery(app, host, 0).allowed);
    EXPECT_FALSE(FormCloseQuery(app, host, 0).allowed);  // No breaks the run off
    EXPECT_TRUE(app.run.BreakFlag);
    EXPECT_TRUE(FormCloseQuery(app, host, 0).allowed);
    EXPECT_EQ(host.prompts.size(), 2u);
}

TEST(Closing, VersionCheckOneTimeInFiveWhenTheOptionIsOn) {
    // Each row after the first changes one input of {true, 2, 0}. Dice 2 starts the check while 0
    // and 4 do not, and quiet level 1 still allows it while 2 does not.
    struct Case {
        bool option;
        int dice;
        int quietLevel;
        bool starts;
    };
    // Never at the close of an unattended run: nobody would see its box.
    const Case cases[] = {{true, 2, 0, true},  {true, 2, 1, true},   {true, 0, 0, false},
                          {true, 4, 0, false}, {false, 2, 0, false}, {true, 2, 2, false}};
    for (const Case& c : cases) {
        AppState app;
        ScriptedHost host;
        app.options.CheckUpdate = c.option;
        app.run.QuietLevel = c.quietLevel;
        CloseDecision d = FormCloseQuery(app, host, c.dice);
        EXPECT_TRUE(d.allowed);
        EXPECT_EQ(d.startVersionCheck, c.starts) << c.option << " " << c.dice << " " << c.quietLevel;
    }
    // ExeFolder has no trailing backslash, so VersionCheckerPath has to add the separator.
    AppState app;
    app.run.ExeFolder = L"C:\\Programs\\Fendra";
    EXPECT_EQ(VersionCheckerPath(app), L"C:\\Programs\\Fendra\\tidings.exe");
}

TEST(Closing, StopsEverythingOnTheWayOut) {
    AppState app;
    ScriptedHost host;
    // No answer is queued: FormClose must end the run and clear BusyFlag by itself.
    app.run.BusyFlag = true;
    host.ShowWait(L"x");
    FormClose(app, host);
    EXPECT_TRUE(app.run.BreakFlag);
    EXPECT_FALSE(app.run.BusyFlag);
    EXPECT_EQ(host.waitOpen, 0);
}
