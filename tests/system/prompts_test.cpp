// The prompts, the wait window and program starts, on real windows. Dialogs
// are answered from a thread timer of the test's own thread, which their
// modal loops dispatch: no second thread, no fixed sleeps.
#include "system/prompts.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "support/scripted_host.h"
#include "support/test_tree.h"
#include "system/dialog_builder.h"
#include "system/in_range.h"
#include "system/launch.h"
#include "system/wait_window.h"

namespace {

// Sizes the buffer from the reported length plus one for the terminator, then shrinks it to the
// count really copied, since the reported length may be larger than the text. A window without
// text gives an empty string.
std::wstring TextOf(HWND window) {
    int len = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(len) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), len + 1)));
    return text;
}

// Works in a fixed buffer of 64 characters, so a longer class name comes back cut. The array
// starts zeroed, and a failed call therefore yields an empty string.
std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// The visible dialog of this thread, if one is up.
HWND FindThreadDialog() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM p) -> BOOL {
            // #32770 is the system's window class for dialogs, message boxes included, so one
            // search serves the custom prompts and the plain boxes alike. Hidden dialogs are
            // passed over.
            if (IsWindowVisible(w) && ClassOf(w) == L"#32770") {
                *reinterpret_cast<HWND*>(p) = w;
                // FALSE ends the enumeration, so the first match stands; without a match `found`
                // stays null.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> out;
    // The enumeration goes down into children of children too, so a nested control would also be
    // in the list.
    EnumChildWindows(
        parent,
        [](HWND w, LPARAM p) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&out));
    return out;
}

// Runs `act` on the dialog once it is up, from a timer of this thread. After
// ten seconds without a dialog the timer gives up.
class DialogAnswerer {
public:
    // `seenTicks`: how many ticks the dialog must have been up before acting.
    explicit DialogAnswerer(std::function<void(HWND)> act, int seenTicks = 0) : seenTicks_(seenTicks) {
        // A timer callback without a window gets no user pointer, so Tick reaches its object
        // through this static. The answerer built last is the one served: build it just before its
        // prompt, and a second one only after the first has acted.
        current_ = this;
        act_ = std::move(act);
        // Must run before the prompt is opened, because the prompt call blocks until it is
        // answered. With a null window the system picks the timer's id and returns it, and that id
        // is needed to kill the timer.
        timer_ = SetTimer(nullptr, 0, 30, &DialogAnswerer::Tick);
    }
    ~DialogAnswerer() {
        // A zero id means Tick has already killed the timer, after acting or after giving up.
        if (timer_) KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    [[nodiscard]] bool acted() const { return acted_; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        DialogAnswerer* self = current_;
        if (!self || self->acted_) return;
        HWND dialog = FindThreadDialog();
        // Post-decrement: with seenTicks 15, fifteen ticks return here and the sixteenth acts,
        // about 480 ms after the dialog shows. With 0 the first tick that sees the dialog acts.
        // These ticks do not count towards giving up.
        if (dialog && self->seenTicks_-- > 0) return;
        if (dialog) {
            // The flag is set and the timer killed before the action runs, so an action that
            // dispatches messages cannot be entered a second time.
            self->acted_ = true;
            KillTimer(nullptr, self->timer_);
            self->timer_ = 0;
            self->act_(dialog);
        } else if (++self->ticks_ > 330) {
            // 330 ticks of 30 ms are about the ten seconds. acted() then stays false, which is how
            // a test learns that no dialog came up.
            KillTimer(nullptr, self->timer_);
            self->timer_ = 0;
        }
    }
    static inline DialogAnswerer* current_ = nullptr;
    std::function<void(HWND)> act_;
    UINT_PTR timer_ = 0;
    int ticks_ = 0;
    int seenTicks_ = 0;
    bool acted_ = false;
};

// Posts rather than sends, so the action returns from the timer callback before the dialog handles
// the press and ends. For an id without a button, such as IDCANCEL in a Yes/No dialog, GetDlgItem
// gives null and the message looks like the command Esc produces.
void Click(HWND dialog, int id) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

}  // namespace

