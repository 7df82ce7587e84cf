#include "exec/file_copy.h"

#include <atomic>
#include <cstdint>
#include <memory>

#include "exec/delete.h"
#include "state/asking_policy.h"
#include "system/copy_journal.h"
#include "system/crc32.h"
#include "system/date_time.h"
#include "system/file_time.h"
#include "system/number_format.h"
#include "system/open_file.h"
#include "system/path_text.h"
#include "system/paths.h"
#include "system/phase_clock.h"
#include "system/random_number.h"
#include "system/tick_clock.h"
#include "system/unsettled_copies.h"
#include "system/write_behind.h"
#include "todo/todo_list.h"
#include "state/report_lines.h"

namespace {

// One block per system call: larger calls were measured slower under Wine,
// both from a cold source and from the cache (1 MiB: about 1.7 times the
// time of the whole copy).
constexpr DWORD kCopyBlock = 65536;
constexpr int kBlocksPerPump = 160;  // 10 MiB
// Copies made ahead are small files, those where a copy's fixed cost is
// most of it; larger ones go one at a time, so that a nearly full disk is
// not filled with copies for later lines (and no copy made ahead needs a
// look at Esc, which comes every 10 MiB).
constexpr LONGLONG kLargestMadeAhead = 1 << 20;
constexpr wchar_t kCopyInterrupted[] = L"Copy interrupted: \r\n\r\n";
constexpr wchar_t kWrongSourceDate[] = L"ERROR - Wrong Source date: ";
constexpr wchar_t kOldVersionMove[] = L"  @move: ";
constexpr wchar_t kOldVersionFailed[] = L"ERROR - Unable to keep old version: ";
constexpr wchar_t kVerifyWait[] = L"Verify WAIT.... +";
constexpr DWORD kSettableAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                      FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED |
                                      FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_TEMPORARY;
constexpr std::int64_t kTicksPerMinute = 60LL * 10'000'000LL;

CopyStatus TargetStatusFor(DWORD error) {
    if (error == ERROR_ACCESS_DENIED) return CopyStatus::TargetDenied;
    if (error == ERROR_SHARING_VIOLATION) return CopyStatus::TargetSharing;
    return CopyStatus::TargetNotWritable;
}

// Would creating the target over what is there now fail? Answers as the
// system would for an in-place overwrite, so that the status codes stay
// those of a direct copy: a read-only, hidden or system file or a folder is
// refused with "access denied", a file held open by another program with a
// sharing violation.
DWORD TargetRefusal(const std::wstring& target, std::uint32_t attributes) {
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                      FILE_ATTRIBUTE_SYSTEM))
        return ERROR_ACCESS_DENIED;
    UniqueFileHandle probe;
    return OpenPath(target,
                    {GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL},
                    probe)
        .error;
}

