/*
 * Takes Windows paths apart and joins them purely as text. Most answers rest on two measurements:
 * PathRootLength, the part that trimming and climbing must not cut into, and DriveLetterAt, which
 * finds a drive in the plain and the long form alike. WithoutTrailingBackslash trims down to that
 * root, IsPathRoot and IsDriveRoot judge what is left, and FolderOfPath builds on them. Results of
 * type wstring_view point into the caller's text, which must outlive them.
 */
#include "system/path_text.h"

#include "system/text_helpers.h"

namespace {

constexpr std::wstring_view kSeparators = L"\\/";

// Length of "server\share" (or less, when the share is missing) at `from`.
std::size_t ShareRootEnd(std::wstring_view path, std::size_t from) {
    // In "\\server\share\x" with `from` 2 the first search stops at 8 and the second at 14, which
    // is the length returned.
    const std::size_t server = path.find_first_of(kSeparators, from);
    if (server == std::wstring_view::npos) return path.size();
    const std::size_t share = path.find_first_of(kSeparators, server + 1);
    return share == std::wstring_view::npos ? path.size() : share;
}

// Length of "X:" or "X:\" at `from`; 0 when there is no drive there.
std::size_t DriveRootEnd(std::wstring_view path, std::size_t from) {
    if (path.size() < from + 2 || path[from + 1] != L':') return 0;
    return path.size() > from + 2 && IsPathSeparator(path[from + 2]) ? from + 3 : from + 2;
}

// Where the letter of the path's drive stands: 0 in "C:\x", 4 in "\\?\C:\x";
// npos for a path without a drive.
std::size_t DriveLetterAt(std::wstring_view path) {
    const std::size_t at = HasLongPrefix(path) ? 4 : 0;
    return path.size() >= at + 2 && path[at + 1] == L':' ? at : std::wstring_view::npos;
}

// Folds only a to z and only in `text`, so `upper` must already be upper case.
bool EqualsAsciiNoCase(std::wstring_view text, std::wstring_view upper) {
    if (text.size() != upper.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
        if (c != upper[i]) return false;
    }
    return true;
}

// "\\?\UNC\server\share...": a share in the long form.
bool IsLongShare(std::wstring_view path) {
    return HasLongPrefix(path) && path.size() >= 8 && EqualsAsciiNoCase(path.substr(4, 3), L"UNC") &&
           IsPathSeparator(path[7]);
}

}  // namespace

bool HasLongPrefix(std::wstring_view path) {
    return path.size() >= 4 && IsPathSeparator(path[0]) && IsPathSeparator(path[1]) &&
           (path[2] == L'?' || path[2] == L'.') && IsPathSeparator(path[3]);
}

std::size_t PathRootLength(std::wstring_view path) {
    if (HasLongPrefix(path)) {
        // Long form: "\\?\UNC\server\share", "\\?\C:\" or a volume name.
        if (IsLongShare(path)) return ShareRootEnd(path, 8);
        if (const std::size_t drive = DriveRootEnd(path, 4)) return drive;
        const std::size_t volume = path.find_first_of(kSeparators, 4);
        return volume == std::wstring_view::npos ? path.size() : volume + 1;
    }
    // Comes after the long forms, which also begin with two separators and would be read here as a
    // server named "?".
    if (path.size() >= 2 && IsPathSeparator(path[0]) && IsPathSeparator(path[1])) return ShareRootEnd(path, 2);
    if (const std::size_t drive = DriveRootEnd(path, 0)) return drive;
    return !path.empty() && IsPathSeparator(path[0]) ? 1 : 0;
}

bool IsAbsolutePath(std::wstring_view path) {
    if (path.starts_with(L"\\\\")) return true;
    return path.size() >= 2 && path[1] == L':' && (path.size() == 2 || path[2] == L'\\');
}

bool IsPathRoot(std::wstring_view path) {
    const std::wstring_view trimmed = WithoutTrailingBackslash(path);
    return trimmed.size() <= PathRootLength(trimmed);
}

