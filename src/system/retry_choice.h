// The one place where a failed attempt (a copy, a deletion, a folder made)
// is tried again, let go or ends the run.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "system/host.h"
#include "system/remembered_choice.h"

// What one attempt came to.
enum class AttemptResult {
    Done,    // nothing more to do: it succeeded, or ended in a way its caller recorded
    Failed,  // it failed: the failure is reported and perhaps asked about
    Repeat,  // at once again, without a question (the attempt learnt what it needed)
};

// What follows the attempts, as answered.
enum class RetryDecision {
    Done,    // the last attempt was done
    Ignore,  // the item is passed over
    All,     // passed over, and so is every later failure of the kind, unasked
    Abort,   // the run stops
};

// Where one kind of failure is asked about: a choice dialog with Retry,
// Ignore, Abort and All (those of them in its buttons), whose "All" stands
// for the rest of the run; or, made by PassOver, no question: every failure
// is passed over once its caller has reported it.
class RetryChoice {
public:
    // `form`: the question of every failure of the kind (its kind, buttons
    // and quiet rules); the text comes with each failure.
    explicit RetryChoice(Question form) : form_(std::move(form)) {}
    static RetryChoice PassOver() { return RetryChoice(ChoiceBox(ChoiceKind::Error, 0, L"")); }

    // Runs `attempt` (returning an AttemptResult) until it is done or a
    // failure is let go. After each failure, `onFailure` reports it and
    // returns the question's text, or nullopt where nobody is to be asked
    // (the failure is passed over). Retry runs the attempt again; Ignore and
    // All pass over it; any other answer aborts.
    template <class AttemptFn, class FailureFn>
    RetryDecision Run(Host& host, AttemptFn&& attempt, FailureFn&& onFailure) {
        for (;;) {
            const AttemptResult result = attempt();
            if (result == AttemptResult::Done) return RetryDecision::Done;
            if (result == AttemptResult::Repeat) continue;
            const std::optional<std::wstring> text = onFailure();
            if (!text || form_.buttons == 0) return RetryDecision::Ignore;
            Question question = form_;
            question.text = *text;
            const int answer = remembered_.Ask(host, question);
            if (answer != kAnswerRetry) return DecisionOf(answer);
        }
    }

    // "All" was answered: later failures are passed over unasked.
    [[nodiscard]] bool AllGiven() const { return remembered_.Remembered(); }

private:
    static RetryDecision DecisionOf(int answer) {
        switch (answer) {
            case kAnswerIgnore: return RetryDecision::Ignore;
            case kAnswerAll: return RetryDecision::All;
            default: return RetryDecision::Abort;
        }
    }

    Question form_;
    RememberedChoice remembered_{kAnswerAll};
};
