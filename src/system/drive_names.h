// The table that turns a volume label into a drive letter for "|name|" in
// batch lines. Needs no operating system; drives.h fills it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Entries "NAME=L": upper-case volume label (possibly empty), '=', drive
// letter. Lookups by name are case-insensitive, first match wins.
struct DriveNameTable {
    std::vector<std::wstring> entries;

    void Clear() { entries.clear(); }
    void Add(std::wstring_view upperLabel, wchar_t letter);
    // The letter of the first entry whose name equals `name` without regard to
    // case; nothing for an empty name or no match.
    [[nodiscard]] std::optional<wchar_t> MaybeFindLetter(std::wstring_view name) const;

    bool operator==(const DriveNameTable&) const = default;
};
