// Whether the published version is newer than the installed one. Versions are
// compared as texts, code by code, never split into numbers.
#pragma once

#include <string_view>

enum class CheckResult : int { NoInfo = -1, NotNewer = 0, Newer = 1 };

// NoInfo when the published version is empty; Newer when it sorts after the
// installed one by character code (a prefix sorts first); else NotNewer.
[[nodiscard]] CheckResult CompareVersions(std::string_view remote, std::string_view installed);
