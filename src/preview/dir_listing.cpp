#include "preview/dir_listing.h"

#include <winternl.h>

#include <memory>

#include "system/file_links.h"
#include "system/open_file.h"
#include "system/path_text.h"
#include "system/paths.h"
#include "system/text_helpers.h"

std::wstring SearchPatternPath(const std::wstring& folder, std::wstring_view mask) {
    if (mask.empty()) return ExtendedPath(folder);
    std::wstring plain = ExtendedPath(folder);
    // The whole pattern must fit the plain limit too; past it, force the
    // extended form onto the folder part.
    if (!plain.starts_with(L"\\\\?\\") && plain.size() + 1 + mask.size() > kMaxPlainPath) plain = ExtendedPath(folder, 0);
    plain += L'\\';
    plain.append(mask);
    return plain;
}

void DirectoryListing::Clear() {
    folder_.clear();
    folderNumber_.reset();
    finalPath_.clear();
    listed_ = false;
    error_ = 0;
    entries_.clear();
    byName_.clear();
    indexed_ = false;
}

std::optional<std::uint64_t> FileNumberOf(HANDLE file) {
    IO_STATUS_BLOCK status{};
    FILE_INTERNAL_INFORMATION info{};
    if (!NT_SUCCESS(NtQueryInformationFile(file, &status, &info, sizeof info, FileInternalInformation)))
        return std::nullopt;
    return static_cast<std::uint64_t>(info.IndexNumber.QuadPart);
}

namespace {

// Entries asked for per system call: as many as a large search fetches.
constexpr DWORD kListingBuffer = 64 * 1024;

}  // namespace

// The folder is opened once and listed through its handle, which also gives
// its file number (the walk's loop guard needs it): a search by pattern
// would open it again for that.
bool DirectoryListing::Read(const std::wstring& folder) {
    Clear();
    folder_ = folder;
    // "C:" alone would open the drive's current folder, not its root.
    UniqueFileHandle handle;
    const FileStatus opened = OpenPath(WithRootBackslash(folder),
                                       {FILE_LIST_DIRECTORY | SYNCHRONIZE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS},
                                       handle);
    if (!opened) {
        // A missing folder is a missing path, as its search would say.
        error_ = opened.error == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : opened.error;
        return false;
    }
    bool sawDot = false;
    const auto buffer = std::make_unique<std::uint64_t[]>(kListingBuffer / sizeof(std::uint64_t));
    FILE_INFO_BY_HANDLE_CLASS request = FileFullDirectoryRestartInfo;
    while (GetFileInformationByHandleEx(handle.get(), request, buffer.get(), kListingBuffer)) {
        request = FileFullDirectoryInfo;
        const auto* bytes = reinterpret_cast<const char*>(buffer.get());
        for (;;) {
            const auto* d = reinterpret_cast<const FILE_FULL_DIR_INFO*>(bytes);
            FoundEntry e;
            e.name.assign(d->FileName, d->FileNameLength / sizeof(wchar_t));
            if (e.IsDotEntry()) {
                sawDot = true;
            } else {
                e.attributes = d->FileAttributes;
                e.lastWrite = FILETIME{static_cast<DWORD>(d->LastWriteTime.LowPart),
                                       static_cast<DWORD>(d->LastWriteTime.HighPart)};
                e.size = static_cast<std::uint64_t>(d->EndOfFile.QuadPart);
                entries_.push_back(std::move(e));
            }
            if (d->NextEntryOffset == 0) break;
            bytes += d->NextEntryOffset;
        }
    }
    const DWORD ended = GetLastError();
    // "No more files" ends every whole listing; an empty root says "no match".
    listed_ = ended == ERROR_NO_MORE_FILES || ended == ERROR_FILE_NOT_FOUND;
    error_ = listed_ ? 0 : ended;
    // Every folder but a root lists "." first. A listing without it was cut
    // short before its first entry (the system may then say "no match"
    // instead of naming the failure), and must not pass for an empty folder.
    if (listed_ && !sawDot && !IsPathRoot(folder)) {
        listed_ = false;
        error_ = ERROR_FILE_NOT_FOUND;
    }
    if (!listed_) {
        entries_.clear();
        return false;
    }
    folderNumber_ = FileNumberOf(handle.get());
    finalPath_ = FinalPathOfOpenFile(handle.get());
    return true;
}

const FoundEntry* DirectoryListing::Find(std::wstring_view name) const {
    if (entries_.empty()) return nullptr;
    if (!indexed_) {
        byName_.reserve(entries_.size());
        for (std::size_t i = 0; i < entries_.size(); ++i) byName_.emplace(UpperCase(entries_[i].name), i);
        indexed_ = true;
    }
    auto it = byName_.find(UpperCase(name));
    return it == byName_.end() ? nullptr : &entries_[it->second];
}

bool DirectoryListing::HasFile(std::wstring_view name) const {
    const FoundEntry* e = Find(name);
    return e && !e->IsDirectory();
}

bool DirectoryListing::HasDirectory(std::wstring_view name) const {
    const FoundEntry* e = Find(name);
    return e && e->IsDirectory();
}
