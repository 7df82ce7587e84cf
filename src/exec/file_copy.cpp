#include "exec/file_copy.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "exec/delete.h"
#include "exec/exec_path.h"
#include "system/crc32.h"
#include "system/date_time.h"
#include "system/file_time.h"
#include "system/number_format.h"
#include "system/phase_clock.h"
#include "system/paths.h"
#include "system/random_number.h"
#include "system/unique_handle.h"
#include "todo/todo_list.h"
#include "state/unattended_prompts.h"

namespace {

// One block per system call: larger calls were measured slower under Wine,
// both from a cold source and from the cache (1 MiB: about 1.7 times the
// time of the whole copy).
constexpr DWORD kCopyBlock = 65536;
constexpr int kBlocksPerPump = 160;  // 10 MiB
constexpr wchar_t kCopyInterrupted[] = L"Copy interrupted: \r\n\r\n";
constexpr wchar_t kWrongSourceDate[] = L"#-ERROR - Wrong Source date: ";
constexpr wchar_t kOldVersionMove[] = L"  @move: ";
constexpr wchar_t kOldVersionFailed[] = L"ERROR - Unable to keep old version: ";
constexpr wchar_t kVerifyWait[] = L"Verify WAIT.... +";
constexpr DWORD kSettableAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                      FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED |
                                      FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_TEMPORARY;
constexpr std::int64_t kTicksPerMinute = 60LL * 10'000'000LL;

int TargetStatusFor(DWORD error) {
    if (error == ERROR_ACCESS_DENIED) return kCopyTargetDenied;
    if (error == ERROR_SHARING_VIOLATION) return kCopyTargetSharing;
    return kCopyTargetNotWritable;
}

// Would creating the target over what is there now fail? Answers as the
// system would for an in-place overwrite, so that the status codes stay
// those of a direct copy: a read-only, hidden or system file or a folder is
// refused with "access denied", a file held open by another program with a
// sharing violation.
DWORD TargetRefusal(const std::wstring& target) {
    std::wstring path = ExecPath(target);
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return ERROR_SUCCESS;
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                      FILE_ATTRIBUTE_SYSTEM))
        return ERROR_ACCESS_DENIED;
    UniqueFileHandle probe(CreateFileW(path.c_str(), GENERIC_WRITE | DELETE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!probe) return GetLastError();
    return ERROR_SUCCESS;
}

// A new, empty temporary file beside the target.
UniqueFileHandle CreateTemporaryBeside(const std::wstring& target, std::wstring& temporary, DWORD& error) {
    std::wstring folder = FolderOf(target);
    if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
    for (int attempt = 0; attempt < 32; ++attempt) {
        temporary = folder + CopyTemporaryName(RandomNumber());
        UniqueFileHandle h(CreateFileW(ExecPath(temporary).c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (h) return h;
        error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    temporary.clear();
    return UniqueFileHandle();
}

// Gives an open file (opened with DELETE access) another name in the same
// folder; ERROR_SUCCESS or the system's error.
DWORD RenameOpenFile(HANDLE file, const std::wstring& target, bool replace) {
    const std::wstring path = ExecPath(target);
    const std::size_t nameBytes = path.size() * sizeof(wchar_t);
    std::vector<std::byte> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);  // room for the name and its end
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = replace ? TRUE : FALSE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(info->FileName, path.c_str(), nameBytes);  // the buffer's zeros end it
    if (SetFileInformationByHandle(file, FileRenameInfo, info, static_cast<DWORD>(buffer.size()))) return ERROR_SUCCESS;
    return GetLastError();
}

void RemoveTemporary(const std::wstring& temporary) {
    if (!temporary.empty()) DeleteFileW(ExecPath(temporary).c_str());
}

std::wstring CopyProgressText(const AppState& app, std::uint64_t kilobytes, const std::wstring& target) {
    return L"[" + ElapsedClockText(GetTickCount64() - app.run.StartTime, true) + L"] - " +
           RoundedNumberText(app.execTotals.CopiedBytes) + L" - \t" + std::to_wstring(kilobytes / 1024) + L" MB - " +
           NameOf(target);
}

std::int64_t Ticks(const FILETIME& t) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}
FILETIME FromTicks(std::int64_t ticks) {
    return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(static_cast<std::uint64_t>(ticks) >> 32)};
}

