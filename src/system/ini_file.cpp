#include "system/ini_file.h"

#include <windows.h>

#include <limits>

#include "system/unique_handle.h"
#include "system/whole_file.h"

namespace {

// A default that no stored value can equal (the profile functions never
// return control characters from a text file line start), so a missing key
// can be told from an empty value.
constexpr wchar_t kMissing[] = L"\x1F\x1E<missing>\x1E\x1F";

std::wstring Z(std::wstring_view s) { return std::wstring(s); }

// Runs a profile read into a buffer that grows until the result fits.
// `slack` is how far below the buffer size a complete result ends (1 for a
// single value, 2 for a double-zero-terminated list).
template <typename Read>
std::wstring ReadGrowing(Read read, DWORD slack) {
    std::wstring buffer(512, L'\0');
    for (;;) {
        DWORD n = read(buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n + slack < buffer.size() || buffer.size() >= (1u << 24)) {
            buffer.resize(n);
            return buffer;
        }
        buffer.resize(buffer.size() * 4);
    }
}

std::vector<std::wstring> SplitZeroList(const std::wstring& list) {
    std::vector<std::wstring> out;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(L'\0', start);
        if (end == std::wstring::npos) end = list.size();
        if (end > start) out.emplace_back(list, start, end - start);
        start = end + 1;
    }
    return out;
}

FileStatus LastErrorStatus() {
    DWORD e = GetLastError();
    return FileStatus{e == 0 ? static_cast<std::uint32_t>(ERROR_WRITE_FAULT) : e};
}

// The profile functions keep a cache of the last file; drop it around a
// rewrite done behind their back.
void FlushProfileCache(const std::wstring& path) { WritePrivateProfileStringW(nullptr, nullptr, nullptr, path.c_str()); }

}  // namespace

std::optional<int> ParseWholeNumber(std::wstring_view text) {
    size_t i = 0, n = text.size();
    while (i < n && (text[i] == L' ' || text[i] == L'\t')) ++i;
    while (n > i && (text[n - 1] == L' ' || text[n - 1] == L'\t')) --n;
    bool negative = false;
    if (i < n && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
    if (i == n) return std::nullopt;
    long long value = 0;
    for (; i < n; ++i) {
        if (text[i] < L'0' || text[i] > L'9') return std::nullopt;
        value = value * 10 + (text[i] - L'0');
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

bool IniFile::Exists() const {
    DWORD a = GetFileAttributesW(path_.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<std::wstring> IniFile::MaybeReadString(std::wstring_view section, std::wstring_view key) const {
    const std::wstring s = Z(section), k = Z(key);
    std::wstring value = ReadGrowing(
        [&](wchar_t* buf, DWORD size) {
            return GetPrivateProfileStringW(s.c_str(), k.c_str(), kMissing, buf, size, path_.c_str());
        },
        1);
    if (value == kMissing) return std::nullopt;
    return value;
}

std::wstring IniFile::ReadString(std::wstring_view section, std::wstring_view key, std::wstring_view fallback) const {
    auto v = MaybeReadString(section, key);
    return v ? *v : std::wstring(fallback);
}

int IniFile::ReadInt(std::wstring_view section, std::wstring_view key, int fallback) const {
    auto v = MaybeReadString(section, key);
    if (!v) return fallback;
    return ParseWholeNumber(*v).value_or(fallback);
}

bool IniFile::ReadBool(std::wstring_view section, std::wstring_view key, bool fallback) const {
    auto v = MaybeReadString(section, key);
    if (!v) return fallback;
    auto n = ParseWholeNumber(*v);
    return n ? *n != 0 : fallback;
}

FileStatus IniFile::WriteString(std::wstring_view section, std::wstring_view key, std::wstring_view value) {
    if (auto st = EnsureUnicode(); !st.ok()) return st;
    const std::wstring s = Z(section), k = Z(key), v = Z(value);
    SetLastError(0);
    if (!WritePrivateProfileStringW(s.c_str(), k.c_str(), v.c_str(), path_.c_str())) return LastErrorStatus();
    return {};
}

FileStatus IniFile::WriteInt(std::wstring_view section, std::wstring_view key, int value) {
    return WriteString(section, key, std::to_wstring(value));
}

FileStatus IniFile::WriteBool(std::wstring_view section, std::wstring_view key, bool value) {
    return WriteString(section, key, value ? L"1" : L"0");
}

std::vector<std::wstring> IniFile::Sections() const {
    return SplitZeroList(ReadGrowing(
        [&](wchar_t* buf, DWORD size) { return GetPrivateProfileSectionNamesW(buf, size, path_.c_str()); }, 2));
}

std::vector<std::wstring> IniFile::Keys(std::wstring_view section) const {
    const std::wstring s = Z(section);
    return SplitZeroList(ReadGrowing(
        [&](wchar_t* buf, DWORD size) {
            return GetPrivateProfileStringW(s.c_str(), nullptr, L"", buf, size, path_.c_str());
        },
        2));
}

FileStatus IniFile::DeleteKey(std::wstring_view section, std::wstring_view key) {
    if (!Exists()) return {};
    if (auto st = EnsureUnicode(); !st.ok()) return st;
    const std::wstring s = Z(section), k = Z(key);
    SetLastError(0);
    if (!WritePrivateProfileStringW(s.c_str(), k.c_str(), nullptr, path_.c_str())) return LastErrorStatus();
    return {};
}

FileStatus IniFile::DeleteSection(std::wstring_view section) {
    if (!Exists()) return {};
    if (auto st = EnsureUnicode(); !st.ok()) return st;
    const std::wstring s = Z(section);
    SetLastError(0);
    if (!WritePrivateProfileStringW(s.c_str(), nullptr, nullptr, path_.c_str())) return LastErrorStatus();
    return {};
}

FileStatus IniFile::EnsureUnicode() {
    static constexpr unsigned char kBom[2] = {0xFF, 0xFE};
    if (!Exists()) {
        UniqueFileHandle f(CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                       nullptr));
        if (!f) return LastErrorStatus();
        DWORD written = 0;
        if (!WriteFile(f.get(), kBom, 2, &written, nullptr) || written != 2) return LastErrorStatus();
        FlushProfileCache(path_);
        return {};
    }

    std::string bytes;
    if (FileStatus read = ReadWholeFile(path_, bytes, 64 << 20); !read.ok()) return read;
    auto starts = [&](std::initializer_list<unsigned char> mark) {
        if (bytes.size() < mark.size()) return false;
        size_t i = 0;
        for (unsigned char c : mark)
            if (static_cast<unsigned char>(bytes[i++]) != c) return false;
        return true;
    };
    if (starts({0xFF, 0xFE}) || starts({0xFE, 0xFF})) return {};

    UINT codePage = CP_ACP;
    size_t skip = 0;
    if (starts({0xEF, 0xBB, 0xBF})) {
        codePage = CP_UTF8;
        skip = 3;
    }
    std::wstring text;
    if (bytes.size() > skip) {
        const char* src = bytes.data() + skip;
        int srcLen = static_cast<int>(bytes.size() - skip);
        int n = MultiByteToWideChar(codePage, 0, src, srcLen, nullptr, 0);
        text.resize(static_cast<size_t>(n));
        if (n > 0) MultiByteToWideChar(codePage, 0, src, srcLen, text.data(), n);
    }

    // The converted copy replaces the file only once complete.
    std::string converted(reinterpret_cast<const char*>(kBom), sizeof kBom);
    converted.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    if (FileStatus written = WriteFileSafely(path_, converted); !written.ok()) return written;
    FlushProfileCache(path_);
    return {};
}