// What stands before the first tab goes behind the fixed " Please WAIT ... " prefix into the
// caption, and what follows is the label, further tabs included. Without a tab the whole text is
// the label and hasCaption is false, which lets an open window keep its old caption.
TEST(WaitText, SplitsAtTheFirstTab) {
    WaitTextParts copy = SplitWaitText(L"0:12  1,234 kB\t 5 MB  C:\\data\\big.iso\tmore");
    EXPECT_TRUE(copy.hasCaption);
    EXPECT_EQ(copy.caption, L" Please WAIT ... 0:12  1,234 kB");
    EXPECT_EQ(copy.label, L" 5 MB  C:\\data\\big.iso\tmore");
    WaitTextParts plain = SplitWaitText(L"Testing network location");
    EXPECT_FALSE(plain.hasCaption);
    EXPECT_EQ(plain.label, L"Testing network location");
}

TEST(WaitWindow, ShowsWithoutFocusAndKeepsTheCaptionOfATablessText) {
    // An owner standing in for the main window, active and focused.
    HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 50, 700, 500,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(owner);
    SetForegroundWindow(owner);
    SetActiveWindow(owner);
    // Read after the activation calls and compared after Show. GetActiveWindow looks at this
    // thread's own windows, so the check holds even when the system refuses to bring the owner to
    // the foreground.
    HWND activeBefore = GetActiveWindow();

    WaitWindow wait;
    wait.Show(owner, 0, L"0:01  100 kB\tcopying a.txt");
    ASSERT_TRUE(wait.IsOpen());
    EXPECT_EQ(wait.Caption(), L" Please WAIT ... 0:01  100 kB");
    EXPECT_EQ(wait.Label(), L"copying a.txt");
    EXPECT_TRUE(IsWindowVisible(wait.Handle()));
    EXPECT_EQ(GetActiveWindow(), activeBefore);
    EXPECT_TRUE(GetWindowLongPtrW(wait.Handle(), GWL_EXSTYLE) & WS_EX_NOACTIVATE);
    EXPECT_FALSE(GetWindowLongPtrW(wait.Handle(), GWL_STYLE) & WS_SYSMENU);

    RECT r{}, client{};
    GetWindowRect(wait.Handle(), &r);
    GetClientRect(wait.Handle(), &client);
    // The place follows the owner, created at 100,50: 100 + 35 = 135 and 50 + 330 = 380. Moving
    // the owner above means changing these numbers as well.
    EXPECT_EQ(r.left, 135);
    EXPECT_EQ(r.top, 380);
    EXPECT_EQ(r.right - r.left, 645);
    EXPECT_EQ(client.bottom, 36);

    // A second Show on an open window updates it in place: the label changes, and the caption of
    // the first call stays because this text has no tab.
    wait.Show(owner, 0, L"second file");
    EXPECT_EQ(wait.Caption(), L" Please WAIT ... 0:01  100 kB");
    EXPECT_EQ(wait.Label(), L"second file");

    EXPECT_TRUE(wait.Close());
    EXPECT_FALSE(wait.IsOpen());
    // Close reports whether there was a window to close, so the second call returns false and does
    // no harm.
    EXPECT_FALSE(wait.Close());
    DestroyWindow(owner);
}

TEST(WaitWindow, TheLabelUsesArialOf16Pixels) {
    WaitWindow wait;
    wait.Show(nullptr, 1, L"x");
    ASSERT_TRUE(wait.IsOpen());
    // Takes the first child window, so the label has to stay first if the wait window ever gets
    // more controls.
    HWND label = GetWindow(wait.Handle(), GW_CHILD);
    ASSERT_TRUE(label);
    LOGFONTW font{};
    // A control still using the system font answers WM_GETFONT with null; GetObjectW then returns
    // 0 and the test stops here.
    ASSERT_TRUE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)), sizeof(font), &font));
    EXPECT_STREQ(font.lfFaceName, L"Arial");
    // A negative height means the height of the characters without the internal leading; +16 would
    // ask for a smaller font fitted into a 16-pixel cell.
    EXPECT_EQ(font.lfHeight, -16);
    EXPECT_TRUE(wait.Close());
}

