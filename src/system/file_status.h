// The result of every file operation of the system layer.
#pragma once

#include <cstdint>
#include <ostream>

// 0 or the Win32 error code of the failure.
struct [[nodiscard]] FileStatus {
    std::uint32_t error = 0;

    [[nodiscard]] bool ok() const { return error == 0; }
    explicit operator bool() const { return ok(); }
    bool operator==(const FileStatus&) const = default;
};

// Readable failures in test output.
inline void PrintTo(const FileStatus& status, std::ostream* out) { *out << "error " << status.error; }
