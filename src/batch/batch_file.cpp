#include "batch/batch_file.h"

#include <windows.h>

#include "batch/batch_syntax.h"
#include "system/paths.h"
#include "system/unique_handle.h"

namespace {

using FileHandle = UniqueHandle<KernelHandleTraits>;

std::wstring FromCodePage(UINT codePage, std::string_view bytes) {
    if (bytes.empty()) return {};
    // Invalid sequences become U+FFFD (no MB_ERR_INVALID_CHARS): a damaged
    // file still loads, and the user sees where.
    int size = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), size);
    return text;
}

std::string ToCodePage(UINT codePage, std::wstring_view text) {
    if (text.empty()) return {};
    const bool utf8 = codePage == CP_UTF8;
    BOOL usedDefault = FALSE;
    // No best fit: a character the code page cannot hold becomes "?", not a
    // look-alike that names another file.
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    int size = WideCharToMultiByte(codePage, flags, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                   utf8 ? nullptr : "?", utf8 ? nullptr : &usedDefault);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(codePage, flags, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        utf8 ? nullptr : "?", utf8 ? nullptr : &usedDefault);
    return bytes;
}

std::wstring FromUtf16(std::string_view bytes, bool bigEndian) {
    std::wstring text(bytes.size() / 2, L'\0');  // an odd last byte is dropped
    for (size_t i = 0; i < text.size(); ++i) {
        auto lo = static_cast<unsigned char>(bytes[2 * i + (bigEndian ? 1 : 0)]);
        auto hi = static_cast<unsigned char>(bytes[2 * i + (bigEndian ? 0 : 1)]);
        text[i] = static_cast<wchar_t>(lo | (hi << 8));
    }
    return text;
}

std::wstring JoinWithCrLf(const std::vector<std::wstring>& lines) {
    std::wstring text;
    for (const auto& line : lines) {
        text += line;
        text += L"\r\n";
    }
    return text;
}

bool StartsWithBytes(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

}  // namespace

std::vector<std::wstring> SplitTextLines(std::wstring_view text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'\r' && text[i] != L'\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

BatchText DecodeBatchBytes(std::string_view bytes) {
    BatchText result;
    std::wstring text;
    if (StartsWithBytes(bytes, "\xEF\xBB\xBF")) {
        result.encoding = TextEncoding::Utf8;
        text = FromCodePage(CP_UTF8, bytes.substr(3));
    } else if (StartsWithBytes(bytes, "\xFF\xFE")) {
        result.encoding = TextEncoding::Utf16LE;
        text = FromUtf16(bytes.substr(2), false);
    } else if (StartsWithBytes(bytes, "\xFE\xFF")) {
        result.encoding = TextEncoding::Utf16BE;
        text = FromUtf16(bytes.substr(2), true);
    } else {
        result.encoding = TextEncoding::Ansi;
        text = FromCodePage(CP_ACP, bytes);
    }
    result.lines = SplitTextLines(text);
    return result;
}

std::string EncodeBatchText(const std::vector<std::wstring>& lines, TextEncoding encoding) {
    std::wstring text = JoinWithCrLf(lines);
    switch (encoding) {
        case TextEncoding::Utf8:
            return "\xEF\xBB\xBF" + ToCodePage(CP_UTF8, text);
        case TextEncoding::Utf16LE:
        case TextEncoding::Utf16BE: {
            const bool big = encoding == TextEncoding::Utf16BE;
            std::string bytes = big ? "\xFE\xFF" : "\xFF\xFE";
            bytes.reserve(2 + text.size() * 2);
            for (wchar_t c : text) {
                char lo = static_cast<char>(c & 0xFF);
                char hi = static_cast<char>((c >> 8) & 0xFF);
                bytes += big ? hi : lo;
                bytes += big ? lo : hi;
            }
            return bytes;
        }
        case TextEncoding::Ansi:
            break;
    }
    return ToCodePage(CP_ACP, text);
}

std::string EncodeBatchTextAscii(const std::vector<std::wstring>& lines) {
    std::wstring text = JoinWithCrLf(lines);
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        // A surrogate pair is one character, so one "?".
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) ++i;
        bytes += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return bytes;
}

TextEncoding EncodingForSave(TextEncoding remembered, BatchFileType type) {
    return type == BatchFileType::Unicode ? TextEncoding::Utf16LE : remembered;
}

BatchFileStatus ReadBatchFile(const std::wstring& path, BatchText& text) {
    FileHandle file(CreateFileW(ExtendedPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return {GetLastError()};
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) return {GetLastError()};
    // A batch file is a few lines; refuse anything absurd rather than
    // allocate gigabytes for it.
    if (size.QuadPart > (256ll << 20)) return {ERROR_FILE_TOO_LARGE};
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        if (!ReadFile(file.get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &got, nullptr))
            return {GetLastError()};
        if (got == 0) break;
        done += got;
    }
    bytes.resize(done);
    text = DecodeBatchBytes(bytes);
    return {};
}

BatchFileStatus WriteBatchFile(const std::wstring& path, const std::vector<std::wstring>& lines, TextEncoding encoding,
                               BatchFileType type) {
    std::string bytes =
        type == BatchFileType::Ascii ? EncodeBatchTextAscii(lines) : EncodeBatchText(lines, EncodingForSave(encoding, type));
    const std::wstring temporary = path + L".$$$";
    {
        FileHandle file(CreateFileW(ExtendedPath(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) return {GetLastError()};
        DWORD written = 0;
        if (!WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
            written != bytes.size() || !FlushFileBuffers(file.get())) {
            DWORD error = GetLastError();
            file.reset();
            (void)DeleteFilePlain(temporary);
            return {error ? error : static_cast<std::uint32_t>(ERROR_WRITE_FAULT)};
        }
    }
    if (FileStatus moved = MovePath(temporary, path, ReplaceExisting::Yes); !moved.ok()) {
        (void)DeleteFilePlain(temporary);
        return {moved.error};
    }
    return {};
}

std::wstring EncodingName(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8:
            return L"UTF-8";
        case TextEncoding::Utf16LE:
            return L"Unicode (UTF-16 LE)";
        case TextEncoding::Utf16BE:
            return L"Unicode (UTF-16 BE)";
        case TextEncoding::Ansi:
            break;
    }
    return L"ANSI (code page " + std::to_wstring(GetACP()) + L")";
}

std::vector<std::wstring> MergeBatchFiles(const std::vector<std::pair<std::wstring, BatchText>>& files) {
    std::vector<std::wstring> merged;
    for (const auto& [path, text] : files) {
        merged.emplace_back();
        merged.push_back(kMergedFileNote + path);
        for (const auto& line : text.lines) {
            // Blanks as the interpreter trims them, tabs included.
            if (TrimBatchText(line).starts_with(L"##")) continue;
            merged.push_back(line);
        }
    }
    return merged;
}
