#include "system/retry_choice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "support/scripted_host.h"

namespace {

constexpr unsigned kRetryButtons = kButtonAbort | kButtonRetry | kButtonIgnore | kButtonAll;

struct Case {
    const char* what;
    bool passOver;                         // the kind of failure is never asked about
    std::vector<AttemptResult> attempts;   // what each attempt comes to, in order
    std::vector<int> answers;              // the person's answers
    bool unasked;                          // the failure handler says nobody is to be asked
    RetryDecision expected;
    size_t attemptsRun;
    size_t asked;
};

const Case kCases[] = {
    {"a first success asks nothing", false, {AttemptResult::Done}, {}, false, RetryDecision::Done, 1, 0},
    {"Repeat tries again unasked", false, {AttemptResult::Repeat, AttemptResult::Done}, {}, false,
     RetryDecision::Done, 2, 0},
    {"Retry tries again until done", false, {AttemptResult::Failed, AttemptResult::Failed, AttemptResult::Done},
     {kAnswerRetry, kAnswerRetry}, false, RetryDecision::Done, 3, 2},
    {"Ignore passes over", false, {AttemptResult::Failed}, {kAnswerIgnore}, false, RetryDecision::Ignore, 1, 1},
    {"All passes over", false, {AttemptResult::Failed}, {kAnswerAll}, false, RetryDecision::All, 1, 1},
    {"Abort stops", false, {AttemptResult::Failed}, {kAnswerAbort}, false, RetryDecision::Abort, 1, 1},
    {"a closed box aborts", false, {AttemptResult::Failed}, {kAnswerCancel}, false, RetryDecision::Abort, 1, 1},
    {"Retry then Abort stops after the second attempt", false, {AttemptResult::Failed, AttemptResult::Failed},
     {kAnswerRetry, kAnswerAbort}, false, RetryDecision::Abort, 2, 2},
    {"a failure nobody is to be asked about is passed over", false, {AttemptResult::Failed}, {kAnswerAbort}, true,
     RetryDecision::Ignore, 1, 0},
    {"a kind passed over is never asked", true, {AttemptResult::Failed}, {kAnswerAbort}, false,
     RetryDecision::Ignore, 1, 0},
};

}  // namespace

// The attempts, the person's answers and whether anybody is asked, against
// what the caller is told to do, how often the attempt ran and how often the
// person was asked.
TEST(RetryChoice, EachAnswerDecidesWhatFollowsTheFailure) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ScriptedHost host;
        host.answers.assign(c.answers.begin(), c.answers.end());
        RetryChoice choice = c.passOver ? RetryChoice::PassOver() : RetryChoice(ChoiceBox(ChoiceKind::Error, kRetryButtons, L""));
        std::deque<AttemptResult> attempts(c.attempts.begin(), c.attempts.end());
        size_t run = 0, failures = 0;
        const RetryDecision got = choice.Run(
            host,
            [&] {
                ++run;
                if (attempts.empty()) return AttemptResult::Done;
                const AttemptResult result = attempts.front();
                attempts.pop_front();
                return result;
            },
            [&] {
                ++failures;  // every failure is reported, asked about or not
                return c.unasked ? std::nullopt : std::optional<std::wstring>(L"ERROR - Unable to read file: x");
            });
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(run, c.attemptsRun);
        EXPECT_EQ(host.prompts.size(), c.asked);
        EXPECT_EQ(failures, static_cast<size_t>(std::count(c.attempts.begin(), c.attempts.end(), AttemptResult::Failed)));
        for (const ScriptedHost::Prompt& p : host.prompts) {
            EXPECT_EQ(p.kind, ScriptedHost::Prompt::Choice);
            EXPECT_EQ(p.choiceKind, ChoiceKind::Error);
            EXPECT_EQ(p.buttons, kRetryButtons);
            EXPECT_EQ(p.text, L"ERROR - Unable to read file: x");
        }
    }
}

// "All" stands for every later failure of the kind: they are passed over
// without a question, and only they (another kind still asks).
TEST(RetryChoice, AllStandsForTheLaterFailuresOfItsKind) {
    ScriptedHost host;
    host.answers = {kAnswerAll, kAnswerIgnore};
    RetryChoice copies(ChoiceBox(ChoiceKind::Error, kRetryButtons, L""));
    RetryChoice others(ChoiceBox(ChoiceKind::Error, kRetryButtons, L""));
    auto fail = [] { return AttemptResult::Failed; };
    auto text = [] { return std::optional<std::wstring>(L"failed"); };
    EXPECT_EQ(copies.Run(host, fail, text), RetryDecision::All);
    EXPECT_TRUE(copies.AllGiven());
    EXPECT_EQ(copies.Run(host, fail, text), RetryDecision::All);
    EXPECT_EQ(copies.Run(host, fail, text), RetryDecision::All);
    EXPECT_EQ(host.prompts.size(), 1u);
    EXPECT_EQ(others.Run(host, fail, text), RetryDecision::Ignore);
    EXPECT_FALSE(others.AllGiven());
    EXPECT_EQ(host.prompts.size(), 2u);
}