// A new, empty temporary file beside the target, noted in the journal of
// this process's temporary files before and after it is made.
UniqueFileHandle CreateTemporaryBeside(CopyJournal& journal, const std::wstring& target, DWORD access,
                                       DWORD attributes, DWORD share, std::wstring& temporary, DWORD& error) {
    const std::wstring folder = AddTrailingBackslash(FolderOfPath(target));
    for (int attempt = 0; attempt < 32; ++attempt) {
        temporary = folder + CopyTemporaryName(RandomNumber());
        const std::wstring noted = ExtendedPath(temporary);
        journal.Intend(noted);
        UniqueFileHandle h;
        error = OpenPath(temporary, {access, share, CREATE_NEW, attributes}, h).error;
        if (h) {
            journal.Record(noted);
            return h;
        }
        journal.Retract(noted);
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    temporary.clear();
    return UniqueFileHandle();
}

std::wstring CopyProgressText(const RunFlags& flags, const ExecutionTotals& totals, std::uint64_t bytes,
                              const std::wstring& target) {
    return L"[" + ElapsedClockText(TickMilliseconds() - flags.StartTime, true) + L"] - " +
           RoundedNumberText(totals.CopiedBytes) + L" - \t" + std::to_wstring(bytes >> 20) + L" MB - " +
           std::wstring(LastPathComponent(target));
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

// What CompleteCopy gives a copy, worked out from the source's basic
// information: the last-write time, and the creation and last-access times
// and the attributes when the options ask for them. Zero fields mean "leave
// unchanged"; dateReadable is false when the source's date cannot be packed.
FILE_BASIC_INFO CompletionChange(const JobSettings& job, const ProgramOptions& options, const FILE_BASIC_INFO* source,
                                 bool& dateReadable) {
    FILE_BASIC_INFO change =
        DateAndAttributesChange(source, options.CopyFileAttrib, job.Subtract1h ? -60 : 0, dateReadable);
    // Creation times are not set when an hour is taken off.
    if (options.SetNTCreationDate && !job.Subtract1h && source) {
        FILETIME utc = AsFileTime(source->CreationTime), local, packed;
        if (FileTimeToLocalFileTime(&utc, &local) && PackedLocalToUtc(local, packed))
            change.CreationTime.QuadPart = Ticks(packed);
        utc = AsFileTime(source->LastAccessTime);
        if (FileTimeToLocalFileTime(&utc, &local) && PackedLocalToUtc(local, packed))
            change.LastAccessTime.QuadPart = Ticks(packed);
    }
    return change;
}

void ApplyChange(HANDLE file, FILE_BASIC_INFO change) {
    if (change.FileAttributes != 0 || change.CreationTime.QuadPart != 0 || change.LastAccessTime.QuadPart != 0 ||
        change.LastWriteTime.QuadPart != 0)
        SetFileInformationByHandle(file, FileBasicInfo, &change, sizeof change);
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
    if (!OpenPath(source, {FILE_READ_ATTRIBUTES, kShareAll, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS}, pair.in).ok())
        return false;
    if (!OpenPath(target, {FILE_WRITE_ATTRIBUTES, kShareAll, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS}, pair.out).ok())
        return false;
    // The basic information, not GetFileInformationByHandle: that one also
    // asks for the volume's serial number, a costly query per file.
    pair.haveSourceInfo = GetFileInformationByHandleEx(pair.in.get(), FileBasicInfo, &pair.sourceInfo,
                                                       sizeof pair.sourceInfo) != FALSE;
    return true;
}

// Attributes given to a copy only once it has its name and its last byte:
// read-only, hidden and system files refuse to be renamed over or removed as
// a temporary file.
constexpr DWORD kLateOnTemporary = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
// Attributes a copy is given when it is created. Windows adds the archive
// attribute to every new file (Wine does not): a copy that must not have it
// gets its attributes set once more at the end.
constexpr DWORD kGivenAtCreation =
    FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

bool IsDiskFull(DWORD error) { return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL; }

// One copy, from opening the source to the finished target under its name.
// A copy cut off at any moment (Esc, a full disk, a crash, a power cut)
// leaves the previous target as it was and nothing under the target's name
// that a later run would take for the source's file:
// - Every copy is written under a temporary name beside the target, which
//   this process's CopyJournal records, so that a run that dies leaves only
//   files the next run knows as its own.
// - It gets the source's times and attributes, is flushed to the disk and,
//   when asked, verified against the source, all under the temporary name;
//   only then does it take the target's name. A small new file during an
//   execution is flushed with a batch of others instead, and carries an older
//   time than its source's until then (see UnsettledCopies). Either way a
//   file with the source's time and size under the target's name has its
//   data on the disk.
// - A file that replaces another takes its place through the system's
//   replace call, which keeps what belonged to the old file rather than to
//   its data (its security, its other streams, its creation time, its short
//   name) as overwriting it in place did.
// - The data of a large file is sent on to the disk while it is copied (see
//   WriteBehind); a failure to write it there fails the copy. The copy is put
//   in place or removed only when the last of those flushes has ended.
class FileCopy {
public:
    FileCopy(const FileCopyContext& context, Host& host, const std::wstring& source, const std::wstring& target,
             TargetKind kind)
        : context_(context), host_(host), source_(source), target_(target), kind_(kind) {}

    CopyResult Run();

    // A new file's copy made ahead of its line on another thread (see
    // PreparedCopy): everything up to taking the target's name, never
    // asking the person nor looking at Esc; `cancel` stops it within a block.
    CopyStatus Prepare(const std::atomic<bool>& cancel);
    // On the execution's thread, at the copy's line: the name, as Run gives it.
    CopyResult TakePreparedName();
    // Removes a prepared copy that did not take its name.
    void Drop() { Discard(); }
    // The source is still as the prepared copy read it: the same size, time
    // and attributes.
    [[nodiscard]] bool SourceAsRead() const;

private:
    CopyStatus OpenSource();
    CopyStatus CheckExistingTarget();
    bool ReadBlock();
    CopyStatus CreateTemporary();
    CopyStatus CopyBlocks();
    CopyStatus PutInPlace();
    CopyStatus SettleData();
    CopyStatus TakeName();
    [[nodiscard]] bool CopyIsBad();
    CopyStatus RenameNew();
    CopyStatus ReplaceOld();
    void NoteRoomForBoth();
    // Closes both files and removes the unfinished copy.
    void Discard();
    void Resolved();

    const FileCopyContext& context_;
    Host& host_;
    const std::wstring& source_;
    const std::wstring& target_;
    TargetKind kind_;
    UniqueFileHandle in_, out_;
    WriteBehind writeBehind_;
    std::unique_ptr<char[]> buffer_{new char[kCopyBlock]};
    DWORD filled_ = 0;     // bytes in the buffer
    bool atEnd_ = false;   // the buffer holds the source's last bytes
    std::wstring temporary_;
    bool replacing_ = false;
    std::uint64_t oldSize_ = 0;  // of the target it replaces
    std::uint64_t sourceSize_ = 0;
    DWORD writeError_ = ERROR_SUCCESS;
    FILE_BASIC_INFO change_{};   // what the copy gets when complete
    bool dateReadable_ = false;
    DWORD created_ = 0;  // attributes the copy was created with
    // Worked out by SettleData for TakeName.
    bool settleLater_ = false;
    FILE_BASIC_INFO settled_{};
    DWORD late_ = 0;
    const std::atomic<bool>* cancel_ = nullptr;  // made ahead: its stop
    FILE_BASIC_INFO sourceInfo_{};  // the source as it was opened
    CopyResult result_;
};

CopyResult FileCopy::Run() {
    if (SamePath(source_, target_)) return result_;
    const PhaseClock::Clock::time_point openStart = context_.phases.Start();
    CopyStatus status = OpenSource();
    if (status == CopyStatus::Done) status = CheckExistingTarget();
    // The first block is read before the target is made (a file of one
    // block is made without write sharing); its time counts as reading.
    const PhaseClock::Clock::time_point readStart = context_.phases.Start();
    if (status == CopyStatus::Done && !ReadBlock()) status = CopyStatus::SourceUnreadable;
    const PhaseClock::Clock::duration firstRead = context_.phases.Start() - readStart;
    if (status == CopyStatus::Done) status = CreateTemporary();
    if (status != CopyStatus::Done) {
        result_.status = status;
        return result_;
    }
    context_.phases.AddSince(Phase::Open, openStart + firstRead);

    status = CopyBlocks();
    host_.CloseWait();
    if (status != CopyStatus::Done) {
        Discard();
        if (status == CopyStatus::Cancelled) host_.Ask(InfoBox(kCopyInterrupted + target_).ClosesUnattendedWith(kAnswerOk));
        if (status == CopyStatus::WriteFailed) NoteRoomForBoth();
        result_.status = status;
        return result_;
    }
    result_.status = PutInPlace();
    return result_;
}

CopyStatus FileCopy::OpenSource() {
    const FileStatus opened = OpenPath(
        source_, {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN}, in_);
    if (!opened)
        return opened.error == ERROR_ACCESS_DENIED       ? CopyStatus::SourceDenied
               : opened.error == ERROR_SHARING_VIOLATION ? CopyStatus::SourceSharing
                                                         : CopyStatus::SourceUnreadable;
    // The basic information, not GetFileInformationByHandle: that one also
    // asks for the volume's serial number, a costly query per file.
    FILE_BASIC_INFO info{};
    const bool haveInfo = GetFileInformationByHandleEx(in_.get(), FileBasicInfo, &info, sizeof info) != FALSE;
    if (haveInfo) sourceInfo_ = info;
    change_ = CompletionChange(context_.job, context_.options, haveInfo ? &info : nullptr, dateReadable_);
    return CopyStatus::Done;
}

// A target that must be new is not looked up: taking its name refuses to
// replace one that turned up. A file that is replaced keeps the attributes
// it had when the copy does not take the source's, as when it was
// overwritten in place (with the archive attribute: its content changed).
CopyStatus FileCopy::CheckExistingTarget() {
    if (kind_ != TargetKind::Any) return CopyStatus::Done;
    PathFacts old;
    replacing_ = ReadPathFacts(target_, old).ok();
    if (!replacing_) return CopyStatus::Done;
    oldSize_ = old.size;
    if (!context_.options.CopyFileAttrib)
        change_.FileAttributes = (old.attributes & kSettableAttributes) | FILE_ATTRIBUTE_ARCHIVE;
    const DWORD refusal = TargetRefusal(target_, old.attributes);
    return refusal == ERROR_SUCCESS ? CopyStatus::Done : TargetStatusFor(refusal);
}

// Fills the buffer with the next block, or with what is left up to the end
// of the source (a read that returns nothing: a shorter read alone does not
// prove the end on every file system).
bool FileCopy::ReadBlock() {
    PhaseClock::Scope timing(context_.phases, Phase::Read);
    filled_ = 0;
    while (filled_ < kCopyBlock) {
        DWORD got = 0;
        if (!ReadFile(in_.get(), buffer_.get() + filled_, kCopyBlock - filled_, &got, nullptr)) return false;
        if (got == 0) {
            atEnd_ = true;
            break;
        }
        filled_ += got;
    }
    return true;
}

CopyStatus FileCopy::CreateTemporary() {
    created_ = change_.FileAttributes & kGivenAtCreation & ~kLateOnTemporary;
    DWORD error = ERROR_SUCCESS;
    // A file of more than one block may be flushed while it is written,
    // through a second handle that only writes; one to be verified is read
    // back through its own handle.
    const DWORD share = atEnd_ ? 0 : FILE_SHARE_WRITE;
    const DWORD access = GENERIC_WRITE | DELETE | (context_.options.VerifyCopy ? GENERIC_READ : 0);
    context_.copies.Journal().SetFolder(context_.environment.TempFolder);
    out_ = CreateTemporaryBeside(context_.copies.Journal(), target_, access, created_ != 0 ? created_ : FILE_ATTRIBUTE_NORMAL,
                                 share, temporary_, error);
    return out_ ? CopyStatus::Done : TargetStatusFor(error);
}

// Every 10 MiB messages are processed (Esc stops the copy after the next
// block) and what has been written so far starts going to the disk while the
// copy goes on.
CopyStatus FileCopy::CopyBlocks() {
    std::uint64_t blocks = 0;
    bool breakSeen = false;
    for (;;) {
        DWORD written = 0;
        BOOL wrote = TRUE;
        if (filled_ != 0) {
            PhaseClock::Scope timing(context_.phases, Phase::Write);
            wrote = WriteFile(out_.get(), buffer_.get(), filled_, &written, nullptr);
            if (!wrote) writeError_ = GetLastError();
        }
        context_.totals.CopiedBytes += written;
        result_.bytes += written;
        sourceSize_ += filled_;
        if (breakSeen || (cancel_ && cancel_->load())) return CopyStatus::Cancelled;
        if (!wrote || written < filled_) {
            if (wrote) writeError_ = ERROR_DISK_FULL;  // a short write
            return CopyStatus::WriteFailed;
        }
        if (++blocks % kBlocksPerPump == 0) {
            // Made ahead, a file that grew beyond what Prepare takes: its line copies it.
            if (cancel_) return CopyStatus::NothingDone;
            writeBehind_.Nudge(out_.get());
            breakSeen = host_.ProcessMessages();
            host_.ShowWait(CopyProgressText(context_.flags, context_.totals, result_.bytes, target_));
        }
        if (atEnd_) return CopyStatus::Done;
        if (!ReadBlock()) return CopyStatus::SourceUnreadable;
    }
}

// Times and attributes on the open handle, the data to the disk, the
// verification, and only then the target's name. A small new file during an
// execution waits for its flush in a batch, with a time older than its
// source's until then (see UnsettledCopies).
CopyStatus FileCopy::PutInPlace() {
    const CopyStatus status = SettleData();
    return status == CopyStatus::Done ? TakeName() : status;
}

CopyStatus FileCopy::SettleData() {
    result_.wrongSourceDate = !dateReadable_;
    const DWORD wanted = change_.FileAttributes;
    const DWORD late = (wanted & kLateOnTemporary) != 0 ? wanted : 0;
    const bool settleLater =
        !replacing_ && atEnd_ && context_.copies.Unsettled().Accepting() && change_.LastWriteTime.QuadPart != 0;
    FILE_BASIC_INFO settled{};
    {
        PhaseClock::Scope timing(context_.phases, Phase::SetTimes);
        FILE_BASIC_INFO change = change_;
        // Left out when set later, or when the new file has them already.
        if (late != 0 || wanted == (created_ | FILE_ATTRIBUTE_ARCHIVE)) change.FileAttributes = 0;
        if (settleLater) {
            settled.LastWriteTime = change_.LastWriteTime;
            change.LastWriteTime = UnsettledTime(change_.LastWriteTime);
        }
        ApplyChange(out_.get(), change);
    }
    {
        PhaseClock::Scope closing(context_.phases, Phase::Close);
        FileStatus flushed = writeBehind_.Finish();
        if (flushed && !settleLater) flushed = FlushToDisk(out_.get());
        if (!flushed) {
            Discard();
            return CopyStatus::WriteFailed;
        }
    }
    if (context_.options.VerifyCopy && CopyIsBad()) {
        Discard();
        return CopyStatus::VerifyFailed;
    }
    in_.reset();
    settleLater_ = settleLater;
    settled_ = settled;
    late_ = late;
    return CopyStatus::Done;
}

CopyStatus FileCopy::TakeName() {
    const DWORD late = late_;
    PhaseClock::Scope closing(context_.phases, Phase::Close);
    const CopyStatus status = replacing_ ? ReplaceOld() : RenameNew();
    if (status != CopyStatus::Done) return status;
    result_.completedOnHandle = true;
    if (settleLater_) {
        context_.copies.Unsettled().Add(std::move(out_), target_, settled_, late);
        return CopyStatus::Done;
    }
    // A replaced file's copy was closed for the replace call.
    if (FileStatus closed = out_ ? CloseFile(out_) : FileStatus{}; !closed) {
        // Its data was on the disk already; a close that fails all the same
        // leaves nothing of doubt under the new file's name.
        (void)DeleteFilePlain(target_);
        result_.completedOnHandle = false;
        result_.systemError = closed.error;
        return CopyStatus::CloseFailed;
    }
    if (late != 0) (void)WriteAttributes(target_, late);
    return CopyStatus::Done;
}

// The copy's checksum against the source's, both read through the handles
// the copy used. An Esc while they are read leaves the copy counted as good.
bool FileCopy::CopyIsBad() {
    context_.flags.ChecksumAbort = 0;
    host_.SetStatus(StatusPanel::Second, kVerifyWait + std::wstring(LastPathComponent(target_)));
    std::uint32_t sourceCrc = 0, copyCrc = 0;
    std::int64_t size = 0;
    OpenFileCrc32(in_.get(), sourceCrc, size, context_.flags.ChecksumAbort, host_);
    if (context_.flags.ChecksumAbort == 0) OpenFileCrc32(out_.get(), copyCrc, size, context_.flags.ChecksumAbort, host_);
    return (context_.flags.ChecksumAbort != 0 || sourceCrc != copyCrc) && !context_.flags.BreakFlag;
}

// A new file: renamed through the open handle (a rename by name would open
// the file once more, which costs about as much as copying a small file).
CopyStatus FileCopy::RenameNew() {
    const FileStatus renamed = RenameOpenFile(out_.get(), target_, ReplaceExisting::No);
    if (!renamed) {
        Discard();
        if (kind_ == TargetKind::MustBeNew &&
            (renamed.error == ERROR_ALREADY_EXISTS || renamed.error == ERROR_FILE_EXISTS)) {
            // Not copied after all: the caller copies again with full checks.
            context_.totals.CopiedBytes -= static_cast<double>(result_.bytes);
            result_.bytes = 0;
            return CopyStatus::TargetExists;
        }
        return TargetStatusFor(renamed.error);
    }
    Resolved();
    return CopyStatus::Done;
}

// A file that replaces another: the system's replace call needs the copy
// closed. Where it cannot be used (a file system that does not offer it),
// the copy is renamed over the old file.
CopyStatus FileCopy::ReplaceOld() {
    if (FileStatus closed = CloseFile(out_); !closed) {
        Discard();
        result_.systemError = closed.error;
        return CopyStatus::CloseFailed;
    }
    const std::wstring target = ExtendedPath(target_), temporary = ExtendedPath(temporary_);
    if (ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                     REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr, nullptr)) {
        Resolved();
        // The replace call keeps the old file's creation time; the copy is
        // to have the source's when the options say so.
        if (change_.CreationTime.QuadPart != 0) {
            UniqueFileHandle file;
            FILE_BASIC_INFO creation{};
            creation.CreationTime = change_.CreationTime;
            if (OpenPath(target_, {FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL},
                         file))
                ApplyChange(file.get(), creation);
        }
        return CopyStatus::Done;
    }
    if (GetLastError() == ERROR_UNABLE_TO_REMOVE_REPLACED) {
        // Nothing changed: the old file is in use or protected.
        Discard();
        return CopyStatus::TargetDenied;
    }
    // Any other failure: the old file may be gone already (the replace call
    // could not move the copy into its place) or the call is not offered.
    if (FileStatus moved = MovePath(temporary_, target_, ReplaceExisting::Yes); !moved) {
        Discard();
        return TargetStatusFor(moved.error);
    }
    Resolved();
    return CopyStatus::Done;
}

// A copy that replaces a file needs room for both until it takes the old
// one's place. When the disk is full only for that reason, the report says
// so: the old version is kept, and the copy would fit in its place.
void FileCopy::NoteRoomForBoth() {
    if (!replacing_ || !IsDiskFull(writeError_)) return;
    ULARGE_INTEGER free{};
    if (!GetDiskFreeSpaceExW(ExtendedPath(FolderOfPath(target_)).c_str(), &free, nullptr, nullptr)) return;
    LARGE_INTEGER size{};
    std::uint64_t needed = sourceSize_;
    if (in_ && GetFileSizeEx(in_.get(), &size)) needed = static_cast<std::uint64_t>(size.QuadPart);
    if (free.QuadPart < needed && free.QuadPart + oldSize_ >= needed) result_.noRoomBesideOld = needed - free.QuadPart;
}

CopyStatus FileCopy::Prepare(const std::atomic<bool>& cancel) {
    cancel_ = &cancel;
    if (cancel.load()) return CopyStatus::Cancelled;
    if (SamePath(source_, target_) || context_.options.VerifyCopy) return CopyStatus::NothingDone;
    CopyStatus status = OpenSource();
    LARGE_INTEGER size{};
    if (status == CopyStatus::Done &&
        (!GetFileSizeEx(in_.get(), &size) || size.QuadPart > kLargestMadeAhead))
        status = CopyStatus::NothingDone;
    if (status == CopyStatus::Done && !ReadBlock()) status = CopyStatus::SourceUnreadable;
    if (status == CopyStatus::Done) status = CreateTemporary();
    if (status == CopyStatus::Done) status = CopyBlocks();
    if (status == CopyStatus::Done) status = SettleData();
    if (status != CopyStatus::Done) Discard();
    in_.reset();
    buffer_.reset();
    return status;
}

bool FileCopy::SourceAsRead() const {
    PathFacts now;
    return sourceInfo_.LastWriteTime.QuadPart != 0 && ReadPathFacts(source_, now).ok() && !now.IsDirectory() &&
           now.size == sourceSize_ && now.lastWrite == static_cast<std::uint64_t>(sourceInfo_.LastWriteTime.QuadPart) &&
           (now.attributes & kSettableAttributes) == (sourceInfo_.FileAttributes & kSettableAttributes);
}

CopyResult FileCopy::TakePreparedName() {
    // As after a copy of the line's own.
    host_.CloseWait();
    result_.status = TakeName();
    return result_;
}

void FileCopy::Resolved() {
    temporary_.clear();
    context_.copies.Journal().Resolved();
}

void FileCopy::Discard() {
    (void)writeBehind_.Finish();
    out_.reset();
    if (!temporary_.empty() && DeleteFilePlain(temporary_).ok()) Resolved();
}

}  // namespace

