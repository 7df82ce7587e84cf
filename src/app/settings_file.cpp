#include "app/settings_file.h"

#include <windows.h>

#include "system/error_text.h"
#include "system/ini_file.h"
#include "system/path_text.h"
#include "system/text_helpers.h"
#include "system/unique_handle.h"

namespace {

// The code in front of the system's words: a settings problem is often
// looked up by its number.
std::wstring NumberedErrorText(DWORD code) { return L"(" + std::to_wstring(code) + L") " + SystemErrorText(code); }

// Whether the file can be opened for reading; the error code when not.
DWORD ReadableError(const std::wstring& path) {
    // Shares reading, writing and deleting, so that another program holding the file open in one
    // of these ways does not make it look unreadable.
    UniqueFileHandle f(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return f ? 0 : GetLastError();
}

}  // namespace

int ClampFormWidth(int stored, int clientWidth, int screenWidth) {
    // With a client width of 800 and a screen of 1920, a stored 1000 is taken, while 700 and 1920
    // both give 800.
    return stored > clientWidth && stored < screenWidth ? stored : clientWidth;
}

int ClampFormHeight(int stored, int currentOuterHeight, int screenHeight) {
    if (stored <= 0) return currentOuterHeight;  // no height at all
    // On a screen 1080 high a stored 1100 becomes 1020. Unlike the width, a height smaller than
    // the present one is taken as it is.
    return stored > screenHeight - kScreenHeightReserve ? screenHeight - kScreenHeightReserve : stored;
}

int ClampBatchHeight(int stored, int clientHeight) {
    // The lower bound comes first and the upper one second, so the upper one wins when they
    // conflict. With a client height of 600, a stored 100 gives 266 and 700 gives 520; with a
    // client height of 300 the result is 220, below the minimum.
    int height = stored < kMinBatchHeight ? kMinBatchHeight : stored;
    if (height > clientHeight - kBatchHeightReserve) height = clientHeight - kBatchHeightReserve;
    return height;
}

// With 3 entries the positions 0 to 2 stay, and 3 or -5 become -1.
int ListPosition(int stored, int entries) { return stored >= 0 && stored < entries ? stored : -1; }

bool IsProgramFolder(const Environment& environment, std::wstring_view folder) {
    return !folder.empty() &&
           EqualsNoCase(WithoutTrailingBackslash(folder), WithoutTrailingBackslash(environment.ExeFolder));
}

std::wstring ExpandProgramDrive(std::wstring_view stored, std::wstring_view exeFolder) {
    std::wstring path(stored);
    // "%:\Backup" with the program in "D:\Tools" becomes "D:\Backup". Only the first character is
    // replaced; a path without "%:" at its start, or an empty program folder, leaves the text
    // unchanged.
    if (path.size() >= 2 && path[0] == L'%' && path[1] == L':' && !exeFolder.empty()) path[0] = exeFolder[0];
    return path;
}

SettingsReading ReadSettingsFile(const std::wstring& path, const ProgramOptions& current,
                                 const WindowMetrics& metrics) {
    SettingsReading reading;
    if (DWORD error = ReadableError(path); error != 0) {
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            reading.warnings.push_back(kReadFailedText + path + L"\r\n\r\n" + NumberedErrorText(error));
        return reading;
    }
    const IniFile ini(path);
    const ProgramOptions defaults;
    ProgramOptions& o = reading.options.emplace(current);
    for (const OptionEntry& e : OptionSchema()) {
        const std::optional<std::wstring> stored = ini.MaybeReadString(kSettingsSection, e.KeyRead());
        const std::optional<int> number = stored ? ParseWholeNumber(*stored) : std::nullopt;
        const bool inRange = number && *number >= e.min && *number <= e.max;
        switch (e.kind) {
            case OptionKind::Flag:
                if (number) SetOptionNumber(e, o, *number != 0 ? 1 : 0);
                break;
            case OptionKind::Number:
            case OptionKind::ThreeState:
                if (inRange) SetOptionNumber(e, o, *number);
                break;
            case OptionKind::ListPosition: {
                const int position = number.value_or(OptionNumber(e, o));
                SetOptionNumber(e, o, position >= e.min && position <= e.max ? position : -1);
                break;
            }
            case OptionKind::Text: {
                std::wstring& text = *OptionText(e, o);
                if (stored) text = *stored;
                if (text.empty()) text = *OptionText(e, defaults);
                break;
            }
            case OptionKind::PaneFolder: *OptionText(e, o) = stored.value_or(*OptionText(e, defaults)); break;
            case OptionKind::WindowSize: SetOptionNumber(e, o, e.fit(number, metrics, o)); break;
            case OptionKind::BackupFolder: reading.backupDir = stored; break;
        }
    }
    return reading;
}

namespace {

// Writes every option, and BackupDir when `backupDir` is given.
bool WriteOptions(const ProgramOptions& o, const Environment& environment, const DisplayState& display, Host& host,
                  std::optional<std::wstring_view> backupDir) {
    // One write for all keys: the file gets all of them or keeps what it had.
    std::vector<IniChange> changes;
    auto put = [&](const wchar_t* key, std::wstring_view value) {
        changes.push_back({IniChange::Kind::SetKey, kSettingsSection, key, std::wstring(value)});
    };
    for (const OptionEntry& e : OptionSchema()) {
        switch (e.kind) {
            case OptionKind::Flag: put(e.key, OptionNumber(e, o) != 0 ? L"1" : L"0"); break;
            case OptionKind::Number:
            case OptionKind::ThreeState:
            case OptionKind::ListPosition:
            case OptionKind::WindowSize: put(e.key, std::to_wstring(OptionNumber(e, o))); break;
            case OptionKind::Text: put(e.key, *OptionText(e, o)); break;
            case OptionKind::PaneFolder: {
                const std::wstring& pane = e.pane == PaneSide::Left ? display.leftPaneFolder : display.rightPaneFolder;
                put(e.key, pane.empty() ? *OptionText(e, o) : pane);
                break;
            }
            case OptionKind::BackupFolder:
                if (backupDir) put(e.key, *backupDir);
                break;
        }
    }

    const FileStatus failure = IniFile(environment.SettingsFile).Write(changes);
    if (!failure.ok()) {
        host.Ask(ErrorBox(kSaveFailedText + environment.SettingsFile + L"\r\n\r\n" + NumberedErrorText(failure.error)));
        return false;
    }
    host.SetStatus(StatusPanel::Second, kSavedStatus + environment.SettingsFile);
    return true;
}

}  // namespace

bool SaveOptions(const ProgramOptions& options, const Environment& environment, const DisplayState& display,
                 Host& host) {
    return WriteOptions(options, environment, display, host, std::nullopt);
}

bool SaveOptionsWithBackupFolder(const ProgramOptions& options, const Environment& environment,
                                 const DisplayState& display, Host& host,
                                 std::wstring_view backupDirAsChosen) {
    if (host.Ask(QuestionBox(kSaveOptionsQuestion, kStyleYesNoQuestion)) != kAnswerYes) return false;
    return WriteOptions(options, environment, display, host,
                        backupDirAsChosen.empty() ? std::wstring_view(environment.DefaultBackupDir) : backupDirAsChosen);
}
