/*
 * Compares and splits paths purely as text, without asking the disk, so "C:" and "C:\" count as
 * different.
 */
#include "exec/exec_path.h"

#include <windows.h>

bool SamePathNoCase(std::wstring_view a, std::wstring_view b) {
    // Explicit lengths, because a view need not end in a null.
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

std::wstring FolderOf(std::wstring_view path) {
    size_t pos = path.find_last_of(L"\\/");
    if (pos == std::wstring_view::npos) return {};
    // Keep the backslash of a drive root ("X:\").
    if (pos == 2 && path.size() > 1 && path[1] == L':') return std::wstring(path.substr(0, 3));
    // "\a" gives an empty folder, just like a bare name.
    return std::wstring(path.substr(0, pos));
}

std::wstring NameOf(std::wstring_view path) {
    // The colon also separates here: "C:a.txt" gives "a.txt", though FolderOf returns nothing for
    // it.
    size_t pos = path.find_last_of(L"\\/:");
    return std::wstring(pos == std::wstring_view::npos ? path : path.substr(pos + 1));
}
