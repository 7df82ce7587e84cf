// The person at the window, scripted: records every call the engine makes and
// answers prompts from a queue. ProcessMessages() can run a hook at the N-th
// call (for example a BreakRequest, as Esc would).
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "system/host.h"

class ScriptedHost : public NullHost {
public:
    struct Prompt {
        enum Kind { Info, Error, Question, Choice, Input, Message } kind;
        std::wstring text;
        int style = 0;             // AskQuestion style
        ChoiceKind choiceKind{};   // AskChoice
        unsigned buttons = 0;      // AskChoice
        PromptDeadline deadline{};  // armed when the prompt was shown
    };

    // Answers for AskQuestion/AskChoice, taken in order. When the queue is
    // empty the answer is `defaultAnswer` (and the prompt is still recorded).
    std::deque<int> answers;
    int defaultAnswer = kAnswerCancel;
    // Answers for InputQuery; nullopt stands for Cancel.
    std::deque<std::optional<std::wstring>> inputs;
    // Nobody is at the screen: a prompt with a deadline closes itself with the
    // deadline's answer; a prompt without one would wait for ever, which fails
    // the test (and answers Cancel so that it can go on).
    bool nobodyAnswers = false;
    PromptDeadline deadline;
    int closedAtDeadline = 0;

    std::vector<Prompt> prompts;
    std::vector<std::wstring> waitTexts;
    int waitOpen = 0;  // 1 while a wait window is "up"
    std::wstring status[2];
    std::vector<int> progress;
    std::vector<PanelColour> colours;
    std::vector<Page> pages;
    std::wstring caption;
    std::wstring panes[2];
    int processMessagesCalls = 0;
    int listChangedCalls = 0;
    int stateChangedCalls = 0;
    std::vector<bool> reportAlerts;  // SetReportAlert calls
    std::vector<bool> listHints;     // ShowListHint calls
    std::vector<unsigned> pauses;    // PauseForViewer calls, in milliseconds
    // Called at every ProcessMessages() with the running call number (from 1).
    std::function<void(int)> onProcessMessages;

    void ShowInfo(std::wstring_view text) override;
    void ShowError(std::wstring_view text) override;
    int AskQuestion(std::wstring_view text, int style) override;
    int AskChoice(ChoiceKind kind, unsigned buttons, std::wstring_view text) override;
    void ShowMessage(std::wstring_view text) override;
    std::optional<std::wstring> InputQuery(std::wstring_view caption, std::wstring_view prompt,
                                           std::wstring_view value) override;
    void SetPromptDeadline(PromptDeadline d) override { deadline = d; }
    int PromptsClosedAtDeadline() const override { return closedAtDeadline; }
    void ShowWait(std::wstring_view text) override;
    bool CloseWait() override;
    void SetStatus(StatusPanel panel, std::wstring_view text) override;
    void SetProgress(int percent) override;
    void SetPanelColour(PanelColour colour) override;
    void SetCaption(std::wstring_view text) override;
    void ShowPage(Page page) override;
    void ListChanged(int visibleLine) override;
    void StateChanged() override;
    void SetReportAlert(bool alert) override { reportAlerts.push_back(alert); }
    void ShowListHint(bool shown) override { listHints.push_back(shown); }
    std::wstring PaneFolder(Side side) override;
    void ProcessMessages() override;
    void PauseForViewer(unsigned milliseconds) override { pauses.push_back(milliseconds); }

    // Texts of all recorded prompts of one kind.
    [[nodiscard]] std::vector<std::wstring> PromptTexts(Prompt::Kind kind) const;
    [[nodiscard]] PanelColour LastColour() const { return colours.empty() ? PanelColour::Idle : colours.back(); }

private:
    int NextAnswer();
    // Records the prompt; the answer when nobody is at the screen.
    std::optional<int> Record(Prompt prompt);
};
