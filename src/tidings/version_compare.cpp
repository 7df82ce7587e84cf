/*
 * Orders two version texts byte by byte and reports whether the remote one sorts after the
 * installed one.
 */
#include "tidings/version_compare.h"

#include <algorithm>

CheckResult CompareVersions(std::string_view remote, std::string_view installed) {
    if (remote.empty()) return CheckResult::NoInfo;
    // Where char is signed, codes from 0x80 up would otherwise sort before ASCII.
    auto code = [](char c) { return static_cast<unsigned char>(c); };
    bool newer = std::lexicographical_compare(installed.begin(), installed.end(), remote.begin(), remote.end(),
                                              [&](char a, char b) { return code(a) < code(b); });
    return newer ? CheckResult::Newer : CheckResult::NotNewer;
}