struct PreparedCopy::Made {
    Made(const FileCopyContext& context, Host& host, std::wstring from, std::wstring to)
        : source(std::move(from)),
          target(std::move(to)),
          own{context.job, context.options, context.environment, context.flags, totals, clock, context.copies},
          copy(own, host, source, target, TargetKind::MustBeNew) {}
    const std::wstring source, target;
    // Made on another thread, the copy counts its bytes and times apart;
    // its line counts them.
    ExecutionTotals totals;
    PhaseClock clock;
    const FileCopyContext own;
    FileCopy copy;  // refers to the members above
    bool prepared = false;
    bool named = false;
};

PreparedCopy::PreparedCopy(const FileCopyContext& context, Host& host, std::wstring source, std::wstring target)
    : made_(std::make_unique<Made>(context, host, std::move(source), std::move(target))) {}

PreparedCopy::~PreparedCopy() {
    if (made_->prepared && !made_->named) made_->copy.Drop();
}

CopyStatus PreparedCopy::Prepare(const std::atomic<bool>& cancel) {
    const CopyStatus status = made_->copy.Prepare(cancel);
    made_->prepared = status == CopyStatus::Done;
    return status;
}

CopyResult PreparedCopy::TakeName(const FileCopyContext& context) {
    made_->named = true;
    PhaseClock::Scope closing(context.phases, Phase::Close);
    CopyResult result = made_->copy.TakePreparedName();
    if (result.status == CopyStatus::Done) context.totals.CopiedBytes += static_cast<double>(result.bytes);
    return result;
}

