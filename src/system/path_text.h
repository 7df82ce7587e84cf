// Text rules for Windows paths: the folder of a path, its last component, its
// trailing backslash, and joining a folder and a name. The roots are handled
// here and nowhere else: a drive root "C:\", a bare drive "C:" (its current
// folder, or for us mostly a shorthand of its root), a share
// "\\server\share", and their long forms "\\?\C:\" and
// "\\?\UNC\server\share". Nothing here asks the system, so the rules are
// also built natively and fuzzed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// "\" or "/": Windows takes both between components.
[[nodiscard]] constexpr bool IsPathSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Length of the root at the start of the path: "C:\x" 3, "C:x" 2, "\x" 1,
// "\\server\share\x" 14 (a share's root has no backslash of its own),
// "\\?\C:\x" 7, "\\?\UNC\server\share\x" 20; 0 for a relative path. Any
// character before the colon makes a drive, so the "?:" of a batch line
// counts as one.
[[nodiscard]] std::size_t PathRootLength(std::wstring_view path);

// The path names its drive or its share: "X:\...", a bare drive "X:" (for
// us its root), "\\server\..." and the long forms "\\?\...". A path relative
// to the current folder ("a\b", "\a") or to a drive's current folder ("C:a")
// does not. Any character before the colon makes a drive, so "?:\" and "%:\"
// count; only backslashes count as separators.
[[nodiscard]] bool IsAbsolutePath(std::wstring_view path);

// The path is a root and nothing more, trailing separators aside ("C:\",
// "C:", "\\server\share\", "\\?\D:\"). An empty path has nothing above it
// and counts as a root too.
[[nodiscard]] bool IsPathRoot(std::wstring_view path);

// "\\?\" or "\\.\" leads the path: it goes to the system as it stands.
[[nodiscard]] bool HasLongPrefix(std::wstring_view path);

// The path is a drive's root and nothing more, trailing separators aside:
// "C:\", "C:", "\\?\C:\", "\\?\C:". Not a share.
[[nodiscard]] bool IsDriveRoot(std::wstring_view path);

// The folder that holds the last component: "C:\a\b" gives "C:\a", "C:\a"
// gives "C:\", "C:a" gives "C:", "\\server\share\a" gives "\\server\share",
// "a" gives "". A root is its own folder, so climbing stops there.
[[nodiscard]] std::wstring FolderOfPath(std::wstring_view path);

// The last component: what follows the last separator or the colon of a
// drive. "C:\a\b.txt" gives "b.txt", "C:b" gives "b", "C:\a\" gives "",
// "\\?\C:" gives "", "\\server\share" gives "share".
[[nodiscard]] std::wstring_view LastPathComponent(std::wstring_view path);

// The extension of the last component, with its dot: "C:\a.b\c.txt" gives
// ".txt", "C:\a.b\c" gives "".
[[nodiscard]] std::wstring_view FileExtension(std::wstring_view path);

// The path with one "\" appended unless it already ends with one; an empty
// path stays empty, "C:" becomes "C:\".
[[nodiscard]] std::wstring AddTrailingBackslash(std::wstring_view path);

// What happens to the backslash of a root when trailing ones go.
enum class RootBackslash {
    Keep,  // "C:\" stays "C:\": the path still names the root folder
    Drop,  // "C:\" becomes "C:" ("\\?\C:\" becomes "\\?\C:"), for code that
           // appends "\" and a name itself. Given to the system, "\\?\C:"
           // would name the volume device, not its root folder: ExtendedPath,
           // the door to the system, gives it its backslash back.
};

// The path without its trailing separators: "C:\a\" gives "C:\a",
// "\\server\share\" gives "\\server\share" (a share's root has no backslash
// of its own). What a root's backslash does is the caller's choice.
[[nodiscard]] std::wstring_view WithoutTrailingBackslash(std::wstring_view path,
                                                        RootBackslash root = RootBackslash::Keep);

// A bare drive "C:" or "\\?\C:" means its root folder "C:\" or "\\?\C:\"
// here; any other path comes back as given.
[[nodiscard]] std::wstring WithRootBackslash(std::wstring path);

// The same path in its plain form, for comparing paths given in either:
// "\\?\C:\x" gives "C:\x", "\\?\UNC\server\share\x" gives "\\server\share\x".
// Any other path comes back as given.
[[nodiscard]] std::wstring PlainPathForm(std::wstring_view path);

// The root of the path's drive in plain form: "C:\" for "C:\a", "C:a" and
// "\\?\C:\a"; empty for a share or a path without a drive.
[[nodiscard]] std::wstring DriveRootOf(std::wstring_view path);

// The two paths are the same text but for letter case, by the file system's
// own upper-case table ("C:\ÄRCHIV" is "c:\ärchiv"). Nothing else is made
// equal: "C:\a\" is not "C:\a", nor "\\?\C:\a" "C:\a"; a caller that means
// those to match brings both paths to one form first.
[[nodiscard]] bool SamePath(std::wstring_view a, std::wstring_view b);

// The folder and the name with one "\" between them; a folder that already
// ends with one (a drive root) keeps it alone. JoinPath("", "a") is "\a".
[[nodiscard]] std::wstring JoinPath(std::wstring_view folder, std::wstring_view name);
