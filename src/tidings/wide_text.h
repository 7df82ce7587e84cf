// Tidings keeps its texts as 8-bit strings in UTF-8 and widens them only for
// the system calls.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

[[nodiscard]] std::wstring Utf8ToWide(std::string_view text);
[[nodiscard]] std::string WideToUtf8(std::wstring_view text);

// The version file is plain 8-bit text from someone else's editor: UTF-8 when
// it is well-formed UTF-8, otherwise the system's ANSI code page.
[[nodiscard]] std::string PublishedTextToUtf8(std::string_view text);