bool PreparedCopy::SourceAsRead() const { return made_->copy.SourceAsRead(); }

const std::wstring& PreparedCopy::Source() const { return made_->source; }
const std::wstring& PreparedCopy::Target() const { return made_->target; }

CopyResult CopyFileWithProgress(const FileCopyContext& context, Host& host, const std::wstring& source,
                                const std::wstring& target, TargetKind kind) {
    return FileCopy(context, host, source, target, kind).Run();
}

void CompleteCopy(const JobSettings& job, const ProgramOptions& options, RunFlags& flags, ToDoList& list, Host& host,
                  const std::wstring& source, const std::wstring& target, CopyResult& copy) {
    bool wrongDate = copy.wrongSourceDate;
    if (!copy.completedOnHandle) {
        // Not completed on the copy's handle: the same completion through both files.
        DatePair pair;
        if (OpenDatePair(source, target, pair)) {
            bool dateReadable = false;
            ApplyChange(pair.out.get(), CompletionChange(job, options, pair.Source(), dateReadable));
            wrongDate = !dateReadable;
        }
    }
    if (wrongDate) list.Add(WarningLine(kWrongSourceDate, source));
    // A copy of its own was verified before it took the target's name.
    if (!copy.completedOnHandle && options.VerifyCopy && VerifyCopiedFile(flags, host, source, target))
        copy.status = CopyStatus::VerifyFailed;
}

