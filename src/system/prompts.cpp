/*
 * Shows modal prompts and turns the user's action, or a deadline running out, into an answer. The
 * simple prompts go to MessageBoxW; the choice and input prompts lay out a template in dialog
 * units with DialogBuilder and run it with a dialog procedure, which reaches the caller's state
 * through the pointer passed at WM_INITDIALOG. A DeadlineTimer on the stack surrounds each modal
 * call, so the prompt's own message loop dispatches its ticks and it is gone once the prompt
 * function returns. Running timers on one thread form a chain in which only the newest acts.
 */
#include "system/prompts.h"

#include <algorithm>
#include <string>
#include <vector>

#include "system/caught.h"
#include "system/dialog_builder.h"
#include "system/tick_clock.h"

namespace {

// The answer doubles as the control id so that ChoiceProc can end the dialog with the id of the
// clicked button, with no lookup.
struct ButtonInfo {
    unsigned bit;
    int answer;  // also the control id
    const wchar_t* caption;
};

// In the order they stand in the dialog.
constexpr ButtonInfo kButtons[] = {
    {kButtonYes, kAnswerYes, L"&Yes"},         {kButtonNo, kAnswerNo, L"&No"},
    {kButtonOk, kAnswerOk, L"OK"},             {kButtonCancel, kAnswerCancel, L"Cancel"},
    {kButtonAbort, kAnswerAbort, L"&Abort"},   {kButtonRetry, kAnswerRetry, L"&Retry"},
    {kButtonIgnore, kAnswerIgnore, L"&Ignore"}, {kButtonAll, kAnswerAll, L"&All"},
    {kButtonNoToAll, kAnswerNoToAll, L"N&o to All"},
};

constexpr WORD kIconId = 100;
constexpr WORD kTextId = 101;
constexpr WORD kEditId = 102;

// Dialog units of the layout.
constexpr short kMargin = 8;
constexpr short kButtonWidth = 50;
constexpr short kButtonHeight = 14;
constexpr short kButtonGap = 4;
constexpr short kIconSize = 22;
constexpr short kMaxTextWidth = 260;
constexpr short kMinTextWidth = 120;

int closedAtDeadline = 0;

// The deadline of the prompt being shown, as a timer of the prompt's own
// thread: the prompt's modal loop dispatches it. The caption counts the
// seconds down, so that a person at the screen sees the box will not wait;
// at the deadline the top prompt of the thread (the enabled dialog; a message
// box is one too) ends with the deadline's answer.
class DeadlineTimer {
public:
    DeadlineTimer(PromptDeadline deadline, int fallbackAnswer) {
        if (deadline.seconds <= 0) return;
        answer_ = deadline.answer != kAnswerNone ? deadline.answer : fallbackAnswer;
        // The cast comes before the multiplication, so that it is done in 64 bits: 5,000,000
        // seconds give 5,000,000,000 ms, more than 32 bits hold.
        end_ = TickMilliseconds() + static_cast<ULONGLONG>(deadline.seconds) * 1000u;
        previous_ = current_;
        current_ = this;
        // With no window the id passed in is ignored and the system returns a new one; Tick uses
        // it to tell nested timers apart.
        timer_ = SetTimer(nullptr, 0, kTickMs, &DeadlineTimer::Tick);
    }
    ~DeadlineTimer() {
        // After a deadline has passed, Tick has already stopped the timer, restored current_ and
        // set timer_ to 0, so there is nothing left to undo.
        if (!timer_) return;
        KillTimer(nullptr, timer_);
        current_ = previous_;
    }
    DeadlineTimer(const DeadlineTimer&) = delete;
    DeadlineTimer& operator=(const DeadlineTimer&) = delete;

private:
    static constexpr UINT kTickMs = 200;

