// The prompts an unattended run (QuietLevel 2) can meet. A person at the
// screen is asked as always; with nobody there each prompt closes itself
// after the UnattendedWait seconds with the answer that does not go ahead
// with the risky step (OK for a message). Such a prompt leaves a "#-" line in
// the list and the report that names the question and the answer taken, and
// the run's exit code is then at least 1.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "system/host.h"
#include "state/app_state.h"

inline constexpr std::wstring_view kUnansweredText = L"WARNING: no answer within ";
inline constexpr int kDefaultUnattendedWait = 60;

// The deadline of a prompt that takes `safeAnswer`: none outside an
// unattended run or with UnattendedWait 0.
[[nodiscard]] PromptDeadline UnattendedDeadline(const AppState& app, int safeAnswer);

// How long an unattended run waits for a network location to answer, in
// milliseconds: as long as it waits for a person (kNetworkTestNoTimeout, 0,
// outside an unattended run or with UnattendedWait 0).
[[nodiscard]] unsigned UnattendedNetworkTestLimitMs(const AppState& app);

// The note of a prompt that closed itself: "#-WARNING: no answer within N s,
// took <answer>: <question on one line>".
[[nodiscard]] std::wstring UnansweredNote(int seconds, int answer, std::wstring_view question);

// Writes the note when `host` closed a prompt at its deadline since
// `closedBefore`, and counts a warning of the run.
void NoteUnanswered(AppState& app, Host& host, PromptDeadline deadline, int closedBefore, std::wstring_view question);

// Runs `ask` (which shows one or more prompts through `host`) with the
// deadline armed; when a prompt closed itself, writes the note for
// `question` and counts a warning of the run.
template <class Ask>
auto WithUnattendedDeadline(AppState& app, Host& host, int safeAnswer, std::wstring_view question, Ask ask) {
    const PromptDeadline deadline = UnattendedDeadline(app, safeAnswer);
    const int closedBefore = host.PromptsClosedAtDeadline();
    host.SetPromptDeadline(deadline);
    struct Disarm {
        Host& host;
        ~Disarm() { host.SetPromptDeadline({}); }
    } disarm{host};
    if constexpr (std::is_void_v<decltype(ask())>) {
        ask();
        NoteUnanswered(app, host, deadline, closedBefore, question);
    } else {
        auto result = ask();
        NoteUnanswered(app, host, deadline, closedBefore, question);
        return result;
    }
}

// The four prompt kinds with their safe answers: messages take OK, the input
// prompt Cancel (nullopt).
void UnattendedShowInfo(AppState& app, Host& host, std::wstring_view text);
void UnattendedShowError(AppState& app, Host& host, std::wstring_view text);
int UnattendedAsk(AppState& app, Host& host, std::wstring_view text, int style, int safeAnswer);
int UnattendedChoice(AppState& app, Host& host, ChoiceKind kind, unsigned buttons, std::wstring_view text,
                     int safeAnswer);
std::optional<std::wstring> UnattendedInput(AppState& app, Host& host, std::wstring_view caption,
                                            std::wstring_view prompt, std::wstring_view value);