bool IsDriveRoot(std::wstring_view path) {
    const std::size_t at = DriveLetterAt(path);
    // Drop brings "C:\" and "C:" to the same length, so one comparison covers both; "C:a" keeps 3
    // characters and fails.
    return at != std::wstring_view::npos && WithoutTrailingBackslash(path, RootBackslash::Drop).size() == at + 2;
}

std::wstring FolderOfPath(std::wstring_view path) {
    // "\\srv\share\\" too: a root's trailing separators are not a folder below it.
    if (IsPathRoot(path)) return std::wstring(WithoutTrailingBackslash(path));
    const std::size_t root = PathRootLength(path);
    const std::size_t cut = path.find_last_of(kSeparators);
    // A cut inside the root gives the root whole: in "C:\a" it is 2, below the root's 3, so the
    // result is "C:\" and not "C:". A trailing separator is a cut as well, so "C:\a\" gives
    // "C:\a".
    return std::wstring(path.substr(0, cut == std::wstring_view::npos || cut < root ? root : cut));
}

std::wstring_view LastPathComponent(std::wstring_view path) {
    const std::size_t drive = DriveLetterAt(path);
    std::size_t start = drive == std::wstring_view::npos ? 0 : drive + 2;
    const std::size_t cut = path.find_last_of(kSeparators);
    // The later of the two starts wins: for "\\?\C:" the last separator alone would give 4 and
    // return "C:" as a name.
    if (cut != std::wstring_view::npos && cut + 1 > start) start = cut + 1;
    return path.substr(start);
}

std::wstring_view FileExtension(std::wstring_view path) {
    // Looking in the name alone keeps a folder's dot out. A name such as ".cfg" is all extension,
    // and "a." gives ".".
    const std::wstring_view name = LastPathComponent(path);
    const std::size_t dot = name.rfind(L'.');
    return dot == std::wstring_view::npos ? std::wstring_view() : name.substr(dot);
}

std::wstring AddTrailingBackslash(std::wstring_view path) {
    std::wstring out(path);
    if (!out.empty() && out.back() != L'\\') out += L'\\';
    return out;
}

std::wstring_view WithoutTrailingBackslash(std::wstring_view path, RootBackslash root) {
    std::size_t keep = PathRootLength(path);
    // Lowering the limit by one lets the loop take the root's own separator too: for "C:\" it goes
    // from 3 to 2.
    if (root == RootBackslash::Drop && keep > 0 && IsPathSeparator(path[keep - 1])) --keep;
    while (path.size() > keep && IsPathSeparator(path.back())) path.remove_suffix(1);
    return path;
}

std::wstring WithRootBackslash(std::wstring path) {
    if (const std::size_t drive = DriveLetterAt(path); drive != std::wstring::npos && path.size() == drive + 2)
        path += L'\\';
    return path;
}

std::wstring PlainPathForm(std::wstring_view path) {
    if (!HasLongPrefix(path)) return std::wstring(path);
    if (DriveLetterAt(path) == 4) return std::wstring(path.substr(4));
    // The text from 7 on starts with the separator after UNC, so one more backslash makes the
    // leading pair of "\\server".
    if (IsLongShare(path)) return L"\\" + std::wstring(path.substr(7));
    return std::wstring(path);
}

std::wstring DriveRootOf(std::wstring_view path) {
    const std::size_t at = DriveLetterAt(path);
    if (at == std::wstring_view::npos) return {};
    return std::wstring(path.substr(at, 2)) + L'\\';
}

bool SamePath(std::wstring_view a, std::wstring_view b) { return EqualsNoCase(a, b); }

std::wstring JoinPath(std::wstring_view folder, std::wstring_view name) {
    std::wstring path;
    path.reserve(folder.size() + 1 + name.size());
    path += folder;
    if (path.empty() || path.back() != L'\\') path += L'\\';
    path += name;
    return path;
}
