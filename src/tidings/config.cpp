/*
 * Finds the program's folder and reads the settings from an ini file. Both texts of unknown length
 * are read into a buffer that doubles until nothing is cut.
 */
#include "tidings/config.h"

#include <windows.h>

#include "tidings/version_file.h"
#include "tidings/wide_text.h"

namespace {

constexpr wchar_t kSection[] = L"Check";

std::string ReadKey(const std::wstring& iniPath, const wchar_t* key) {
    std::wstring value(256, L'\0');
    for (;;) {
        DWORD n = GetPrivateProfileStringW(kSection, key, L"", value.data(), static_cast<DWORD>(value.size()),
                                           iniPath.c_str());
        // A full buffer (size - 1) may mean the value was cut: grow and read again.
        if (n + 1 < value.size()) {
            value.resize(n);
            return WideToUtf8(value);
        }
        value.resize(value.size() * 2);
    }
}

}  // namespace

std::wstring ProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        // When the path is cut, the result equals the buffer size: 260 of 260 means grow, 259
        // means complete.
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    std::size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// Pass a full path: for a bare file name, the profile functions look in the Windows folder, not
// the current one.
std::optional<TidingsConfig> ReadConfig(const std::wstring& iniPath) {
    DWORD attributes = GetFileAttributesW(iniPath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return std::nullopt;
    // The values are matched to the struct's fields by position, so keep both in the same order.
    TidingsConfig config{TrimBlanksAndControls(ReadKey(iniPath, L"ver_now")), ReadKey(iniPath, L"ver_file"),
                         ReadKey(iniPath, L"url_file"), ReadKey(iniPath, L"url_down")};
    if (config.verNow.empty()) return std::nullopt;
    return config;
}
