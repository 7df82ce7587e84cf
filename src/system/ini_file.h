// A Windows initialization file (sections of key=value lines), read and
// written through the system's profile functions, so section and key names
// match without regard to letter case and other sections stay untouched.
//
// Writes first make sure the file is in UTF-16 (a missing file is created with
// a byte-order mark, an existing 8-bit file is converted), so paths in any
// script survive a save and a read. An existing 8-bit file is still read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "system/file_status.h"

class IniFile {
public:
    explicit IniFile(std::wstring path) : path_(std::move(path)) {}

    [[nodiscard]] const std::wstring& Path() const { return path_; }
    [[nodiscard]] bool Exists() const;

    // The value as stored (the profile functions trim blanks and one pair of
    // enclosing quotes); nullopt when the key (or the file) is missing.
    [[nodiscard]] std::optional<std::wstring> MaybeReadString(std::wstring_view section, std::wstring_view key) const;
    [[nodiscard]] std::wstring ReadString(std::wstring_view section, std::wstring_view key,
                                          std::wstring_view fallback) const;
    // A whole decimal number (optional sign) that fits an int; anything else,
    // a missing key included, gives `fallback`.
    [[nodiscard]] int ReadInt(std::wstring_view section, std::wstring_view key, int fallback) const;
    // A whole number: 0 is false, any other true; anything else gives `fallback`.
    [[nodiscard]] bool ReadBool(std::wstring_view section, std::wstring_view key, bool fallback) const;

    FileStatus WriteString(std::wstring_view section, std::wstring_view key, std::wstring_view value);
    FileStatus WriteInt(std::wstring_view section, std::wstring_view key, int value);
    // Stored as "1" and "0".
    FileStatus WriteBool(std::wstring_view section, std::wstring_view key, bool value);

    [[nodiscard]] std::vector<std::wstring> Sections() const;
    [[nodiscard]] std::vector<std::wstring> Keys(std::wstring_view section) const;
    FileStatus DeleteKey(std::wstring_view section, std::wstring_view key);
    FileStatus DeleteSection(std::wstring_view section);

    // Creates a missing file as an empty UTF-16LE file with a byte-order
    // mark, or rewrites an existing 8-bit file (ANSI code page, or UTF-8 with
    // its mark) as UTF-16LE with the same content. A UTF-16 file is left as
    // it is. Every write calls this first.
    FileStatus EnsureUnicode();

private:
    std::wstring path_;
};

// Parses a whole decimal number that fits an int (blanks around it allowed).
[[nodiscard]] std::optional<int> ParseWholeNumber(std::wstring_view text);
