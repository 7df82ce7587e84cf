// The form in which the executor hands a path to the system.
#pragma once

#include <string>
#include <string_view>

// The path as the system must see it: the extended "\\?\" form when a plain
// path would fail (long, or a component ending in a dot or a blank), else
// unchanged.
[[nodiscard]] std::wstring ExecPath(std::wstring_view path);

// True when `a` and `b` name the same path, letter case ignored.
[[nodiscard]] bool SamePathNoCase(std::wstring_view a, std::wstring_view b);
