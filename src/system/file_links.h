// Links: junctions and symbolic links, which lead a name to a file or folder
// elsewhere. A link is told by what its name resolves to, not by a mark:
// Wine does not mark a Linux symbolic link to a file as a reparse point, and
// the same test holds for junctions and symbolic links on Windows. Under
// Wine every deleting or renaming call follows a link to what it leads to,
// so a link can be removed only where the system opens the link itself.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

// The path the system resolves an open file or folder to, links and short
// names resolved ("\\?\T:\a\b"); empty when the system gives none.
[[nodiscard]] std::wstring FinalPathOfOpenFile(HANDLE file);

// The path the system resolves `path` to; empty when there is nothing there
// or the system gives none.
[[nodiscard]] std::wstring FinalPathOf(std::wstring_view path);

// What a folder whose resolved path is `folderFinal` resolves its entry
// `name` to, when that entry is no link.
[[nodiscard]] std::wstring FinalPathOfEntry(std::wstring_view folderFinal, std::wstring_view name);

// Whether a resolved path is the one expected (letter case aside).
[[nodiscard]] bool SameFinalPath(std::wstring_view a, std::wstring_view b);

enum class LinkState {
    None,     // nothing there
    NotLink,  // the name is the item's own
    Link,     // the name leads elsewhere
};

// Whether the entry `name` of the folder whose resolved path is `folderFinal`
// (its own name, not reached through a link) is a link. An empty
// `folderFinal` (the system gave none) leaves only the reparse mark to go by.
// `resolved`, when given, receives what the path resolves to (empty when
// nothing is there or the system gives none).
[[nodiscard]] LinkState LinkStateOfEntry(std::wstring_view folderFinal, std::wstring_view path,
                                         std::wstring* resolved = nullptr);

// The number of names (hard links) the file has; nullopt when it cannot be
// opened.
[[nodiscard]] std::optional<DWORD> NameCountOf(std::wstring_view path);

// Removes the link itself, never what it leads to: only where the system
// opens the link as a link (a junction or symbolic link on Windows). Fails
// with ERROR_NOT_SUPPORTED where it would open what the link leads to
// instead (Wine), or when the path is no link.
[[nodiscard]] DWORD RemoveLinkItself(std::wstring_view path);
