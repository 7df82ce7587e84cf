/*
 * Holds the table that ties each settings key to a member of ProgramOptions, with its kind, range
 * and control, and gives access to that member whatever its type. Callers walk OptionSchema and
 * pass an entry to OptionNumber, SetOptionNumber or OptionText, which reach the member through the
 * pointer-to-member in the entry's variant. The window size entries also carry a function that
 * fits a stored value to the window and the screen. The accessors do not apply min and max; that
 * is left to the caller.
 */
#include "app/option_schema.h"

#include <array>
#include <type_traits>

#include "app/settings_file.h"

namespace {

using K = OptionKind;
using C = ControlId;
using P = ProgramOptions;

// Without a stored width the current client width stands in, so a missing entry passes through the
// same clamp as a stored one.
int FitFormWidth(std::optional<int> stored, const WindowMetrics& m, const P&) {
    return ClampFormWidth(stored.value_or(m.clientWidth), m.clientWidth, m.screenWidth);
}
// Works in outer height, where the width is a client measure; FitBatchHeight depends on this when
// it subtracts outerHeight from the result.
int FitFormHeight(std::optional<int> stored, const WindowMetrics& m, const P&) {
    return ClampFormHeight(stored.value_or(m.outerHeight), m.outerHeight, m.screenHeight);
}
// The client area grows with the window's height as read just before.
int FitBatchHeight(std::optional<int> stored, const WindowMetrics& m, const P& read) {
    // With a client height of 560, an outer height of 600 and FormHeight read as 700, the window
    // grows by 100 and the client height passed on is 660. FormHeight must already be fitted by
    // then, so its entry has to stay ahead of BatchHeight in the table.
    return ClampBatchHeight(stored.value_or(kMinBatchHeight), m.clientHeight + (read.FormHeight - m.outerHeight));
}

// Font sizes outside this range are not a font size anyone stored on purpose.
constexpr int kMinFontSize = 1;
constexpr int kMaxFontSize = 200;
// More copies at once than this only wait for the disk.
constexpr int kMaxCopyThreads = 64;

// A key is the spelling in the file and may differ from the member, as DelNonEmptyDirsMir does:
// renaming a member leaves stored settings readable, changing a key does not. List positions count
// from zero, so max is one less than the number of entries; a list of 4 would allow 0 to 3.
const std::array kSchema{
    OptionEntry{.key = L"FormWidth", .member = &P::FormWidth, .kind = K::WindowSize, .fit = FitFormWidth},
    OptionEntry{.key = L"FormHeight", .member = &P::FormHeight, .kind = K::WindowSize, .fit = FitFormHeight},
    OptionEntry{.key = L"BatchHeight", .member = &P::BatchHeight, .kind = K::WindowSize, .fit = FitBatchHeight},
    OptionEntry{.key = L"FontName", .member = &P::FontName, .kind = K::Text},
    OptionEntry{.key = L"FontSize", .member = &P::FontSize, .kind = K::Number, .min = kMinFontSize,
                .max = kMaxFontSize},
    OptionEntry{.key = L"BackupDir", .member = std::monostate{}, .kind = K::BackupFolder},
    OptionEntry{.key = L"LastDir", .member = &P::LastDir, .kind = K::PaneFolder, .pane = PaneSide::Left},
    OptionEntry{.key = L"LastTarget", .member = &P::LastTarget, .kind = K::PaneFolder, .pane = PaneSide::Right},
    OptionEntry{.key = L"SubstSpecDirs", .member = &P::SubstSpecDirs, .kind = K::Flag, .control = C::SubstSpecDirs},
    OptionEntry{.key = L"DrivesByName", .member = &P::DrivesByName, .kind = K::Flag, .control = C::DrivesByName},
    OptionEntry{.key = L"CompareFileContent", .member = &P::CompareFileContent, .kind = K::Flag,
                .control = C::CompareFileContent},
    OptionEntry{.key = L"CopyFileAttrib", .member = &P::CopyFileAttrib, .kind = K::Flag,
                .control = C::CopyFileAttrib},
    OptionEntry{.key = L"DelNonEmptyDirsMir", .member = &P::DelNonEmptyDirsMirror, .kind = K::Flag,
                .control = C::DelNonEmptyDirsMirror},
    OptionEntry{.key = L"MakeReport", .member = &P::MakeReport, .kind = K::Flag, .control = C::MakeReport},
    OptionEntry{.key = L"MakeEmptyDirs", .member = &P::MakeEmptyDirs, .kind = K::ThreeState, .min = 0, .max = 2,
                .control = C::MakeEmptyDirs},
    OptionEntry{.key = L"CopySysHidden", .member = &P::CopySysHidden, .kind = K::Flag, .control = C::CopySysHidden},
    OptionEntry{.key = L"HideSimpleBackup", .member = &P::HideSimpleBackup, .kind = K::Flag,
                .control = C::HideSimpleBackup},
    OptionEntry{.key = L"SaveLastExecDate", .member = &P::SaveLastExecDate, .kind = K::ListPosition, .min = 0,
                .max = kSaveLastExecDateEntries - 1, .control = C::SaveLastExecDate},
    OptionEntry{.key = L"IgnoreNTFSDaylight", .member = &P::IgnoreNTFSDaylight, .kind = K::Flag,
                .control = C::IgnoreNTFSDaylight},
    OptionEntry{.key = L"SetNTCreationDate", .member = &P::SetNTCreationDate, .kind = K::Flag,
                .control = C::SetNTCreationDate},
    OptionEntry{.key = L"DirDateNameFormat", .member = &P::DirDateNameFormat, .kind = K::ListPosition, .min = 0,
                .max = kDirDateNameFormatEntries - 1, .control = C::DirDateNameFormat},
    // Read under one spelling and written under the other; both name the
    // same entry of the file.
    OptionEntry{.key = L"AltLook", .member = &P::AltLook, .kind = K::Number, .readKey = L"Altlook"},
    OptionEntry{.key = L"QuietMode", .member = &P::QuietMode, .kind = K::Flag, .control = C::QuietMode},
    OptionEntry{.key = L"VerifyCopy", .member = &P::VerifyCopy, .kind = K::Flag, .control = C::VerifyCopy},
    OptionEntry{.key = L"CheckUpdate", .member = &P::CheckUpdate, .kind = K::Flag, .control = C::CheckUpdate},
    OptionEntry{.key = L"SimpleIncSrcPath", .member = &P::SimpleIncSrcPath, .kind = K::Flag,
                .control = C::SimpleIncSrcPath},
    OptionEntry{.key = L"SkipLongPaths", .member = &P::SkipLongPaths, .kind = K::Flag, .control = C::SkipLongPaths},
    // Only in the file.
    OptionEntry{.key = L"UnattendedWait", .member = &P::UnattendedWait, .kind = K::Number, .min = 0},
    OptionEntry{.key = L"CopyThreads", .member = &P::CopyThreads, .kind = K::Number, .min = 1, .max = kMaxCopyThreads},
};

}  // namespace

