/*
 * Keeps an append-only log of the temporary copies a process makes, and clears up after runs that
 * ended early. While copying, Intend, Record and Retract each add one marked line through Write,
 * which makes the journal file on first use; the public methods take the lock, and Write and
 * CloseHeld expect it to be held. RemoveLeftoverTemporaries later lists the journals in a folder,
 * and ClearJournal replays each one, deletes the files it proves to be the old run's, and keeps
 * only the entries it could not settle.
 */
#include "system/copy_journal.h"

#include <windows.h>

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "system/drives.h"
#include "system/open_file.h"
#include "system/path_text.h"
#include "system/paths.h"
#include "system/random_number.h"

namespace {

class ExclusiveHold {
public:
    explicit ExclusiveHold(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
    ExclusiveHold(const ExclusiveHold&) = delete;
    ExclusiveHold& operator=(const ExclusiveHold&) = delete;
    ~ExclusiveHold() { ReleaseSRWLockExclusive(&lock_); }

private:
    SRWLOCK& lock_;
};

constexpr wchar_t kJournalStart[] = L"~fendra-copies-";
constexpr wchar_t kJournalEnd[] = L".log";

// Always eight digits, so 4660 gives 00001234; the ninth element holds the terminator.
std::wstring Hex(std::uint32_t n) {
    wchar_t digits[9];
    swprintf(digits, 9, L"%08x", n);
    return digits;
}

bool WriteAll(HANDLE file, const std::wstring& text) {
    DWORD written = 0;
    const DWORD bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    return WriteFile(file, text.data(), bytes, &written, nullptr) && written == bytes;
}

// Only a path whose last component has a temporary copy's name is taken
// from a journal: a damaged journal can name nothing else.
bool IsJournalPath(const std::wstring& path) {
    const bool absolute = (path.size() > 3 && path[1] == L':' && path[2] == L'\\') || path.starts_with(L"\\\\");
    return absolute && IsCopyTemporaryName(LastPathComponent(path));
}

// Whether the folder the entry lies in could be looked at now: a missing
// file there is gone for good, not on a drive that is away.
bool FolderReachable(const std::wstring& path) {
    return IsDirectory(FolderOfPath(path));
}

// The first character of each journal line; the path follows it directly and a line feed ends the
// line.
constexpr wchar_t kIntended = L'?', kMade = L'+', kNotMade = L'-';

struct Entry {
    std::wstring path;
    bool made = false;  // else only intended
    bool dropped = false;
};

std::vector<Entry> ReadEntries(HANDLE file) {
    std::wstring text;
    LARGE_INTEGER size{};
    // The upper limit of 1 GiB also keeps the byte count within the DWORD that ReadFile takes.
    if (!GetFileSizeEx(file, &size) || size.QuadPart <= 0 || size.QuadPart > (1LL << 30)) return {};
    text.resize(static_cast<std::size_t>(size.QuadPart) / sizeof(wchar_t));
    DWORD got = 0;
    if (!ReadFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &got, nullptr)) return {};
    text.resize(got / sizeof(wchar_t));
    std::vector<Entry> entries;
    std::unordered_map<std::wstring, std::size_t> latest;  // path -> its entry
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) break;  // a last entry cut off while it was written
        // An empty line gets an empty path, which IsJournalPath turns down.
        const wchar_t mark = end > start ? text[start] : L'\0';
        std::wstring path = end > start ? text.substr(start + 1, end - start - 1) : std::wstring();
        start = end + 1;
        if (!IsJournalPath(path)) continue;
        auto known = latest.find(path);
        if (mark == kIntended) {
            // A repeated intention starts a new entry, and later marks apply to that one. For the
            // marks ? + ? - on one path, the first entry stays made and only the second is
            // dropped, so the file made first is still cleared.
            latest[path] = entries.size();
            entries.push_back({std::move(path), false});
        } else if (mark == kMade) {
            if (known != latest.end()) {
                entries[known->second].made = true;
            } else {
                latest[path] = entries.size();
                entries.push_back({std::move(path), true});
            }
        } else if (mark == kNotMade && known != latest.end() && !entries[known->second].made) {
            // Only flagged for now: erasing here would shift the indexes held in the map.
            entries[known->second].dropped = true;
            latest.erase(known);
        }
    }
    std::erase_if(entries, [](const Entry& e) { return e.dropped; });
    return entries;
}

// A file only about to be made when its run died is that run's only while
// it holds nothing yet.
bool StillEmpty(const std::wstring& path) {
    PathFacts facts;
    return ReadPathFacts(path, facts).ok() && !facts.IsDirectory() && facts.size == 0;
}

