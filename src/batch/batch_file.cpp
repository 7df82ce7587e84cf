/*
 * Moves batch text between disk and memory: reading takes in the whole file and lets
 * DecodeBatchBytes turn the bytes into lines, and writing encodes the lines and swaps the finished
 * file into place. Both directions use the same pair of ANSI conversions from SystemAnsiCodePage.
 * Failures come back as Windows error codes in BatchFileStatus, and nothing is shown to the user
 * here.
 */
#include "batch/batch_file.h"

#include <windows.h>

#include "batch/batch_syntax.h"
#include "system/paths.h"
#include "system/text_helpers.h"
#include "system/unique_handle.h"

namespace {

using FileHandle = UniqueHandle<KernelHandleTraits>;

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

BatchFileStatus ReadBatchFile(const std::wstring& path, BatchText& text) {
    // Sharing for writing lets a file be read while another program has it open, so its size may
    // change during the read.
    FileHandle file(CreateFileW(ExtendedPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return {GetLastError()};
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) return {GetLastError()};
    // A batch file is a few lines; refuse anything absurd rather than
    // allocate gigabytes for it.
    if (size.QuadPart > (256ll << 20)) return {ERROR_FILE_TOO_LARGE};
    // The limit above also keeps the byte count within the DWORD that ReadFile takes.
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        if (!ReadFile(file.get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &got, nullptr))
            return {GetLastError()};
        // The file ended earlier than its measured size; without this the loop would never finish.
        if (got == 0) break;
        done += got;
    }
    // Drops the zero bytes of the part that was not read.
    bytes.resize(done);
    text = DecodeBatchBytes(bytes, SystemAnsiCodePage());
    return {};
}

BatchFileStatus WriteBatchFile(const std::wstring& path, const std::vector<std::wstring>& lines, TextEncoding encoding,
                               BatchFileType type) {
    std::string bytes =
        type == BatchFileType::Ascii ? EncodeBatchTextAscii(lines) : EncodeBatchText(lines, EncodingForSave(encoding, type), SystemAnsiCodePage());
    // "a.bal" is first written as "a.bal.$$$"; CREATE_ALWAYS overwrites one left from an earlier
    // save.
    const std::wstring temporary = path + L".$$$";
    {
        // Opened without sharing, so the inner block has to close it before the move below can
        // work.
        FileHandle file(CreateFileW(ExtendedPath(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) return {GetLastError()};
        DWORD written = 0;
        if (!WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
            written != bytes.size() || !FlushFileBuffers(file.get())) {
            // Taken before closing and deleting, which may change the last error. A short write
            // may leave 0 here, which ok() would read as success, so ERROR_WRITE_FAULT replaces
            // it.
            DWORD error = GetLastError();
            // The file cannot be deleted while this unshared handle is open.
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
