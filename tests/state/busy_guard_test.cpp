/*
 * Checks what happens when an operation is started while another is running. BusyGuard returns
 * true to refuse the new operation; it asks only while BusyFlag is set, and a No turns the running
 * job's flags to a break. BreakRequest sets the same stop values directly and also closes the wait
 * window.
 */
#include "state/busy_guard.h"

#include <gtest/gtest.h>

#include "state/app_state.h"
#include "support/scripted_host.h"

TEST(BusyGuard, IdleLetsTheOperationStart) {
    AppState app;
    ScriptedHost host{app};
    EXPECT_FALSE(BusyGuard(app.flags, host));
    EXPECT_TRUE(host.prompts.empty());
}

TEST(BusyGuard, YesLetsTheJobFinishAndNoBreaksIt) {
    // busyAfter is also the expected result of the second call, since a job that was let finish
    // still refuses it.
    struct Case {
        int answer;
        bool busyAfter;
        bool breakAfter;
    };
    for (Case c : {Case{kAnswerYes, true, false}, Case{kAnswerNo, false, true}}) {
        SCOPED_TRACE(c.answer);
        AppState app;
        ScriptedHost host{app};
        app.flags.BusyFlag = true;
        // A second attempt while still busy is asked again and let finish.
        host.answers = {c.answer, kAnswerYes};
        EXPECT_TRUE(BusyGuard(app.flags, host));  // a refusal either way
        ASSERT_EQ(host.prompts.size(), 1u);
        EXPECT_EQ(host.prompts[0].kind, ScriptedHost::Prompt::Question);
        EXPECT_EQ(host.prompts[0].style, 52);
        EXPECT_EQ(host.prompts[0].text,
                  L"Fendra is busy !\r\n\r\ndo you want to let it finish job ?\r\n\r\nYes = continue (recommended), "
                  L"No = Break.");
        EXPECT_EQ(app.flags.BusyFlag, c.busyAfter);
        EXPECT_EQ(app.flags.BreakFlag, c.breakAfter);
        EXPECT_EQ(app.flags.CopyCancel, c.breakAfter ? -1 : 0);
        EXPECT_EQ(app.flags.ChecksumAbort, c.breakAfter ? 1 : 0);
        // After a No the program is idle: the next attempt goes through.
        EXPECT_EQ(BusyGuard(app.flags, host), c.busyAfter);
        EXPECT_EQ(host.prompts.size(), c.busyAfter ? 2u : 1u);
    }
}

TEST(BreakRequest, StopsTheRunAndClosesTheWaitWindow) {
    AppState app;
    ScriptedHost host{app};
    // Opens a wait window first, so that the count of 0 at the end shows a real closing.
    host.ShowWait(L"copying");
    BreakRequest(app.flags, host);
    EXPECT_TRUE(app.flags.BreakFlag);
    EXPECT_EQ(app.flags.CopyCancel, -1);
    EXPECT_EQ(app.flags.ChecksumAbort, 1);
    EXPECT_EQ(host.waitOpen, 0);
}
