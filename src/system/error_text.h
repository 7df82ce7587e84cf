// The system's own words for a Win32 error code, for the messages that end a
// command with "the platform's error message".
#pragma once

#include <cstdint>
#include <string>

// The message text of `error` without its trailing line break; "Error N" when
// the system has no text for it.
[[nodiscard]] std::wstring SystemErrorText(std::uint32_t error);
