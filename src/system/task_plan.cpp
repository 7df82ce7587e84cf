/*
 * Turns a plan and two paths into the texts and dates a scheduled run needs, and reads the
 * argument text back. UnattendedRunAction checks both paths before it quotes the batch file, and
 * BatchFileOfAction takes the same form apart, so the two must change together. NextRunOf tries
 * one day after another and asks WeekdayOf whether a weekly plan runs on it. The functions work on
 * their arguments alone and keep no state between calls.
 */
#include "system/task_plan.h"

#include "system/path_text.h"

namespace {

constexpr std::wstring_view kWeekdayNames[7] = {L"Sun", L"Mon", L"Tue", L"Wed", L"Thu", L"Fri", L"Sat"};

// What in a path would not reach the program as it stands, in words; empty
// when nothing. The task scheduler expands %NAME% in the program, its
// arguments and its folder; a quotation mark would end the quoted argument;
// a control character or a lone surrogate cannot be written into the task's
// definition.
std::wstring UnsafeCharacterIn(std::wstring_view path) {
    for (size_t i = 0; i < path.size(); ++i) {
        const wchar_t c = path[i];
        if (c == L'%') return L"a percent sign (%), which the task scheduler reads as the start of a variable";
        if (c == L'"') return L"a quotation mark (\"), which would end the quoted name";
        if (c < 0x20 || c == 0x7F || c == 0xFFFE || c == 0xFFFF) return L"a control character";
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        const bool low = c >= 0xDC00 && c <= 0xDFFF;
        // A high surrogate with a low one behind it is one valid character. The second half is
        // skipped, or the next pass would take it for a lone surrogate.
        if (high && i + 1 < path.size() && path[i + 1] >= 0xDC00 && path[i + 1] <= 0xDFFF) {
            ++i;
            continue;
        }
        if (high || low) return L"a character that is not valid text";
    }
    return {};
}

// "X:\..." with a letter, or "\\server\share\...": the program reads both
// as a whole path, whatever folder it starts in.
bool IsFullLocalOrSharePath(std::wstring_view path) {
    if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') {
        const wchar_t d = path[0];
        return (d >= L'A' && d <= L'Z') || (d >= L'a' && d <= L'z');
    }
    if (path.size() > 2 && path.substr(0, 2) == L"\\\\" && path[2] != L'?' && path[2] != L'.') {
        const size_t share = path.find(L'\\', 2);
        return share != std::wstring_view::npos && share > 2 && share + 1 < path.size();
    }
    return false;
}

std::wstring Two(int n) { return std::wstring{static_cast<wchar_t>(L'0' + n / 10 % 10), static_cast<wchar_t>(L'0' + n % 10)}; }

std::wstring TimeText(int hour, int minute) { return Two(hour) + L":" + Two(minute); }

}  // namespace

UnattendedActionResult UnattendedRunAction(std::wstring_view program, std::wstring_view batchFile) {
    // One of the two members gets filled: each refusal returns before the action is set.
    UnattendedActionResult result;
    const std::wstring intro = L"This batch file cannot be scheduled:\r\n\r\n" + std::wstring(batchFile) + L"\r\n\r\n";
    if (!IsFullLocalOrSharePath(batchFile) || !SamePath(FileExtension(batchFile), L".bal")) {
        result.refusal = intro + L"Only a saved batch file (.bal) with its whole path, on a drive or a network share, "
                                 L"can be scheduled. Save it first.";
        return result;
    }
    if (const std::wstring what = UnsafeCharacterIn(batchFile); !what.empty()) {
        result.refusal = intro + L"Its name or folder contains " + what +
                         L". The task scheduler would not start the program with this name unchanged. Rename the "
                         L"file or its folder and schedule it again.";
        return result;
    }
    if (!IsFullLocalOrSharePath(program) || UnsafeCharacterIn(program).size()) {
        result.refusal = intro + L"The program's own path cannot be handed to the task scheduler unchanged:\r\n\r\n" +
                         std::wstring(program) + L"\r\n\r\nMove Fendra to a folder without % or quotation marks.";
        return result;
    }
    // Neither path can end in a backslash (both name a file), so a backslash
    // never stands before the closing quotation mark.
    result.action = TaskAction{std::wstring(program), L"\"" + std::wstring(batchFile) + L"\" " + kScheduledRunSwitch,
                               FolderOfPath(batchFile)};
    return result;
}

