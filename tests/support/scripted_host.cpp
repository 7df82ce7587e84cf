/*
 * Plays the user for the engine under test and keeps what the engine did for later checks. Each
 * prompt method builds a Prompt and hands it to Record, which settles whether the deadline or the
 * script answers. Only when Record returns nothing do the asking methods take from their queues,
 * so a prompt closed by its deadline uses up no scripted answer. The other calls are appended to a
 * list, counted or kept as the latest value.
 */
#include "support/scripted_host.h"

#include <gtest/gtest.h>

#include <string>

int ScriptedHost::NextAnswer() {
    if (answers.empty()) return defaultAnswer;
    int a = answers.front();
    answers.pop_front();
    return a;
}

// Stores the prompt before deciding anything, so it can be inspected even when it fails the test.
// The stored copy carries the deadline in force now; a later SetPromptDeadline does not alter it.
std::optional<int> ScriptedHost::Record(Prompt prompt) {
    prompt.deadline = deadline;
    prompts.push_back(prompt);
    if (!nobodyAnswers) return std::nullopt;
    if (deadline.seconds <= 0) {
        ADD_FAILURE() << "a prompt waits for a person who is not there: "
                      << std::string(prompt.text.begin(), prompt.text.end());
        return kAnswerCancel;
    }
    ++closedAtDeadline;
    return deadline.answer;
}

void ScriptedHost::ShowInfo(std::wstring_view text) { (void)Record({Prompt::Info, std::wstring(text)}); }
void ScriptedHost::ShowError(std::wstring_view text) { (void)Record({Prompt::Error, std::wstring(text)}); }
void ScriptedHost::ShowMessage(std::wstring_view text) { (void)Record({Prompt::Message, std::wstring(text)}); }

int ScriptedHost::AskQuestion(std::wstring_view text, int style) {
    if (auto unanswered = Record({Prompt::Question, std::wstring(text), style})) return *unanswered;
    return NextAnswer();
}

int ScriptedHost::AskChoice(ChoiceKind kind, unsigned buttons, std::wstring_view text) {
    if (auto unanswered = Record({Prompt::Choice, std::wstring(text), 0, kind, buttons})) return *unanswered;
    return NextAnswer();
}

std::optional<std::wstring> ScriptedHost::InputQuery(std::wstring_view caption, std::wstring_view prompt,
                                                     std::wstring_view value) {
    // The three texts are stored as one, for example "Save|Name|daily". Any value from Record
    // means Cancel here, because a deadline's number cannot serve as typed text. An empty queue
    // also cancels.
    if (Record({Prompt::Input, std::wstring(caption) + L"|" + std::wstring(prompt) + L"|" + std::wstring(value)}))
        return std::nullopt;
    if (inputs.empty()) return std::nullopt;
    auto a = inputs.front();
    inputs.pop_front();
    return a;
}

void ScriptedHost::ShowWait(std::wstring_view text) {
    waitTexts.emplace_back(text);
    waitOpen = 1;
}

// Returns true only if a wait was up. Waits do not nest: after two ShowWait calls, one CloseWait
// ends them and the next returns false.
bool ScriptedHost::CloseWait() {
    bool was = waitOpen != 0;
    waitOpen = 0;
    return was;
}

void ScriptedHost::SetStatus(StatusPanel panel, std::wstring_view text) {
    status[panel == StatusPanel::First ? 0 : 1] = std::wstring(text);
}
void ScriptedHost::SetProgress(int percent) { progress.push_back(percent); }
void ScriptedHost::SetPanelColour(PanelColour colour) { colours.push_back(colour); }
void ScriptedHost::SetCaption(std::wstring_view text) { caption = std::wstring(text); }
void ScriptedHost::ShowPage(Page page) { pages.push_back(page); }
void ScriptedHost::ListChanged(int) { ++listChangedCalls; }
void ScriptedHost::StateChanged() { ++stateChangedCalls; }
std::wstring ScriptedHost::PaneFolder(Side side) { return panes[side == Side::Left ? 0 : 1]; }

void ScriptedHost::ProcessMessages() {
    ++processMessagesCalls;
    // Calling an empty std::function would throw, so the hook is optional.
    if (onProcessMessages) onProcessMessages(processMessagesCalls);
}

std::vector<std::wstring> ScriptedHost::PromptTexts(Prompt::Kind kind) const {
    std::vector<std::wstring> out;
    for (const auto& p : prompts)
        if (p.kind == kind) out.push_back(p.text);
    return out;
}
