/*
 * Cuts the entries out of a downloaded text, builds the address that text is fetched from, and
 * tests whether bytes are UTF-8. ParseVersionFile closes the last line, then FindValue searches
 * the whole text once per key, so the order of the entries does not matter. The functions work on
 * their arguments alone and share no state.
 */
#include "tidings/version_file.h"

namespace {

// Without the cast, bytes from 0x80 up would be negative where char is signed and would be trimmed
// like blanks.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20; }

}  // namespace

std::string TrimBlanksAndControls(std::string_view text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsBlankOrControl(text[first])) ++first;
    while (last > first && IsBlankOrControl(text[last - 1])) --last;
    return std::string(text.substr(first, last - first));
}

std::string FindValue(std::string_view text, std::string_view key) {
    std::string marker(key);
    marker += '=';
    std::size_t at = text.find(marker);
    if (at == std::string_view::npos) return {};
    std::size_t start = at + marker.size();
    // A value ends at its carriage return; a bare line feed ends it too, so a
    // version file published with Unix line ends still reads right instead of
    // running into the next entries.
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) return {};
    return TrimBlanksAndControls(text.substr(start, end - start));
}

VersionFile ParseVersionFile(std::string_view body) {
    std::string text(body);
    text += '\r';
    // Each value is a copy, so none refers to the local text after the return.
    return VersionFile{FindValue(text, "ver"), FindValue(text, "file"), FindValue(text, "msg")};
}

std::string VersionFileAddress(std::string_view urlFile, std::string_view verFile) {
    std::string address(urlFile);
    address += verFile;
    address += ".ver";
    return address;
}

bool IsWellFormedUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra;
        // The smallest code that needs this sequence length: C0 80 decodes to 0, below 0x80, and
        // is rejected as overlong.
        unsigned minimum;
        unsigned code;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, minimum = 0x80, code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, minimum = 0x800, code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, minimum = 0x10000, code = lead & 0x07;
        } else {
            return false;
        }
        // The lead byte counts in the difference: a lone C3 at the end leaves 1, not more than
        // extra, so the sequence is cut short.
        if (text.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each following byte adds six bits: C3 A9 starts with 3 and gives 3 * 64 + 0x29 =
            // 0xE9.
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and codes past Unicode are not UTF-8.
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}
