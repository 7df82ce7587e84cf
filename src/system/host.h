// The seam between the engine and whoever sits at the window.
//
// The engine (system, todo, preview, exec, batch) never touches a window. It
// shows texts, asks questions and keeps the window alive only through Host.
// The main window implements it with Win32; the tests implement it with a
// scripted host that records every call and answers from a queue. Host is
// verbs only: asking, progress, one notice that named parts of the display
// state changed, and the message pump. What the window shows lives in the
// state (state/display_state.h); the engine never reads the window back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Answers of the message boxes and choice dialogs (the system's button ids,
// plus All = 8 and NoToAll = 9 of the choice dialogs).
enum PromptAnswer : int {
    kAnswerNone = 0,
    kAnswerOk = 1,
    kAnswerCancel = 2,
    kAnswerAbort = 3,
    kAnswerRetry = 4,
    kAnswerIgnore = 5,
    kAnswerYes = 6,
    kAnswerNo = 7,
    kAnswerAll = 8,
    kAnswerNoToAll = 9,
};

// Message box styles in use: button set + icon, the system's numbers.
enum QuestionStyle : int {
    kStyleOkCancelStop = 17,
    kStyleOkCancelQuestion = 33,
    kStyleYesNoCancelQuestion = 35,
    kStyleYesNoQuestion = 36,
    kStyleOkCancelExclamation = 49,
    kStyleYesNoCancelExclamation = 51,
    kStyleYesNoExclamation = 52,
};

// Kind of a choice dialog (its icon and caption).
enum class ChoiceKind { Error, Warning, Confirmation, Information };

// Buttons of a choice dialog, combined as a bit set.
enum ChoiceButton : unsigned {
    kButtonYes = 1u << 0,
    kButtonNo = 1u << 1,
    kButtonOk = 1u << 2,
    kButtonCancel = 1u << 3,
    kButtonAbort = 1u << 4,
    kButtonRetry = 1u << 5,
    kButtonIgnore = 1u << 6,
    kButtonAll = 1u << 7,
    kButtonNoToAll = 1u << 8,
};

enum class StatusPanel { First, Second };

// The parts of what the window shows that a Changed notice names, as a bit
// set. The engine keeps them in the state (DisplayState and the data beside
// it); the window draws them again on the notice and never is read back.
enum DisplayPart : unsigned {
    kListPart = 1u << 0,         // the to-do list (and the line to show)
    kReportPart = 1u << 1,       // the report's lines
    kControlsPart = 1u << 2,     // job settings, options, batch script: the controls
    kPanelColourPart = 1u << 3,  // the to-do panel's frame colour
    kPagePart = 1u << 4,         // the page to bring to the front
    kReportAlertPart = 1u << 5,  // the report pane's alert background
    kListHintPart = 1u << 6,     // the to-do list's hint
    kTabsPart = 1u << 7,         // which page tabs show
    kPanesPart = 1u << 8,        // the directory panes read their folders again
    kWindowPart = 1u << 9,       // minimise the application, close the main window
};
using DisplayParts = unsigned;

// A prompt of an unattended run that nobody answers closes itself after
// `seconds` with `answer`, the answer that does not go ahead with anything
// risky. Zero seconds: the prompt waits for a person.
struct PromptDeadline {
    int seconds = 0;
    int answer = kAnswerNone;
};

// The prompts: three message boxes with fixed captions (Info, Error,
// Question, which add the trailing blanks themselves), the plain message box
// (the application's title, one OK button, no icon) and the choice dialog
// with other buttons (All, Abort, Retry, Ignore, No to all).
enum class PromptKind { Info, Error, Message, Question, Choice };

// A quiet level no run reaches: the prompt is always shown.
inline constexpr int kNeverQuiet = 3;