void CopyDateAndAttributes(ToDoList& list, const std::wstring& source, const std::wstring& target,
                           bool copyAttributes, int offsetMinutes) {
    DatePair pair;
    if (!OpenDatePair(source, target, pair)) return;
    bool dateReadable = false;
    FILE_BASIC_INFO change = DateAndAttributesChange(pair.Source(), copyAttributes, offsetMinutes, dateReadable);
    if (!dateReadable) list.Add(WarningLine(kWrongSourceDate, source));
    if (change.FileAttributes != 0 || change.LastWriteTime.QuadPart != 0)
        SetFileInformationByHandle(pair.out.get(), FileBasicInfo, &change, sizeof change);
}

bool GetFileTimes(const std::wstring& path, LocalFileTimes& times) {
    WIN32_FIND_DATAW data;
    UniqueFindHandle find(FindFirstFileExW(ExtendedPath(path).c_str(), FindExInfoBasic, &data,
                                           FindExSearchNameMatch, nullptr, 0));
    if (!find) return false;
    return FileTimeToLocalFileTime(&data.ftCreationTime, &times.creation) &&
           FileTimeToLocalFileTime(&data.ftLastAccessTime, &times.lastAccess) &&
           FileTimeToLocalFileTime(&data.ftLastWriteTime, &times.lastWrite);
}

