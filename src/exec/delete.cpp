#include "exec/delete.h"

#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <optional>
#include <string_view>

#include "exec/file_copy.h"
#include "system/file_links.h"
#include "system/open_file.h"
#include "system/path_text.h"
#include "system/paths.h"
#include "system/random_number.h"
#include "system/remembered_choice.h"
#include "system/retry_choice.h"
#include "todo/todo_list.h"
#include "state/report_lines.h"

namespace {

constexpr DWORD kShredChunk = 32768;
constexpr int kChunksPerPump = 160;  // 5 MiB

// Whether the shell, which takes only plain paths, can name the item. Its
// buffers are those of folder calls, the tighter limit.
bool NeedsExtendedPath(const std::wstring& path) { return ExtendedPath(path, kMaxPlainDirectoryPath) != path; }

bool ShellDelete(const std::wstring& path) {
    // The shell reads a list of names, each ended by a NUL and the list by a
    // second one: a NUL inside the name would make its tail another item.
    if (path.empty() || path.find(L'\0') != std::wstring::npos) return false;
    std::wstring from = path;
    from.push_back(L'\0');  // the list of names ends with two zeros
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    // Recycle bin, no confirmation, no progress window; no error box either,
    // which would stop an unattended run: the caller reports the failure.
    op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    return SHFileOperationW(&op) == 0 && !op.fAnyOperationsAborted;
}

// How many of the selected lines there are, of any type.
int SelectedCount(const ToDoList& list) {
    int n = 0;
    for (int i = 0; i < list.Count(); ++i)
        if (list.IsSelected(i)) ++n;
    return n;
}

// Recycles the item of a list command; one that stays is told in an error
// box (`failure` + path) and passed over. The shell may report success for
// an item it could not move: what counts is that the item is gone.
void RecycleOrTell(Host& host, const std::wstring& path, std::wstring_view failure) {
    (void)RetryChoice::PassOver().Run(
        host,
        [&] { return DeleteToRecycleBin(path) && !PathExists(path) ? AttemptResult::Done : AttemptResult::Failed; },
        [&] {
            host.Ask(ErrorBox(std::wstring(failure) + path));
            return std::optional<std::wstring>();
        });
}

void DeleteSelectedFiles(ToDoList& list, ReportLog& report, const ProgramOptions& options, Host& host, Side side) {
    const wchar_t* what = side == Side::Left ? L" LEFT file(s) to delete to Recycle bin." : L" RIGHT file(s) to delete to Recycle bin.";
    if (host.Ask(ChoiceBox(ChoiceKind::Confirmation, kButtonYes | kButtonCancel,
                       std::to_wstring(SelectedCount(list)) + what + L"\r\n\r\nAre you sure ?")) != kAnswerYes)
        return;
    for (int i = 0; i < list.Count(); ++i) {
        if (!list.IsSelected(i) || LineType(list.Get(i)) != kTypeCopy) continue;
        std::wstring line = list.Get(i);
        std::wstring path = ResolveLinePathReportingFailure(list, report, options, line, i, side);
        if (FileExists(path)) RecycleOrTell(host, path, L"Unable to delete:\r\n\r\n");
        list.SetState(i, LineState::Disabled);
    }
    host.Changed(kListPart);
}

// Name of a file or folder without the trailing dots and blanks that plain
// paths cannot carry.
std::wstring PlainSafeName(const std::wstring& name) {
    std::wstring out = name;
    while (!out.empty() && (out.back() == L'.' || out.back() == L' ')) out.pop_back();
    return out.empty() ? std::wstring(L"item") : out;
}

// The shell takes only plain paths. An item that only the extended form can
// name is first moved, on the same volume, into a new folder that a plain path
// reaches, under a name without trailing dots or blanks, and recycled from
// there; if the shell fails, it is put back.
bool RecycleThroughPlainPath(const std::wstring& path, std::wstring* leftAt) {
    std::wstring parent = FolderOfPath(path);
    while (parent.size() > 3 && (NeedsExtendedPath(parent) || parent.size() > 200)) parent = FolderOfPath(parent);
    parent = AddTrailingBackslash(parent);
    std::wstring staging;
    for (int attempt = 0; attempt < 16 && staging.empty(); ++attempt) {
        std::wstring candidate = parent + L"$recycle-" + std::to_wstring(RandomNumberBetween(100000, 999998));
        if (CreateDirectoryPlain(candidate).ok()) staging = candidate;
    }
    if (staging.empty()) return false;
    std::wstring staged = staging + L"\\" + PlainSafeName(std::wstring(LastPathComponent(path)));
    if (!MovePath(path, staged, ReplaceExisting::No).ok()) {
        (void)RemoveDirectoryPlain(staging);
        return false;
    }
    bool recycled = ShellDelete(staged);
    if (!recycled && !MovePath(staged, path, ReplaceExisting::No).ok() && PathExists(staged)) {
        // The item stays in the staging folder; the caller must say where.
        if (leftAt) *leftAt = staged;
        return false;
    }
    (void)RemoveDirectoryPlain(staging);
    return recycled;
}

// A drive root or a share root, also when written as "X:\." or "X:\sub\..".
bool IsRoot(const std::wstring& path) {
    if (path.size() < 4) return true;
    return IsPathRoot(NeedsExtendedPath(path) ? path : FullPathName(path));
}

// The shell and the system follow a link to what it leads to: recycling or
// overwriting one would hit the far end.
bool IsLinkInItsFolder(const std::wstring& path) {
    return LinkStateOfEntry(FinalPathOf(WithRootBackslash(FolderOfPath(path))), path) == LinkState::Link;
}

}  // namespace

