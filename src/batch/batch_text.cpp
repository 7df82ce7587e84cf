#include "batch/batch_text.h"

#include <algorithm>

#include "system/utf8.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LEMark = "\xFF\xFE";
constexpr std::string_view kUtf16BEMark = "\xFE\xFF";

// bigEndian only swaps which byte of each pair is the low one: 41 00 read little-endian and 00 41
// read big-endian both give 0x0041.
std::wstring FromUtf16(std::string_view bytes, bool bigEndian) {
    std::wstring text(bytes.size() / 2, L'\0');  // an odd last byte is dropped
    for (size_t i = 0; i < text.size(); ++i) {
        // Both bytes go through unsigned char because a signed char of 0x80 or more would be
        // sign-extended and spoil the other half of the unit.
        auto lo = static_cast<unsigned char>(bytes[2 * i + (bigEndian ? 1 : 0)]);
        auto hi = static_cast<unsigned char>(bytes[2 * i + (bigEndian ? 0 : 1)]);
        text[i] = static_cast<wchar_t>(lo | (hi << 8));
    }
    return text;
}

std::string ToUtf16(std::wstring_view text, bool bigEndian) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (wchar_t c : text) {
        char lo = static_cast<char>(c & 0xFF);
        char hi = static_cast<char>((c >> 8) & 0xFF);
        bytes += bigEndian ? hi : lo;
        bytes += bigEndian ? lo : hi;
    }
    return bytes;
}

std::wstring JoinWithCrLf(const std::vector<std::wstring>& lines) {
    std::wstring text;
    for (const auto& line : lines) {
        text += line;
        text += L"\r\n";
    }
    return text;
}

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

// Empty lines in the middle are kept: "a", CR LF, CR LF, "b" gives "a", "" and "b".
std::vector<std::wstring> SplitTextLines(std::wstring_view text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'\r' && text[i] != L'\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        // Steps over the LF of a CR LF pair, which would otherwise end a second, empty line.
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

BatchText DecodeBatchBytes(std::string_view bytes, const AnsiCodePage& ansi) {
    BatchText result;
    std::wstring text;
    if (bytes.starts_with(kUtf8Mark)) {
        result.encoding = TextEncoding::Utf8;
        text = Utf8ToUtf16KeepingBytes(bytes.substr(kUtf8Mark.size()));
    } else if (bytes.starts_with(kUtf16LEMark)) {
        result.encoding = TextEncoding::Utf16LE;
        text = FromUtf16(bytes.substr(kUtf16LEMark.size()), false);
    } else if (bytes.starts_with(kUtf16BEMark)) {
        result.encoding = TextEncoding::Utf16BE;
        text = FromUtf16(bytes.substr(kUtf16BEMark.size()), true);
    } else if (Utf8ShapeOf(bytes).multiByte) {
        // Text in an 8-bit code page almost never forms UTF-8 by chance (a
        // letter would have to be followed by the right symbols), so UTF-8
        // is taken for what it looks like. A file of UTF-8 with a few bytes
        // that are not (a line added from the console in its code page) is
        // not read as the code page for their sake, which would misread every
        // name in it: those bytes are kept as they are and mark their lines
        // as unreadable.
        result.encoding = TextEncoding::Utf8NoMark;
        text = Utf8ToUtf16KeepingBytes(bytes);
    } else {
        result.encoding = TextEncoding::Ansi;
        text = ansi.decode(bytes);
    }
    result.lines = SplitTextLines(text);
    return result;
}

std::string EncodeBatchText(const std::vector<std::wstring>& lines, TextEncoding encoding, const AnsiCodePage& ansi) {
    const std::wstring text = JoinWithCrLf(lines);
    switch (encoding) {
        case TextEncoding::Utf8:
            return std::string(kUtf8Mark) + Utf16ToUtf8KeepingBytes(text);
        case TextEncoding::Utf8NoMark:
            return Utf16ToUtf8KeepingBytes(text);
        case TextEncoding::Utf16LE:
            return std::string(kUtf16LEMark) + ToUtf16(text, false);
        case TextEncoding::Utf16BE:
            return std::string(kUtf16BEMark) + ToUtf16(text, true);
        case TextEncoding::Ansi:
            break;
    }
    // A byte kept from a file that was not all UTF-8 goes back as that byte.
    std::string bytes;
    size_t from = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            ++i;
        } else if (IsKeptByteUnit(text[i])) {
            bytes += ansi.encode(std::wstring_view(text).substr(from, i - from));
            bytes += static_cast<char>(text[i] - 0xDC00);
            from = i + 1;
        }
    }
    return bytes + ansi.encode(std::wstring_view(text).substr(from));
}

std::string EncodeBatchTextAscii(const std::vector<std::wstring>& lines) {
    const std::wstring text = JoinWithCrLf(lines);
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        // A surrogate pair is one character, so one "?".
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) ++i;
        // A surrogate without its partner also becomes one "?".
        bytes += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return bytes;
}
