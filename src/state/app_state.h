// All state of one Fendra process, owned by one object for the life of the
// process. It lives here, below preview, exec and batch, because every engine
// layer works on it together with the to-do list; the window in app/ owns the
// one instance.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "system/copies_in_flight.h"
#include "system/drives.h"
#include "state/display_state.h"
#include "system/host.h"
#include "system/phase_clock.h"
#include "todo/report_log.h"
#include "todo/todo_list.h"

// Copy modes in their fixed order; their batch letters are kCopyModeLetters.
enum class CopyMode { Update, Mirror, CopyAll, Synchronize, EraseSource, DatedBackup, Restore };
inline constexpr wchar_t kCopyModeLetters[] = L"umcUedo";
inline wchar_t CopyModeLetter(CopyMode m) { return kCopyModeLetters[static_cast<int>(m)]; }

enum class DeleteSourceState { Off, Delete, Shred };

// The job of the Manual page.
struct JobSettings {
    std::wstring SourceDir;
    std::wstring TargetDir;
    CopyMode Mode = CopyMode::Update;
    std::wstring IncludeFileMasks = L"*.*";
    std::wstring ExcludeFileMasks;
    bool Subdirs = true;
    bool DateFilter = false;
    std::wstring DateFrom;  // locale short date; set at start to today - 365
    std::wstring DateTo;    // locale short date; set at start to today
    bool SizeFilter = false;
    std::wstring SizeFromKB = L"0";
    std::wstring SizeToKB = L"0";
    bool NewFilesOnly = false;
    bool ExistFilesOnly = false;
    bool KeepOldVersion = false;
    wchar_t OldVersionStamp = kQualifierKeepOld;
    std::wstring IncludeDirs;
    std::wstring ExcludeDirs;
    bool NewDirsOnly = false;
    bool ExistDirsOnly = false;
    bool IncludeSourcePath = false;
    DeleteSourceState DeleteSource = DeleteSourceState::Off;
    bool AskBefore = false;
    bool Bidirectional = false;
    bool Subtract1h = false;
    bool CompareFileSize = true;

    bool operator==(const JobSettings&) const = default;
};

// What a preview does with the line of a new folder that receives no file.
enum class EmptyDirs { ListedDisabled, ListedEnabled, NotListed };

// The usage log of batch files: the positions of its list, or none selected.
enum class UsageLogging { NoSelection = -1, Off, On, RunOverdue };

// Look variants of the window. The file may hold any number; one without a
// name is kept and written back as it is.
enum class Look { Normal = 0, Plain = 1, SystemFont = 2, NoCriticalErrorBoxes = 5 };

// The global options kept in the settings file.
struct ProgramOptions {
    int FormWidth = 0;   // 0: the window's own size
    int FormHeight = 0;
    int BatchHeight = 266;
    std::wstring FontName = L"Courier New";
    int FontSize = 9;
    std::wstring LastDir = L"?";
    // The right pane's folder at the last save: the target a start proposes
    // when there is no default backup folder.
    std::wstring LastTarget = L"?";
    Look AltLook = Look::Normal;
    bool SubstSpecDirs = false;
    bool DrivesByName = false;
    bool CompareFileContent = false;
    bool CopyFileAttrib = true;
    bool DelNonEmptyDirsMirror = true;
    bool MakeReport = false;
    EmptyDirs MakeEmptyDirs = EmptyDirs::ListedDisabled;
    bool CopySysHidden = false;
    bool HideSimpleBackup = false;
    UsageLogging SaveLastExecDate = UsageLogging::Off;
    bool IgnoreNTFSDaylight = false;
    bool SetNTCreationDate = false;
    int DirDateNameFormat = 0;  // list position 0..6; -1 no selection
    bool QuietMode = false;
    bool VerifyCopy = false;
    bool CheckUpdate = true;
    bool SimpleIncSrcPath = true;
    bool SkipLongPaths = false;
    // Seconds a prompt of an unattended run waits for a person before it
    // takes its safe answer; 0 waits for ever.
    int UnattendedWait = 60;
    // New files copied at once during an execution, on as many threads (no
    // more than the machine has processors); 1 copies one after the other.
    int CopyThreads = 4;