bool DeleteToRecycleBin(const std::wstring& path, std::wstring* leftAt) {
    if (leftAt) leftAt->clear();
    if (!PathExists(path)) return false;
    if (IsRoot(path)) return false;  // never a drive root, however it is written
    if (IsLinkInItsFolder(path)) return false;
    if (NeedsExtendedPath(path)) return RecycleThroughPlainPath(path, leftAt);
    return ShellDelete(path);
}

CopyStatus ShredFile(Host& host, const std::wstring& path, std::wstring* leftAs) {
    CopyStatus status = CopyStatus::NothingDone;
    // Overwriting a link or a file with other names would destroy the file
    // outside this name.
    if (IsLinkInItsFolder(path) || NameCountOf(path).value_or(1) != 1) return status;
    const std::wstring folder = AddTrailingBackslash(FolderOfPath(path));
    // A file that happens to carry the chosen name is not ours to delete:
    // another number is drawn instead.
    std::wstring temporary;
    for (int attempt = 0; attempt < 64; ++attempt) {
        temporary = folder + L"$" + std::to_wstring(RandomNumberBetween(100000, 999998)) + L".tmp";
        if (!PathExists(temporary)) break;
    }
    if (!MovePath(path, temporary, ReplaceExisting::No).ok()) return CopyStatus::NothingDone;
    if (leftAs) *leftAs = temporary;
    if (!WriteAttributes(temporary, FILE_ATTRIBUTE_ARCHIVE).ok()) return CopyStatus::NothingDone;

    std::unique_ptr<unsigned char[]> noise(new unsigned char[kShredChunk]);
    for (DWORD i = 0; i < kShredChunk; i += 4) {
        std::uint32_t r = RandomNumber();
        for (int k = 0; k < 4; ++k) noise[i + k] = static_cast<unsigned char>(r >> (8 * k));
    }
    LARGE_INTEGER size{};
    {
        UniqueFileHandle probe;
        if (!OpenPath(temporary, {GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0}, probe).ok() ||
            !GetFileSizeEx(probe.get(), &size))
            return CopyStatus::NothingDone;
    }
    UniqueFileHandle file;
    if (!OpenPath(temporary, {GENERIC_WRITE, 0, TRUNCATE_EXISTING, FILE_FLAG_WRITE_THROUGH}, file).ok()) return CopyStatus::NothingDone;
    std::int64_t remaining = size.QuadPart;
    int chunks = 0;
    while (remaining > 0) {
        DWORD chunk = remaining < kShredChunk ? static_cast<DWORD>(remaining) : kShredChunk;
        DWORD written = 0;
        if (!WriteFile(file.get(), noise.get(), chunk, &written, nullptr) || written < chunk) break;
        remaining -= chunk;
        ++chunks;
        if (chunks % kChunksPerPump == 1) {
            if (host.ProcessMessages()) status = CopyStatus::Cancelled;
        }
        if (status == CopyStatus::Cancelled) break;
    }
    FlushFileBuffers(file.get());
    file.reset();
    // Gives up the time slice so that a scanner or indexer woken by the
    // close can let go of the file before it is deleted.
    Sleep(1);
    if (DeleteFilePlain(temporary).ok()) {
        if (status != CopyStatus::Cancelled) status = CopyStatus::Done;
        if (leftAs) leftAs->clear();
    }
    return status;
}

void DeleteSelectedLeftFiles(ToDoList& list, ReportLog& report, const ProgramOptions& options, Host& host) {
    DeleteSelectedFiles(list, report, options, host, Side::Left);
}
void DeleteSelectedRightFiles(ToDoList& list, ReportLog& report, const ProgramOptions& options, Host& host) {
    DeleteSelectedFiles(list, report, options, host, Side::Right);
}

void DeleteSelectedLeftFolders(ToDoList& list, ReportLog& report, const ProgramOptions& options, Host& host) {
    if (host.Ask(ChoiceBox(ChoiceKind::Confirmation, kButtonYes | kButtonCancel,
                       std::to_wstring(SelectedCount(list)) +
                           L" DIRECTORIES to delete to Recycle bin.\r\n\r\nAre you sure ?")) != kAnswerYes)
        return;
    RememberedChoice nonEmpty(kAnswerAll);
    for (int i = 0; i < list.Count(); ++i) {
        if (!list.IsSelected(i) || LineType(list.Get(i)) != kTypeCreateDir) continue;
        std::wstring path = ResolveLinePathReportingFailure(list, report, options, list.Get(i), i, Side::Left);
        if (!IsDirectory(path) || path.size() < 4) continue;
        if (!IsFolderEmpty(path)) {
            const int answer = nonEmpty.Ask(host, ChoiceBox(ChoiceKind::Confirmation,
                                                            kButtonYes | kButtonNo | kButtonCancel | kButtonAll,
                                                            L"Delete non empty directory:\r\n\r\n" + path));
            if (answer == kAnswerNo) continue;
            if (answer != kAnswerYes && answer != kAnswerAll) break;
        }
        RecycleOrTell(host, path, L"Unable to delete directory:\r\n\r\n");
        list.SetState(i, LineState::Disabled);
    }
    host.Changed(kListPart);
}