// One prompt, and what a run that does not ask (the quiet levels) or that
// nobody answers (an unattended run) takes instead. The rules that apply them
// are the asking policy's (state/asking_policy.h), not the caller's.
struct Question {
    PromptKind kind = PromptKind::Info;
    std::wstring text;  // bare: no trailing blanks
    int style = 0;      // Question: the message box style (QuestionStyle)
    ChoiceKind choiceKind = ChoiceKind::Information;  // Choice
    unsigned buttons = 0;                             // Choice: ChoiceButton bits
    // What an unattended run takes when nobody answers in time; kAnswerNone:
    // the prompt waits for a person even then.
    int unattendedAnswer = kAnswerNone;
    // From this quiet level on the prompt is not shown and `quietAnswer` is
    // the answer.
    int quietFrom = kNeverQuiet;
    int quietAnswer = kAnswerNone;
    // What the note of an unanswered prompt names; the text when empty.
    std::wstring noteSubject;

    Question& ClosesUnattendedWith(int answer) {
        unattendedAnswer = answer;
        return *this;
    }
    Question& NotAskedFromQuietLevel(int level, int answer = kAnswerOk) {
        quietFrom = level;
        quietAnswer = answer;
        return *this;
    }
    Question& NamedInNoteAs(std::wstring_view subject) {
        noteSubject = subject;
        return *this;
    }
};

[[nodiscard]] inline Question InfoBox(std::wstring_view text) { return {PromptKind::Info, std::wstring(text)}; }
[[nodiscard]] inline Question ErrorBox(std::wstring_view text) { return {PromptKind::Error, std::wstring(text)}; }
[[nodiscard]] inline Question PlainMessage(std::wstring_view text) {
    return {PromptKind::Message, std::wstring(text)};
}
// `style` is the system's message box style (button set + icon); the answer
// is the identifier of the button pressed.
[[nodiscard]] inline Question QuestionBox(std::wstring_view text, int style) {
    return {PromptKind::Question, std::wstring(text), style};
}
// The answer is a PromptAnswer.
[[nodiscard]] inline Question ChoiceBox(ChoiceKind kind, unsigned buttons, std::wstring_view text) {
    return {PromptKind::Choice, std::wstring(text), 0, kind, buttons};
}

// The input prompt: caption, prompt line, proposed value. Unattended, nobody
// types: it closes with Cancel when `closesUnattended` (the note names the
// caption).
struct InputQuestion {
    std::wstring caption;
    std::wstring prompt;
    std::wstring value;
    bool closesUnattended = false;
};

[[nodiscard]] inline InputQuestion InputBox(std::wstring_view caption, std::wstring_view prompt, std::wstring_view value) {
    return {std::wstring(caption), std::wstring(prompt), std::wstring(value)};
}

class Host {
public:
    virtual ~Host() = default;

    // Asks the person at the window (see Question); returns the answer:
    // OK for a message, a PromptAnswer for a question or a choice.
    virtual int Ask(const Question& question) = 0;
    // nullopt on Cancel.
    virtual std::optional<std::wstring> AskInput(const InputQuestion& question) = 0;

    // Progress: the wait window (a host that shows windows shows none at
    // QuietLevel 2), the status bar's panels, the percent bar, the caption,
    // the busy cursor, and a moment for a person to see what the window shows
    // now before the operation goes on (nothing when nobody can see it: a
    // minimised or hidden window, no window at all).
    virtual void ShowWait(std::wstring_view text) = 0;
    virtual bool CloseWait() = 0;
    virtual void SetStatus(StatusPanel panel, std::wstring_view text) = 0;
    virtual void SetProgress(int percent) = 0;
    virtual void SetCaption(std::wstring_view caption) = 0;
    virtual void SetBusyCursor(bool busy) = 0;
    virtual void PauseForViewer(unsigned milliseconds) = 0;

    // The named parts of the state changed (DisplayPart bits): show them.
    virtual void Changed(DisplayParts parts) = 0;

    // Lets pending window messages run; the only place Esc can raise a
    // BreakRequest. Returns whether a break is asked for (BreakFlag).
    virtual bool ProcessMessages() = 0;
};
