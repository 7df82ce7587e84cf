// The shell conveniences on the real shell, drives and files of the Wine
// session.
#include "app/shell_commands.h"

#include <shlobj.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <cwchar>

#include "app_fixture.h"
#include "support/test_places.h"
#include "system/drives.h"
#include "system/paths.h"
#include "system/special_folders.h"
#include "support/thread_windows.h"

using app_test::ReadBytes;
using app_test::StateInTree;

namespace {

// Both fields stay empty when a step of the resolution fails, so a broken link shows up as a
// failed path comparison in the test.
struct ResolvedLink {
    std::wstring target;
    std::wstring workingFolder;
};

// What the shell itself reads from a link file.
ResolvedLink ResolveLink(const std::wstring& linkFile) {
    ResolvedLink out;
    // COM must be initialised on this thread before CoCreateInstance can work. CoUninitialize
    // closes the pair at the end, after both interfaces have been released.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IShellLinkW* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            // SLR_NO_UI keeps the shell from opening a search dialog when the target is missing,
            // which would stall the run. SLR_NOUPDATE keeps it from rewriting the link file that
            // is being examined.
            if (SUCCEEDED(file->Load(linkFile.c_str(), STGM_READ)) &&
                SUCCEEDED(link->Resolve(nullptr, SLR_NO_UI | SLR_NOUPDATE))) {
                // GetPath can return S_FALSE, which still counts as success, without giving a
                // path. The zeroed buffer then makes the target an empty string.
                wchar_t path[MAX_PATH] = {};
                if (SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, 0))) out.target = path;
                wchar_t folder[MAX_PATH] = {};
                if (SUCCEEDED(link->GetWorkingDirectory(folder, MAX_PATH))) out.workingFolder = folder;
            }
            file->Release();
        }
        link->Release();
    }
    CoUninitialize();
    return out;
}

// Files in a folder listing, without "." and "..".
int FilesMatching(const std::wstring& pattern) {
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW(pattern.c_str(), &data);
    // A pattern without a match yields an invalid handle and counts as 0. That handle must not
    // reach FindClose.
    if (find == INVALID_HANDLE_VALUE) return 0;
    int n = 0;
    // FindFirstFileW has already delivered the first entry, so it is counted before the next one
    // is asked for. The dot check skips every name that begins with a dot, and subfolders count
    // like files.
    do
        if (data.cFileName[0] != L'.') ++n;
    while (FindNextFileW(find, &data));
    FindClose(find);
    return n;
}

// A null module handle stands for the running executable, which here is the test program itself.
// That is the target the desktop button is expected to link to.
std::wstring ModulePath() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

}  // namespace

TEST(DesktopShortcut, IsALinkTheShellResolvesToTheProgramAndIsReplacedTheSecondTime) {
    StateInTree s;
    s.tree.MakeDir(L"Desktop");
    const std::wstring program = BuiltProgram();
    const std::wstring desktop = s.tree.Path(L"Desktop");

    ASSERT_TRUE(MakeDesktopShortcut(s.host, program, desktop));
    // The repeated call must succeed without a prompt and leave one file in the folder, so it
    // replaces the link instead of adding a second one beside it.
    ASSERT_TRUE(MakeDesktopShortcut(s.host, program, desktop));
    EXPECT_TRUE(s.host.prompts.empty());
    EXPECT_EQ(FilesMatching(desktop + L"\\*"), 1);

    const ResolvedLink link = ResolveLink(desktop + L"\\Fendra.lnk");
    EXPECT_EQ(_wcsicmp(link.target.c_str(), program.c_str()), 0) << link.target;
    // The + 1 keeps the backslash: for C:\a\x.exe the folder compared is C:\a\, so the working
    // folder stored in the link must end in a backslash too. Case is ignored, as in Windows paths.
    const std::wstring folder = program.substr(0, program.find_last_of(L'\\') + 1);
    EXPECT_EQ(_wcsicmp(link.workingFolder.c_str(), folder.c_str()), 0) << link.workingFolder;
}

