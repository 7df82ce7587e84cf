// How the run lets the person at the window be asked: every prompt of the
// engine goes through one AskingPolicy, which each Host routes its asking
// through. A quiet run (QuietLevel 1 and 2) does not show the prompts that
// say they are not worth its interruption and takes their quiet answer. In an
// unattended run (QuietLevel 2) nobody may be at the screen: a prompt that
// names its safe answer closes itself after the UnattendedWait seconds with
// that answer (OK for a message), leaves a "#-" line in the list and the
// report that names the question and the answer taken, and the run's exit
// code is then at least 1. A person who answers in time is obeyed as always.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "state/app_state.h"
#include "system/host.h"

inline constexpr std::wstring_view kUnansweredText = L"WARNING: no answer within ";
inline constexpr int kDefaultUnattendedWait = 60;

// Who answers the prompts: the window's boxes, or a test's script. A prompt
// with a deadline closes itself then with the deadline's answer and sets
// `closedAtDeadline`.
class PromptAnswerer {
public:
    virtual ~PromptAnswerer() = default;
    virtual int Answer(const Question& question, PromptDeadline deadline, bool& closedAtDeadline) = 0;
    virtual std::optional<std::wstring> AnswerInput(const InputQuestion& question, PromptDeadline deadline,
                                                    bool& closedAtDeadline) = 0;
};

class AskingPolicy {
public:
    // `host` is told when a note of an unanswered prompt changed the list.
    AskingPolicy(AppState& app, Host& host, PromptAnswerer& person) : app_(app), host_(host), person_(person) {}

    int Ask(const Question& question);
    std::optional<std::wstring> AskInput(const InputQuestion& question);

private:
    void NoteIfUnanswered(PromptDeadline deadline, bool closed, std::wstring_view subject);

    AppState& app_;
    Host& host_;
    PromptAnswerer& person_;
};

// How long an unattended run waits for a network location to answer, in
// milliseconds: as long as it waits for a person (kNetworkTestNoTimeout, 0,
// outside an unattended run or with UnattendedWait 0).
[[nodiscard]] unsigned UnattendedNetworkTestLimitMs(const AppState& app);