// Clears one journal of an ended run; one still held belongs to a run that
// goes on and is left alone.
void ClearJournal(const std::wstring& journal) {
    UniqueFileHandle file;
    // Opening without sharing fails while the owner still holds its journal. DELETE access is
    // needed to mark the file for deletion below.
    if (!OpenPath(journal, {GENERIC_READ | GENERIC_WRITE | DELETE, 0, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL}, file))
        return;
    std::vector<Entry> kept;
    for (const Entry& entry : ReadEntries(file.get())) {
        // StillEmpty is also false when the file cannot be looked at. With the folder reachable
        // the entry is forgotten and any file left alone; otherwise it waits for a later run.
        if (!entry.made && !StillEmpty(entry.path)) {
            if (!FolderReachable(entry.path)) kept.push_back(entry);
            continue;
        }
        const FileStatus removed = DeleteFilePlain(entry.path);
        if (removed.ok() || removed.error == ERROR_FILE_NOT_FOUND) continue;
        if (removed.error == ERROR_PATH_NOT_FOUND && FolderReachable(entry.path)) continue;
        // Any other failure, such as a file in use, keeps the entry so that a later run tries
        // again.
        kept.push_back(entry);
    }
    if (kept.empty()) {
        (void)SetDeleteOnClose(file.get(), true);
        return;
    }
    std::wstring text;
    for (const Entry& entry : kept) text += (entry.made ? kMade : kIntended) + entry.path + L"\n";
    SetFilePointer(file.get(), 0, nullptr, FILE_BEGIN);
    // The kept entries are written over the old text, so the file is cut after them to remove the
    // old tail. The cut is made only once the whole text is written.
    if (WriteAll(file.get(), text)) SetEndOfFile(file.get());
}

}  // namespace

void CopyJournal::SetFolder(const std::wstring& folder) {
    const ExclusiveHold hold(lock_);
    // The same folder again changes nothing: an open journal stays open, and an earlier failure
    // still stands.
    if (folder == folder_) return;
    CloseHeld();
    folder_ = folder;
    // A failure in the old folder says nothing about the new one, so the next Write tries again.
    failed_ = false;
}

void CopyJournal::Write(wchar_t mark, const std::wstring& path) {
    if (!file_ && !failed_ && !folder_.empty()) {
        // Up to eight random names are tried, but only while the name is already taken; any other
        // error would meet the next name too.
        for (int attempt = 0; attempt < 8 && !file_; ++attempt) {
            path_ = AddTrailingBackslash(folder_) + kJournalStart + Hex(GetCurrentProcessId()) + L"-" +
                    Hex(RandomNumber()) + kJournalEnd;
            const FileStatus made =
                OpenPath(path_, {GENERIC_WRITE | DELETE, 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL}, file_);
            if (!made && made.error != ERROR_FILE_EXISTS && made.error != ERROR_ALREADY_EXISTS) break;
        }
        failed_ = !file_;
    }
    if (file_) (void)WriteAll(file_.get(), mark + path + L"\n");
}

void CopyJournal::Intend(const std::wstring& path) {
    const ExclusiveHold hold(lock_);
    Write(kIntended, path);
}

void CopyJournal::Record(const std::wstring& path) {
    const ExclusiveHold hold(lock_);
    // Counted even when no journal could be written, so that each Record pairs with one Resolved.
    ++unresolved_;
    Write(kMade, path);
}

void CopyJournal::Retract(const std::wstring& path) {
    const ExclusiveHold hold(lock_);
    Write(kNotMade, path);
}

void CopyJournal::Resolved() {
    const ExclusiveHold hold(lock_);
    if (unresolved_ > 0) --unresolved_;
}

void CopyJournal::Close() {
    const ExclusiveHold hold(lock_);
    CloseHeld();
}

void CopyJournal::CloseHeld() {
    // The deletion mark needs the open handle, so it comes before the reset that closes it. With
    // copies unresolved the file stays on disk, free for RemoveLeftoverTemporaries to open.
    if (file_ && unresolved_ == 0) (void)SetDeleteOnClose(file_.get(), true);
    file_.reset();
    unresolved_ = 0;
}

void RemoveLeftoverTemporaries(const std::wstring& folder) {
    if (folder.empty()) return;
    // Keeps the system from showing error boxes, for instance for a drive without a medium, while
    // old paths are looked up.
    QuietCriticalErrors quiet;
    std::vector<std::wstring> journals;
    WIN32_FIND_DATAW data;
    UniqueFindHandle find(FindFirstFileExW(ExtendedPath(AddTrailingBackslash(folder) + CopyJournalPatternForTesting()).c_str(),
                                           FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0));
    if (!find) return;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            journals.push_back(AddTrailingBackslash(folder) + data.cFileName);
    } while (FindNextFileW(find.get(), &data));
    // Clearing starts only after the listing is complete, so deleted journals cannot disturb the
    // search.
    for (const std::wstring& journal : journals) ClearJournal(journal);
}

std::wstring CopyJournalPatternForTesting() { return std::wstring(kJournalStart) + L"*" + kJournalEnd; }
