// tidings.ini beside the program: section Check, read-only.
#pragma once

#include <optional>
#include <string>

inline constexpr wchar_t kConfigFileName[] = L"tidings.ini";

struct TidingsConfig {
    std::string verNow;   // installed version, trimmed
    std::string verFile;  // base name of the version file, first word of the captions
    std::string urlFile;  // folder address of the version file, ends with "/"
    std::string urlDown;  // download page, opened when the user accepts

    bool operator==(const TidingsConfig&) const = default;
};

// Folder of the running program file, without a trailing backslash.
[[nodiscard]] std::wstring ProgramFolder();

// Missing keys read as empty text. Nothing when the file does not exist or
// ver_now is empty.
[[nodiscard]] std::optional<TidingsConfig> ReadConfig(const std::wstring& iniPath);
