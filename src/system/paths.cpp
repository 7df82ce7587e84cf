/*
 * Puts paths into the form the system has to see and makes the file calls with them. ExtendedPath
 * is the centre: the helpers above it classify and split the path, and it returns either the text
 * as given or a rebuilt raw form. The functions that return a FileStatus put the Win32 error code
 * in it when the system refuses. CreateDirectoryPath is the one that calls itself, climbing with
 * FolderOfPath until a parent can be made. CopyTemporaryName and IsCopyTemporaryName share three
 * constants, so that names written by one are recognised by the other.
 */
#include "system/paths.h"

#include <windows.h>

#include <cwchar>
#include <vector>

#include "system/growing_query.h"
#include "system/path_text.h"
#include "system/unique_handle.h"

namespace {

// Stricter than IsAbsolutePath: a real letter and a separator are required, so "?:\x" and "C:x"
// pass through ExtendedPath unchanged.
bool IsDriveAbsolute(std::wstring_view p) {
    return p.size() >= 3 && ((p[0] >= L'A' && p[0] <= L'Z') || (p[0] >= L'a' && p[0] <= L'z')) && p[1] == L':' &&
           IsPathSeparator(p[2]);
}

bool IsUnc(std::wstring_view p) {
    return p.size() >= 3 && IsPathSeparator(p[0]) && IsPathSeparator(p[1]) && !IsPathSeparator(p[2]) && p[2] != L'?' &&
           p[2] != L'.';
}

std::vector<std::wstring_view> SplitComponents(std::wstring_view rest) {
    std::vector<std::wstring_view> parts;
    std::size_t start = 0;
    // Runs one step past the end so that the last part is closed as well. Empty parts are dropped
    // ("a\\b\" gives "a" and "b"), and NeedsRawForm counts on that when it calls back(). The parts
    // point into `rest`; ExtendedPath measures with their addresses.
    for (std::size_t i = 0; i <= rest.size(); ++i) {
        if (i == rest.size() || IsPathSeparator(rest[i])) {
            if (i > start) parts.push_back(rest.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

bool NeedsRawForm(const std::vector<std::wstring_view>& parts) {
    for (std::wstring_view part : parts) {
        if (part == L"." || part == L"..") continue;
        if (part.back() == L'.' || part.back() == L' ') return true;
    }
    return false;
}

}  // namespace

std::wstring ExtendedPath(std::wstring_view path, std::size_t plainLimit) {
    // Windows would read the text before a NUL and act on that shorter path.
    if (path.find(L'\0') != std::wstring_view::npos) return std::wstring(kUnnameablePath);
    // A bare drive in the raw form, "\\?\C:", is the volume device; the
    // program only ever means the drive's root folder.
    if (HasLongPrefix(path)) return WithRootBackslash(std::wstring(path));
    const bool drive = IsDriveAbsolute(path);
    if (!drive && !IsUnc(path)) return std::wstring(path);

    // Root ("C:" or "server\share") and the components below it.
    std::wstring_view root, rest;
    if (drive) {
        root = path.substr(0, 2);
        rest = path.substr(3);
    } else {
        const std::vector<std::wstring_view> head = SplitComponents(path.substr(2));
        if (head.size() < 2) return std::wstring(path);  // "\\server" alone names no share
        // Both pointers lie in the same text, so their difference is an offset: in
        // "\\server\share\x" it is 9 + 5 = 14, which leaves "server\share" as root and "\x" as
        // rest.
        const std::size_t shareEnd = static_cast<std::size_t>(head[1].data() + head[1].size() - path.data());
        root = path.substr(2, shareEnd - 2);
        rest = path.substr(shareEnd);
    }
    const std::vector<std::wstring_view> parts = SplitComponents(rest);
    if (path.size() <= plainLimit && !NeedsRawForm(parts)) return std::wstring(path);

    // The raw form is taken literally by Windows: resolve "." and "..", fold
    // "/" and repeated separators here, as plain parsing would have.
    std::vector<std::wstring_view> kept;
    for (std::wstring_view part : parts) {
        if (part == L".") continue;
        if (part == L"..") {
            // At the root there is nothing to pop and ".." is dropped: "C:\a\..\..\b", when
            // rebuilt, ends as "\\?\C:\b".
            if (!kept.empty()) kept.pop_back();
            continue;
        }
        kept.push_back(part);
    }
    std::wstring out = drive ? L"\\\\?\\" : L"\\\\?\\UNC\\";
    for (wchar_t c : root) out += IsPathSeparator(c) ? L'\\' : c;
    for (std::wstring_view part : kept) {
        out += L'\\';
        out += part;
    }
    // A trailing backslash stays; "\\?\C:" without one would name the volume
    // device instead of its root folder.
    if (IsPathSeparator(path.back()) || (drive && kept.empty())) out += L'\\';
    return out;
}

FileStatus ReadAttributes(std::wstring_view path, std::uint32_t& attributes) {
    attributes = GetFileAttributesW(ExtendedPath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return {GetLastError()};
    return {};
}

FileStatus WriteAttributes(std::wstring_view path, std::uint32_t attributes) {
    if (!SetFileAttributesW(ExtendedPath(path).c_str(), attributes)) return {GetLastError()};
    return {};
}

std::wstring FullPathName(std::wstring_view path) {
    // A string_view need not end in a zero, so the system gets a copy.
    const std::wstring given(path);
    std::wstring full = GrowingQuery(
        [&](wchar_t* buffer, DWORD size) { return GetFullPathNameW(given.c_str(), size, buffer, nullptr); });
    return full.empty() ? given : full;
}

std::wstring ShortPathName(std::wstring_view path) {
    const std::wstring extended = ExtendedPath(path);
    return GrowingQuery(
        [&](wchar_t* buffer, DWORD size) { return GetShortPathNameW(extended.c_str(), buffer, size); });
}

bool PathExists(std::wstring_view path) {
    std::uint32_t attributes = 0;
    return ReadAttributes(path, attributes).ok();
}

bool PathFacts::IsDirectory() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

FileStatus ReadPathFacts(std::wstring_view path, PathFacts& facts) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(ExtendedPath(path).c_str(), GetFileExInfoStandard, &data)) return {GetLastError()};
    facts.attributes = data.dwFileAttributes;
    // The cast comes before the shift, as shifting a 32-bit value by 32 is undefined. High 1 and
    // low 5 give 4294967301.
    facts.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    facts.lastWrite = (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                      data.ftLastWriteTime.dwLowDateTime;
    return {};
}

bool IsDirectory(std::wstring_view path) {
    std::uint32_t attributes = 0;
    // ok() has to come first: INVALID_FILE_ATTRIBUTES has every bit set, the directory bit
    // included, and would pass for a folder.
    return ReadAttributes(path, attributes).ok() && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool FileExists(std::wstring_view path) {
    std::uint32_t attributes = 0;
    return ReadAttributes(path, attributes).ok() && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Tries the folder itself first, so the parents cost nothing when they exist. With only "C:\a"
// present, "C:\a\b\c" fails with ERROR_PATH_NOT_FOUND, the inner call makes "C:\a\b", and the
// second try makes "c". If that last try fails, the parents already made stay in place.
FileStatus CreateDirectoryPath(std::wstring_view path) {
    const std::wstring_view p = WithoutTrailingBackslash(path);
    if (p.empty()) return {ERROR_PATH_NOT_FOUND};
    // Not even the parents in front of a NUL are made.
    if (p.find(L'\0') != std::wstring_view::npos) return {ERROR_INVALID_NAME};
    if (CreateDirectoryW(ExtendedPath(p, kMaxPlainDirectoryPath).c_str(), nullptr)) return {};
    DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS) {
        return IsDirectory(p) ? FileStatus{} : FileStatus{ERROR_ALREADY_EXISTS};
    }
    if (error != ERROR_PATH_NOT_FOUND) return {error};
    // A parent is missing: make it, then try again.
    const std::wstring parent = FolderOfPath(p);
    // An empty parent, as of the relative path "a", counts as a root and ends the climb too.
    if (IsPathRoot(parent)) return {error};  // the drive or the share itself is missing
    if (FileStatus status = CreateDirectoryPath(parent); !status) return status;
    if (CreateDirectoryW(ExtendedPath(p, kMaxPlainDirectoryPath).c_str(), nullptr)) return {};
    error = GetLastError();
    // Someone else may have made the folder between the two tries; that is success as well.
    if (error == ERROR_ALREADY_EXISTS && IsDirectory(p)) return {};
    return {error};
}

FileStatus CreateDirectoryPlain(std::wstring_view path) {
    if (!CreateDirectoryW(ExtendedPath(path, kMaxPlainDirectoryPath).c_str(), nullptr)) return {GetLastError()};
    return {};
}

bool IsFolderEmpty(std::wstring_view path) {
    const std::wstring pattern = AddTrailingBackslash(path) + L"*.*";
    WIN32_FIND_DATAW data;
    UniqueFindHandle find(
        FindFirstFileExW(ExtendedPath(pattern).c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0));
    if (!find) return false;
    do {
        std::wstring_view name = data.cFileName;
        if (name != L"." && name != L"..") return false;
    } while (FindNextFileW(find.get(), &data));
    // A listing that broke off says nothing about the rest of the folder.
    return GetLastError() == ERROR_NO_MORE_FILES;
}

FileStatus DeleteFilePlain(std::wstring_view path) {
    if (!DeleteFileW(ExtendedPath(path).c_str())) return {GetLastError()};
    return {};
}

FileStatus RemoveDirectoryPlain(std::wstring_view path) {
    if (!RemoveDirectoryW(ExtendedPath(path).c_str())) return {GetLastError()};
    return {};
}

FileStatus MovePath(std::wstring_view from, std::wstring_view to, ReplaceExisting replace) {
    // With MOVEFILE_WRITE_THROUGH the call returns only once the move has reached the disk. A
    // folder cannot cross volumes this way, as the copy applies to files alone.
    DWORD flags = MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH;
    if (replace == ReplaceExisting::Yes) flags |= MOVEFILE_REPLACE_EXISTING;
    if (!MoveFileExW(ExtendedPath(from).c_str(), ExtendedPath(to).c_str(), flags)) return {GetLastError()};
    return {};
}

namespace {
constexpr std::wstring_view kCopyTemporaryStart = L"~fendra";
constexpr std::wstring_view kCopyTemporaryEnd = L".tmp";
constexpr std::size_t kCopyTemporaryDigits = 8;
}  // namespace

std::wstring CopyTemporaryName(std::uint32_t number) {
    wchar_t digits[kCopyTemporaryDigits + 1];
    swprintf(digits, kCopyTemporaryDigits + 1, L"%08x", number);
    std::wstring name(kCopyTemporaryStart);
    name += digits;
    name += kCopyTemporaryEnd;
    return name;
}

bool IsCopyTemporaryName(std::wstring_view name) {
    // The exact length, 7 + 8 + 4 = 19, comes first, so the start and the end cannot overlap and
    // the middle is exactly the digits. Only lower-case letters match, as "%08x" writes no others:
    // 255 gives "~fendra000000ff.tmp".
    if (name.size() != kCopyTemporaryStart.size() + kCopyTemporaryDigits + kCopyTemporaryEnd.size()) return false;
    if (!name.starts_with(kCopyTemporaryStart) || !name.ends_with(kCopyTemporaryEnd)) return false;
    for (wchar_t c : name.substr(kCopyTemporaryStart.size(), kCopyTemporaryDigits)) {
        if (!((c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f'))) return false;
    }
    return true;
}
