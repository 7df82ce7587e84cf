#include "state/asking_policy.h"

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

// The deadline of a prompt that takes `safeAnswer`: none outside an
// unattended run or with UnattendedWait 0.
PromptDeadline UnattendedDeadline(const AppState& app, int safeAnswer) {
    if (app.flags.QuietLevel != 2 || app.options.UnattendedWait <= 0) return {};
    return PromptDeadline{app.options.UnattendedWait, safeAnswer};
}

// The note of a prompt that closed itself: "#-WARNING: no answer within N s,
// took <answer>: <question on one line>".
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
        if (blank && note.back() != L' ') note += L' ';
        blank = false;
        note += c;
    }
    return note;
}

}  // namespace

unsigned UnattendedNetworkTestLimitMs(const AppState& app) {
    // A server that never answers would hold the run with no box to close.
    return static_cast<unsigned>(UnattendedDeadline(app, kAnswerCancel).seconds) * 1000u;
}

int AskingPolicy::Ask(const Question& question) {
    if (app_.flags.QuietLevel >= question.quietFrom) return question.quietAnswer;
    const PromptDeadline deadline =
        question.unattendedAnswer == kAnswerNone ? PromptDeadline{} : UnattendedDeadline(app_, question.unattendedAnswer);
    bool closed = false;
    const int answer = person_.Answer(question, deadline, closed);
    NoteIfUnanswered(deadline, closed, question.noteSubject.empty() ? question.text : question.noteSubject);
    return answer;
}

std::optional<std::wstring> AskingPolicy::AskInput(const InputQuestion& question) {
    const PromptDeadline deadline = question.closesUnattended ? UnattendedDeadline(app_, kAnswerCancel) : PromptDeadline{};
    bool closed = false;
    auto answer = person_.AnswerInput(question, deadline, closed);
    NoteIfUnanswered(deadline, closed, question.caption);
    // An unattended run takes no half-typed value.
    if (closed) return std::nullopt;
    return answer;
}

void AskingPolicy::NoteIfUnanswered(PromptDeadline deadline, bool closed, std::wstring_view subject) {
    if (deadline.seconds <= 0 || !closed) return;
    const std::wstring note = UnansweredNote(deadline.seconds, deadline.answer, subject);
    app_.todo.Add(note, LineState::Disabled);
    AddReportLine(app_.report, app_.options, note);
    ++app_.outcome.UnattendedWarnings;
    host_.Changed(kListPart);
}
