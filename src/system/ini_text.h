// Changes to the text of an initialization file, made the way the system's
// profile functions find sections and keys (names without regard to letter
// case, blanks around them ignored, the first section and the first key of a
// name), while every line that no change names stays exactly as it was:
// other sections, other keys, comments, blank lines and the line breaks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct IniChange {
    enum class Kind { SetKey, DeleteKey, DeleteSection };
    Kind kind = Kind::SetKey;
    std::wstring section;
    std::wstring key;    // SetKey, DeleteKey
    std::wstring value;  // SetKey: written as it is
};

// The text with the changes made in their order. A key that is set gets the
// line "name=value" (the name as the file spells it); a missing key is added
// after the last line of its section that is not blank, a missing section at
// the end. New lines take the file's line break (CR LF unless the file breaks
// its lines with LF alone).
[[nodiscard]] std::wstring ApplyIniChanges(std::wstring_view text, const std::vector<IniChange>& changes);
