// Directory searches of the preview: one system search per pattern, and the
// whole listing of a folder kept in a case-insensitive map so that the
// per-file questions of a comparison (does the other side hold that name,
// with which time, size and attributes) cost no further search.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

// One entry of a search, as the system reported it.
struct FoundEntry {
    std::wstring name;
    DWORD attributes = 0;
    FILETIME lastWrite{};  // UTC
    std::uint64_t size = 0;

    [[nodiscard]] bool IsDirectory() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    [[nodiscard]] bool IsDotEntry() const { return name == L"." || name == L".."; }
};

// The search pattern folder + "\" + mask in a form the system accepts at any
// length; only the folder part ever takes the "\\?\" form, so that the mask
// keeps the system's wildcard rules.
std::wstring SearchPatternPath(const std::wstring& folder, std::wstring_view mask);

// The file system's own number of an open file. The same file always has the
// same number, so two folders with different numbers are different folders;
// equal numbers are only a hint (another volume may use the same number, a
// 128-bit id may not fit), which the folder's full identity settles.
std::optional<std::uint64_t> FileNumberOf(HANDLE file);

// Runs the system's wildcard search of folder + "\" + mask (mask empty: the
// folder path itself is the pattern) and calls onEntry(const WIN32_FIND_DATAW&)
// for each entry in the order the file system lists them; a callback that
// returns bool stops the search by returning false. Returns false (with
// the error in `error`, when given) when the search could not start or broke
// off before the system said "no more files": a partial listing must never
// pass for a whole one. "No match" counts as a success.
template <typename OnEntry>
bool SearchPattern(const std::wstring& folder, std::wstring_view mask, OnEntry&& onEntry, DWORD* error = nullptr);

// Every entry of one folder, "." and ".." left out, looked up by name
// without regard to case.
class DirectoryListing {
public:
    // Lists every entry of folder. Returns false when the folder cannot be
    // listed or its listing broke off; the listing is then empty.
    bool Read(const std::wstring& folder);
    void Clear();

    [[nodiscard]] bool Listed() const { return listed_; }
    [[nodiscard]] DWORD Error() const { return error_; }
    [[nodiscard]] const std::wstring& Folder() const { return folder_; }
    // The file system's number of the listed folder (see FileNumberOf);
    // nullopt when it was not listed or the system gives none.
    [[nodiscard]] const std::optional<std::uint64_t>& FolderNumber() const { return folderNumber_; }
    // The path the system resolves the listed folder to (links and short
    // names resolved); empty when it was not listed or the system gives none.
    [[nodiscard]] const std::wstring& FinalPath() const { return finalPath_; }
    [[nodiscard]] const std::vector<FoundEntry>& Entries() const { return entries_; }
    // The entry of that name, or nullptr.
    [[nodiscard]] const FoundEntry* Find(std::wstring_view name) const;
    // A file (not a directory) of that name exists; hidden, system and
    // read-only files count.
    [[nodiscard]] bool HasFile(std::wstring_view name) const;
    [[nodiscard]] bool HasDirectory(std::wstring_view name) const;

private:
    std::wstring folder_;
    std::optional<std::uint64_t> folderNumber_;
    std::wstring finalPath_;
    bool listed_ = false;
    DWORD error_ = 0;
    std::vector<FoundEntry> entries_;
    // Built on the first lookup: a listing that is only walked needs none.
    mutable std::unordered_map<std::wstring, std::size_t> byName_;
    mutable bool indexed_ = false;
};

// ---- template implementation ----

#include "system/unique_handle.h"

template <typename OnEntry>
bool SearchPattern(const std::wstring& folder, std::wstring_view mask, OnEntry&& onEntry, DWORD* error) {
    WIN32_FIND_DATAW data;
    UniqueHandle<FindHandleTraits> find(FindFirstFileExW(SearchPatternPath(folder, mask).c_str(), FindExInfoBasic, &data,
                                                         FindExSearchNameMatch, nullptr,
                                                         FIND_FIRST_EX_LARGE_FETCH));
    if (!find) {
        DWORD e = GetLastError();
        if (error) *error = e;
        return e == ERROR_FILE_NOT_FOUND || e == ERROR_NO_MORE_FILES;
    }
    do {
        const WIN32_FIND_DATAW& entry = data;
        if constexpr (std::is_same_v<decltype(onEntry(entry)), bool>) {
            if (!onEntry(entry)) {
                if (error) *error = 0;
                return true;
            }
        } else {
            onEntry(entry);
        }
    } while (FindNextFileW(find.get(), &data));
    DWORD ended = GetLastError();
    if (ended != ERROR_NO_MORE_FILES) {
        if (error) *error = ended;
        return false;
    }
    if (error) *error = 0;
    return true;
}
