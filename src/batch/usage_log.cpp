/*
 * Keeps a usage record for each batch file in the settings file and builds the usage list from it.
 * WriteUsage stores the values under the section that UsageSection derives from the path, and
 * UsageText reads them back as one line of text. Whether a job is overdue is carried only by a
 * marker inside that text, so UsageText and IsOverdueUsageText must agree on its spelling. The
 * commands for the selected file do nothing without a selection or after a cancelled question.
 * Delete and rename finish by making the default batch file current again.
 */
#include "batch/usage_log.h"

#include <windows.h>

#include <algorithm>

#include "batch/batch_commands.h"
#include "batch/batch_syntax.h"
#include "exec/delete.h"
#include "system/error_text.h"
#include "system/file_time.h"
#include "system/number_format.h"
#include "system/path_text.h"
#include "system/paths.h"
#include "system/text_helpers.h"
#include "system/unique_handle.h"
#include "todo/todo_list.h"
#include "state/clear_list.h"

namespace {

constexpr wchar_t kDeleteQuestion[] = L"Delete\r\n\r\n";
constexpr wchar_t kIntervalPrompt[] = L"Interval between backups in days (0=disable)";
constexpr wchar_t kIntervalCaption[] = L"SET: ";
constexpr wchar_t kRenameCaption[] = L"RENAME: ";
constexpr wchar_t kRenamePrompt[] = L"New name of the batch file";

// Gives nothing for a short text, a non-digit in a number or a date that does not exist. The
// separators are not compared and text after the tenth character is ignored, so 2024/03/05 reads
// like 2024-03-05.
std::optional<Date> ParseIsoDate(std::wstring_view text) {
    // "yyyy-mm-dd": year in characters 1-4, month 6-7, day 9-10.
    if (text.size() < 10) return std::nullopt;
    auto number = [&text](size_t at, size_t count) -> std::optional<int> {
        int value = 0;
        for (size_t i = at; i < at + count; ++i) {
            if (text[i] < L'0' || text[i] > L'9') return std::nullopt;
            // At most four digits are read, so the value stays below 10000 and cannot overflow.
            value = value * 10 + (text[i] - L'0');
        }
        return value;
    };
    auto y = number(0, 4), m = number(5, 2), d = number(8, 2);
    if (!y || !m || !d) return std::nullopt;
    Date date{*y, *m, *d};
    if (!IsValidDate(date)) return std::nullopt;
    return date;
}

}  // namespace

// C:\Jobs\a.bal gives \Jobs\a.bal. A path of two characters or fewer gives an empty section name.
std::wstring UsageSection(std::wstring_view batchFile) {
    return batchFile.size() > 2 ? std::wstring(batchFile.substr(2)) : std::wstring();
}

std::wstring UsageText(const IniFile& settings, std::wstring_view batchFile, const Date& today, Look look) {
    if (!settings.Exists()) return {};
    const std::wstring section = UsageSection(batchFile);
    std::wstring text;
    std::wstring date = settings.ReadString(section, kKeyLastExecDate, L"");
    // Shorter values, including a missing key, show no date at all; the kilobytes below are still
    // added.
    if (date.size() > 9) {
        if (auto last = ParseIsoDate(date)) {
            // Subtracting day numbers counts calendar days across month ends: 2024-02-28 to
            // 2024-03-01 is 2. A last date after today gives a negative count, which is never
            // overdue.
            const auto days = DaysFromCivil(today) - DaysFromCivil(*last);
            const int interval = settings.ReadInt(section, kKeyWarnDaysAgo, 0);
            text = date + L" (" + std::to_wstring(days) + L" days ago)";
            if (look != Look::Plain) text += L"/int." + std::to_wstring(interval);
            // With an interval of 7, a run 10 days ago adds "OVERDUE DAYS: 3", while one exactly 7
            // days ago is not yet overdue. An interval of 0 turns the warning off.
            if (interval > 0 && days > interval) text += L"  >OVERDUE DAYS: " + std::to_wstring(days - interval);
        } else {
            // Edited by hand into something that is no date: shown, never due.
            text = date + L" (?)";
        }
    }
    std::wstring kilobytes = settings.ReadString(section, kKeyTotCopykByte, L"");
    if (!kilobytes.empty()) text += L"  kB: " + kilobytes;
    return text;
}

// UsageText puts the date before the marker, so a real overdue text never starts with it.
bool IsOverdueUsageText(std::wstring_view usageText) {
    size_t at = usageText.find(L">OVERDUE ");
    return at != std::wstring_view::npos && at >= 1;
}

// For an interval, today and copiedBytes are not used. Recording a use takes two writes, date
// first: if the date fails the size is not tried, and if only the size fails the new date stands
// beside the old kilobytes.
FileStatus WriteUsage(IniFile& settings, std::wstring_view batchFile, std::wstring_view value, const Date& today,
                          double copiedBytes) {
    const std::wstring section = UsageSection(batchFile);
    if (value != kRecordUse)
        return settings.WriteString(section, kKeyWarnDaysAgo, std::wstring(TrimBlanksAndControls(value)));
    FileStatus status = settings.WriteString(section, kKeyLastExecDate, FormatDateTime(L"yyyy-mm-dd", {today.year, today.month, today.day}));
    if (!status.ok()) return status;
    // 10240 copied bytes are recorded as 10.
    return settings.WriteString(section, kKeyTotCopykByte, RoundedNumberText(copiedBytes / 1024.0));
}