// The second argument decides: 0 and 1 open a window in the tests above, while 2 opens none,
// whatever the text. Close then has nothing to close and returns false.
TEST(WaitWindow, NoneInAnUnattendedRun) {
    WaitWindow wait;
    wait.Show(nullptr, 2, L"caption\tlabel");
    EXPECT_FALSE(wait.IsOpen());
    EXPECT_FALSE(wait.Close());
}

// Walks the raw memory block as the dialog manager would: a fixed header, the variable-length
// words, then the items, each starting on a 4-byte boundary. A misplaced item would make the
// system read the wrong bytes as its style, position and id.
TEST(DialogBuilder, EmitsAnAlignedTemplateWithItsItems) {
    DialogBuilder b(L"Odd caption", WS_POPUP | WS_CAPTION, 0, 200, 80, L"MS Shell Dlg", 8);
    b.AddStatic(L"abc", 10, 5, 5, 100, 8);  // odd-length texts force padding
    b.AddButton(L"OK", IDOK, 5, 40, 50, 14, true);
    b.AddEdit(L"ab", 11, 5, 20, 100, 12);
    const auto* t = b.Template();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(t) % 4, 0u);
    // Tells the dialog manager that a point size and a face name follow the caption; without the
    // bit it would read those words as the start of the first item.
    EXPECT_TRUE(t->style & DS_SETFONT);
    EXPECT_EQ(t->cdit, 3);
    EXPECT_EQ(t->cx, 200);
    EXPECT_EQ(t->cy, 80);
    ASSERT_EQ(b.ItemCount(), 3);
    const auto* bytes = reinterpret_cast<const BYTE*>(t);
    // The predefined class numbers for static, button and edit, in the order the items were added
    // above. The ids below follow the same order.
    const WORD atoms[] = {0x0082, 0x0080, 0x0081};
    const WORD ids[] = {10, IDOK, 11};
    for (int i = 0; i < 3; ++i) {
        size_t offset = b.ItemOffsetsForTesting()[static_cast<size_t>(i)];
        EXPECT_EQ(offset % 4, 0u) << i;
        // Stops before the item is read if its offset lies beyond the template.
        ASSERT_LT(offset, b.SizeInBytes());
        const auto* item = reinterpret_cast<const DLGITEMTEMPLATE*>(bytes + offset);
        EXPECT_EQ(item->id, ids[i]);
        EXPECT_TRUE(item->style & WS_CHILD);
        // The class field follows the fixed part of the item directly, without padding. 0xFFFF
        // announces a predefined class number instead of a class name.
        const auto* cls = reinterpret_cast<const WORD*>(item + 1);
        EXPECT_EQ(cls[0], 0xFFFF);
        EXPECT_EQ(cls[1], atoms[i]);
    }
    // The caption follows the menu and class words.
    const auto* words = reinterpret_cast<const wchar_t*>(reinterpret_cast<const WORD*>(t + 1) + 2);
    // Holds while menu and class are a single zero word each; a name in either would push the
    // caption further back.
    EXPECT_STREQ(words, L"Odd caption");
}