    // A modal dialog disables its owner while it runs, so asking for an enabled window passes over
    // an owner covered by a newer prompt. #32770 is the system's window class for dialogs, message
    // boxes included.
    static HWND TopPrompt() {
        HWND found = nullptr;
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND w, LPARAM p) -> BOOL {
                wchar_t name[16] = {};
                GetClassNameW(w, name, 16);
                if (IsWindowVisible(w) && IsWindowEnabled(w) && lstrcmpW(name, L"#32770") == 0) {
                    *reinterpret_cast<HWND*>(p) = w;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }

    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
        DeadlineTimer* self = current_;
        // Ticks of an outer prompt's timer are dropped while a newer one is current, so an outer
        // deadline waits until the inner timer is finished. The test also drops a tick that was
        // already queued when its timer was killed.
        if (!self || self->timer_ != id) return;
        // Not up yet (or already closing): look again at the next tick.
        HWND prompt = TopPrompt();
        if (!prompt) return;
        const ULONGLONG now = TickMilliseconds();
        if (now < self->end_) {
            // Rounded up, so the count ends at 1 and not 0: 4200 ms left shows 5, 4000 shows 4 and
            // 1 shows 1.
            self->ShowSecondsLeft(prompt, static_cast<int>((self->end_ - now + 999) / 1000));
            return;
        }
        // The timer is unhooked before the dialog ends, so that no further tick can close a second
        // prompt and the destructor finds timer_ at 0.
        KillTimer(nullptr, self->timer_);
        self->timer_ = 0;
        current_ = self->previous_;
        ++closedAtDeadline;
        EndDialog(prompt, self->answer_);
    }

    void ShowSecondsLeft(HWND prompt, int seconds) {
        if (seconds == shownSeconds_) return;
        // The caption is read once, before the first suffix is added; reading it again later would
        // pile one suffix on another. At most 127 characters of it are kept.
        if (shownSeconds_ < 0) {
            wchar_t caption[128] = {};
            GetWindowTextW(prompt, caption, 128);
            caption_ = caption;
        }
        shownSeconds_ = seconds;
        const std::wstring text = caption_ + L"  (closes in " + std::to_wstring(seconds) + L" s)";
        SetWindowTextW(prompt, text.c_str());
    }

