#include "preview/dir_listing.h"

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
    listed_ = false;
    error_ = 0;
    entries_.clear();
    byName_.clear();
    indexed_ = false;
}

bool DirectoryListing::Read(const std::wstring& folder) {
    Clear();
    folder_ = folder;
    DWORD error = 0;
    bool sawDot = false;
    listed_ = SearchPattern(
        folder, L"*.*",
        [&](const WIN32_FIND_DATAW& d) {
            FoundEntry e;
            e.name = d.cFileName;
            if (e.IsDotEntry()) {
                sawDot = true;
                return;
            }
            e.attributes = d.dwFileAttributes;
            e.lastWrite = d.ftLastWriteTime;
            e.size = (static_cast<std::uint64_t>(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
            entries_.push_back(std::move(e));
        },
        &error);
    error_ = error == ERROR_FILE_NOT_FOUND ? 0 : error;
    // Every folder but a root lists "." first. A listing without it was cut
    // short before its first entry (the system may then say "no match"
    // instead of naming the failure), and must not pass for an empty folder.
    if (listed_ && !sawDot && !IsPathRoot(folder)) {
        listed_ = false;
        error_ = error != 0 ? error : ERROR_FILE_NOT_FOUND;
    }
    if (!listed_) {
        entries_.clear();
        return false;
    }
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
