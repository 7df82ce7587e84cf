// Small files read and written whole: batch files, the settings file when it
// is converted, saved reports, the retry script.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "system/file_status.h"

// Reads the whole file into `bytes`. A file larger than `limit` is refused
// (ERROR_FILE_TOO_LARGE) rather than read into memory.
[[nodiscard]] FileStatus ReadWholeFile(std::wstring_view path, std::string& bytes, std::uint64_t limit);

// Makes `bytes` the file's whole content: written to "<path>.$$$" beside it,
// flushed to the disk and only then renamed over the path, so that an
// existing file is replaced by a complete new one or not at all. On every
// failure the temporary file is removed and the old file keeps its content.
[[nodiscard]] FileStatus WriteFileSafely(std::wstring_view path, std::string_view bytes);