// Local file time -> packed DOS date and time. Nothing outside 1980..2107:
// some systems wrap such a year into the 7-bit field instead of refusing it.
bool PackLocal(const FILETIME& local, WORD& date, WORD& time) {
    SYSTEMTIME st{};
    return FileTimeToSystemTime(&local, &st) && st.wYear >= 1980 && st.wYear <= 2107 &&
           FileTimeToDosDateTime(&local, &date, &time);
}

// Local file time -> packed DOS form -> local -> UTC: the 2-second form in
// which times are compared and kept. False for a time the form cannot hold.
bool PackedLocalToUtc(const FILETIME& local, FILETIME& utc) {
    WORD date = 0, time = 0;
    FILETIME packedLocal;
    return PackLocal(local, date, time) && DosDateTimeToFileTime(date, time, &packedLocal) &&
           LocalFileTimeToFileTime(&packedLocal, &utc);
}

FILETIME AsFileTime(const LARGE_INTEGER& t) { return FromTicks(t.QuadPart); }

// What CopyDateAndAttributes gives a target, worked out from the source's
// basic information: attributes (when asked for) and the packed last-write
// time shifted by offsetMinutes. Zero fields mean "leave unchanged";
// dateReadable is false when the source's date cannot be packed.
FILE_BASIC_INFO DateAndAttributesChange(const FILE_BASIC_INFO* source, bool copyAttributes, int offsetMinutes,
                                        bool& dateReadable) {
    FILE_BASIC_INFO change{};
    dateReadable = false;
    if (!source) return change;
    if (copyAttributes) {
        change.FileAttributes = source->FileAttributes & kSettableAttributes;
        if (change.FileAttributes == 0) change.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    }
    FILETIME writeUtc = AsFileTime(source->LastWriteTime);
    FILETIME writeLocal, packed, shifted, utc;
    WORD date = 0, time = 0;
    dateReadable = FileTimeToLocalFileTime(&writeUtc, &writeLocal) && PackLocal(writeLocal, date, time);
    if (dateReadable && DosDateTimeToFileTime(date, time, &packed)) {
        shifted = FromTicks(Ticks(packed) + offsetMinutes * kTicksPerMinute);
        // The shifted time is packed again, as any time the program keeps.
        bool packedAgain = offsetMinutes == 0 ||
                           (PackLocal(shifted, date, time) && DosDateTimeToFileTime(date, time, &shifted));
        if (packedAgain && LocalFileTimeToFileTime(&shifted, &utc)) change.LastWriteTime.QuadPart = Ticks(utc);
    }
    if (change.LastWriteTime.QuadPart == 0 && source->LastWriteTime.QuadPart > 0) {
        // A time the packed form cannot hold (before 1980, after 2107) is
        // copied exactly: a copy that kept the time it was made would look
        // newer than its source on every run, and be copied again, or in a
        // two-way job be copied back over the original.
        change.LastWriteTime.QuadPart = source->LastWriteTime.QuadPart + offsetMinutes * kTicksPerMinute;
        if (change.LastWriteTime.QuadPart <= 0) change.LastWriteTime.QuadPart = source->LastWriteTime.QuadPart;
    }
    return change;
}

std::wstring StampFormat(wchar_t marker) {
    switch (marker) {
        case L'2': return L"yyyy-mm-dd_hh-nn";
        case L'3': return L"yyyy-mm-dd_hh";
        case L'4': return L"yyyy-mm-dd";
        case L'5': return L"yyyy-mm";
        case L'6': return L"yyyy";
        default: return L"yyyy-mm-dd_hh-nn-ss";  // '1' and '@'
    }
}

// The completion that CopyFileWithProgress already gave its last copy on the
// still-open target handle, so that CompleteCopy need not open both files
// again (two opens and closes per file are most of the cost of small files).
struct EarlyCompletion {
    bool valid = false;
    bool wrongDate = false;
    std::wstring source, target;
};
EarlyCompletion& LastCompletion() {
    static EarlyCompletion completion;
    return completion;
}

