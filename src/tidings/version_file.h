// The published version file: plain 8-bit text, one "key=value" entry per
// line, each line ended by a carriage return (a line feed after it is
// harmless). Pure text rules, no operating system.
#pragma once

#include <string>
#include <string_view>

struct VersionFile {
    std::string ver;   // the published version
    std::string file;  // shown last in the offer, e.g. the download's name
    std::string msg;   // shown in the offer, e.g. what is new
};

// Removes blanks and control characters (every code up to 0x20) at both ends.
[[nodiscard]] std::string TrimBlanksAndControls(std::string_view text);

// The value after the first occurrence of key + "=" anywhere in the text
// (letter case counts, and a longer key ending in the same letters matches
// too), up to the next carriage return, trimmed. Empty when the key text is
// absent or no carriage return follows it.
[[nodiscard]] std::string FindValue(std::string_view text, std::string_view key);

// Reads the three entries. The text gets a final carriage return first, so a
// last line without a line end still counts.
[[nodiscard]] VersionFile ParseVersionFile(std::string_view body);

// Where the version file lives: the folder address and the base name run
// together as given, then ".ver".
[[nodiscard]] std::string VersionFileAddress(std::string_view urlFile, std::string_view verFile);

// True when the bytes are well-formed UTF-8 (plain ASCII is).
[[nodiscard]] bool IsWellFormedUtf8(std::string_view text);
