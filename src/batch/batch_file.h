// Batch files (.bal) on disk: reading, the safe save, merging several files.
// Their text format is in batch_text.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_text.h"
#include "state/app_state.h"
#include "system/file_status.h"

// The save dialog's file types, in their order (1-based as the dialog counts).
enum class BatchFileType { Remembered = 1, Unicode = 2, Ascii = 3, AllFiles = 4 };

// The system's ANSI code page for DecodeBatchBytes and EncodeBatchText.
const AnsiCodePage& SystemAnsiCodePage();

FileStatus ReadBatchFile(const std::wstring& path, BatchText& text);
// Written safely (WriteFileSafely): a failed save keeps the previous file.
FileStatus WriteBatchFile(const std::wstring& path, const std::vector<std::wstring>& lines, TextEncoding encoding,
                               BatchFileType type);
// The encoding a save of this type writes.
TextEncoding EncodingForSave(TextEncoding remembered, BatchFileType type);

// Display name of an encoding for the status bar.
std::wstring EncodingName(TextEncoding encoding);

// The lines of several files as one batch: per file an empty line,
// "# **** FILE: " + its path, then its lines without those that begin with
// "##" (leading blanks ignored), so one file's end marker ends nothing.
inline constexpr wchar_t kMergedFileNote[] = L"# **** FILE: ";
inline constexpr wchar_t kMergedBatchFileName[] = L"multi.bal";
std::vector<std::wstring> MergeBatchFiles(const std::vector<std::pair<std::wstring, BatchText>>& files);