std::wstring UsageListLine(std::wstring_view fileName, std::wstring_view usageText) {
    const std::wstring text = PaddedLeft(std::wstring(fileName), 15) + L"   " + std::wstring(usageText);
    return IsOverdueUsageText(usageText) ? WarningLine(text) : CommentLine(text);
}

// A missing folder or one without a match gives an empty list, not an error.
std::vector<std::wstring> ListBatchFiles(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    UniqueHandle<FindHandleTraits> find(FindFirstFileExW((folder + L"\\*.bal").c_str(), FindExInfoBasic, &data,
                                                         FindExSearchNameMatch, nullptr, 0));
    if (!find) return names;
    do {
        // A folder can also be named like a batch file, so directories are left out.
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(data.cFileName);
    } while (FindNextFileW(find.get(), &data));
    // The search promises no order of its own. Comparing upper-case copies sorts the names while
    // leaving their spelling as found.
    std::sort(names.begin(), names.end(),
              [](const std::wstring& a, const std::wstring& b) { return UpperCase(a) < UpperCase(b); });
    return names;
}

Date TodayLocal() { return NowLocal().date(); }

void ListUsageDetails(AppState& app, Host& host, const Date& today) {
    ClearTodoList(app.todo, app.report, app.flags, app.display, host, Origin::Program);
    if (!UsageLoggingOn(app.options)) app.todo.Add(kLoggingNotEnabled);
    app.todo.Add(kUsageListHeader);
    IniFile settings(app.environment.SettingsFile);
    for (const auto& name : ListBatchFiles(app.environment.DataFolder)) {
        // The full path is needed because UsageSection cuts two characters off the front; a bare
        // name would lose its first letters and miss its section.
        const std::wstring path = app.environment.DataFolder + L"\\" + name;
        app.todo.Add(UsageListLine(name, UsageText(settings, path, today, app.options.AltLook)));
    }
    host.Changed(kListPart);
}

// A cancelled question writes nothing. Accepting the suggested 0 stores an interval that UsageText
// never reports as overdue.
void SetJobDueInterval(const Environment& environment, Host& host, const std::wstring& selectedFile) {
    if (selectedFile.empty()) return;
    auto entered =
        host.AskInput(InputBox(kIntervalCaption + std::wstring(LastPathComponent(selectedFile)), kIntervalPrompt, L"0"));
    if (!entered) return;
    IniFile settings(environment.SettingsFile);
    if (!WriteUsage(settings, selectedFile, *entered, TodayLocal(), 0).ok())
        host.Ask(ErrorBox(L"Unable to write " + environment.SettingsFile));
}

// Any answer but Yes leaves everything as it was. After Yes the list is refreshed even if the
// deletion failed, and the usage section in the settings file is not touched.
bool DeleteBatchJobFile(AppState& app, Host& host, const std::wstring& selectedFile) {
    if (selectedFile.empty()) return false;
    if (host.Ask(ChoiceBox(ChoiceKind::Confirmation, kButtonYes | kButtonNo, kDeleteQuestion + selectedFile)) != kAnswerYes)
        return false;
    const bool deleted = DeleteToRecycleBin(selectedFile);
    // The list is read again; the current file and the editor stay.
    SetCurrentBatchFile(app, host, app.environment.DefaultBatchFile);
    return deleted;
}

namespace {

// Why `name` cannot be a file's name in a folder; empty when it can.
std::wstring FileNameProblem(std::wstring_view name) {
    // The stem is the name without its extension. One made only of spaces and dots counts as
    // empty.
    const std::wstring_view stem = name.substr(0, name.size() - FileExtension(name).size());
    if (stem.find_first_not_of(L" .") == std::wstring_view::npos) return L"it has no name before the extension";
    for (wchar_t c : name) {
        if (c < 0x20 || std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos)
            return L"a file name cannot contain \\ / : * ? \" < > | or control characters";
    }
    return {};
}

}  // namespace

std::optional<std::wstring> RenameBatchJobFile(AppState& app, Host& host, const std::wstring& selectedFile) {
    if (selectedFile.empty()) return std::nullopt;
    const std::wstring oldName(LastPathComponent(selectedFile));
    const auto entered = host.AskInput(InputBox(kRenameCaption + oldName, kRenamePrompt, oldName));
    if (!entered) return std::nullopt;
    std::wstring name(TrimBlanks(*entered));
    // The list shows batch files only: the new name stays one.
    if (!SamePath(FileExtension(name), L".bal")) name += L".bal";
    // Compared after the extension is added, so typing "a" for a.bal also counts as unchanged. The
    // comparison is exact, so a change of case alone goes on to the rename.
    if (name == oldName) return std::nullopt;
    // Refusing backslashes, slashes and colons here keeps the target built below in the folder of
    // the selected file.
    if (const std::wstring problem = FileNameProblem(name); !problem.empty()) {
        host.Ask(ErrorBox(L"\"" + name + L"\" cannot be the new name: " + problem + L"."));
        return std::nullopt;
    }
    const std::wstring target = JoinPath(FolderOfPath(selectedFile), name);
    // Never over another file: a name taken is refused by the system.
    if (const FileStatus moved = MovePath(selectedFile, target, ReplaceExisting::No); !moved.ok()) {
        host.Ask(ErrorBox(target + L"\r\n\r\n" + SystemErrorText(moved.error)));
        return std::nullopt;
    }
    // Must come before SetCurrentBatchFile, which would otherwise be given the path the file has
    // just left.
    if (SamePath(app.environment.DefaultBatchFile, selectedFile)) app.environment.DefaultBatchFile = target;
    SetCurrentBatchFile(app, host, app.environment.DefaultBatchFile);
    return target;
}
