#include "app/settings_file.h"

#include <windows.h>

#include "app/startup.h"
#include "system/drives.h"
#include "system/error_text.h"
#include "system/ini_file.h"
#include "system/path_text.h"
#include "system/paths.h"
#include "system/text_helpers.h"
#include "system/unique_handle.h"

namespace {

constexpr wchar_t kFormWidth[] = L"FormWidth";
constexpr wchar_t kFormHeight[] = L"FormHeight";
constexpr wchar_t kBatchHeight[] = L"BatchHeight";
constexpr wchar_t kFontName[] = L"FontName";
constexpr wchar_t kFontSize[] = L"FontSize";
constexpr wchar_t kBackupDir[] = L"BackupDir";
constexpr wchar_t kLastDir[] = L"LastDir";
constexpr wchar_t kLastTarget[] = L"LastTarget";
constexpr wchar_t kSubstSpecDirs[] = L"SubstSpecDirs";
constexpr wchar_t kDrivesByName[] = L"DrivesByName";
constexpr wchar_t kCompareFileContent[] = L"CompareFileContent";
constexpr wchar_t kCopyFileAttrib[] = L"CopyFileAttrib";
constexpr wchar_t kDelNonEmptyDirsMir[] = L"DelNonEmptyDirsMir";
constexpr wchar_t kMakeReport[] = L"MakeReport";
constexpr wchar_t kMakeEmptyDirs[] = L"MakeEmptyDirs";
constexpr wchar_t kCopySysHidden[] = L"CopySysHidden";
constexpr wchar_t kHideSimpleBackup[] = L"HideSimpleBackup";
constexpr wchar_t kSaveLastExecDate[] = L"SaveLastExecDate";
constexpr wchar_t kIgnoreNTFSDaylight[] = L"IgnoreNTFSDaylight";
constexpr wchar_t kSetNTCreationDate[] = L"SetNTCreationDate";
constexpr wchar_t kDirDateNameFormat[] = L"DirDateNameFormat";
// Read under one spelling and written under the other; the file's keys
// match without regard to case, so both name the same entry.
constexpr wchar_t kAltLookRead[] = L"Altlook";
constexpr wchar_t kAltLookWrite[] = L"AltLook";
constexpr wchar_t kQuietMode[] = L"QuietMode";
constexpr wchar_t kVerifyCopy[] = L"VerifyCopy";
constexpr wchar_t kCheckUpdate[] = L"CheckUpdate";
constexpr wchar_t kSimpleIncSrcPath[] = L"SimpleIncSrcPath";
constexpr wchar_t kSkipLongPaths[] = L"SkipLongPaths";
constexpr wchar_t kUnattendedWait[] = L"UnattendedWait";

// Font sizes outside this range are not a font size anyone stored on purpose.
constexpr int kMinFontSize = 1;
constexpr int kMaxFontSize = 200;

// The code in front of the system's words: a settings problem is often
// looked up by its number.
std::wstring NumberedErrorText(DWORD code) { return L"(" + std::to_wstring(code) + L") " + SystemErrorText(code); }

// Whether the file can be opened for reading; the error code when not.
DWORD ReadableError(const std::wstring& path) {
    UniqueFileHandle f(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return f ? 0 : GetLastError();
}

}  // namespace

int ClampFormWidth(int stored, int clientWidth, int screenWidth) {
    return stored > clientWidth && stored < screenWidth ? stored : clientWidth;
}

int ClampFormHeight(int stored, int currentOuterHeight, int screenHeight) {
    if (stored <= 0) return currentOuterHeight;  // no height at all
    return stored > screenHeight - kScreenHeightReserve ? screenHeight - kScreenHeightReserve : stored;
}

int ClampBatchHeight(int stored, int clientHeight) {
    int height = stored < kMinBatchHeight ? kMinBatchHeight : stored;
    if (height > clientHeight - kBatchHeightReserve) height = clientHeight - kBatchHeightReserve;
    return height;
}

int ListPosition(int stored, int entries) { return stored >= 0 && stored < entries ? stored : -1; }

bool IsProgramFolder(const RunState& run, std::wstring_view folder) {
    return !folder.empty() && EqualsNoCase(WithoutTrailingBackslash(folder), WithoutTrailingBackslash(run.ExeFolder));
}

std::wstring ExpandProgramDrive(std::wstring_view stored, std::wstring_view exeFolder) {
    std::wstring path(stored);
    if (path.size() >= 2 && path[0] == L'%' && path[1] == L':' && !exeFolder.empty()) path[0] = exeFolder[0];
    return path;
}

void ReadSettings(AppState& app, ShellState& shell, Host& host, const WindowMetrics& metrics) {
    const std::wstring& path = app.run.SettingsFile;
    if (DWORD error = ReadableError(path); error != 0) {
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            ReportStartupError(app, shell, host, kReadFailedText + path + L"\r\n\r\n" + NumberedErrorText(error));
        return;
    }
    const IniFile ini(path);
    const wchar_t* s = kSettingsSection;
    ProgramOptions& o = app.options;

    o.FormWidth = ClampFormWidth(ini.ReadInt(s, kFormWidth, metrics.clientWidth), metrics.clientWidth,
                                 metrics.screenWidth);
    o.FormHeight = ClampFormHeight(ini.ReadInt(s, kFormHeight, metrics.outerHeight), metrics.outerHeight,
                                   metrics.screenHeight);
    const int clientHeight = metrics.clientHeight + (o.FormHeight - metrics.outerHeight);
    o.BatchHeight = ClampBatchHeight(ini.ReadInt(s, kBatchHeight, kMinBatchHeight), clientHeight);

    o.FontName = ini.ReadString(s, kFontName, o.FontName);
    if (o.FontName.empty()) o.FontName = ProgramOptions{}.FontName;
    int fontSize = ini.ReadInt(s, kFontSize, o.FontSize);
    if (fontSize >= kMinFontSize && fontSize <= kMaxFontSize) o.FontSize = fontSize;

    std::wstring backupDir = ExpandProgramDrive(ini.ReadString(s, kBackupDir, app.run.DefaultBackupDir),
                                                app.run.ExeFolder);
    if (!backupDir.empty() && IsDirectory(backupDir))
        app.run.DefaultBackupDir = backupDir;
    else if (!backupDir.empty())
        app.run.MissingBackupDir = backupDir;  // e.g. the backup drive not plugged in

    // A stored folder opens its pane when its drive is ready and it exists.
    auto usable = [](const std::wstring& folder) {
        return !folder.empty() && DriveReady(std::wstring{folder[0], L':', L'\\'}) && IsDirectory(folder);
    };
    o.LastDir = ini.ReadString(s, kLastDir, L"?");
    if (!shell.folderFromCommandLine && usable(o.LastDir)) shell.leftPaneFolder = o.LastDir;
    // Never the program's own folder as a target (an older start put the
    // pane there).
    o.LastTarget = ini.ReadString(s, kLastTarget, L"?");
    if (usable(o.LastTarget) && !IsProgramFolder(app.run, o.LastTarget)) shell.rightPaneFolder = o.LastTarget;

    o.SubstSpecDirs = ini.ReadBool(s, kSubstSpecDirs, o.SubstSpecDirs);
    o.DrivesByName = ini.ReadBool(s, kDrivesByName, o.DrivesByName);
    o.CompareFileContent = ini.ReadBool(s, kCompareFileContent, o.CompareFileContent);
    o.CopyFileAttrib = ini.ReadBool(s, kCopyFileAttrib, o.CopyFileAttrib);
    o.DelNonEmptyDirsMirror = ini.ReadBool(s, kDelNonEmptyDirsMir, o.DelNonEmptyDirsMirror);
    o.MakeReport = ini.ReadBool(s, kMakeReport, o.MakeReport);
    int emptyDirs = ini.ReadInt(s, kMakeEmptyDirs, o.MakeEmptyDirs);
    if (emptyDirs >= 0 && emptyDirs <= 2) o.MakeEmptyDirs = emptyDirs;  // another value leaves the box
    o.CopySysHidden = ini.ReadBool(s, kCopySysHidden, o.CopySysHidden);
    o.HideSimpleBackup = ini.ReadBool(s, kHideSimpleBackup, o.HideSimpleBackup);
    o.SaveLastExecDate = ListPosition(ini.ReadInt(s, kSaveLastExecDate, o.SaveLastExecDate), kSaveLastExecDateEntries);
    o.IgnoreNTFSDaylight = ini.ReadBool(s, kIgnoreNTFSDaylight, o.IgnoreNTFSDaylight);
    o.SetNTCreationDate = ini.ReadBool(s, kSetNTCreationDate, o.SetNTCreationDate);
    o.DirDateNameFormat =
        ListPosition(ini.ReadInt(s, kDirDateNameFormat, o.DirDateNameFormat), kDirDateNameFormatEntries);
    o.AltLook = ini.ReadInt(s, kAltLookRead, o.AltLook);
    o.QuietMode = ini.ReadBool(s, kQuietMode, o.QuietMode);
    o.VerifyCopy = ini.ReadBool(s, kVerifyCopy, o.VerifyCopy);
    o.CheckUpdate = ini.ReadBool(s, kCheckUpdate, o.CheckUpdate);
    o.SimpleIncSrcPath = ini.ReadBool(s, kSimpleIncSrcPath, o.SimpleIncSrcPath);
    o.SkipLongPaths = ini.ReadBool(s, kSkipLongPaths, o.SkipLongPaths);
    const int wait = ini.ReadInt(s, kUnattendedWait, o.UnattendedWait);
    if (wait >= 0) o.UnattendedWait = wait;

    // Options take effect as they are set.
    shell.simplePagesHidden = o.HideSimpleBackup;
    if (o.MakeReport) shell.reportPageVisible = true;
    app.run.QuietLevel = o.QuietMode ? 1 : 0;
}

bool SaveOptions(AppState& app, ShellState& shell, Host& host, SaveOrigin origin, std::wstring_view backupDirAsChosen) {
    if (origin == SaveOrigin::BackupLocation &&
        host.AskQuestion(kSaveOptionsQuestion, kStyleYesNoQuestion) != kAnswerYes)
        return false;

    IniFile ini(app.run.SettingsFile);
    const wchar_t* s = kSettingsSection;
    const ProgramOptions& o = app.options;
    FileStatus failure;
    auto put = [&](const wchar_t* key, const std::wstring& value) {
        if (failure.ok()) failure = ini.WriteString(s, key, value);
    };
    auto putInt = [&](const wchar_t* key, int value) { put(key, std::to_wstring(value)); };
    auto putBool = [&](const wchar_t* key, bool value) { put(key, value ? L"1" : L"0"); };

    putInt(kFormWidth, o.FormWidth);
    putInt(kFormHeight, o.FormHeight);
    putInt(kBatchHeight, o.BatchHeight);
    put(kFontName, o.FontName);
    putInt(kFontSize, o.FontSize);
    if (origin == SaveOrigin::BackupLocation)
        put(kBackupDir, backupDirAsChosen.empty() ? app.run.DefaultBackupDir : std::wstring(backupDirAsChosen));
    put(kLastDir, shell.leftPaneFolder.empty() ? o.LastDir : shell.leftPaneFolder);
    put(kLastTarget, shell.rightPaneFolder.empty() ? o.LastTarget : shell.rightPaneFolder);
    putBool(kSubstSpecDirs, o.SubstSpecDirs);
    putBool(kDrivesByName, o.DrivesByName);
    putBool(kCompareFileContent, o.CompareFileContent);
    putBool(kCopyFileAttrib, o.CopyFileAttrib);
    putBool(kDelNonEmptyDirsMir, o.DelNonEmptyDirsMirror);
    putBool(kMakeReport, o.MakeReport);
    putInt(kMakeEmptyDirs, o.MakeEmptyDirs);
    putBool(kCopySysHidden, o.CopySysHidden);
    putBool(kHideSimpleBackup, o.HideSimpleBackup);
    putInt(kSaveLastExecDate, o.SaveLastExecDate);
    putBool(kIgnoreNTFSDaylight, o.IgnoreNTFSDaylight);
    putBool(kSetNTCreationDate, o.SetNTCreationDate);
    putInt(kDirDateNameFormat, o.DirDateNameFormat);
    putInt(kAltLookWrite, o.AltLook);
    putBool(kQuietMode, o.QuietMode);
    putBool(kVerifyCopy, o.VerifyCopy);
    putBool(kCheckUpdate, o.CheckUpdate);
    putBool(kSimpleIncSrcPath, o.SimpleIncSrcPath);
    putBool(kSkipLongPaths, o.SkipLongPaths);
    putInt(kUnattendedWait, o.UnattendedWait);

    if (!failure.ok()) {
        host.ShowError(kSaveFailedText + app.run.SettingsFile + L"\r\n\r\n" + NumberedErrorText(failure.error));
        return false;
    }
    host.SetStatus(StatusPanel::Second, kSavedStatus + app.run.SettingsFile);
    return true;
}
