// The comparison of one source directory with its target directory for one
// include mask: decides, file by file, the to-do lines a job needs.
#pragma once

#include <cstdint>
#include <string>

#include "preview/dir_listing.h"
#include "state/app_state.h"
#include "state/block_writer.h"

struct WalkContext;

enum class CompareResult { TargetMissing, Same, SameTimeOtherSize, SameTimeOtherContent, SourceNewer, TargetNewer };

// The packed local date-time (DOS form, 2-second steps) in which file times
// are compared. Times outside the form's years 1980..2107 are clamped to its
// first and last value.
std::uint32_t ComparablePackedTime(const FILETIME& utc);

// Time stamps of source and target compared on their packed values: a
// difference of up to 3 units is equal, and with `ignoreDaylight` so is one
// hour give or take 2 units. Returns <0 target newer, 0 equal, >0 source newer.
int CompareFileTimes(std::uint32_t sourcePacked, std::uint32_t targetPacked, bool ignoreDaylight);

// The write times of source and target compared as above, on their packed
// values; two times beyond the same end of the packed years, which would
// pack alike, are compared exactly with the same tolerances in seconds.
int CompareWriteTimes(const FILETIME& source, const FILETIME& target, bool ignoreDaylight);

// Compares one source file with the target file `name` in `targetFolder`,
// whose search entry (nullptr when the target holds no file of that name)
// comes from the target listing. Writes the overwrite warning for a
// protected target that the source would replace.
CompareResult CompareFile(const BlockWriter& writer, const FILETIME& sourceTime, std::uint64_t sourceSize,
                          const std::wstring& targetFolder, const std::wstring& name, const FoundEntry* target,
                          bool ignoreDaylight, DirectoryBlock& block);

// Lines for the directory pair (left, right) and include mask number
// `maskIndex` (from 1). `excludeList` is upper case and trimmed.
void CompareDirectoryPair(WalkContext& ctx, std::wstring left, std::wstring right, PreviewTotals& totals,
                          int maskIndex, const std::wstring& excludeList, const std::wstring& mask);

// Whether the "#-VVV" warning at list line `index` only announced what the
// line after it does (a path too long, a surplus folder that is not empty, a
// protected file or folder to replace or delete) and that line was carried
// out: then nothing the warning spoke of was left undone.
[[nodiscard]] bool WarningSettledByItsLine(const ToDoList& list, ReportLog& report, const ProgramOptions& options,
                                           int index);
