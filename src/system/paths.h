// The one door through which the program touches files and folders by name.
//
// Every call that passes a path to Windows goes through ExtendedPath, which
// gives an absolute path its "\\?\" form when the plain form would fail: longer
// than the classic limit, or with a component ending in a dot or a blank
// (plain Win32 parsing would silently strip that character and hit another
// file). The wrappers here are thin: one system call each, a status with the
// Win32 error code, no retries and no questions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "system/file_status.h"

// Longest path (without the terminating zero) that plain Win32 calls accept;
// folder creation accepts 12 characters less (room for an 8.3 name).
inline constexpr std::size_t kMaxPlainPath = 259;
inline constexpr std::size_t kMaxPlainDirectoryPath = 247;

// "X:\..." and "\\server\share\..." become "\\?\X:\..." and
// "\\?\UNC\server\share\..." when longer than `plainLimit` or when a component
// ends in "." or " " ("." and ".." components are resolved first). Relative
// paths, drive-relative paths ("C:x", "C:") and paths already in a "\\?\" or
// "\\.\" form come back as given, except that a bare drive in that form,
// "\\?\C:", becomes its root folder "\\?\C:\" (not the volume device).
//
// A path holding a NUL, which Windows would read only up to the NUL, comes
// back as kUnnameablePath: a name in the system's own namespace that no file
// or folder has, so every call refuses it, also with more appended.
inline constexpr std::wstring_view kUnnameablePath = L"\\\\?\\|path holding a NUL|";
[[nodiscard]] std::wstring ExtendedPath(std::wstring_view path, std::size_t plainLimit = kMaxPlainPath);

// The absolute form of the path, "." and ".." resolved as text (nothing is
// asked of the file system); the path as given when the system cannot.
[[nodiscard]] std::wstring FullPathName(std::wstring_view path);

// The short (8.3) form of an existing path, in the "\\?\" form when the path
// needed it; empty when the system gives none.
[[nodiscard]] std::wstring ShortPathName(std::wstring_view path);

// Something, a file or a folder, stands at the path.
[[nodiscard]] bool PathExists(std::wstring_view path);
// The path names an existing directory.
[[nodiscard]] bool IsDirectory(std::wstring_view path);
// The path names an existing file (not a directory); hidden, system and
// read-only files count.
[[nodiscard]] bool FileExists(std::wstring_view path);

// INVALID_FILE_ATTRIBUTES stands for "cannot be read"; then the status says why.
[[nodiscard]] FileStatus ReadAttributes(std::wstring_view path, std::uint32_t& attributes);
[[nodiscard]] FileStatus WriteAttributes(std::wstring_view path, std::uint32_t attributes);

// What the folder's entry says of a file or folder, read without opening it.
struct PathFacts {
    std::uint32_t attributes = 0;
    std::uint64_t size = 0;
    std::uint64_t lastWrite = 0;  // UTC, in 100-ns steps since 1601 (a FILETIME)
    [[nodiscard]] bool IsDirectory() const;
};
[[nodiscard]] FileStatus ReadPathFacts(std::wstring_view path, PathFacts& facts);

// Creates the folder and every missing parent. An existing folder is success;
// an existing file of that name is ERROR_ALREADY_EXISTS.
[[nodiscard]] FileStatus CreateDirectoryPath(std::wstring_view path);
// Creates one folder in an existing parent. Anything already there under that
// name is ERROR_ALREADY_EXISTS: for a caller that needs a folder of its own.
[[nodiscard]] FileStatus CreateDirectoryPlain(std::wstring_view path);
// True when the folder holds nothing but "." and ".."; a folder that cannot
// be listed is not empty.
[[nodiscard]] bool IsFolderEmpty(std::wstring_view path);
// Deletes one file (no recycle bin, no change of attributes first).
[[nodiscard]] FileStatus DeleteFilePlain(std::wstring_view path);
// Removes one empty folder.
[[nodiscard]] FileStatus RemoveDirectoryPlain(std::wstring_view path);

enum class ReplaceExisting { No, Yes };
// Moves or renames a file or folder; across volumes a file is copied and the
// original deleted. With ReplaceExisting::Yes an existing target file is
// replaced.
[[nodiscard]] FileStatus MovePath(std::wstring_view from, std::wstring_view to, ReplaceExisting replace);

// Copies are written under a temporary name beside their target and renamed
// into place when complete: "~fendra" + 8 hex digits + ".tmp". The name alone
// does not make a file the program's own (a user's file may be called the
// same): see CopyJournal for the leftovers of a run that died.
[[nodiscard]] std::wstring CopyTemporaryName(std::uint32_t number);
[[nodiscard]] bool IsCopyTemporaryName(std::wstring_view name);