    // Head of this thread's chain of running timers, linked through previous_. It is per thread
    // because a timer's callback runs on the thread that set it.
    static inline thread_local DeadlineTimer* current_ = nullptr;
    DeadlineTimer* previous_ = nullptr;
    UINT_PTR timer_ = 0;
    ULONGLONG end_ = 0;
    int answer_ = kAnswerOk;
    std::wstring caption_;
    int shownSeconds_ = -1;
};

// Lives on ShowChoiceDialog's stack; ChoiceProc may keep a pointer to it because the modal call
// returns only after the dialog has ended.
struct ChoiceState {
    int escapeAnswer = kAnswerNone;
    int defaultAnswer = kAnswerNone;
    LPCWSTR icon = nullptr;
};

struct InputState {
    std::wstring value;
};

void CentreOnScreen(HWND dialog) {
    RECT r{};
    GetWindowRect(dialog, &r);
    HMONITOR monitor = MonitorFromWindow(dialog, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO mi{sizeof(mi)};
    GetMonitorInfoW(monitor, &mi);
    const RECT& work = mi.rcWork;
    // The work area's origin is added because it need not be 0, as on a second monitor or beside a
    // taskbar at the left. With a work area from 0 to 1920 and a dialog 400 wide, x is 760.
    int x = work.left + ((work.right - work.left) - (r.right - r.left)) / 2;
    int y = work.top + ((work.bottom - work.top) - (r.bottom - r.top)) / 2;
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Width and height of a wrapped text in dialog units, estimated from its
// length (an average character is 4 units wide and 8 high).
SIZE EstimateTextSize(std::wstring_view text) {
    int longest = 0, lines = 0;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(L'\n', start);
        std::wstring_view line = text.substr(start, end == std::wstring_view::npos ? std::wstring_view::npos
                                                                                     : end - start);
        if (!line.empty() && line.back() == L'\r') line.remove_suffix(1);
        longest = std::max(longest, static_cast<int>(line.size()));
        if (end == std::wstring_view::npos) break;
        start = end + 1;
    }
    // Ten characters ask for 48 units and get the minimum of 120, fifty get 208, and a hundred ask
    // for 408 and get 260.
    int width = std::clamp(longest * 4 + 8, static_cast<int>(kMinTextWidth), static_cast<int>(kMaxTextWidth));
    start = 0;
    for (;;) {
        size_t end = text.find(L'\n', start);
        size_t len = (end == std::wstring_view::npos ? text.size() : end) - start;
        // Proportional text runs a little wider than the average; wrap early.
        lines += std::max(1, static_cast<int>((len * 9 / 2 + width - 1) / width));
        if (end == std::wstring_view::npos) break;
        start = end + 1;
    }
    return SIZE{width, lines * 8};
}

INT_PTR CALLBACK ChoiceProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // No exception may leave a window procedure and unwind through the system's frames, so
    // anything thrown is logged and the dialog ended with Cancel.
    try {
        // Null until WM_INITDIALOG stores it; some messages, such as WM_SETFONT, arrive earlier,
        // hence the null tests below.
        auto* state = reinterpret_cast<ChoiceState*>(GetWindowLongPtrW(dialog, DWLP_USER));
        switch (message) {
            case WM_INITDIALOG: {
                SetWindowLongPtrW(dialog, DWLP_USER, lParam);
                state = reinterpret_cast<ChoiceState*>(lParam);
                if (state->icon)
                    SendDlgItemMessageW(dialog, kIconId, STM_SETICON,
                                        reinterpret_cast<WPARAM>(LoadIconW(nullptr, state->icon)), 0);
                CentreOnScreen(dialog);
                // FALSE tells the dialog manager that the focus has been set here; TRUE would let
                // it move the focus to the first control that takes it.
                if (HWND def = GetDlgItem(dialog, state->defaultAnswer)) {
                    SetFocus(def);
                    return FALSE;
                }
                return TRUE;
            }
            case WM_COMMAND: {
                if (!state) break;
                int id = LOWORD(wParam);
                if (id == IDCANCEL) {
                    // Esc and the close box arrive as IDCANCEL, like the Cancel button.
                    if (state->escapeAnswer != kAnswerNone) EndDialog(dialog, state->escapeAnswer);
                    return TRUE;
                }
                if (id >= kAnswerOk && id <= kAnswerNoToAll && HIWORD(wParam) == BN_CLICKED) {
                    EndDialog(dialog, id);
                    return TRUE;
                }
                break;
            }
            case WM_CLOSE:
                if (state && state->escapeAnswer != kAnswerNone) EndDialog(dialog, state->escapeAnswer);
                return TRUE;
        }
    } catch (...) {
        LogCaughtException(L"the message box");
        EndDialog(dialog, kAnswerCancel);
    }
    return FALSE;
}

INT_PTR CALLBACK InputProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        switch (message) {
            case WM_INITDIALOG: {
                SetWindowLongPtrW(dialog, DWLP_USER, lParam);
                CentreOnScreen(dialog);
                HWND edit = GetDlgItem(dialog, kEditId);
                SendMessageW(edit, EM_SETSEL, 0, -1);
                SetFocus(edit);
                return FALSE;
            }
            case WM_COMMAND: {
                auto* state = reinterpret_cast<InputState*>(GetWindowLongPtrW(dialog, DWLP_USER));
                int id = LOWORD(wParam);
                if (id == IDOK && state) {
                    HWND edit = GetDlgItem(dialog, kEditId);
                    int len = GetWindowTextLengthW(edit);
                    // One extra place for the terminator that GetWindowTextW writes; the resize
                    // then cuts the string to the characters actually copied.
                    std::wstring text(static_cast<size_t>(len) + 1, L'\0');
                    text.resize(static_cast<size_t>(GetWindowTextW(edit, text.data(), len + 1)));
                    state->value = std::move(text);
                    EndDialog(dialog, IDOK);
                    return TRUE;
                }
                if (id == IDCANCEL) {
                    EndDialog(dialog, IDCANCEL);
                    return TRUE;
                }
                break;
            }
        }
    } catch (...) {
        LogCaughtException(L"the input prompt");
        EndDialog(dialog, IDCANCEL);
    }
    return FALSE;
}

}  // namespace

