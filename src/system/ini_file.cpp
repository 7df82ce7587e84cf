#include "system/ini_file.h"

#include <windows.h>

#include <limits>
#include <string_view>

#include "system/unique_handle.h"
#include "system/whole_file.h"

namespace {

// A default that no stored value can equal (the profile functions never
// return control characters from a text file line start), so a missing key
// can be told from an empty value.
constexpr wchar_t kMissing[] = L"\x1F\x1E<missing>\x1E\x1F";

// The profile functions need zero-terminated text, which a string_view does not promise, so
// callers keep these copies alive across the call.
std::wstring Z(std::wstring_view s) { return std::wstring(s); }

// Runs a profile read into a buffer that grows until the result fits.
// `slack` is how far below the buffer size a complete result ends (1 for a
// single value, 2 for a double-zero-terminated list).
template <typename Read>
std::wstring ReadGrowing(Read read, DWORD slack) {
    std::wstring buffer(512, L'\0');
    for (;;) {
        DWORD n = read(buffer.data(), static_cast<DWORD>(buffer.size()));
        // A cut-off result ends exactly `slack` below the size, so 511 characters in a 512 buffer
        // count as incomplete and are read again with 2048. Sizes grow fourfold up to 2^25
        // characters, where the result is taken as it is, so the loop always ends.
        if (n + slack < buffer.size() || buffer.size() >= (1u << 24)) {
            buffer.resize(n);
            return buffer;
        }
        buffer.resize(buffer.size() * 4);
    }
}

// Cuts a list such as "a\0b\0" into "a" and "b". Empty pieces are dropped, and a last name without
// its zero still counts.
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

// The profile functions keep a cache of the last file; drop it after a
// rewrite done behind their back.
void FlushProfileCache(const std::wstring& path) { WritePrivateProfileStringW(nullptr, nullptr, nullptr, path.c_str()); }

// A settings file is small; one beyond this is not read into memory.
constexpr std::uint64_t kLargestSettingsFile = 64 << 20;

// The file's text and how it goes back to the disk: UTF-16 in the byte order
// it had. An 8-bit file (ANSI code page, or UTF-8 with its mark) becomes
// UTF-16LE, so that paths in any script survive a save and a read.
struct DecodedIni {
    std::wstring text;
    bool bigEndian = false;
    std::string oddByte;  // a last byte that makes no UTF-16 unit, kept as it is
};

DecodedIni DecodeIni(const std::string& bytes) {
    DecodedIni decoded;
    auto starts = [&](std::string_view mark) { return std::string_view(bytes).starts_with(mark); };
    if (starts("\xFF\xFE") || starts("\xFE\xFF")) {
        decoded.bigEndian = starts("\xFE\xFF");
        const std::size_t units = (bytes.size() - 2) / 2;
        decoded.text.resize(units);
        for (std::size_t i = 0; i < units; ++i) {
            const auto first = static_cast<unsigned char>(bytes[2 + 2 * i]);
            const auto second = static_cast<unsigned char>(bytes[3 + 2 * i]);
            decoded.text[i] = static_cast<wchar_t>(decoded.bigEndian ? (first << 8) | second : (second << 8) | first);
        }
        if ((bytes.size() - 2) % 2) decoded.oddByte = bytes.substr(bytes.size() - 1);
        return decoded;
    }
    UINT codePage = CP_ACP;
    std::size_t skip = 0;
    if (starts("\xEF\xBB\xBF")) {
        codePage = CP_UTF8;
        skip = 3;
    }
    if (bytes.size() > skip) {
        const char* source = bytes.data() + skip;
        const int length = static_cast<int>(bytes.size() - skip);
        const int n = MultiByteToWideChar(codePage, 0, source, length, nullptr, 0);
        decoded.text.resize(static_cast<std::size_t>(n));
        if (n > 0) MultiByteToWideChar(codePage, 0, source, length, decoded.text.data(), n);
    }
    return decoded;
}

std::string EncodeIni(std::wstring_view text, const DecodedIni& as) {
    std::string bytes = as.bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    bytes.reserve(2 + text.size() * 2 + as.oddByte.size());
    for (wchar_t c : text) {
        const char high = static_cast<char>((c >> 8) & 0xFF), low = static_cast<char>(c & 0xFF);
        bytes += as.bigEndian ? high : low;
        bytes += as.bigEndian ? low : high;
    }
    return bytes + as.oddByte;
}

}  // namespace

std::optional<int> ParseWholeNumber(std::wstring_view text) {
    size_t i = 0, n = text.size();
    while (i < n && (text[i] == L' ' || text[i] == L'\t')) ++i;
    while (n > i && (text[n - 1] == L' ' || text[n - 1] == L'\t')) --n;
    bool negative = false;
    if (i < n && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
    // Catches empty or blank text as well as a lone sign.
    if (i == n) return std::nullopt;
    long long value = 0;
    for (; i < n; ++i) {
        if (text[i] < L'0' || text[i] > L'9') return std::nullopt;
        value = value * 10 + (text[i] - L'0');
        // Stopping here keeps long digit strings from overflowing `value`. One above the int
        // maximum must pass, since the sign is applied later: "-2147483648" is valid, while
        // "2147483648" fails the range check below.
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
    // The marker comes back only as the default, so a key stored with no value yields an empty
    // string, not nullopt.
    if (value == kMissing) return std::nullopt;
    return value;
}

std::wstring IniFile::ReadString(std::wstring_view section, std::wstring_view key, std::wstring_view fallback) const {
    auto v = MaybeReadString(section, key);
    // The fallback stands in for a missing key only; an empty stored value is returned empty.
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
    // "-1" gives true, while "true" is not a number and gives the fallback.
    return n ? *n != 0 : fallback;
}

FileStatus IniFile::WriteString(std::wstring_view section, std::wstring_view key, std::wstring_view value) {
    return Write({{IniChange::Kind::SetKey, std::wstring(section), std::wstring(key), std::wstring(value)}});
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
            // A null key asks for the names of all keys in the section instead of one value.
            return GetPrivateProfileStringW(s.c_str(), nullptr, L"", buf, size, path_.c_str());
        },
        2));
}

FileStatus IniFile::DeleteKey(std::wstring_view section, std::wstring_view key) {
    return Write({{IniChange::Kind::DeleteKey, std::wstring(section), std::wstring(key), {}}});
}

FileStatus IniFile::DeleteSection(std::wstring_view section) {
    return Write({{IniChange::Kind::DeleteSection, std::wstring(section), {}, {}}});
}

FileStatus IniFile::Write(const std::vector<IniChange>& changes) {
    const bool exists = Exists();
    bool setsKey = false;
    for (const IniChange& c : changes) setsKey = setsKey || c.kind == IniChange::Kind::SetKey;
    if (!exists && !setsKey) return {};  // nothing to delete in a missing file

    std::string bytes;
    if (exists) {
        if (FileStatus read = ReadWholeFile(path_, bytes, kLargestSettingsFile); !read.ok()) return read;
    }
    const DecodedIni decoded = DecodeIni(bytes);
    const std::string written = EncodeIni(ApplyIniChanges(decoded.text, changes), decoded);
    if (exists && written == bytes) return {};
    if (FileStatus status = WriteFileSafely(path_, written); !status.ok()) return status;
    FlushProfileCache(path_);
    return {};
}