// Attributes that would keep a temporary file from being removed or renamed
// over: they are given to the copy only once it has its target's name.
constexpr DWORD kAttributesAfterRename = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// Gives the open target what CompleteCopy would give it, from the source's
// basic information taken before the copy. False when the source's date
// could not be read (CompleteCopy then adds the note). Read-only, hidden and
// system attributes are left out when `deferred` is given and returned
// there, for the caller to set after the rename.
bool CompleteOnHandle(const AppState& app, HANDLE out, const FILE_BASIC_INFO* source, DWORD* deferred = nullptr) {
    bool dateReadable = false;
    FILE_BASIC_INFO change =
        DateAndAttributesChange(source, app.options.CopyFileAttrib, app.job.Subtract1h ? -60 : 0, dateReadable);
    if (deferred) {
        *deferred = (change.FileAttributes & kAttributesAfterRename) ? change.FileAttributes : 0;
        if (*deferred) change.FileAttributes = 0;
    }
    // Creation times are not set when an hour is taken off.
    if (app.options.SetNTCreationDate && !app.job.Subtract1h && source) {
        FILETIME utc = AsFileTime(source->CreationTime), local, packed;
        if (FileTimeToLocalFileTime(&utc, &local) && PackedLocalToUtc(local, packed))
            change.CreationTime.QuadPart = Ticks(packed);
        utc = AsFileTime(source->LastAccessTime);
        if (FileTimeToLocalFileTime(&utc, &local) && PackedLocalToUtc(local, packed))
            change.LastAccessTime.QuadPart = Ticks(packed);
    }
    if (change.FileAttributes != 0 || change.CreationTime.QuadPart != 0 || change.LastAccessTime.QuadPart != 0 ||
        change.LastWriteTime.QuadPart != 0)
        SetFileInformationByHandle(out, FileBasicInfo, &change, sizeof change);
    return dateReadable;
}

// A source to read dates and attributes from and a target to give them to,
// both opened for attributes only.
struct DatePair {
    UniqueFileHandle in, out;
    FILE_BASIC_INFO sourceInfo{};
    bool haveSourceInfo = false;
    [[nodiscard]] const FILE_BASIC_INFO* Source() const { return haveSourceInfo ? &sourceInfo : nullptr; }
};

