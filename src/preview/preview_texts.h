// The texts the preview writes into the to-do list, the report and prompts.
// Texts of warning and comment lines come without their line prefix, which
// the line builders of todo_line.h add.
#pragma once

#include <string_view>

namespace preview_text {

// Walk.
inline constexpr std::wstring_view kCopyToThemselves = L"File(s) cannot be copied to themselves!";
// Takes the target path, while the two texts after it take the source path. A job with
// ExistFilesOnly passes over the same subtrees, but without ExistDirsOnly it does so with no line
// at all.
inline constexpr std::wstring_view kSkippedTargetMissing = L"SKIPPED subtree - Target dir. not exists: ";
// WalksInto tests for a link and for a missing target before it looks at ExcludeDirs, so an
// excluded folder that is also a link gets the link text instead.
inline constexpr std::wstring_view kSkippedExcludedDir = L"SKIPPED subtree - Excl.Dir: ";
// Serves two findings: a subfolder whose attributes mark a reparse point, and one whose resolved
// path differs from what the folder above led the walk to expect. The job's own top folder is
// exempt from the second, as nothing is expected of it.
inline constexpr std::wstring_view kSkippedLink = L"WARNING: SKIPPED link, not followed: ";
// Written when the folder has the same file identity as one still on the ancestors list. The
// resolved-path test runs first, so a loop which that test notices is reported as a link.
inline constexpr std::wstring_view kSkippedLoop = L"WARNING: SKIPPED folder loop: ";
// Concerns the target side. Unlike the skip texts above, its line also adds one to the preview's
// Errors, and nothing below the folder is compared.
inline constexpr std::wstring_view kLinkInTheWay = L"ERROR - Link in the way, not followed: ";

// Comparison.
inline constexpr std::wstring_view kOverwriteProtected = L"WARNING: Overwrite R.ONLY/SYS/HIDDEN: ";
inline constexpr std::wstring_view kSurplusDirNotEmpty = L"WARNING: surplus DIR not empty: ";
inline constexpr std::wstring_view kSurplusLink = L"WARNING: surplus link, only the link is removed: ";
inline constexpr std::wstring_view kDeleteProtectedDir = L"WARNING: Delete R.ONLY/SYS/HIDDEN DIR: ";
inline constexpr std::wstring_view kListingError = L"ERROR - Unable to list folder: ";
inline constexpr std::wstring_view kCompareWait = L"Compare: ";
inline constexpr std::wstring_view kCompareContentError = L"ERROR compare content: ";
inline constexpr std::wstring_view kSizeDifference = L"WARNING: size difference, same date: ";
inline constexpr std::wstring_view kContentDifference = L"WARNING: content difference, same date: ";
inline constexpr std::wstring_view kKeptVersionMark = L"@bak@";

// Preview run.
inline constexpr std::wstring_view kCanceledExcludeAll = L"WARNING: Canceled Exclude all files *.*";
inline constexpr std::wstring_view kBadDate = L"Bad date given";
inline constexpr std::wstring_view kBadNumber = L"Bad number given";
inline constexpr std::wstring_view kFoldersNested = L"ERROR - Job not run, one folder lies inside the other: ";
inline constexpr std::wstring_view kSourceMissing = L"INFO: Directory not exists  ";
inline constexpr std::wstring_view kWindowsDanger = L"DANGER -Process Windows directory ?";
inline constexpr std::wstring_view kSourceDataLost = L"WARNING: Source data will be lost ?";
inline constexpr std::wstring_view kEraseRoot = L"WARNING: ERASE SOURCE <ROOT> FILES ?";
inline constexpr std::wstring_view kMirrorWarningLine = L"WARNING: MIRRORING WILL DELETE SURPLUS TARGET DIRS AND FILES!";
inline constexpr std::wstring_view kMirrorRootQuestion = L"MIRRORING WILL DELETE SURPLUS TARGET DIRS AND FILES IN: ";
inline constexpr std::wstring_view kExistDirsNotUsable = L"WARNING: Exist dirs Only - not usable in this mode!";
inline constexpr std::wstring_view kNewDirsNotUsable = L"WARNING: New dirs Only - not usable in this mode!";
inline constexpr std::wstring_view kNewFilesNotUsable = L"WARNING: New Files Only - not usable in this mode!";
inline constexpr std::wstring_view kExistFilesNotUsable = L"WARNING: Exist. Files Only - not usable in this mode!";
inline constexpr std::wstring_view kKeepOldNotUsable = L"WARNING: Keep old version - not usable in this mode!";
inline constexpr std::wstring_view kJobNotRun = L"ERROR - Job not run, ";
// The blanks at both ends are part of the text, since it joins what stands before it to the mode
// named after it.
inline constexpr std::wstring_view kNotUsableInMode = L" is not usable in mode ";
inline constexpr std::wstring_view kNotBidirectional = L"This Mode is not <> Bidirectional !";
inline constexpr std::wstring_view kReverseHeader = L"<<<<<<<<<<< - ";
inline constexpr std::wstring_view kListDone = L"# LIST done!  Time: ";
// The summary pieces carry their own blanks and commas, so values go between them bare: 12, 5 and
// 4096 give "12  Lines, Copy: 5,  Bytes: 4096".
inline constexpr std::wstring_view kSummaryLines = L"  Lines, Copy: ";
inline constexpr std::wstring_view kSummaryBytes = L",  Bytes: ";
// Shown between the copies and the bytes when the list deletes anything.
inline constexpr std::wstring_view kSummaryDeletes = L",  Delete: ";
inline constexpr std::wstring_view kSummaryExecute = L", Now [Execute]";
inline constexpr std::wstring_view kBroken = L" # Breaked #";

}  // namespace preview_text