TEST(DesktopShortcut, TheButtonPutsTheRunningProgramOnTheUsersDesktop) {
    StateInTree s;
    const std::wstring desktop = DesktopFolder();
    ASSERT_NE(desktop, L"?");
    const std::wstring linkFile = desktop + L"\\Fendra.lnk";
    // This desktop lies outside the test's own tree, so its place is checked before anything on it
    // is deleted or created.
    ASSERT_IN_TEST_HOME(desktop);
    // With a leftover link removed first, the one resolved below can only come from this call. The
    // second delete clears the desktop again.
    DeleteFileW(linkFile.c_str());

    ASSERT_TRUE(MakeProgramShortcutOnDesktop(s.host));
    EXPECT_EQ(_wcsicmp(ResolveLink(linkFile).target.c_str(), ModulePath().c_str()), 0);
    DeleteFileW(linkFile.c_str());
}

TEST(DesktopShortcut, AFolderThatCannotHoldTheLinkIsTold) {
    StateInTree s;
    s.host.messagesExpected = true;
    EXPECT_FALSE(MakeDesktopShortcut(s.host, BuiltProgram(), s.tree.Path(L"no such desktop")));
    // The count is asserted rather than expected because prompts[0] is read next and would not
    // exist if nothing had been told.
    ASSERT_EQ(s.host.PromptTexts(ScriptedHost::Prompt::Error).size(), 1u);
    EXPECT_NE(s.host.prompts[0].text.find(L"Fendra.lnk"), std::wstring::npos);
}

TEST(SaveReport, ProposesTheBatchFileNameWithTheDateAndTime) {
    StateInTree s;
    s.app.environment.DataFolder = L"D:\\jobs";
    s.app.environment.DefaultBatchFile = L"D:\\jobs\\daily.bal";
    const DateTime at{2025, 3, 3, 14, 5, 9};
    EXPECT_EQ(ReportFileName(s.app.environment, at), L"D:\\jobs\\daily@2025-03-03_14-05-09.txt");
    s.app.environment.DataFolder = L"E:\\";
    s.app.environment.DefaultBatchFile = L"C:\\elsewhere\\week.end.bal";
    EXPECT_EQ(ReportFileName(s.app.environment, at), L"E:\\week.end@2025-03-03_14-05-09.txt");
}

TEST(SaveReport, WritesAnsiWhenEveryLineFitsAndUtf8WithMarkOtherwise) {
    StateInTree s;
    const std::wstring path = s.tree.Path(L"report.txt");
    // The accented letter exists in the session's ANSI code page as the single byte E9, so the
    // file is written without a mark and with one byte per character.
    s.app.report.lines = {L"[C:\\Caf\u00e9  >  D:\\Caf\u00e9]", L"+ one"};
    ASSERT_TRUE(SaveReportToFile(s.app.report, s.host, path));
    EXPECT_EQ(ReadBytes(path), "[C:\\Caf\xe9  >  D:\\Caf\xe9]\r\n+ one\r\n");

    // One line outside the code page changes the encoding of the whole file: the accented letter
    // of the first line now takes the two bytes C3 A9, and the mark EF BB BF comes first. The
    // longer report also replaces the earlier file instead of being appended to it.
    s.app.report.lines.push_back(L"+ \u65e5\u672c.txt");
    ASSERT_TRUE(SaveReportToFile(s.app.report, s.host, path));
    EXPECT_EQ(ReadBytes(path), "\xef\xbb\xbf[C:\\Caf\xc3\xa9  >  D:\\Caf\xc3\xa9]\r\n+ one\r\n+ \xe6\x97\xa5\xe6\x9c\xac.txt\r\n");
    EXPECT_TRUE(s.host.prompts.empty());
}

