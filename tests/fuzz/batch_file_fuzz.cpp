// Batch file bytes: byte order marks, UTF-8 with and without a mark, UTF-16
// of either byte order, the ANSI code page and the three line ends. Whatever
// a file holds must load, and what a save writes must load as the same lines
// in the same encoding.
#include "batch/batch_text.h"

#include "fuzz_input.h"
#include "system/utf8.h"

namespace {

// Latin-1 stands in for the system's ANSI code page: one byte, one character.
std::wstring Latin1ToText(std::string_view bytes) {
    std::wstring text;
    for (char c : bytes) text += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return text;
}

std::string TextToLatin1(std::wstring_view text) {
    std::string bytes;
    for (wchar_t c : text) bytes += c <= 0xFF ? static_cast<char>(c) : '?';
    return bytes;
}

const AnsiCodePage kLatin1{Latin1ToText, TextToLatin1};

bool HasSurrogate(const std::vector<std::wstring>& lines) {
    for (const auto& line : lines)
        for (wchar_t c : line)
            if (c >= 0xD800 && c <= 0xDFFF) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view file(reinterpret_cast<const char*>(bytes), size);
    const BatchText text = DecodeBatchBytes(file, kLatin1);
    for (const auto& line : text.lines) FUZZ_CHECK(line.find_first_of(L"\r\n") == std::wstring::npos);
    // UTF-8 without a mark only where the bytes hold UTF-8 beyond ASCII; a
    // byte that is not UTF-8 is kept, never guessed.
    if (text.encoding == TextEncoding::Utf8NoMark) FUZZ_CHECK(Utf8ShapeOf(file).multiByte);
    if (text.encoding == TextEncoding::Ansi) FUZZ_CHECK(!Utf8ShapeOf(file).multiByte);

    // A save in the encoding it was read in loads as the same lines again,
    // and saving those gives the same bytes.
    const std::string saved = EncodeBatchText(text.lines, text.encoding, kLatin1);
    const BatchText reloaded = DecodeBatchBytes(saved, kLatin1);
    FUZZ_CHECK(reloaded.encoding == text.encoding);
    FUZZ_CHECK(reloaded.lines == text.lines);
    FUZZ_CHECK(EncodeBatchText(reloaded.lines, reloaded.encoding, kLatin1) == saved);

    // UTF-8 and UTF-16 hold every line; in UTF-8 a lone surrogate becomes
    // U+FFFD, or the byte it was kept for, which may join its neighbours.
    for (TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
        const BatchText converted = DecodeBatchBytes(EncodeBatchText(text.lines, encoding, kLatin1), kLatin1);
        FUZZ_CHECK(converted.encoding == encoding);
        if (encoding != TextEncoding::Utf8 || !HasSurrogate(text.lines)) FUZZ_CHECK(converted.lines == text.lines);
        FUZZ_CHECK(converted.lines.size() == text.lines.size());
    }

    const std::string ascii = EncodeBatchTextAscii(text.lines);
    for (char c : ascii) FUZZ_CHECK(static_cast<unsigned char>(c) < 0x80);
    FUZZ_CHECK(DecodeBatchBytes(ascii, kLatin1).lines.size() == text.lines.size());
    return 0;
}
