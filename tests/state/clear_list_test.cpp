/*
 * Checks that ClearTodoList always resets the display and break flag, while what it empties
 * depends on the origin and on BusyFlag. The manual page clears the report but spares the list of
 * a running job; the program itself clears the list even then and keeps the report.
 */
#include "state/clear_list.h"

#include <gtest/gtest.h>

#include "support/scripted_host.h"
#include "state/app_state.h"

namespace {

// ---- Clear ----------------------------------------------------------------

class ClearList : public testing::Test {
protected:
    // Everything the clearing resets starts with another value, so a step left out shows up in
    // ExpectDisplayReset.
    void SetUp() override {
        app.todo.Add(L"=[C:\\A\t >> D:\\A", LineState::Enabled);
        app.todo.Add(L"+-a\t >> ", LineState::Enabled);
        app.report.lines = {L"ERROR x"};
        app.flags.BreakFlag = true;
        app.display.Colour = PanelColour::Alert;
        host.status[0] = L"old";
        host.status[1] = L"old";
    }
    // The lists of calls are compared whole, so a second alert, hint or pause would fail as well
    // as a missing one.
    void ExpectDisplayReset() {
        EXPECT_EQ(host.status[0], kClearedStatusText);
        EXPECT_EQ(host.status[1], L"");
        // back() on an empty vector is undefined, so the helper has to stop here if no progress
        // was set.
        ASSERT_FALSE(host.progress.empty());
        EXPECT_EQ(host.progress.back(), 0);
        EXPECT_EQ(host.LastColour(), PanelColour::Idle);
        EXPECT_EQ(app.display.Colour, PanelColour::Idle);
        EXPECT_FALSE(app.flags.BreakFlag);
        EXPECT_EQ(host.processMessagesCalls, 1);
        EXPECT_EQ(host.reportAlerts, std::vector<bool>{false});
        EXPECT_EQ(host.listHints, std::vector<bool>{true});
        // A moment for whoever watches to see the empty list.
        EXPECT_EQ(host.pauses, std::vector<unsigned>{64});
    }
    AppState app;
    ScriptedHost host{app};
};

TEST_F(ClearList, TheButtonClearsListAndReport) {
    ClearTodoList(app.todo, app.report, app.flags, app.display, host, Origin::ManualPage);
    EXPECT_EQ(app.todo.Count(), 0);
    EXPECT_TRUE(app.report.lines.empty());
    ExpectDisplayReset();
}

TEST_F(ClearList, TheProgramKeepsTheReport) {
    ClearTodoList(app.todo, app.report, app.flags, app.display, host, Origin::Program);
    EXPECT_EQ(app.todo.Count(), 0);
    EXPECT_EQ(app.report.lines.size(), 1u);
    ExpectDisplayReset();
}

// The running job still works through the list, so its two lines must survive; the rest of the
// clearing happens as usual.
TEST_F(ClearList, TheButtonDuringARunningJobKeepsTheListButClearsReportAndBreak) {
    app.flags.BusyFlag = true;
    ClearTodoList(app.todo, app.report, app.flags, app.display, host, Origin::ManualPage);
    EXPECT_EQ(app.todo.Count(), 2);
    EXPECT_TRUE(app.report.lines.empty());
    ExpectDisplayReset();
}

TEST_F(ClearList, TheProgramClearsTheListEvenWhileBusy) {
    app.flags.BusyFlag = true;  // a batch pass clears before each of its previews
    ClearTodoList(app.todo, app.report, app.flags, app.display, host, Origin::Program);
    EXPECT_EQ(app.todo.Count(), 0);
}

}  // namespace