// Runs one dialog per row, with the answerer reading the controls and pressing a button from
// inside the modal loop. The expected numbers are written out, so a changed answer constant shows
// up here. IDCANCEL gives 2 where Cancel is offered, and 7 where No is offered without Cancel.
TEST(ChoiceDialog, ShowsTheButtonSetAndReturnsTheAnswerNumbers) {
    struct Case {
        const char* name;
        unsigned buttons;
        int press;  // a button id, or IDCANCEL for Esc / close
        int expected;
    };
    const Case cases[] = {
        {"read-only target: All", kButtonYes | kButtonNo | kButtonAll, kAnswerAll, 8},
        {"copy error: Retry", kButtonAbort | kButtonRetry | kButtonIgnore | kButtonAll, kAnswerRetry, 4},
        {"copy error: Ignore", kButtonAbort | kButtonRetry | kButtonIgnore | kButtonAll, kAnswerIgnore, 5},
        {"copy error: Abort", kButtonAbort | kButtonRetry | kButtonIgnore | kButtonAll, kAnswerAbort, 3},
        {"missing source: No to all", kButtonYes | kButtonNo | kButtonAbort | kButtonNoToAll, kAnswerNoToAll, 9},
        {"delete selected: Esc is Cancel", kButtonYes | kButtonCancel, IDCANCEL, 2},
        {"non-empty dir: Esc is Cancel", kButtonYes | kButtonNo | kButtonCancel | kButtonAll, IDCANCEL, 2},
        {"batch file: Esc is No", kButtonYes | kButtonNo, IDCANCEL, 7},
        {"batch file: Yes", kButtonYes | kButtonNo, kAnswerYes, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<int> shownIds;
        std::wstring shownText, caption;
        // Captures the locals above by reference and runs while ShowChoiceDialog blocks, so they
        // are filled by the time that call returns.
        DialogAnswerer answer([&](HWND dialog) {
            caption = TextOf(dialog);
            for (HWND child : Children(dialog)) {
                std::wstring cls = ClassOf(child);
                if (_wcsicmp(cls.c_str(), L"Button") == 0) shownIds.insert(GetDlgCtrlID(child));
                // Static controls without text are skipped, so they cannot overwrite the message.
                if (_wcsicmp(cls.c_str(), L"Static") == 0 && !TextOf(child).empty()) shownText = TextOf(child);
            }
            Click(dialog, c.press);
        });
        int result = ShowChoiceDialog(nullptr, ChoiceKind::Confirmation, c.buttons, L"Delete it ?");
        // Checked first, because without an answered dialog the collected texts and ids mean
        // nothing.
        ASSERT_TRUE(answer.acted());
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(caption, L"Confirm");
        EXPECT_EQ(shownText, L"Delete it ?");
        std::set<int> expectedIds;
        // Translates the button bits into control ids, which are also the answer numbers. Yes, No
        // and All give {6, 7, 8}. Comparing whole sets catches a surplus button as well as a
        // lacking one.
        for (auto [bit, id] : {std::pair{kButtonYes, 6}, {kButtonNo, 7}, {kButtonOk, 1}, {kButtonCancel, 2},
                               {kButtonAbort, 3}, {kButtonRetry, 4}, {kButtonIgnore, 5}, {kButtonAll, 8},
                               {kButtonNoToAll, 9}})
            if (c.buttons & bit) expectedIds.insert(id);
        EXPECT_EQ(shownIds, expectedIds);
    }
}

TEST(ChoiceDialog, EscIsIgnoredWithoutCancelOrNo) {
    // Posted messages arrive in order, so the Esc command is handled before the click. Had it
    // closed the dialog, the result would not be kAnswerIgnore.
    DialogAnswerer answer([](HWND dialog) {
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        Click(dialog, kAnswerIgnore);
    });
    EXPECT_EQ(ShowChoiceDialog(nullptr, ChoiceKind::Error,
                               kButtonAbort | kButtonRetry | kButtonIgnore | kButtonAll, L"Copy failed"),
              kAnswerIgnore);
    EXPECT_TRUE(answer.acted());
}

TEST(MessageBoxes, QuestionShowsTheTextWithTrailingBlanks) {
    std::wstring caption;
    std::vector<std::wstring> texts;
    DialogAnswerer answer([&](HWND box) {
        caption = TextOf(box);
        for (HWND child : Children(box))
            if (_wcsicmp(ClassOf(child).c_str(), L"Static") == 0) texts.push_back(TextOf(child));
        Click(box, IDNO);
    });
    EXPECT_EQ(AskQuestion(nullptr, L"Save options ?", kStyleYesNoQuestion), IDNO);
    EXPECT_EQ(caption, L"Fendra question");
    // Three blanks are appended to the text. The whole list is searched because a message box may
    // hold other static controls, such as its icon.
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"Save options ?   "), texts.end());
    // The box gets the topmost style on top of the caller's.
    EXPECT_EQ(MessageBoxStyle(36), 36u | 0x40000u);
}

