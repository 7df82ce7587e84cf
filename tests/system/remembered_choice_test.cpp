#include "system/remembered_choice.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/scripted_host.h"

// The person's answers, in order, against what each question of the run gets
// and how often the person is asked.
TEST(RememberedChoice, TheStandingAnswerEndsTheQuestions) {
    struct Case {
        const char* what;
        int standing;
        std::vector<int> given;     // what the person answers when asked
        std::vector<int> expected;  // what each of the run's questions gets
        size_t asked;
    } cases[] = {
        {"All stands from where it is given", kAnswerAll, {kAnswerYes, kAnswerNo, kAnswerAll, kAnswerNo},
         {kAnswerYes, kAnswerNo, kAnswerAll, kAnswerAll, kAnswerAll}, 3},
        {"No to all stands", kAnswerNoToAll, {kAnswerYes, kAnswerNoToAll, kAnswerYes},
         {kAnswerYes, kAnswerNoToAll, kAnswerNoToAll, kAnswerNoToAll}, 2},
        {"other answers are asked again", kAnswerAll, {kAnswerRetry, kAnswerIgnore, kAnswerAbort, kAnswerNoToAll},
         {kAnswerRetry, kAnswerIgnore, kAnswerAbort, kAnswerNoToAll}, 4},
        {"All does not stand for a No to all question", kAnswerNoToAll, {kAnswerAll, kAnswerNo},
         {kAnswerAll, kAnswerNo}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedHost host;
        host.answers.assign(c.given.begin(), c.given.end());
        RememberedChoice choice(c.standing);
        std::vector<int> got;
        for (size_t i = 0; i < c.expected.size(); ++i)
            got.push_back(choice.Ask(host, ChoiceBox(ChoiceKind::Error, kButtonYes | kButtonAll, L"Overwrite?")));
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(host.prompts.size(), c.asked);
        EXPECT_EQ(choice.Remembered(), c.asked < c.expected.size());
        ASSERT_FALSE(host.prompts.empty());
        EXPECT_EQ(host.prompts[0].kind, ScriptedHost::Prompt::Choice);
        EXPECT_EQ(host.prompts[0].buttons, kButtonYes | kButtonAll);
        EXPECT_EQ(host.prompts[0].text, L"Overwrite?");
    }
}
