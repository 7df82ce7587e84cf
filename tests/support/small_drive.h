// F:, the small filesystem of the disk-full tests (scripts/env.sh mounts it).
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cwchar>

// Is F: the small filesystem of the disk-full tests?
inline bool SmallDriveReady() {
    ULARGE_INTEGER total{};
    return GetDiskFreeSpaceExW(L"F:\\", nullptr, &total, nullptr) && total.QuadPart > 0 &&
           total.QuadPart < 64ull * 1024 * 1024;
}

inline bool RunningUnderCi() {
    wchar_t value[8] = {};
    const DWORD n = GetEnvironmentVariableW(L"CI", value, 8);
    return n > 0 && n < 8 && std::wcscmp(value, L"true") == 0;
}

// The disk-full tests need F:. Outside CI they skip when the mount was not
// allowed; under CI (CI=true, run as root, where the mount always works) a
// missing F: fails the run, or CI could lose its only disk-full coverage
// without anyone seeing it.
#define FENDRA_REQUIRE_SMALL_DRIVE()                                                        \
    do {                                                                                    \
        if (!SmallDriveReady()) {                                                           \
            if (RunningUnderCi()) FAIL() << "F: is not the small test filesystem";          \
            GTEST_SKIP() << "F: is not the small test filesystem (mount not allowed here)"; \
        }                                                                                   \
    } while (false)