TEST(InputQuery, ReturnsTheEditedTextOnOkAndNothingOnCancel) {
    DialogAnswerer ok([](HWND dialog) {
        for (HWND child : Children(dialog))
            if (_wcsicmp(ClassOf(child).c_str(), L"Edit") == 0) SetWindowTextW(child, L"Neuer Ordner ä");
        Click(dialog, IDOK);
    });
    auto value = ShowInputQuery(nullptr, L"Make new dir >", L"D:\\target", L"NewDir");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, L"Neuer Ordner ä");

    std::wstring proposed;
    // Replaces the first answerer as the one served. That is fine here: the first has acted and
    // its timer is gone.
    DialogAnswerer cancel([&](HWND dialog) {
        for (HWND child : Children(dialog))
            if (_wcsicmp(ClassOf(child).c_str(), L"Edit") == 0) proposed = TextOf(child);
        Click(dialog, IDCANCEL);
    });
    // Cancel gives no value even though the edit field holds the proposed text, so callers can
    // tell it from an empty input.
    EXPECT_FALSE(ShowInputQuery(nullptr, L"Make new dir >", L"D:\\target", L"NewDir").has_value());
    EXPECT_EQ(proposed, L"NewDir");
}

// Every prompt kind with a one-second deadline: unanswered it closes itself
// with the deadline's answer and is counted; a person who answers in time
// gets the answer of the button pressed, as without a deadline.
TEST(PromptDeadline, UnansweredPromptsCloseWithTheSafeAnswerAndAnsweredOnesKeepThePersonsAnswer) {
    struct Case {
        const char* name;
        int safeAnswer;
        int personPresses;  // a button of the prompt
        // Brings the prompts to one signature. The info box has no result and counts as 0, and the
        // input query counts as 1 when it returns a value; the others hand on their answer number.
        std::function<int(PromptDeadline)> show;
        int unansweredResult;
        int answeredResult;
    };
    const Case cases[] = {
        {"info box", kAnswerOk, IDOK,
         [](PromptDeadline d) { ShowInfo(nullptr, L"Restore location not exists (skipped) x", d); return 0; }, 0, 0},
        {"question", kAnswerNo, IDYES,
         [](PromptDeadline d) { return AskQuestion(nullptr, L"Process line:", kStyleYesNoCancelQuestion, d); },
         kAnswerNo, kAnswerYes},
        {"danger question", kAnswerCancel, IDOK,
         [](PromptDeadline d) { return AskQuestion(nullptr, L"WARNING: Source data will be lost ?", 49, d); },
         kAnswerCancel, kAnswerOk},
        {"choice", kAnswerIgnore, kAnswerRetry,
         [](PromptDeadline d) {
             return ShowChoiceDialog(nullptr, ChoiceKind::Error, kButtonAbort | kButtonRetry | kButtonIgnore, L"x", d);
         },
         kAnswerIgnore, kAnswerRetry},
        {"input", kAnswerCancel, IDOK,
         [](PromptDeadline d) { return ShowInputQuery(nullptr, L"Specify drive", L"r", L"r", d) ? 1 : 0; }, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PromptDeadline deadline{1, c.safeAnswer};

        // The count runs on across prompts, so the checks compare with its value at the start of
        // the row.
        const int closedBefore = PromptsClosedAtDeadline();
        const ULONGLONG start = GetTickCount64();
        EXPECT_EQ(c.show(deadline), c.unansweredResult);
        // The tick count moves in steps of several milliseconds, so the lower bound leaves 100 ms
        // of slack below the full second.
        EXPECT_GE(GetTickCount64() - start, 900u);
        EXPECT_EQ(PromptsClosedAtDeadline(), closedBefore + 1);

        // The person sees the seconds left in the caption, and answers.
        std::wstring caption;
        // Acts after fifteen ticks, about half a second, which leaves the countdown time to appear
        // in the caption and is still well within the three-second deadline used below.
        DialogAnswerer person([&](HWND dialog) {
            caption = TextOf(dialog);
            Click(dialog, c.personPresses);
        }, 15);
        EXPECT_EQ(c.show(PromptDeadline{3, c.safeAnswer}), c.answeredResult);
        EXPECT_TRUE(person.acted());
        EXPECT_NE(caption.find(L"  (closes in "), std::wstring::npos) << std::string(caption.begin(), caption.end());
        // Still one more than at the start: the unanswered prompt was counted, the answered one
        // was not.
        EXPECT_EQ(PromptsClosedAtDeadline(), closedBefore + 1);
    }
}

TEST(RunProgram, AFailedStartIsToldWithTheSystemCode) {
    struct Case {
        std::wstring program;
        std::wstring arguments;
        unsigned code;
    };
    const Case cases[] = {
        {L"C:\\no-such-folder\\missing.exe", L"/x", 2},
        {L"missing-program-xyz.exe", L"", 2},
        {L"cmd.exe", L"/c rem " + std::wstring(300, L'x'), 206},  // over the legacy limit: refused
    };
    wchar_t before[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, before);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        ScriptedHost host;
        host.messagesExpected = true;
        unsigned result = RunProgram(host, c.program, c.arguments);
        EXPECT_LT(result, 32u);
        auto infos = host.PromptTexts(ScriptedHost::Prompt::Info);
        ASSERT_EQ(infos.size(), 1u);
        EXPECT_EQ(infos[0], std::to_wstring(c.code) + L"-Unable to Run program: \r\n\r\n" + c.program + L"\r\n\r\n" +
                                c.arguments);
    }
    SetCurrentDirectoryW(before);
}