std::wstring MessageBoxText(std::wstring_view text) {
    std::wstring s(text);
    s += kPromptTrailer;
    return s;
}

int PromptsClosedAtDeadline() { return closedAtDeadline; }

void ShowInfo(HWND owner, std::wstring_view text, PromptDeadline deadline) {
    DeadlineTimer timer(deadline, kAnswerOk);
    MessageBoxW(owner, MessageBoxText(text).c_str(), kInfoCaption, MessageBoxStyle(MB_OK | MB_ICONINFORMATION));
}

void ShowError(HWND owner, std::wstring_view text, PromptDeadline deadline) {
    DeadlineTimer timer(deadline, kAnswerOk);
    MessageBoxW(owner, MessageBoxText(text).c_str(), kErrorCaption, MessageBoxStyle(MB_OK | MB_ICONWARNING));
}

void ShowPlainMessage(HWND owner, std::wstring_view caption, std::wstring_view text, PromptDeadline deadline) {
    DeadlineTimer timer(deadline, kAnswerOk);
    MessageBoxW(owner, std::wstring(text).c_str(), std::wstring(caption).c_str(), MessageBoxStyle(MB_OK));
}

int AskQuestion(HWND owner, std::wstring_view text, int style, PromptDeadline deadline) {
    DeadlineTimer timer(deadline, kAnswerCancel);
    return MessageBoxW(owner, MessageBoxText(text).c_str(), kQuestionCaption, MessageBoxStyle(style));
}

std::wstring_view ChoiceCaption(ChoiceKind kind) {
    switch (kind) {
        case ChoiceKind::Error: return L"Error";
        case ChoiceKind::Warning: return L"Warning";
        case ChoiceKind::Confirmation: return L"Confirm";
        case ChoiceKind::Information: return L"Information";
    }
    return L"Fendra";
}

int ChoiceEscapeAnswer(unsigned buttons) {
    if (buttons & kButtonCancel) return kAnswerCancel;
    if (buttons & kButtonNo) return kAnswerNo;
    return kAnswerNone;
}

