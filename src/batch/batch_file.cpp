#include "batch/batch_file.h"

#include <windows.h>

#include "batch/batch_syntax.h"
#include "system/text_helpers.h"
#include "system/whole_file.h"

namespace {

std::wstring AnsiToText(std::string_view bytes) {
    // The API fails on a length of 0, so empty text is answered without it.
    if (bytes.empty()) return {};
    // Bytes the code page does not define become U+FFFD (no
    // MB_ERR_INVALID_CHARS): a damaged file still loads, and the user sees where.
    int size = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    // The size counts no terminating null, because the input length was given explicitly.
    std::wstring text(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), size);
    return text;
}

std::string TextToAnsi(std::wstring_view text) {
    if (text.empty()) return {};
    BOOL usedDefault = FALSE;
    // No best fit: a character the code page cannot hold becomes "?", not a
    // look-alike that names another file.
    int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                   "?", &usedDefault);
    std::string bytes(static_cast<size_t>(size), '\0');
    // Flags and default character must match the measuring call above, or the size could be wrong.
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        "?", &usedDefault);
    return bytes;
}

}  // namespace

const AnsiCodePage& SystemAnsiCodePage() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const AnsiCodePage codePage{AnsiToText, TextToAnsi};
    return codePage;
}

// Only the Unicode type overrides the remembered encoding: a UTF-8 file saved as Unicode becomes
// UTF-16 LE, and saved as AllFiles it stays UTF-8. WriteBatchFile handles Ascii before it gets
// here.
TextEncoding EncodingForSave(TextEncoding remembered, BatchFileType type) {
    return type == BatchFileType::Unicode ? TextEncoding::Utf16LE : remembered;
}

FileStatus ReadBatchFile(const std::wstring& path, BatchText& text) {
    std::string bytes;
    // A batch file is a few lines; refuse anything absurd rather than
    // allocate gigabytes for it.
    if (FileStatus read = ReadWholeFile(path, bytes, 256ull << 20); !read.ok()) return read;
    text = DecodeBatchBytes(bytes, SystemAnsiCodePage());
    return {};
}

FileStatus WriteBatchFile(const std::wstring& path, const std::vector<std::wstring>& lines, TextEncoding encoding,
                          BatchFileType type) {
    const std::string bytes = type == BatchFileType::Ascii
                                  ? EncodeBatchTextAscii(lines)
                                  : EncodeBatchText(lines, EncodingForSave(encoding, type), SystemAnsiCodePage());
    return WriteFileSafely(path, bytes);
}

// ANSI is named after the switch because its text holds the system's code page number, such as
// 1252.
std::wstring EncodingName(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8:
            return L"UTF-8";
        case TextEncoding::Utf8NoMark:
            return L"UTF-8 (no byte order mark)";
        case TextEncoding::Utf16LE:
            return L"Unicode (UTF-16 LE)";
        case TextEncoding::Utf16BE:
            return L"Unicode (UTF-16 BE)";
        case TextEncoding::Ansi:
            break;
    }
    return L"ANSI (code page " + std::to_wstring(GetACP()) + L")";
}

// A file of three lines, one starting with "##", and a file of two plain lines give eight: two
// heading lines each, plus two kept lines each. An empty file still gets its heading.
std::vector<std::wstring> MergeBatchFiles(const std::vector<std::pair<std::wstring, BatchText>>& files) {
    std::vector<std::wstring> merged;
    for (const auto& [path, text] : files) {
        merged.emplace_back();
        merged.push_back(kMergedFileNote + path);
        for (const auto& line : text.lines) {
            // Blanks as the interpreter trims them, tabs included.
            if (TrimBlanksAndControls(line).starts_with(L"##")) continue;
            merged.push_back(line);
        }
    }
    return merged;
}
