// The person at the window, scripted: records every call the engine makes and
// answers prompts from a queue. ProcessMessages() can run a hook at the N-th
// call (for example a BreakRequest, as Esc would).
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "state/app_state.h"
#include "state/asking_policy.h"
#include "system/host.h"

// The script and the record of a ScriptedHost.
struct HostScript {
    struct Prompt {
        enum Kind { Info, Error, Question, Choice, Input, Message } kind;
        std::wstring text;
        int style = 0;             // Question: the box style
        ChoiceKind choiceKind{};   // Choice
        unsigned buttons = 0;      // Choice
        PromptDeadline deadline{};  // armed when the prompt was shown
    };

    // Answers for questions and choices, taken in order. When the queue is
    // empty the answer is `defaultAnswer`, if the test gave one (the prompt
    // is still recorded); without one the prompt fails the test.
    std::deque<int> answers;
    std::optional<int> defaultAnswer;
    // Answers for the input prompt; nullopt stands for Cancel. An input
    // prompt with none queued fails the test.
    std::deque<std::optional<std::wstring>> inputs;
    // A message box (information, error, plain message) fails the test
    // unless the test expects messages.
    bool messagesExpected = false;
    // Nobody is at the screen: a prompt with a deadline closes itself with the
    // deadline's answer; a prompt without one would wait for ever, which fails
    // the test (and answers Cancel so that it can go on).
    bool nobodyAnswers = false;
    int closedAtDeadline = 0;

    std::vector<Prompt> prompts;
    std::vector<std::wstring> waitTexts;
    int waitOpen = 0;  // 1 while a wait window is "up"
    std::wstring status[2];
    std::vector<int> progress;
    std::wstring caption;
    bool busyCursor = false;
    std::vector<unsigned> pauses;  // PauseForViewer calls, in milliseconds
    int processMessagesCalls = 0;
    // Every Changed notice, and what the display state then held of the
    // parts it names (with a run state).
    std::vector<DisplayParts> changes;
    std::vector<PanelColour> colours;
    std::vector<Page> pages;
    int listChangedCalls = 0;
    int stateChangedCalls = 0;  // kControlsPart
    std::vector<bool> reportAlerts;
    std::vector<bool> listHints;
    // Called at every ProcessMessages() with the running call number (from 1).
    std::function<void(int)> onProcessMessages;
    // Called at every prompt, once recorded, before it is answered: what the
    // person does while a question is up.
    std::function<void(const Prompt&)> onPrompt;
};

// A prompt the test did not script (a question or choice with no answer
// queued and no defaultAnswer, an input with none queued, a message box when
// the test expects none) fails the test: the engine asked what nobody expected.
class ScriptedHost : public Host, public HostScript, private PromptAnswerer {
public:
    // Without a run state the prompts are asked as at quiet level 0, with no
    // deadline; with one, the run's asking policy applies, as in the window.
    ScriptedHost() = default;
    explicit ScriptedHost(AppState& app)
        : app_(&app), policy_(std::in_place, app, static_cast<Host&>(*this), static_cast<PromptAnswerer&>(*this)) {}
    ScriptedHost(const ScriptedHost&) = delete;
    ScriptedHost& operator=(const ScriptedHost&) = delete;

    int Ask(const Question& question) override;
    std::optional<std::wstring> AskInput(const InputQuestion& question) override;
    void ShowWait(std::wstring_view text) override;
    bool CloseWait() override;
    void SetStatus(StatusPanel panel, std::wstring_view text) override;
    void SetProgress(int percent) override;
    void SetCaption(std::wstring_view text) override;
    void SetBusyCursor(bool busy) override { busyCursor = busy; }
    void PauseForViewer(unsigned milliseconds) override { pauses.push_back(milliseconds); }
    void Changed(DisplayParts parts) override;
    // The run's BreakFlag after the hook (false without a run state).
    bool ProcessMessages() override;

    // Forgets the script and every recorded call (the run state stays).
    void Reset() { static_cast<HostScript&>(*this) = HostScript{}; }

    // Texts of all recorded prompts of one kind.
    [[nodiscard]] std::vector<std::wstring> PromptTexts(Prompt::Kind kind) const;
    [[nodiscard]] PanelColour LastColour() const { return colours.empty() ? PanelColour::Idle : colours.back(); }

private:
    int Answer(const Question& question, PromptDeadline deadline, bool& closed) override;
    std::optional<std::wstring> AnswerInput(const InputQuestion& question, PromptDeadline deadline,
                                            bool& closed) override;
    int NextAnswer(const Prompt& prompt);
    // Records the prompt; the answer when nobody is at the screen.
    std::optional<int> Record(Prompt prompt, PromptDeadline deadline, bool& closed);

    AppState* app_ = nullptr;
    std::optional<AskingPolicy> policy_;
};
