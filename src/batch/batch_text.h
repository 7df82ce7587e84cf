// The text of a batch file (.bal): UTF-8 with or without its byte order mark,
// UTF-16 in either byte order, or the ANSI code page; one batch line per text
// line. Needs no operating system: what the ANSI code page holds comes in
// through AnsiCodePage.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "state/app_state.h"

struct BatchText {
    std::vector<std::wstring> lines;
    TextEncoding encoding = TextEncoding::Ansi;
};

// The system's ANSI code page, which only the system knows.
struct AnsiCodePage {
    std::wstring (*decode)(std::string_view bytes);
    // A character the code page cannot hold becomes "?", never a look-alike
    // that would name another file.
    std::string (*encode)(std::wstring_view text);
};

// Bytes to lines. A byte order mark selects the encoding. Without one, bytes
// that hold UTF-8 beyond ASCII are UTF-8 (what editors write today by
// default); anything else is the ANSI code page. CR LF, LF and CR all end a
// line; a line end at the very end adds no empty line. In UTF-8 a byte that
// is not part of a well-formed sequence is kept as U+DC00 + byte (see
// Utf8ToUtf16KeepingBytes), never an error: its line shows it, the batch
// language refuses to run it, and a save writes the byte back unchanged.
[[nodiscard]] BatchText DecodeBatchBytes(std::string_view bytes, const AnsiCodePage& ansi);
[[nodiscard]] std::vector<std::wstring> SplitTextLines(std::wstring_view text);

// Lines to bytes, each line ended by CR LF, with the encoding's mark (UTF-8
// and UTF-16; none for UTF-8 read without one); characters the encoding cannot
// hold become "?", and a kept byte is written as itself (in UTF-16 it stays
// the unit it was read as).
[[nodiscard]] std::string EncodeBatchText(const std::vector<std::wstring>& lines, TextEncoding encoding,
                                          const AnsiCodePage& ansi);
// The same, 7-bit ASCII without a mark.
[[nodiscard]] std::string EncodeBatchTextAscii(const std::vector<std::wstring>& lines);