// A quoted path with a drive makes the program's own folder the current directory, and that stays
// so after the call. The start itself must succeed without a prompt.
TEST(RunProgram, StartsAProgramGivenWithItsDriveFromItsFolder) {
    wchar_t before[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, before);
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    ScriptedHost host;
    unsigned result = RunProgram(host, std::wstring(L"\"") + system + L"\\cmd.exe\"", L"/c exit 0");
    EXPECT_GE(result, 32u);
    EXPECT_TRUE(host.prompts.empty());
    wchar_t now[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, now);
    // Accepts the folder with or without its final backslash, in either case of letters.
    EXPECT_EQ(_wcsicmp(now, (std::wstring(system) + L"\\").c_str()) == 0 || _wcsicmp(now, system) == 0, true)
        << now;
    SetCurrentDirectoryW(before);
}

TEST(InRange, IncludesBothEdges) {
    // Evaluated by the compiler, so InRange has to stay usable in constant expressions; a wrong
    // result breaks the build, not the test run.
    static_assert(InRange(5, 5, 10) && InRange(10, 5, 10) && InRange(7, 5, 10));
    // With the bounds reversed, 6 to 4, the range is empty and 5 is not in it.
    static_assert(!InRange(4, 5, 10) && !InRange(11, 5, 10) && !InRange(5, 6, 4));
}

TEST(RunProgram, AProgramOutsideTheAnsiCodePageStillStarts) {
    // The legacy call would get "?" for the Japanese letters, and a best fit
    // would turn "Ł" into "L" and name a folder that is not there.
    wchar_t before[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, before);
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    // Letters from different scripts, so that no single Western code page holds all the names.
    const wchar_t* const folders[] = {L"日本", L"Łukasz", L"Ωmega"};
    for (size_t i = 0; i < std::size(folders); ++i) {
        const wchar_t* folder = folders[i];
        SCOPED_TRACE(i);
        TestTree tree;
        tree.MakeDir(folder);
        const std::wstring program = tree.Path(std::wstring(folder) + L"\\cmd.exe");
        // Puts a real program into the folder, so a start can succeed only if the path reaches the
        // system unchanged.
        ASSERT_TRUE(CopyFileW((std::wstring(system) + L"\\cmd.exe").c_str(), program.c_str(), FALSE));
        ScriptedHost host;
        EXPECT_GE(RunProgram(host, L"\"" + program + L"\"", L"/c exit 0"), 32u);
        EXPECT_TRUE(host.prompts.empty());
    }
    SetCurrentDirectoryW(before);
}