std::optional<std::wstring> BatchFileOfAction(const TaskAction& action) {
    const std::wstring_view args = action.arguments;
    const std::wstring tail = std::wstring(L"\" ") + kScheduledRunSwitch;
    // The tail has 5 characters (quotation mark, space, switch), so 7 is the shortest text that
    // still holds an opening mark and a name of one character.
    if (args.size() < 2 + tail.size() || args.front() != L'"' || args.substr(args.size() - tail.size()) != tail)
        return std::nullopt;
    // For "C:\a.bal" /Rs, 14 characters long, this takes 14 - 1 - 5 = 8 characters from index 1:
    // C:\a.bal.
    std::wstring file(args.substr(1, args.size() - 1 - tail.size()));
    // A mark inside the name means several quoted arguments, which UnattendedRunAction never
    // builds.
    if (file.find(L'"') != std::wstring::npos) return std::nullopt;
    return file;
}

std::wstring TaskNameOfBatchFile(std::wstring_view batchFile) { return std::wstring(LastPathComponent(batchFile)); }

bool PlanIsComplete(const TaskPlan& plan) {
    if (plan.schedule == TaskSchedule::AtLogOn) return true;
    if (plan.hour < 0 || plan.hour > 23 || plan.minute < 0 || plan.minute > 59) return false;
    // The mask keeps bits above Saturday from counting as a chosen day.
    return plan.schedule != TaskSchedule::Weekly || (plan.weekdays & kAllWeekdays) != 0;
}

int WeekdayOf(const Date& date) {
    // 1970-01-01 was a Thursday.
    const std::int64_t days = DaysFromCivil(date);
    // The remainder of a negative count is negative in C++, hence the added 7. Day 0 gives 11 % 7
    // = 4, Thursday; day -1 gives 10 % 7 = 3, Wednesday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

std::optional<DateTime> NextRunOf(const TaskPlan& plan, const DateTime& now, const DateTime& firstStart) {
    if (plan.schedule == TaskSchedule::AtLogOn || !PlanIsComplete(plan)) return std::nullopt;
    // Starting at the later of the two moments keeps a first start months ahead within reach of
    // the eight passes.
    const DateTime from = now < firstStart ? firstStart : now;
    Date day = from.date();
    // A week and a day cover every weekday after the first day's time.
    for (int i = 0; i <= 7; ++i, day = AddDays(day, 1)) {
        const DateTime start{day.year, day.month, day.day, plan.hour, plan.minute, 0, 0};
        // A start equal to `now` is over, but one equal to `firstStart` counts. For a plan of
        // Tuesdays at 20:00, asked on a Tuesday at 20:00 sharp, today is skipped and the pass with
        // i = 7 returns next Tuesday.
        if (start <= now || start < firstStart) continue;
        if (plan.schedule == TaskSchedule::Weekly && !(plan.weekdays & (1u << WeekdayOf(day)))) continue;
        return start;
    }
    return std::nullopt;
}

std::wstring PlanText(const TaskPlan& plan) {
    switch (plan.schedule) {
        case TaskSchedule::AtLogOn: return L"at log-on";
        case TaskSchedule::Daily: return L"daily at " + TimeText(plan.hour, plan.minute);
        case TaskSchedule::Weekly: {
            // A weekly plan with all seven days runs just as a daily one does, so it reads the
            // same.
            if ((plan.weekdays & kAllWeekdays) == kAllWeekdays) return L"daily at " + TimeText(plan.hour, plan.minute);
            std::wstring days;
            // Monday first, as a week is read.
            for (int k = 1; k <= 7; ++k) {
                // k = 7 becomes 0, which puts Sunday last.
                const int day = k % 7;
                if (!(plan.weekdays & (1u << day))) continue;
                if (!days.empty()) days += L", ";
                days += kWeekdayNames[day];
            }
            return days + L" at " + TimeText(plan.hour, plan.minute);
        }
    }
    return {};
}

// Any number is brought into 0 to 6, so the table is never read outside its bounds: 7 gives
// Sunday, -1 gives Saturday.
std::wstring_view WeekdayName(int day) { return kWeekdayNames[((day % 7) + 7) % 7]; }

std::wstring RunTimeText(const DateTime& time) {
    return std::wstring(WeekdayName(WeekdayOf(time.date()))) + L" " + FormatDateTime(L"yyyy-mm-dd hh:nn", time);
}
