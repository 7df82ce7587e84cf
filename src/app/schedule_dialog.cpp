#include "app/schedule_dialog.h"

#include "system/caught.h"
#include "system/dialog_builder.h"
#include "system/launch.h"
#include "system/path_text.h"

namespace {

constexpr short kWidth = 262;
constexpr short kMargin = 7;
constexpr short kButtonWidth = 50;
constexpr short kButtonHeight = 14;
// The task scheduler's own window, where a run without log-on is set (it
// asks for the password there).
constexpr wchar_t kSchedulerConsole[] = L"taskschd.msc";
constexpr TaskPlan kDefaultPlan{TaskSchedule::Daily, 20, 0, 0, false};

struct DialogState {
    TaskPlan plan;
    bool hasTask = false;
    ScheduleDialogResult result;
};

std::wstring Two(int n) { return std::wstring{static_cast<wchar_t>(L'0' + n / 10), static_cast<wchar_t>(L'0' + n % 10)}; }

void EnableForSchedule(HWND dialog) {
    const bool weekly = IsDlgButtonChecked(dialog, kScheduleWeekly) == BST_CHECKED;
    const bool logOn = IsDlgButtonChecked(dialog, kScheduleAtLogOn) == BST_CHECKED;
    for (int d = 0; d < 7; ++d) EnableWindow(GetDlgItem(dialog, kScheduleFirstDay + d), weekly);
    EnableWindow(GetDlgItem(dialog, kScheduleTime), !logOn);
    EnableWindow(GetDlgItem(dialog, kScheduleTimeLabel), !logOn);
}

void ShowPlan(HWND dialog, const TaskPlan& plan) {
    const int radio = plan.schedule == TaskSchedule::Daily    ? kScheduleDaily
                      : plan.schedule == TaskSchedule::Weekly ? kScheduleWeekly
                                                              : kScheduleAtLogOn;
    CheckRadioButton(dialog, kScheduleDaily, kScheduleAtLogOn, radio);
    // A start at log-on keeps the proposed time for a change to a time.
    const TaskPlan& timed = plan.schedule == TaskSchedule::AtLogOn ? kDefaultPlan : plan;
    SetDlgItemTextW(dialog, kScheduleTime, (Two(timed.hour) + L":" + Two(timed.minute)).c_str());
    // Weekdays proposed Monday to Friday until chosen.
    const unsigned days = plan.schedule == TaskSchedule::Weekly ? plan.weekdays : 0x3Eu;
    for (int d = 0; d < 7; ++d)
        CheckDlgButton(dialog, kScheduleFirstDay + d, (days & (1u << d)) ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kScheduleBattery, plan.alsoOnBattery ? BST_CHECKED : BST_UNCHECKED);
    EnableForSchedule(dialog);
}

std::wstring ItemText(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(item)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(item, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The plan the controls show, or nothing after telling what is missing.
std::optional<TaskPlan> ReadPlan(HWND dialog) {
    TaskPlan plan;
    plan.schedule = IsDlgButtonChecked(dialog, kScheduleAtLogOn) == BST_CHECKED  ? TaskSchedule::AtLogOn
                    : IsDlgButtonChecked(dialog, kScheduleWeekly) == BST_CHECKED ? TaskSchedule::Weekly
                                                                                  : TaskSchedule::Daily;
    plan.alsoOnBattery = IsDlgButtonChecked(dialog, kScheduleBattery) == BST_CHECKED;
    if (plan.schedule == TaskSchedule::AtLogOn) return plan;
    const auto time = ParseTimeOfDay(ItemText(dialog, kScheduleTime));
    if (!time) {
        MessageBoxW(dialog, L"Type the time of day as hours and minutes, for example 20:00.", L"Fendra information",
                    MB_OK | MB_ICONINFORMATION);
        SetFocus(GetDlgItem(dialog, kScheduleTime));
        return std::nullopt;
    }
    plan.hour = time->first;
    plan.minute = time->second;
    if (plan.schedule == TaskSchedule::Weekly) {
        for (int d = 0; d < 7; ++d)
            if (IsDlgButtonChecked(dialog, kScheduleFirstDay + d) == BST_CHECKED) plan.weekdays |= 1u << d;
        if (!plan.weekdays) {
            MessageBoxW(dialog, L"Choose at least one day of the week.", L"Fendra information",
                        MB_OK | MB_ICONINFORMATION);
            return std::nullopt;
        }
    }
    return plan;
}

void CentreOnOwner(HWND dialog) {
    RECT area{}, own{};
    HWND owner = GetWindow(dialog, GW_OWNER);
    if (!owner || IsIconic(owner) || !GetWindowRect(owner, &area))
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    GetWindowRect(dialog, &own);
    const int w = own.right - own.left, h = own.bottom - own.top;
    SetWindowPos(dialog, nullptr, area.left + (area.right - area.left - w) / 2,
                 area.top + (area.bottom - area.top - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

INT_PTR CALLBACK ScheduleProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
        switch (message) {
            case WM_INITDIALOG:
                SetWindowLongPtrW(dialog, DWLP_USER, lParam);
                state = reinterpret_cast<DialogState*>(lParam);
                SendDlgItemMessageW(dialog, kScheduleTime, EM_SETLIMITTEXT, 5, 0);
                ShowPlan(dialog, state->plan);
                EnableWindow(GetDlgItem(dialog, kScheduleRemove), state->hasTask);
                CentreOnOwner(dialog);
                return TRUE;
            case WM_COMMAND: {
                if (!state) break;
                const int id = LOWORD(wParam);
                if (id == kScheduleDaily || id == kScheduleWeekly || id == kScheduleAtLogOn) {
                    // The three choices lie in groups of their own (the
                    // weekdays between them), so they are kept exclusive here.
                    CheckRadioButton(dialog, kScheduleDaily, kScheduleAtLogOn, id);
                    EnableForSchedule(dialog);
                    return TRUE;
                }
                if (id == kScheduleOpenScheduler) {
                    OpenWithShell(kSchedulerConsole);
                    return TRUE;
                }
                if (id == kScheduleRemove) {
                    state->result.choice = ScheduleChoice::Remove;
                    EndDialog(dialog, id);
                    return TRUE;
                }
                if (id == IDOK) {
                    if (const auto plan = ReadPlan(dialog)) {
                        state->result = {ScheduleChoice::Schedule, *plan};
                        EndDialog(dialog, id);
                    }
                    return TRUE;
                }
                if (id == IDCANCEL) {
                    EndDialog(dialog, id);
                    return TRUE;
                }
                break;
            }
        }
    } catch (...) {
        LogCaughtException(L"the Schedule dialog");
        EndDialog(dialog, IDCANCEL);
    }
    return FALSE;
}

}  // namespace

std::optional<std::pair<int, int>> ParseTimeOfDay(std::wstring_view text) {
    while (!text.empty() && text.front() == L' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == L' ') text.remove_suffix(1);
    const size_t sep = text.find_first_of(L":.");
    if (sep == std::wstring_view::npos || sep == 0 || sep > 2 || text.size() - sep - 1 != 2) return std::nullopt;
    auto number = [](std::wstring_view digits) {
        int n = 0;
        for (wchar_t c : digits) {
            if (c < L'0' || c > L'9') return -1;
            n = n * 10 + (c - L'0');
        }
        return n;
    };
    const int hour = number(text.substr(0, sep));
    const int minute = number(text.substr(sep + 1));
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return std::nullopt;
    return std::pair{hour, minute};
}

ScheduleDialogResult ShowScheduleDialog(HWND owner, const std::wstring& batchFile,
                                        const std::optional<BatchFileTask>& task) {
    using Item = DialogBuilder::ItemClass;
    const std::wstring name(LastPathComponent(batchFile));
    const std::wstring_view ext = FileExtension(name);
    const std::wstring report = name.substr(0, name.size() - ext.size()) + L".txt";

    DialogState state;
    state.hasTask = task.has_value();
    state.plan = task && task->task.definition.plan ? *task->task.definition.plan : kDefaultPlan;
    if (task) state.plan.alsoOnBattery = task->task.definition.alsoOnBattery;

    const short inner = kWidth - 2 * kMargin;
    short y = kMargin;
    DialogBuilder b(L"Schedule " + name, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, kWidth, 200);
    b.AddStatic(L"Runs " + name + L" by itself, as the task scheduler's task \"" + name +
                    L"\": minimised, without waiting for answers, and saves its report as " + report +
                    L" beside it.",
                kScheduleIntro, kMargin, y, inner, 26);
    y += 30;
    b.AddItem(Item::Button, L"Every &day", kScheduleDaily, WS_TABSTOP | WS_GROUP | BS_RADIOBUTTON, kMargin, y,
              80, 10);
    y += 14;
    b.AddItem(Item::Button, L"On these days of the &week:", kScheduleWeekly, WS_TABSTOP | BS_RADIOBUTTON, kMargin, y, 110, 10);
    y += 12;
    // Monday first, as a week is read.
    for (int k = 0; k < 7; ++k) {
        const int day = (k + 1) % 7;
        b.AddItem(Item::Button, WeekdayName(day), static_cast<WORD>(kScheduleFirstDay + day),
                  WS_TABSTOP | (k == 0 ? WS_GROUP : 0) | BS_AUTOCHECKBOX, static_cast<short>(kMargin + 12 + k * 34), y,
                  32, 10);
    }
    y += 14;
    b.AddItem(Item::Button, L"At &log-on", kScheduleAtLogOn, WS_TABSTOP | WS_GROUP | BS_RADIOBUTTON, kMargin, y,
              80, 10);
    y += 16;
    // A label with a mnemonic: the key moves to the time field after it.
    b.AddItem(Item::Static, L"&Time (hh:mm):", kScheduleTimeLabel, SS_LEFT, kMargin, static_cast<short>(y + 2), 60, 8);
    b.AddItem(Item::Edit, L"", kScheduleTime, WS_TABSTOP | WS_GROUP | WS_BORDER | ES_AUTOHSCROLL,
              static_cast<short>(kMargin + 62), y, 34, 12);
    y += 18;
    b.AddItem(Item::Button, L"Also when on &battery", kScheduleBattery, WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX,
              kMargin, y, 140, 10);
    y += 16;
    b.AddStatic(task ? TaskDescription(*task) : L"Not scheduled yet.", kScheduleState, kMargin, y, inner, 18);
    y += 22;
    b.AddStatic(L"The task runs while you are logged on. To run it also when you are not, change the task in the "
                L"task scheduler (\"Run whether user is logged on or not\").",
                kScheduleLogOnNote, kMargin, y, inner - 80, 34);
    b.AddButton(L"Task &Scheduler...", kScheduleOpenScheduler, static_cast<short>(kWidth - kMargin - 72), y, 72,
                kButtonHeight, false);
    y += 40;
    b.AddButton(L"&Remove task", kScheduleRemove, kMargin, y, 60, kButtonHeight, false);
    b.AddButton(L"OK", IDOK, static_cast<short>(kWidth - kMargin - 2 * kButtonWidth - 4), y, kButtonWidth,
                kButtonHeight, true);
    b.AddButton(L"Cancel", IDCANCEL, static_cast<short>(kWidth - kMargin - kButtonWidth), y, kButtonWidth,
                kButtonHeight, false);
    y += kButtonHeight + kMargin;
    b.SetHeight(y);

    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), b.Template(), owner, ScheduleProc,
                            reinterpret_cast<LPARAM>(&state));
    return state.result;
}
