// Path text as the executor compares and takes it apart.
#pragma once

#include <string>
#include <string_view>

// True when `a` and `b` name the same path, letter case ignored.
[[nodiscard]] bool SamePathNoCase(std::wstring_view a, std::wstring_view b);

// Folder part (without the trailing backslash) and file name part of a path.
[[nodiscard]] std::wstring FolderOf(std::wstring_view path);
[[nodiscard]] std::wstring NameOf(std::wstring_view path);
