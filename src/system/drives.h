// Drives, volume labels and the drive-name table.
#pragma once

#include <string>
#include <vector>

// Entries "NAME=L": upper-case volume label, '=', drive letter. Lookups by
// name are case-insensitive, first match wins.
struct DriveNameTable {
    std::vector<std::wstring> entries;
};
