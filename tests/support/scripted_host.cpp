/*
 * Plays the window for the engine: questions arrive through Ask and AskInput, are recorded, and
 * are answered from the script's queues. With a run state they go to the asking policy first,
 * which reaches the private Answer and AnswerInput as its PromptAnswerer. Both pass through
 * Record, which decides whether nobody is there to answer. The other calls only leave a trace for
 * the test to check.
 */
#include "support/scripted_host.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

}  // namespace

// The queue goes before defaultAnswer, so a test can script the first few answers and leave the
// rest to the default.
int ScriptedHost::NextAnswer(const Prompt& prompt) {
    if (answers.empty()) {
        if (defaultAnswer) return *defaultAnswer;
        ADD_FAILURE() << "a question the test did not expect: " << Narrow(prompt.text);
        return kAnswerCancel;
    }
    int a = answers.front();
    answers.pop_front();
    return a;
}

// An empty result means that a person answers and the caller goes on to the queues. The prompt is
// stored and the hook run before that is decided, so even a prompt that closes itself is on
// record.
std::optional<int> ScriptedHost::Record(Prompt prompt, PromptDeadline deadline, bool& closed) {
    prompt.deadline = deadline;
    prompts.push_back(prompt);
    if (onPrompt) onPrompt(prompts.back());
    if (!nobodyAnswers) return std::nullopt;
    if (deadline.seconds <= 0) {
        ADD_FAILURE() << "a prompt waits for a person who is not there: " << Narrow(prompt.text);
        return kAnswerCancel;
    }
    // Setting closed tells the caller that the deadline gave this answer and not a person.
    ++closedAtDeadline;
    closed = true;
    return deadline.answer;
}

int ScriptedHost::Ask(const Question& question) {
    if (policy_) return policy_->Ask(question);
    bool closed = false;
    return Answer(question, {}, closed);
}

std::optional<std::wstring> ScriptedHost::AskInput(const InputQuestion& question) {
    if (policy_) return policy_->AskInput(question);
    bool closed = false;
    return AnswerInput(question, {}, closed);
}

int ScriptedHost::Answer(const Question& question, PromptDeadline deadline, bool& closed) {
    Prompt prompt{Prompt::Info, question.text, question.style, question.choiceKind, question.buttons};
    switch (question.kind) {
        case PromptKind::Info: prompt.kind = Prompt::Info; break;
        case PromptKind::Error: prompt.kind = Prompt::Error; break;
        case PromptKind::Message: prompt.kind = Prompt::Message; break;
        case PromptKind::Question: prompt.kind = Prompt::Question; break;
        case PromptKind::Choice: prompt.kind = Prompt::Choice; break;
    }
    // Has to come before the queues, so that an unattended prompt uses up no scripted answer.
    if (auto unanswered = Record(prompt, deadline, closed)) return *unanswered;
    if (question.kind == PromptKind::Question || question.kind == PromptKind::Choice) return NextAnswer(prompt);
    if (!messagesExpected) ADD_FAILURE() << "a message the test did not expect: " << Narrow(prompt.text);
    return kAnswerOk;
}

std::optional<std::wstring> ScriptedHost::AnswerInput(const InputQuestion& question, PromptDeadline deadline,
                                                      bool& closed) {
    Prompt prompt{Prompt::Input, question.caption + L"|" + question.prompt + L"|" + question.value};
    // Whatever number Record gives, an input prompt that nobody answers yields no text, the same
    // as Cancel.
    if (Record(prompt, deadline, closed)) return std::nullopt;
    if (inputs.empty()) {
        ADD_FAILURE() << "an input prompt the test did not expect: " << Narrow(prompt.text);
        return std::nullopt;
    }
    auto a = inputs.front();
    inputs.pop_front();
    return a;
}

void ScriptedHost::ShowWait(std::wstring_view text) {
    waitTexts.emplace_back(text);
    waitOpen = 1;
}

bool ScriptedHost::CloseWait() {
    bool was = waitOpen != 0;
    waitOpen = 0;
    return was;
}

void ScriptedHost::SetStatus(StatusPanel panel, std::wstring_view text) {
    status[panel == StatusPanel::First ? 0 : 1] = std::wstring(text);
}
void ScriptedHost::SetProgress(int percent) { progress.push_back(percent); }
void ScriptedHost::SetCaption(std::wstring_view text) { caption = std::wstring(text); }

void ScriptedHost::Changed(DisplayParts parts) {
    changes.push_back(parts);
    if (parts & kListPart) ++listChangedCalls;
    if (parts & kControlsPart) ++stateChangedCalls;
    // Without a run state there is no display to read, so only the notice and its counts are kept.
    if (!app_) return;
    const DisplayState& display = app_->display;
    if (parts & kPanelColourPart) colours.push_back(display.Colour);
    if (parts & kPagePart) pages.push_back(display.pageToShow);
    if (parts & kReportAlertPart) reportAlerts.push_back(display.reportAlert);
    if (parts & kListHintPart) listHints.push_back(display.listHintShown);
}

bool ScriptedHost::ProcessMessages() {
    ++processMessagesCalls;
    // The hook runs before the flag is read, so a break it sets at call 3 is already reported by
    // call 3.
    if (onProcessMessages) onProcessMessages(processMessagesCalls);
    return app_ && app_->flags.BreakFlag;
}

std::vector<std::wstring> ScriptedHost::PromptTexts(Prompt::Kind kind) const {
    std::vector<std::wstring> out;
    for (const auto& p : prompts)
        if (p.kind == kind) out.push_back(p.text);
    return out;
}
