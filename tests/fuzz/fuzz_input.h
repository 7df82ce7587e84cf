// Turning the fuzzer's bytes into the texts the parsers take.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// Bytes to UTF-16 code units: ASCII and 0x80..0xFE stand for themselves (so
// "ä" is one byte), 0xFF takes the next two bytes as any code unit, lone
// surrogates included. The parsers meet every unit without the fuzzer having
// to learn UTF-8 first.
inline std::wstring WideFromFuzzBytes(std::string_view bytes) {
    std::wstring text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b != 0xFF || i + 2 >= bytes.size()) {
            text += static_cast<wchar_t>(b);
            continue;
        }
        text += static_cast<wchar_t>((static_cast<unsigned char>(bytes[i + 1]) << 8) |
                                     static_cast<unsigned char>(bytes[i + 2]));
        i += 2;
    }
    return text;
}

inline std::wstring ConsumeWide(FuzzedDataProvider& data, std::size_t maxLength = 256) {
    return WideFromFuzzBytes(data.ConsumeRandomLengthString(maxLength));
}

// A broken rule is a finding like a crash: libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                             \
    do {                                                                                  \
        if (!(condition)) {                                                               \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)