TEST(SaveReport, AFileThatCannotBeWrittenIsToldAndTheReportStays) {
    StateInTree s;
    s.host.messagesExpected = true;
    s.app.report.lines = {L"ERROR one"};
    // The parent folder is not created, so opening the file for writing fails.
    const std::wstring path = s.tree.Path(L"missing folder\\report.txt");
    EXPECT_FALSE(SaveReportToFile(s.app.report, s.host, path));
    ASSERT_EQ(s.host.PromptTexts(ScriptedHost::Prompt::Error).size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this demands that the
    // message begins with the full path.
    EXPECT_EQ(s.host.prompts[0].text.rfind(path, 0), 0u);
    EXPECT_EQ(s.app.report.lines.size(), 1u);
}

// The ready-drives report against the test drives of the Wine session:
// T: fixed "FENDRA_T", R: removable "STICK", S: fixed "Backup2" (read in upper
// case), Q: not ready.
TEST(DrivesProperties, ListsEveryReadyDriveInTheFixedFormat) {
    StateInTree s;
    // The two old entries tell the outputs apart: the list must lose its old line and start with
    // the heading, while the report must keep its line.
    s.app.todo.Add(L"+ old line");
    s.app.report.lines = {L"kept"};
    ListReadyDrives(s.app.todo, s.app.report, s.app.flags, s.app.display, s.host);

    const ToDoList& list = s.app.todo;
    ASSERT_GE(list.Count(), 2);
    EXPECT_EQ(list.Get(0), L"# == READY DRIVES");
    EXPECT_EQ(s.app.report.lines, std::vector<std::wstring>{L"kept"});

    // In a line such as "# T: ..." the drive letter is at index 2, and the size check guards that
    // access. The search starts at 1 to pass over the heading. A drive without a line gives an
    // empty string, which is what Q: is expected to return.
    auto lineOf = [&](wchar_t letter) -> std::wstring {
        for (int i = 1; i < list.Count(); ++i)
            if (list.Get(i).size() > 3 && list.Get(i)[2] == letter) return list.Get(i);
        return {};
    };
    // The expected text by the report's printf format, from the system's figures.
    auto expected = [](wchar_t letter, const wchar_t* label, const wchar_t* type) {
        const std::wstring root{letter, L':', L'\\'};
        // The free figure is the one available to the caller, which can be smaller than the total
        // free space when quotas apply.
        ULARGE_INTEGER freeToCaller{}, total{}, totalFree{};
        GetDiskFreeSpaceExW(root.c_str(), &freeToCaller, &total, &totalFree);
        auto mb = [](ULONGLONG bytes) {
            // The division drops any part of a megabyte. Commas then go in from the right: 1234567
            // has 7 digits, so they are inserted at 4 and at 1, giving 1,234,567. The loop ends at
            // 0, so 123 gets no leading comma.
            std::wstring digits = std::to_wstring(bytes / (1024 * 1024));
            for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, L",");
            return digits;
        };
        wchar_t percent[32];
        // A drive that reports no size gives 0.0 instead of a division by zero.
        swprintf(percent, 32, L"%.1f", total.QuadPart ? freeToCaller.QuadPart * 100.0 / total.QuadPart : 0.0);
        wchar_t line[256];
        swprintf(line, 256, L"# %ls: %12ls  Size MB: %9ls, Free MB: %9ls (%ls%%), %ls ", std::wstring(1, letter).c_str(),
                 label, mb(total.QuadPart).c_str(), mb(freeToCaller.QuadPart).c_str(), percent, type);
        return std::wstring(line);
    };
    // Free space moves while others write to the disk: the free figures are
    // compared by their shape, everything else to the letter.
    auto masked = [](std::wstring line) {
        const std::size_t free = line.find(L"Free MB: ");
        const std::size_t open = line.find(L'(', free), close = line.find(L"%)", open);
        if (free == std::wstring::npos || open == std::wstring::npos || close == std::wstring::npos) return line;
        // "Free MB: " is 9 characters long, so the number field starts at free + 9. It ends one
        // character before the bracket, leaving out the space between them.
        const std::wstring field = line.substr(free + 9, open - 1 - (free + 9));
        const std::wstring percent = line.substr(open + 1, close - open - 1);
        // Figures are masked only if they have the right form: 9 characters of digits, commas and
        // padding, and a percentage with one decimal, such as 45.3. Otherwise they stay in the
        // line, so a formatting error still makes the comparison fail.
        const bool shaped = field.size() == 9 && field.find_first_not_of(L" 0123456789,") == std::wstring::npos &&
                            percent.size() >= 3 && percent[percent.size() - 2] == L'.';
        return line.substr(0, free + 9) + (shaped ? L"<free>" : field) + L" (" + (shaped ? L"<p>" : percent) +
               line.substr(close);
    };
    EXPECT_EQ(masked(lineOf(L'T')), masked(expected(L'T', L"FENDRA_T", L"fixed drive")));
    EXPECT_EQ(masked(lineOf(L'R')), masked(expected(L'R', L"STICK", L"removable drive")));
    EXPECT_EQ(masked(lineOf(L'S')), masked(expected(L'S', L"BACKUP2", L"fixed drive")));
    // Equality alone would not show that the masking took place. This confirms that the free
    // figures of T: had the expected shape.
    EXPECT_NE(masked(lineOf(L'T')).find(L"<free> (<p>%)"), std::wstring::npos);
    EXPECT_EQ(lineOf(L'Q'), L"");
    // Every line is a comment, in drive order from C, none for A and B.
    wchar_t previous = L'B';
    for (int i = 1; i < list.Count(); ++i) {
        const std::wstring& line = list.Get(i);
        SCOPED_TRACE(line);
        ASSERT_TRUE(line.starts_with(L"# ") && line.size() > 4 && line[3] == L':');
        EXPECT_GT(line[2], previous);
        previous = line[2];
        EXPECT_EQ(list.GetState(i), LineState::Disabled);
    }
}