    bool operator==(const ProgramOptions&) const = default;
};

// Where the program lives and keeps its files, found at start-up. Later only
// the commands that choose them change the current batch file, its folder
// (DataFolder) and the backup folder; the removable drive is looked for at
// its first use.
struct Environment {
    std::wstring ExeFolder;
    std::wstring DataFolder = L"\\Maintain";
    std::wstring SettingsFile;
    std::wstring DefaultBatchFile;
    std::wstring TempFolder = L"c:\\temp";
    std::wstring DefaultBackupDir = L"c:\\Backup";
    // The backup folder of the settings file when it was missing at start-up
    // and DefaultBackupDir fell back to another folder; empty otherwise.
    std::wstring MissingBackupDir;
    wchar_t RemovableDrive = 0;  // 0: not looked for yet
    // The removable drive ('z' when there is none), looked for at its first use.
    wchar_t KnownRemovableDrive() {
        if (!RemovableDrive) RemovableDrive = FindRemovableDrive();
        return RemovableDrive;
    }
};

// The flags of the running operation: busy, broken off, how quietly it runs.
struct RunFlags {
    bool BusyFlag = false;
    bool BreakFlag = false;
    int QuietLevel = 0;  // 0 normal, 1 quiet option, 2 unattended run
    int CopyCancel = 0;
    std::int16_t ChecksumAbort = 0;
    std::uint64_t StartTime = 0;  // TickMilliseconds() at the start of the last operation
};

// Text encoding of a batch file, remembered for writing it back.
// Utf8NoMark is UTF-8 read from a file without a byte order mark, written
// back the same way.
enum class TextEncoding { Ansi, Utf8, Utf16LE, Utf16BE, Utf8NoMark };

struct BatchScript {
    std::vector<std::wstring> lines;
    TextEncoding encoding = TextEncoding::Utf16LE;
};

// Bytes and files copied by the executions of the current run (reset by an
// execution started from a button and at the start of a batch pass). Bytes
// are a double so that totals beyond 4 GiB are kept.
struct ExecutionTotals {
    double CopiedBytes = 0;
    int CopiedFiles = 0;
};

// Copy count and byte total of the copy lines a preview added Enabled, and
// the count of its Enabled deletions (surplus files and folders, erased and
// moved sources): what Execute will remove.
struct PreviewTotals {
    int CopyCount = 0;
    double ByteTotal = 0;
    int DeleteCount = 0;
    // Folders that could not be listed and jobs refused: the preview's own
    // errors, which an unattended run must not report as success.
    int Errors = 0;
};

// What the current preview, execution or batch pass keeps while it runs.
struct PassState {
    // Set only while the reverse pass of a two-way synchronisation runs.
    bool ReverseFlag = false;
    // Name of the dated backup folder of the current preview or batch pass
    // (e.g. "2010-05-04_13-22-10"); the target gets "\\[" + name + "]".
    std::wstring DatedDirName;
    PreviewTotals previewTotals;
    ExecutionTotals execTotals;
};

// What an unattended run tells the caller when the process ends.
struct Outcome {
    // Process exit code of an unattended run (0 clean, 1 errors or skipped
    // lines, 2 broken off); 0 for an interactive run.
    int ExitCode = 0;
    // Warnings of an unattended run that happened outside a batch pass's own
    // counts (start-up problems, prompts nobody answered, a usage log not
    // written, a fallback backup folder, preview warnings): each makes the
    // exit code at least 1.
    int UnattendedWarnings = 0;
};

// The state in its parts. A function takes the parts it uses; only the
// operations that use nearly all of them (a preview, an execution, a batch
// pass, the start-up) take the whole.
struct AppState {
    JobSettings job;
    ProgramOptions options;
    Environment environment;
    RunFlags flags;
    PassState pass;
    Outcome outcome;
    ToDoList todo;
    ReportLog report;
    BatchScript batch;
    DriveNameTable driveNames;
    PhaseClock phases;
    DisplayState display;
    // The temporary copies this process has made (see CopyJournal) and the
    // new copies of the running execution not yet on the disk (UnsettledCopies).
    CopiesInFlight copies;
};
