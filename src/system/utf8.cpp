#include "system/utf8.h"

#include <cstdint>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The flag is needed beside the code because U+FFFD can also be well-formed input (EF BF BD).
struct Decoded {
    char32_t code;      // kReplacement for an ill-formed sequence
    std::size_t length; // bytes taken, at least 1
    bool valid;
};

// One sequence from `at`. The allowed range of the second byte depends on the
// first, which keeps out overlong forms, surrogates and codes past U+10FFFF;
// an ill-formed sequence ends before the first byte that does not fit.
Decoded DecodeOne(std::string_view bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned lead = byte(at);
    if (lead < 0x80) return {lead, 1, true};
    std::size_t extra = 0;
    unsigned low = 0x80, high = 0xBF;  // range of the second byte
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, code = lead & 0x0F;
        // E0 followed by 80 to 9F would be an overlong form of a code below U+0800; ED followed by
        // A0 to BF would be a surrogate.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, code = lead & 0x07;
        // F0 needs at least 90 to reach U+10000, and F4 at most 8F to stay within U+10FFFF.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {kReplacement, 1, false};
    }
    std::size_t i = 1;
    for (; i <= extra; ++i) {
        if (at + i >= bytes.size()) return {kReplacement, i, false};
        const unsigned next = byte(at + i);
        const bool fits = i == 1 ? (next >= low && next <= high) : (next >= 0x80 && next <= 0xBF);
        if (!fits) return {kReplacement, i, false};
        // Each further byte adds six bits: E2 82 AC starts with 2, becomes 0x82 and ends as
        // 0x20AC.
        code = (code << 6) | (next & 0x3F);
    }
    return {code, i, true};
}

bool IsHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Expects a code up to U+10FFFF that is no surrogate; the caller has replaced the others. U+00E9
// gives C3 A9.
void AppendUtf8(char32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const Decoded one = DecodeOne(bytes, at);
        if (!one.valid) return false;
        at += one.length;
    }
    return true;
}

std::wstring Utf8ToUtf16(std::string_view bytes) {
    std::wstring text;
    // Enough for any input: no sequence yields more code units than it has bytes.
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const Decoded one = DecodeOne(bytes, at);
        at += one.length;
        if (one.code < 0x10000) {
            text += static_cast<wchar_t>(one.code);
        } else {
            // U+1F600 less 0x10000 is 0xF600; its upper ten bits give D83D, its lower ten DE00.
            text += static_cast<wchar_t>(0xD800 + ((one.code - 0x10000) >> 10));
            text += static_cast<wchar_t>(0xDC00 + ((one.code - 0x10000) & 0x3FF));
        }
    }
    return text;
}

std::string Utf16ToUtf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto unit = static_cast<std::uint32_t>(text[i]);
        char32_t code = unit;
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(static_cast<std::uint32_t>(text[i + 1]))) {
            code = 0x10000 + ((unit - 0xD800) << 10) + (static_cast<std::uint32_t>(text[i + 1]) - 0xDC00);
            // The low half is used up; without this step it would be read again as a lone
            // surrogate.
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit) || unit > 0x10FFFF) {
            code = kReplacement;
        }
        AppendUtf8(code, out);
    }
    return out;
}

std::wstring Utf8ToUtf16KeepingBytes(std::string_view bytes) {
    std::wstring text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const Decoded one = DecodeOne(bytes, at);
        if (!one.valid) {
            // Every byte of an ill-formed sequence is 0x80 or above.
            for (std::size_t i = 0; i < one.length; ++i)
                text += static_cast<wchar_t>(0xDC00 + static_cast<unsigned char>(bytes[at + i]));
        } else if (one.code < 0x10000) {
            text += static_cast<wchar_t>(one.code);
        } else {
            text += static_cast<wchar_t>(0xD800 + ((one.code - 0x10000) >> 10));
            text += static_cast<wchar_t>(0xDC00 + ((one.code - 0x10000) & 0x3FF));
        }
        at += one.length;
    }
    return text;
}

std::string Utf16ToUtf8KeepingBytes(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto unit = static_cast<std::uint32_t>(text[i]);
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(static_cast<std::uint32_t>(text[i + 1]))) {
            ++i;
        } else if (IsKeptByteUnit(text[i])) {
            out += Utf16ToUtf8(text.substr(from, i - from));
            out += static_cast<char>(unit - 0xDC00);
            from = i + 1;
        }
    }
    out += Utf16ToUtf8(text.substr(from));
    return out;
}

Utf8Shape Utf8ShapeOf(std::string_view bytes) {
    Utf8Shape shape;
    for (std::size_t at = 0; at < bytes.size();) {
        const Decoded one = DecodeOne(bytes, at);
        if (!one.valid) shape.illFormed = true;
        else if (one.length > 1) shape.multiByte = true;
        at += one.length;
    }
    return shape;
}
