/*
 * Lets a run go on past prompts that nobody answers. Each wrapper at the end hands its host call
 * and a safe answer to WithUnattendedDeadline, which keeps the deadline armed around the call and
 * passes the call's result back. NoteUnanswered compares the host's count of prompts closed at
 * their deadline with the count taken before the call; if it has moved, one note goes to the list
 * and the report.
 */
#include "state/unattended_prompts.h"

#include "todo/todo_list.h"
#include "state/report_lines.h"

namespace {

std::wstring_view AnswerName(int answer) {
    switch (answer) {
        case kAnswerOk: return L"OK";
        case kAnswerCancel: return L"Cancel";
        case kAnswerAbort: return L"Abort";
        case kAnswerRetry: return L"Retry";
        case kAnswerIgnore: return L"Ignore";
        case kAnswerYes: return L"Yes";
        case kAnswerNo: return L"No";
        case kAnswerAll: return L"All";
        case kAnswerNoToAll: return L"No to All";
        default: return L"OK";
    }
}

}  // namespace

PromptDeadline UnattendedDeadline(const AppState& app, int safeAnswer) {
    if (app.flags.QuietLevel != 2 || app.options.UnattendedWait <= 0) return {};
    return PromptDeadline{app.options.UnattendedWait, safeAnswer};
}

unsigned UnattendedNetworkTestLimitMs(const AppState& app) {
    // A server that never answers would hold the run with no box to close.
    return static_cast<unsigned>(UnattendedDeadline(app, kAnswerCancel).seconds) * 1000u;
}

std::wstring UnansweredNote(int seconds, int answer, std::wstring_view question) {
    std::wstring note = WarningLine(kUnansweredText);
    note += std::to_wstring(seconds) + L" s, took " + std::wstring(AnswerName(answer)) + L": ";
    // The question on one line, its line breaks as single blanks.
    bool blank = false;
    for (wchar_t c : question) {
        if (c == L'\r' || c == L'\n' || c == L' ') {
            blank = true;
            continue;
        }
        // A run of blanks and line breaks is held back until the next other character, so
        // "Replace", a line break, two blanks and "file?" become "Replace file?", and trailing
        // ones vanish. Leading ones add nothing, because the text before the question already ends
        // in a blank.
        if (blank && note.back() != L' ') note += L' ';
        blank = false;
        note += c;
    }
    return note;
}

void NoteUnanswered(AppState& app, Host& host, PromptDeadline deadline, int closedBefore, std::wstring_view question) {
    // One call may show several prompts and raise the count by more than one; they share a single
    // note and a single warning.
    if (deadline.seconds <= 0 || host.PromptsClosedAtDeadline() == closedBefore) return;
    const std::wstring note = UnansweredNote(deadline.seconds, deadline.answer, question);
    app.todo.Add(note, LineState::Disabled);
    AddReportLine(app.report, app.options, note);
    ++app.outcome.UnattendedWarnings;
    host.ListChanged();
}

void UnattendedShowInfo(AppState& app, Host& host, std::wstring_view text) {
    WithUnattendedDeadline(app, host, kAnswerOk, text, [&] { host.ShowInfo(text); });
}

void UnattendedShowError(AppState& app, Host& host, std::wstring_view text) {
    WithUnattendedDeadline(app, host, kAnswerOk, text, [&] { host.ShowError(text); });
}

int UnattendedAsk(AppState& app, Host& host, std::wstring_view text, int style, int safeAnswer) {
    return WithUnattendedDeadline(app, host, safeAnswer, text, [&] { return host.AskQuestion(text, style); });
}

int UnattendedChoice(AppState& app, Host& host, ChoiceKind kind, unsigned buttons, std::wstring_view text,
                     int safeAnswer) {
    return WithUnattendedDeadline(app, host, safeAnswer, text,
                                  [&] { return host.AskChoice(kind, buttons, text); });
}

std::optional<std::wstring> UnattendedInput(AppState& app, Host& host, std::wstring_view caption,
                                            std::wstring_view prompt, std::wstring_view value) {
    // The note quotes the caption, not the longer prompt text.
    return WithUnattendedDeadline(app, host, kAnswerCancel, caption,
                                  [&] { return host.InputQuery(caption, prompt, value); });
}