// False when either file cannot be opened.
bool OpenDatePair(const std::wstring& source, const std::wstring& target, DatePair& pair) {
    constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    pair.in.reset(CreateFileW(ExecPath(source).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!pair.in) return false;
    pair.out.reset(CreateFileW(ExecPath(target).c_str(), FILE_WRITE_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!pair.out) return false;
    // The basic information, not GetFileInformationByHandle: that one also
    // asks for the volume's serial number, a costly query per file.
    pair.haveSourceInfo = GetFileInformationByHandleEx(pair.in.get(), FileBasicInfo, &pair.sourceInfo,
                                                       sizeof pair.sourceInfo) != FALSE;
    return true;
}

}  // namespace

void CopyFileWithProgress(AppState& app, Host& host, const std::wstring& source, const std::wstring& target,
                          int& status, TargetKind kind) {
    status = kCopyNothingDone;
    LastCompletion().valid = false;
    if (SamePathNoCase(source, target)) return;

    const PhaseClock::Clock::time_point openStart = app.phases.Start();
    UniqueFileHandle in(CreateFileW(ExecPath(source).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!in) {
        DWORD error = GetLastError();
        status = error == ERROR_ACCESS_DENIED       ? kCopySourceDenied
                 : error == ERROR_SHARING_VIOLATION ? kCopySourceSharing
                                                    : kCopySourceUnreadable;
        return;
    }
    // The copy is written under a temporary name beside the target and takes
    // the target's name only once complete, flushed and closed: a copy cut
    // off at any moment (Esc, a full disk, a crash, a power cut) leaves the
    // previous target as it was and no partial file under the target's name,
    // which a later run would take for a newer version.
    bool replacing = false;
    if (kind == TargetKind::Any) {
        DWORD attributes = GetFileAttributesW(ExecPath(target).c_str());
        replacing = attributes != INVALID_FILE_ATTRIBUTES;
        if (replacing) {
            if (DWORD refusal = TargetRefusal(target); refusal != ERROR_SUCCESS) {
                status = TargetStatusFor(refusal);
                return;
            }
        }
    }
    std::wstring temporary;
    DWORD createError = ERROR_SUCCESS;
    UniqueFileHandle out = CreateTemporaryBeside(target, temporary, createError);
    if (!out) {
        status = TargetStatusFor(createError);
        return;
    }

    FILE_BASIC_INFO sourceInfo{};
    bool haveSourceInfo =
        GetFileInformationByHandleEx(in.get(), FileBasicInfo, &sourceInfo, sizeof sourceInfo) != FALSE;
    app.phases.AddSince(Phase::Open, openStart);

    std::unique_ptr<char[]> buffer(new char[kCopyBlock]);
    std::uint64_t kilobytes = 0;
    std::uint64_t blocks = 0;
    std::uint64_t bytesWritten = 0;
    for (;;) {
        DWORD got = 0;
        BOOL read;
        {
            PhaseClock::Scope timing(app.phases, Phase::Read);
            read = ReadFile(in.get(), buffer.get(), kCopyBlock, &got, nullptr);
        }
        if (!read) {
            in.reset();
            out.reset();
            RemoveTemporary(temporary);
            status = kCopySourceUnreadable;
            host.CloseWait();
            return;
        }
        DWORD written = 0;
        BOOL wrote = TRUE;
        if (got != 0) {
            PhaseClock::Scope timing(app.phases, Phase::Write);
            wrote = WriteFile(out.get(), buffer.get(), got, &written, nullptr);
        }
        app.execTotals.CopiedBytes += written;
        bytesWritten += written;
        kilobytes += written / 1024;
        if (!wrote || written < got || status < 0) {
            in.reset();
            out.reset();
            RemoveTemporary(temporary);
            host.CloseWait();
            if (status < 0)
                UnattendedShowInfo(app, host, kCopyInterrupted + target);
            else
                status = kCopyWriteFailed;
            return;
        }
        if (++blocks % kBlocksPerPump == 0) {
            host.ProcessMessages();
            host.ShowWait(CopyProgressText(app, kilobytes, target));
        }
        if (got == 0) break;
    }
    host.CloseWait();
    in.reset();
    DWORD deferredAttributes = 0;
    bool dateReadable;
    {
        PhaseClock::Scope timing(app.phases, Phase::SetTimes);
        dateReadable = CompleteOnHandle(app, out.get(), haveSourceInfo ? &sourceInfo : nullptr, &deferredAttributes);
    }
    PhaseClock::Scope closing(app.phases, Phase::Close);
    // The new version reaches the disk before it takes the old one's place.
    if (replacing && !FlushFileBuffers(out.get())) {
        status = kCopyWriteFailed;
        out.reset();
        RemoveTemporary(temporary);
        return;
    }
    // The rename goes through the open handle: a rename by name would open
    // the file once more, which costs about as much as copying a small file.
    if (DWORD error = RenameOpenFile(out.get(), target, replacing); error != ERROR_SUCCESS) {
        out.reset();
        RemoveTemporary(temporary);
        if (kind == TargetKind::MustBeNew && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)) {
            // Not copied after all: the caller copies again with full checks.
            app.execTotals.CopiedBytes -= static_cast<double>(bytesWritten);
            status = kCopyTargetExists;
        } else {
            status = TargetStatusFor(error);
        }
        return;
    }
    if (!CloseHandle(out.release())) {
        // Data the system could not write after all: a new file goes again,
        // so that no partial copy stands under the target's name (a replaced
        // one was flushed before it took the old one's place).
        status = static_cast<int>(GetLastError());
        if (!replacing) DeleteFileW(ExecPath(target).c_str());
        return;
    }
    if (deferredAttributes != 0) SetFileAttributesW(ExecPath(target).c_str(), deferredAttributes);
    status = kCopyDone;
    EarlyCompletion& completion = LastCompletion();
    completion.valid = true;
    completion.wrongDate = !dateReadable;
    completion.source = source;
    completion.target = target;
}

void CompleteCopy(AppState& app, Host& host, const std::wstring& source, const std::wstring& target, int& status) {
    EarlyCompletion& completion = LastCompletion();
    bool wrongDate = false;
    if (completion.valid && completion.source == source && completion.target == target) {
        completion.valid = false;
        wrongDate = completion.wrongDate;
    } else {
        // Not the copy just made: the same completion through both files.
        DatePair pair;
        if (OpenDatePair(source, target, pair)) wrongDate = !CompleteOnHandle(app, pair.out.get(), pair.Source());
    }
    if (wrongDate) app.todo.Add(kWrongSourceDate + source);
    if (app.options.VerifyCopy && VerifyCopiedFile(app, host, source, target)) status = kCopyVerifyFailed;
}

void CopyDateAndAttributes(AppState& app, const std::wstring& source, const std::wstring& target,
                           bool copyAttributes, int offsetMinutes) {
    DatePair pair;
    if (!OpenDatePair(source, target, pair)) return;
    bool dateReadable = false;
    FILE_BASIC_INFO change = DateAndAttributesChange(pair.Source(), copyAttributes, offsetMinutes, dateReadable);
    if (!dateReadable) app.todo.Add(kWrongSourceDate + source);
    if (change.FileAttributes != 0 || change.LastWriteTime.QuadPart != 0)
        SetFileInformationByHandle(pair.out.get(), FileBasicInfo, &change, sizeof change);
}

bool GetFileTimes(const std::wstring& path, LocalFileTimes& times) {
    WIN32_FIND_DATAW data;
    UniqueFindHandle find(FindFirstFileExW(ExecPath(path).c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                           nullptr, 0));
    if (!find) return false;
    return FileTimeToLocalFileTime(&data.ftCreationTime, &times.creation) &&
           FileTimeToLocalFileTime(&data.ftLastAccessTime, &times.lastAccess) &&
           FileTimeToLocalFileTime(&data.ftLastWriteTime, &times.lastWrite);
}

bool SetFileTimes(const std::wstring& path, const LocalFileTimes& times) {
    UniqueFileHandle file(CreateFileW(ExecPath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file) return false;
    FILETIME creation, access, write;
    bool hasCreation = PackedLocalToUtc(times.creation, creation);
    bool hasAccess = PackedLocalToUtc(times.lastAccess, access);
    bool hasWrite = PackedLocalToUtc(times.lastWrite, write);
    return SetFileTime(file.get(), hasCreation ? &creation : nullptr, hasAccess ? &access : nullptr,
                       hasWrite ? &write : nullptr) != FALSE;
}

void FlushFile(const std::wstring& path) {
    UniqueFileHandle file(CreateFileW(ExecPath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    if (file) FlushFileBuffers(file.get());
}

bool VerifyCopiedFile(AppState& app, Host& host, const std::wstring& source, const std::wstring& target) {
    FlushFile(target);
    app.run.ChecksumAbort = 0;
    host.SetStatus(StatusPanel::Second, kVerifyWait + NameOf(target));
    std::uint32_t sourceCrc = 0, targetCrc = 0;
    std::int64_t size = 0;
    FileCrc32(source, sourceCrc, size, app.run.ChecksumAbort, host);
    if (app.run.ChecksumAbort == 0) FileCrc32(target, targetCrc, size, app.run.ChecksumAbort, host);
    return (app.run.ChecksumAbort != 0 || sourceCrc != targetCrc) && !app.run.BreakFlag;
}

std::wstring OldVersionName(const std::wstring& target, wchar_t marker, const DateTime& localTime) {
    size_t nameStart = target.find_last_of(L"\\:");
    nameStart = nameStart == std::wstring::npos ? 0 : nameStart + 1;
    size_t dot = target.find_last_of(L'.');
    if (dot == std::wstring::npos || dot < nameStart) dot = target.size();
    return target.substr(0, dot) + L"@bak@" + FormatDateTime(StampFormat(marker), localTime) + target.substr(dot);
}

bool MoveOldVersion(AppState& app, const std::wstring& target, wchar_t marker) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    std::wstring targetPath = ExecPath(target);
    if (!GetFileAttributesExW(targetPath.c_str(), GetFileExInfoStandard, &data)) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return true;  // nothing to keep
        AddReportLine(app, kOldVersionFailed + target);
        return false;
    }
    std::optional<DateTime> stamp = LocalDateTime(data.ftLastWriteTime);
    if (!stamp) {
        AddReportLine(app, kOldVersionFailed + target);
        return false;
    }
    std::wstring newName = OldVersionName(target, marker, *stamp);
    std::wstring newPath = ExecPath(newName);
    // An earlier kept version of the same stamp goes to the recycle bin, not
    // for good: should the rename below fail, it is still there to restore.
    if (GetFileAttributesW(newPath.c_str()) != INVALID_FILE_ATTRIBUTES) {
        SetFileAttributesW(newPath.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (!DeleteToRecycleBin(newName)) {
            AddReportLine(app, kOldVersionFailed + target);
            return false;
        }
    }
    // Only a rename that happened is reported as one.
    if (!MoveFileW(targetPath.c_str(), newPath.c_str())) {
        AddReportLine(app, kOldVersionFailed + target);
        return false;
    }
    AddReportLine(app, kOldVersionMove + target + L" > " + newName);
    return true;
}
