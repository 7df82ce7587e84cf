#include "state/asking_policy.h"

#include <gtest/gtest.h>

#include "state/app_state.h"
#include "system/network_location.h"
#include "support/scripted_host.h"

// A share that never answers must not hold an unattended run for ever: the
// probe waits as long as a box would wait for a person.
TEST(UnattendedNetworkTest, TheProbeWaitsAsLongAsABoxWould) {
    struct Case {
        int quietLevel;
        int wait;
        unsigned limitMs;
    } cases[] = {
        {2, 60, 60000},
        {2, 1, 1000},
        {2, 0, kNetworkTestNoTimeout},  // told to wait for ever
        {0, 60, kNetworkTestNoTimeout},  // someone is at the window
        {1, 60, kNetworkTestNoTimeout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.quietLevel << " " << c.wait);
        AppState app;
        app.flags.QuietLevel = c.quietLevel;
        app.options.UnattendedWait = c.wait;
        EXPECT_EQ(UnattendedNetworkTestLimitMs(app), c.limitMs);
    }
}

// A quiet run does not show what a prompt says is not worth its interruption,
// and takes the prompt's quiet answer; up to that level the person answers.
TEST(AskingPolicy, QuietLevelsTakeTheQuietAnswerWithoutAsking) {
    struct Case {
        int quietLevel;
        int quietFrom;
        bool asked;
        int answer;
    } cases[] = {
        {0, 1, true, kAnswerNo}, {1, 1, false, kAnswerYes}, {2, 1, false, kAnswerYes},
        {1, 2, true, kAnswerNo}, {2, 2, false, kAnswerYes}, {2, kNeverQuiet, true, kAnswerNo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.quietLevel << " " << c.quietFrom);
        AppState app;
        app.flags.QuietLevel = c.quietLevel;
        ScriptedHost host{app};
        if (c.asked) host.answers = {kAnswerNo};
        Question question = QuestionBox(L"Go on ?", kStyleYesNoQuestion);
        if (c.quietFrom != kNeverQuiet) question.NotAskedFromQuietLevel(c.quietFrom, kAnswerYes);
        EXPECT_EQ(host.Ask(question), c.answer);
        EXPECT_EQ(host.prompts.size(), c.asked ? 1u : 0u);
    }
}

// Only an unattended run with a wait arms a deadline, and only for a prompt
// that names its safe answer; a prompt answered in time leaves no note.
TEST(AskingPolicy, DeadlinesOnlyInAnUnattendedRunAndOnlyWithASafeAnswer) {
    struct Case {
        int quietLevel;
        int wait;
        bool safeAnswer;
        int seconds;
    } cases[] = {
        {2, 5, true, 5}, {2, 5, false, 0}, {2, 0, true, 0}, {0, 5, true, 0}, {1, 5, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.quietLevel << " " << c.wait << " " << c.safeAnswer);
        AppState app;
        app.flags.QuietLevel = c.quietLevel;
        app.options.UnattendedWait = c.wait;
        ScriptedHost host{app};
        host.answers = {kAnswerYes};
        Question question = QuestionBox(L"Go on ?", kStyleYesNoQuestion);
        if (c.safeAnswer) question.ClosesUnattendedWith(kAnswerNo);
        EXPECT_EQ(host.Ask(question), kAnswerYes);
        ASSERT_EQ(host.prompts.size(), 1u);
        EXPECT_EQ(host.prompts[0].deadline.seconds, c.seconds);
        EXPECT_EQ(host.prompts[0].deadline.answer, c.seconds ? kAnswerNo : kAnswerNone);
        EXPECT_TRUE(app.todo.Empty());
        EXPECT_TRUE(app.report.lines.empty());
        EXPECT_EQ(app.outcome.UnattendedWarnings, 0);
    }
}

// Nobody answers: each prompt closes with its own safe answer and leaves one
// note in the list (disabled) and the report, naming the question on one line
// (or what the caller named), and each counts a warning of the run.
TEST(AskingPolicy, APromptNobodyAnswersTakesItsSafeAnswerAndLeavesANote) {
    AppState app;
    app.flags.QuietLevel = 2;
    app.options.UnattendedWait = 3;
    ScriptedHost host{app};
    host.nobodyAnswers = true;
    EXPECT_EQ(host.Ask(QuestionBox(L"Process line:\r\n\r\nsrc > dst", kStyleYesNoCancelQuestion)
                           .ClosesUnattendedWith(kAnswerNo)),
              kAnswerNo);
    EXPECT_EQ(host.Ask(ErrorBox(L"Bad date").ClosesUnattendedWith(kAnswerOk)), kAnswerOk);
    EXPECT_EQ(host.Ask(QuestionBox(L"on this computer ?", kStyleOkCancelExclamation)
                           .ClosesUnattendedWith(kAnswerCancel)
                           .NamedInNoteAs(L"LAN location \\\\pc\\share")),
              kAnswerCancel);
    InputQuestion drive = InputBox(L"Specify drive letter for ?:", L"r", L"r");
    drive.closesUnattended = true;
    EXPECT_EQ(host.AskInput(drive), std::nullopt);

    const std::vector<std::wstring> notes = {
        L"#-WARNING: no answer within 3 s, took No: Process line: src > dst",
        L"#-WARNING: no answer within 3 s, took OK: Bad date",
        L"#-WARNING: no answer within 3 s, took Cancel: LAN location \\\\pc\\share",
        L"#-WARNING: no answer within 3 s, took Cancel: Specify drive letter for ?:",
    };
    EXPECT_EQ(app.report.lines, notes);
    ASSERT_EQ(app.todo.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(app.todo.Get(i), notes[static_cast<size_t>(i)]);
        EXPECT_EQ(app.todo.GetState(i), LineState::Disabled);
    }
    EXPECT_EQ(app.outcome.UnattendedWarnings, 4);
    EXPECT_EQ(host.listChangedCalls, 4);
}