TEST(DrivesProperties, ADriveWithoutLabelHasABlankNameField) {
    // The Z: drive of the Wine session (the Linux root) carries no label.
    ASSERT_EQ(VolumeLabel(L"Z:\\"), L"");
    // The 13 blanks are the space after the colon plus the empty label padded to its width of 12.
    // The two blanks before "Size MB" belong to the format.
    EXPECT_TRUE(ReadyDriveLine(L'Z').starts_with(L"# Z:" + std::wstring(13, L' ') + L"  Size MB: "));
}

TEST(SystemFolders, ReplaceTheReportWithOneEntryWhateverMakeReportSays) {
    StateInTree s;
    // Turning the report option off and leaving an old error in place shows that the command
    // ignores the option and clears what was there.
    s.app.options.MakeReport = false;
    s.app.options.AltLook = Look::SystemFont;
    s.app.environment.DefaultBackupDir = L"T:\\Backup";
    s.app.report.lines = {L"ERROR old"};
    ShowSystemFolders(s.app.environment, s.app.options, s.app.report, s.app.display, s.host);
    ASSERT_EQ(s.app.report.lines.size(), 1u);
    const std::wstring& entry = s.app.report.lines[0];
    std::vector<std::wstring> lines;
    // The last piece is stored before the loop ends, so "a\r\nb" gives two lines. Eleven lines
    // therefore mean ten line breaks and none at the end, which would add an empty twelfth.
    for (std::size_t from = 0;;) {
        const std::size_t at = entry.find(L"\r\n", from);
        lines.push_back(entry.substr(from, at - from));
        if (at == std::wstring::npos) break;
        from = at + 2;
    }
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], ComputerName());
    EXPECT_EQ(lines[1], WindowsFolder());
    EXPECT_EQ(lines[4], MyDocumentsFolder());
    EXPECT_EQ(lines[7], s.app.environment.ExeFolder);
    EXPECT_EQ(lines[8], L"T:\\Backup");
    EXPECT_EQ(lines[9], s.app.environment.DataFolder);
    EXPECT_EQ(lines[10], L"2");
}

TEST(DefaultBackupLocation, MakesTheFolderShowsItAndSavesOnlyWhenAsked) {
    struct Case {
        int answer;
        bool saved;
    };
    for (const Case c : {Case{kAnswerNo, false}, Case{kAnswerYes, true}}) {
        SCOPED_TRACE(c.answer);
        StateInTree s;
        s.app.environment.DefaultBackupDir = L"C:\\old";
        // The test creates neither "new" nor "backup", so the missing parent has to be made as
        // well.
        const std::wstring chosen = s.tree.Path(L"new\\backup");
        std::wstring askedPrompt, askedStart;
        s.host.answers = {c.answer};
        // This callback takes the place of the folder dialog. It records what the user would have
        // been shown and returns the path with blanks around it, which must be gone in every place
        // checked below.
        const bool set = SetDefaultBackupLocation(s.app.environment, s.app.job, s.app.options, s.app.display, s.shell, s.host, [&](std::wstring_view prompt, std::wstring_view start) {
            askedPrompt = prompt;
            askedStart = start;
            return std::optional<std::wstring>(L"  " + chosen + L" ");
        });
        EXPECT_TRUE(set);
        EXPECT_EQ(askedPrompt, L"Set/ Create default Backup directory (x:\\BACKUP preferred)");
        EXPECT_EQ(askedStart, L"C:\\old");
        EXPECT_TRUE(IsDirectory(chosen));
        EXPECT_EQ(s.app.environment.DefaultBackupDir, chosen);
        EXPECT_EQ(s.app.display.rightPaneFolder, chosen);
        EXPECT_EQ(s.shell.simple.backTarget, chosen);
        EXPECT_EQ(s.host.PromptTexts(ScriptedHost::Prompt::Question), std::vector<std::wstring>{L"Save options ?"});
        wchar_t stored[512] = {};
        // The empty default makes a missing file, section or key read as an empty string, which is
        // the result wanted after the answer No.
        GetPrivateProfileStringW(L"Fendra", L"BackupDir", L"", stored, 512, s.app.environment.SettingsFile.c_str());
        EXPECT_EQ(stored, c.saved ? chosen : L"");
    }
}

