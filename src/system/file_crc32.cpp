/*
 * Computes the CRC-32 and byte count of a whole file, given its path or an already open handle.
 * Both entry points start the CRC at all ones, let one shared loop feed it block by block, and
 * invert it at the end. Errors come back as a 16-bit status, and the CRC covers the whole file
 * only when that is 0.
 */
#include <windows.h>

#include <memory>

#include "system/crc32.h"
#include "system/host.h"
#include "system/paths.h"
#include "system/unique_handle.h"

// The cast keeps the low 16 bits: 65536 would become 0 and pass for success, so it gives -1.
std::int16_t Crc32Status(std::uint32_t error) {
    const auto status = static_cast<std::int16_t>(error);
    return (status == 0 && error != 0) ? std::int16_t{-1} : status;
}

namespace {

void ReadCrc32(HANDLE file, std::uint32_t& crc, std::int64_t& size, std::int16_t& status, Host& host) {
    auto buffer = std::make_unique<std::uint8_t[]>(kCrc32BlockSize);
    size = 0;
    int blocks = 0;
    DWORD got = 0;
    // End of file is a successful read of 0 bytes.
    do {
        got = 0;
        const BOOL read = ReadFile(file, buffer.get(), static_cast<DWORD>(kCrc32BlockSize), &got, nullptr);
        status = read ? std::int16_t{0} : Crc32Status(GetLastError());
        if (status == 0 && got > 0) {
            Crc32Update(buffer.get(), got, crc);
            size += got;
            if (++blocks % kCrc32BlocksPerMessagePump == 0) host.ProcessMessages();
        }
    } while (got > 0 && status == 0);
}

}  // namespace

void FileCrc32(std::wstring_view path, std::uint32_t& crc, std::int64_t& size, std::int16_t& status, Host& host) {
    crc = 0xFFFFFFFFu;
    UniqueFileHandle file(CreateFileW(ExtendedPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    status = file ? std::int16_t{0} : Crc32Status(GetLastError());
    if (file) ReadCrc32(file.get(), crc, size, status, host);
    crc ^= 0xFFFFFFFFu;
}

void OpenFileCrc32(void* file, std::uint32_t& crc, std::int64_t& size, std::int16_t& status, Host& host) {
    crc = 0xFFFFFFFFu;
    LARGE_INTEGER start{};
    // The loop reads from the current position, hence the rewind; the handle stays open.
    status = SetFilePointerEx(file, start, nullptr, FILE_BEGIN) ? std::int16_t{0} : Crc32Status(GetLastError());
    if (status == 0) ReadCrc32(file, crc, size, status, host);
    crc ^= 0xFFFFFFFFu;
}
