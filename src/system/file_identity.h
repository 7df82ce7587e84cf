// A file or folder as the file system identifies it (its volume and its file
// id), whatever path leads there: a short 8.3 name, a second drive letter for
// the same folder, a junction or a link all lead to the same identity.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    std::uint64_t indexHigh = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of an open file or folder; nullopt when the system gives none
// (or gives the file id 0, as some network servers do for every file).
[[nodiscard]] std::optional<FileIdentity> IdentityOfOpenFile(HANDLE file);

// The identity of what the path leads to (links followed); nullopt when
// there is nothing there or the system gives no identity.
[[nodiscard]] std::optional<FileIdentity> IdentityOfPath(std::wstring_view path);

// The identities of the folders that hold the path, the path itself first
// where it exists. Climbed both along the path as written and along the path
// the system resolves its deepest existing folder to, so that a short name,
// a second drive letter, a junction or a link on the way lead to the same
// folders. Folders that cannot be opened are left out.
[[nodiscard]] std::vector<FileIdentity> IdentitiesUpFrom(std::wstring_view path);