std::span<const OptionEntry> OptionSchema() { return kSchema; }

int OptionNumber(const OptionEntry& entry, const ProgramOptions& options) {
    // The lambda is compiled once for each type the variant can hold, so a new member type in
    // OptionMember must also compile here and in SetOptionNumber.
    return std::visit(
        [&](auto member) -> int {
            // BackupDir holds no member, and applying .* to a monostate would not compile, so this
            // case is split off before T is formed.
            if constexpr (std::is_same_v<decltype(member), std::monostate>) {
                return 0;
            } else {
                using T = std::remove_cvref_t<decltype(options.*member)>;
                if constexpr (std::is_same_v<T, std::wstring>)
                    return 0;
                else
                    return static_cast<int>(options.*member);
            }
        },
        entry.member);
}

// Stores the value as given, without a range check. Entries with a text or no member are left
// untouched.
void SetOptionNumber(const OptionEntry& entry, ProgramOptions& options, int value) {
    std::visit(
        [&](auto member) {
            if constexpr (!std::is_same_v<decltype(member), std::monostate>) {
                using T = std::remove_cvref_t<decltype(options.*member)>;
                // Any nonzero value turns a flag on, so 2 written here comes back from
                // OptionNumber as 1. Enums are cast from the number unchecked.
                if constexpr (std::is_same_v<T, bool>)
                    options.*member = value != 0;
                else if constexpr (!std::is_same_v<T, std::wstring>)
                    options.*member = static_cast<T>(value);
            }
        },
        entry.member);
}

// The result points into `options`, so writing through it changes the option, and it must not
// outlive that object.
std::wstring* OptionText(const OptionEntry& entry, ProgramOptions& options) {
    auto* member = std::get_if<std::wstring ProgramOptions::*>(&entry.member);
    // get_if gives a pointer to the stored pointer-to-member: the second star follows it, and .*
    // then applies the member to `options`.
    return member ? &(options.**member) : nullptr;
}

const std::wstring* OptionText(const OptionEntry& entry, const ProgramOptions& options) {
    auto* member = std::get_if<std::wstring ProgramOptions::*>(&entry.member);
    return member ? &(options.**member) : nullptr;
}