bool SetFileTimes(const std::wstring& path, const LocalFileTimes& times) {
    UniqueFileHandle file;
    if (!OpenPath(path, {GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS}, file).ok())
        return false;
    FILETIME creation, access, write;
    bool hasCreation = PackedLocalToUtc(times.creation, creation);
    bool hasAccess = PackedLocalToUtc(times.lastAccess, access);
    bool hasWrite = PackedLocalToUtc(times.lastWrite, write);
    return SetFileTime(file.get(), hasCreation ? &creation : nullptr, hasAccess ? &access : nullptr,
                       hasWrite ? &write : nullptr) != FALSE;
}

void FlushFile(const std::wstring& path) {
    UniqueFileHandle file;
    if (OpenPath(path, {GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, 0}, file).ok())
        FlushFileBuffers(file.get());
}

bool VerifyCopiedFile(RunFlags& flags, Host& host, const std::wstring& source, const std::wstring& target) {
    FlushFile(target);
    flags.ChecksumAbort = 0;
    host.SetStatus(StatusPanel::Second, kVerifyWait + std::wstring(LastPathComponent(target)));
    std::uint32_t sourceCrc = 0, targetCrc = 0;
    std::int64_t size = 0;
    FileCrc32(source, sourceCrc, size, flags.ChecksumAbort, host);
    if (flags.ChecksumAbort == 0) FileCrc32(target, targetCrc, size, flags.ChecksumAbort, host);
    return (flags.ChecksumAbort != 0 || sourceCrc != targetCrc) && !flags.BreakFlag;
}

