// CRC-32 of ISO 3309 / ITU-T V.42 (zlib, ZIP): reflected polynomial
// 0xEDB88320, register starts at 0xFFFFFFFF, final complement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

class Host;

extern const std::uint32_t kCrc32Table[256];

// Folds `count` bytes into the running register `crc` (no complement).
void Crc32Update(const std::uint8_t* bytes, std::size_t count, std::uint32_t& crc);
// The finished CRC-32 of a block of memory.
[[nodiscard]] std::uint32_t Crc32Of(const void* data, std::size_t count);

// Bytes per read, and reads between two calls of Host::ProcessMessages
// (10 MiB), where Esc can write 1 into `status`.
inline constexpr std::size_t kCrc32BlockSize = 32768;
inline constexpr int kCrc32BlocksPerMessagePump = 320;

// A system error number as the 16-bit status cell holds it. An error whose
// low 16 bits are all zero would read as success; it becomes -1 instead.
[[nodiscard]] std::int16_t Crc32Status(std::uint32_t error);

// The CRC-32 of a whole file, read in 32 KiB blocks.
//   crc:    the checksum; 0 when the file could not be opened, the complement
//           of the partial register when the run stopped early.
//   size:   bytes read; left as the caller set it when the open fails.
//   status: the shared abort cell (ChecksumAbort): 0 when the whole file was
//           read, else the system error of the open or the read, or what the
//           break request wrote into it (1) while messages were processed.
void FileCrc32(std::wstring_view path, std::uint32_t& crc, std::int64_t& size, std::int16_t& status, Host& host);
// The same of a file already open for reading (a HANDLE), read from its start.
void OpenFileCrc32(void* file, std::uint32_t& crc, std::int64_t& size, std::int16_t& status, Host& host);
