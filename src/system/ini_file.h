// A Windows initialization file (sections of key=value lines), read through
// the system's profile functions, so section and key names match without
// regard to letter case.
//
// A write reads the whole file, changes the lines of its keys (ini_text.h:
// every other line stays as it was) and replaces the file safely
// (WriteFileSafely), so the file holds the old or the new content, never a
// part. The file is written in UTF-16 with a byte-order mark (a missing file
// is created so, an existing 8-bit file is converted, a UTF-16 file keeps its
// byte order), so paths in any script survive a save and a read. An existing
// 8-bit file is still read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "system/file_status.h"
#include "system/ini_text.h"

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

    // Makes the changes in one write: the file holds all of them or, when the
    // write fails, its old content. Deleting from a missing file does nothing.
    FileStatus Write(const std::vector<IniChange>& changes);

private:
    std::wstring path_;
};

// Parses a whole decimal number that fits an int (blanks around it allowed).
[[nodiscard]] std::optional<int> ParseWholeNumber(std::wstring_view text);