std::wstring OldVersionName(const std::wstring& target, wchar_t marker, const DateTime& localTime) {
    const size_t dot = target.size() - FileExtension(target).size();
    return target.substr(0, dot) + L"@bak@" + FormatDateTime(StampFormat(marker), localTime) + target.substr(dot);
}

bool MoveOldVersion(ReportLog& report, const ProgramOptions& options, const std::wstring& target, wchar_t marker) {
    PathFacts facts;
    if (FileStatus read = ReadPathFacts(target, facts); !read) {
        if (read.error == ERROR_FILE_NOT_FOUND || read.error == ERROR_PATH_NOT_FOUND) return true;  // nothing to keep
        AddReportLine(report, options, kOldVersionFailed + target);
        return false;
    }
    std::optional<DateTime> stamp = LocalDateTime(FromTicks(static_cast<std::int64_t>(facts.lastWrite)));
    if (!stamp) {
        AddReportLine(report, options, kOldVersionFailed + target);
        return false;
    }
    std::wstring newName = OldVersionName(target, marker, *stamp);
    // An earlier kept version of the same stamp goes to the recycle bin, not
    // for good: should the rename below fail, it is still there to restore.
    if (PathExists(newName)) {
        (void)WriteAttributes(newName, FILE_ATTRIBUTE_NORMAL);
        if (!DeleteToRecycleBin(newName)) {
            AddReportLine(report, options, kOldVersionFailed + target);
            return false;
        }
    }
    // Only a rename that happened is reported as one.
    if (!MovePath(target, newName, ReplaceExisting::No).ok()) {
        AddReportLine(report, options, kOldVersionFailed + target);
        return false;
    }
    AddReportLine(report, options, kOldVersionMove + target + L" > " + newName);
    return true;
}