TEST(DefaultBackupLocation, CancelRelativeAndUncreatableFoldersChangeNothingOnDisk) {
    struct Case {
        std::optional<std::wstring> chosen;
        bool told;  // "Unable to create directory"
    };
    const Case cases[] = {
        {std::nullopt, false},
        {L"backup", false},
        // Q: is a test drive that is not ready.
        {L"Q:\\backup", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.value_or(L"(cancel)"));
        StateInTree s;
        s.host.messagesExpected = true;
        s.app.environment.DefaultBackupDir = L"C:\\old";
        // A cancelled choice and a relative path are turned down without a message. Only a full
        // path whose folder cannot be created leads to the error box.
        EXPECT_FALSE(SetDefaultBackupLocation(s.app.environment, s.app.job, s.app.options, s.app.display, s.shell, s.host, [&](auto, auto) { return c.chosen; }));
        EXPECT_EQ(s.host.PromptTexts(ScriptedHost::Prompt::Error),
                  c.told ? std::vector<std::wstring>{L"Unable to create directory"} : std::vector<std::wstring>{});
        EXPECT_EQ(s.app.display.rightPaneFolder, L"");
        // No settings file may exist afterwards, so a refused folder cannot have been saved.
        EXPECT_FALSE(FileExists(s.app.environment.SettingsFile));
    }
}

namespace {

struct SeenDialog {
    std::wstring fileName;
    int fileType = -1;
    bool seen = false;
};
// A timer callback has no parameter for the caller's own data, so the result travels through this
// global. The test resets it before the timer starts.
SeenDialog gSeenDialog;

// Reads the open save dialog of this thread and cancels it, as a person would.
void CALLBACK ReadAndCancelSaveDialog(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = FindShownWindowOfThread(L"#32770", false);
    // The timer keeps firing every 300 ms. Ticks before the dialog appears do nothing and leave
    // the work to a later one, and ticks after the first reading must not overwrite it.
    if (!dialog || gSeenDialog.seen) return;
    constexpr int kFileNameBox = 0x47c, kFileTypeBox = 0x470;
    wchar_t text[MAX_PATH] = {};
    GetDlgItemTextW(dialog, kFileNameBox, text, MAX_PATH);
    gSeenDialog = {text, static_cast<int>(SendDlgItemMessageW(dialog, kFileTypeBox, CB_GETCURSEL, 0, 0)), true};
    // The cancel is posted, not sent, so this callback returns before the dialog begins to close.
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

}  // namespace

TEST(SaveReport, TheSaveDialogProposesTheNameUnderAllFilesAndCancelWritesNothing) {
    StateInTree s;
    s.app.environment.DefaultBatchFile = s.tree.Path(L"daily.bal");
    s.app.report.lines = {L"ERROR one"};
    gSeenDialog = {};
    // SaveReportAs does not return while its dialog is open, so the timer has to be running
    // beforehand. The dialog's own message loop then delivers the ticks. Without a window, the
    // returned number is the only means of stopping the timer.
    const UINT_PTR timer = SetTimer(nullptr, 0, 300, &ReadAndCancelSaveDialog);
    SaveReportAs(s.app.report, s.app.environment, s.host, nullptr);
    KillTimer(nullptr, timer);
    ASSERT_TRUE(gSeenDialog.seen);
    // Only the beginning and the ending are compared because the date and time between them depend
    // on the moment of the run.
    EXPECT_TRUE(gSeenDialog.fileName.starts_with(L"daily@")) << std::string(gSeenDialog.fileName.begin(), gSeenDialog.fileName.end());
    EXPECT_TRUE(gSeenDialog.fileName.ends_with(L".txt"));
    EXPECT_EQ(gSeenDialog.fileType, 3);  // the fourth type, "All files (*.*)"
    EXPECT_EQ(FilesMatching(s.tree.Path(L"*.txt")), 0);
}