int ShowChoiceDialog(HWND owner, ChoiceKind kind, unsigned buttons, std::wstring_view text,
                     PromptDeadline deadline) {
    std::vector<const ButtonInfo*> shown;
    for (const ButtonInfo& b : kButtons)
        if (buttons & b.bit) shown.push_back(&b);
    // Index 2 is the OK entry, so it must follow any reordering of kButtons. The list is then
    // never empty, which front() and size() - 1 below rely on.
    if (shown.empty()) shown.push_back(&kButtons[2]);  // at least OK

    ChoiceState state;
    state.escapeAnswer = ChoiceEscapeAnswer(buttons);
    // Precedence, not dialog order: Abort, Retry and Ignore give Retry. Without OK, Yes or Retry
    // the leftmost button is the default, so No and Cancel give No.
    state.defaultAnswer = (buttons & kButtonOk)    ? kAnswerOk
                          : (buttons & kButtonYes) ? kAnswerYes
                          : (buttons & kButtonRetry) ? kAnswerRetry
                                                   : shown.front()->answer;
    switch (kind) {
        case ChoiceKind::Error: state.icon = IDI_ERROR; break;
        case ChoiceKind::Warning: state.icon = IDI_WARNING; break;
        case ChoiceKind::Confirmation: state.icon = IDI_QUESTION; break;
        case ChoiceKind::Information: state.icon = IDI_INFORMATION; break;
    }

    const SIZE textSize = EstimateTextSize(text);
    const short buttonsWidth =
        static_cast<short>(shown.size() * kButtonWidth + (shown.size() - 1) * kButtonGap);
    const short textX = kMargin + kIconSize + kMargin;
    // The wider of the text row and the button row wins: three buttons take 3 * 50 + 2 * 4 = 158,
    // with margins 174, against 38 + 120 + 8 = 166 for the shortest text.
    const short width = static_cast<short>(std::max<int>(textX + textSize.cx + kMargin, buttonsWidth + 2 * kMargin));
    const short textHeight = static_cast<short>(std::max<int>(textSize.cy, kIconSize));
    const short buttonY = static_cast<short>(kMargin + textHeight + kMargin);
    const short height = static_cast<short>(buttonY + kButtonHeight + kMargin);

    DWORD style = DS_MODALFRAME | WS_POPUP | WS_CAPTION;
    if (state.escapeAnswer != kAnswerNone) style |= WS_SYSMENU;
    DialogBuilder builder(ChoiceCaption(kind), style, WS_EX_TOPMOST, width, height);
    builder.AddIconPlaceholder(kIconId, kMargin, kMargin);
    builder.AddStatic(text, kTextId, textX, kMargin, static_cast<short>(textSize.cx), textHeight);
    short x = static_cast<short>((width - buttonsWidth) / 2);
    for (const ButtonInfo* b : shown) {
        builder.AddButton(b->caption, static_cast<WORD>(b->answer), x, buttonY, kButtonWidth, kButtonHeight,
                          b->answer == state.defaultAnswer);
        x = static_cast<short>(x + kButtonWidth + kButtonGap);
    }
    // Yes and No without a deadline answer end in No, although Yes is the default button; OK alone
    // ends in OK.
    DeadlineTimer timer(deadline, state.escapeAnswer != kAnswerNone ? state.escapeAnswer : state.defaultAnswer);
    INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), builder.Template(), owner, ChoiceProc,
                                             reinterpret_cast<LPARAM>(&state));
    // The call gives -1 when the dialog cannot be created and 0 for an invalid owner; both count
    // as Esc, or as Cancel where Esc has no answer.
    if (result <= 0) return state.escapeAnswer != kAnswerNone ? state.escapeAnswer : kAnswerCancel;
    return static_cast<int>(result);
}

std::optional<std::wstring> ShowInputQuery(HWND owner, std::wstring_view caption, std::wstring_view prompt,
                                           std::wstring_view value, PromptDeadline deadline) {
    constexpr short kWidth = 220;
    const SIZE promptSize = EstimateTextSize(prompt);
    const short promptHeight = static_cast<short>(std::max<int>(8, promptSize.cy));
    const short editY = static_cast<short>(kMargin + promptHeight + 4);
    const short buttonY = static_cast<short>(editY + 14 + kMargin);
    const short height = static_cast<short>(buttonY + kButtonHeight + kMargin);

    DialogBuilder builder(caption, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_TOPMOST, kWidth,
                          height);
    builder.AddStatic(prompt, kTextId, kMargin, kMargin, kWidth - 2 * kMargin, promptHeight);
    builder.AddEdit(value, kEditId, kMargin, editY, kWidth - 2 * kMargin, 14);
    const short right = kWidth - kMargin;
    // Aligned to the right: with the edge at 212, OK starts at 108 and Cancel at 162.
    builder.AddButton(L"OK", IDOK, static_cast<short>(right - 2 * kButtonWidth - kButtonGap), buttonY, kButtonWidth,
                      kButtonHeight, true);
    builder.AddButton(L"Cancel", IDCANCEL, static_cast<short>(right - kButtonWidth), buttonY, kButtonWidth,
                      kButtonHeight, false);

    InputState state;
    state.value = std::wstring(value);
    // Overwrites the caller's answer in this by-value copy. If expiry ended with IDOK, the
    // unedited initial value would be returned as though confirmed.
    deadline.answer = IDCANCEL;
    DeadlineTimer timer(deadline, IDCANCEL);
    INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), builder.Template(), owner, InputProc,
                                             reinterpret_cast<LPARAM>(&state));
    if (result != IDOK) return std::nullopt;
    return state.value;
}
