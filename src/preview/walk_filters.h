// The file and directory filters of a preview job, and the small path
// questions the walk and the comparison ask.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Date and size bounds of one preview run, prepared from the job's texts
// before the walk. Days are whole local days as DaysFromCivil counts them.
struct FilterRanges {
    bool dateFilter = false;
    std::int64_t fromDay = 0;
    std::int64_t toDay = 0;
    bool sizeFilter = false;
    std::int64_t fromKB = 0;
    std::int64_t toKB = 0;
};

// A file (not a directory) of that exact path exists; hidden, system and
// read-only files count.
bool FileExistsAny(const std::wstring& path);

// The folder holds no entry besides "." and ".."; a folder that cannot be
// listed is not empty.
bool IsDirectoryEmpty(const std::wstring& path);

// `excludeList` is already upper case. A name without extension is never
// excluded.
bool FileExcluded(std::wstring_view fileName, std::wstring_view excludeList);

// Whole local day of a UTC file time, counted like FilterRanges' days.
std::int64_t LocalDayOf(const FILETIME& utc);

bool DateFilterPasses(const FilterRanges& ranges, const FILETIME& lastWriteUtc);
bool SizeFilterPasses(const FilterRanges& ranges, std::uint64_t sizeBytes);

// The include masks of a job: split at commas, blanks at both ends removed,
// empty pieces dropped; position i holds mask number i + 1.
std::vector<std::wstring> SplitIncludeMasks(std::wstring_view masks);

// "," + upper-case name + "," occurs in "," + upper-case list + "," (the list
// is not trimmed around its commas).
bool NameInDirList(std::wstring_view name, std::wstring_view list);
