// Batch files (.bal): text in UTF-8, UTF-16 (either byte order) or the ANSI
// code page, one batch line per text line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "todo/app_state.h"

// The save dialog's file types, in their order (1-based as the dialog counts).
enum class BatchFileType { Remembered = 1, Unicode = 2, Ascii = 3, AllFiles = 4 };

struct BatchText {
    std::vector<std::wstring> lines;
    TextEncoding encoding = TextEncoding::Ansi;
};

// Bytes to lines: a byte order mark selects the encoding, otherwise the ANSI
// code page. CR LF, LF and CR all end a line; a line end at the very end adds
// no empty line. Invalid sequences become U+FFFD, never an error.
BatchText DecodeBatchBytes(std::string_view bytes);
std::vector<std::wstring> SplitTextLines(std::wstring_view text);

// Lines to bytes, each line ended by CR LF, with the encoding's mark (UTF-8
// and UTF-16); characters the encoding cannot hold become "?".
std::string EncodeBatchText(const std::vector<std::wstring>& lines, TextEncoding encoding);
// The same, 7-bit ASCII without a mark.
std::string EncodeBatchTextAscii(const std::vector<std::wstring>& lines);

struct [[nodiscard]] BatchFileStatus {
    std::uint32_t error = 0;  // system error code, 0 on success
    [[nodiscard]] bool ok() const { return error == 0; }
};

BatchFileStatus ReadBatchFile(const std::wstring& path, BatchText& text);
// Writes through a temporary file beside the target and renames it over the
// old file only when complete, so a failed save keeps the previous file.
BatchFileStatus WriteBatchFile(const std::wstring& path, const std::vector<std::wstring>& lines, TextEncoding encoding,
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
