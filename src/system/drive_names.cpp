/*
 * Keeps label and letter in one string and takes it apart from the end, so a label may itself
 * contain '=': "A=B=C" is the name "A=B" with letter C.
 */
#include "system/drive_names.h"

#include "system/text_helpers.h"

void DriveNameTable::Add(std::wstring_view upperLabel, wchar_t letter) {
    std::wstring entry(upperLabel);
    entry += L'=';
    entry += letter;
    entries.push_back(std::move(entry));
}

std::optional<wchar_t> DriveNameTable::MaybeFindLetter(std::wstring_view name) const {
    // A drive without a label is stored as "=D"; an empty name would otherwise match it.
    if (name.empty()) return std::nullopt;
    for (const std::wstring& entry : entries) {
        if (entry.size() < 2 || entry[entry.size() - 2] != L'=') continue;
        if (EqualsNoCase(std::wstring_view(entry).substr(0, entry.size() - 2), name)) return entry.back();
    }
    return std::nullopt;
}
