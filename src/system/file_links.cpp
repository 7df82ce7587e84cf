#include "system/file_links.h"

#include "system/growing_query.h"
#include "system/open_file.h"
#include "system/path_text.h"

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Opened to be looked at only: a folder too, and nothing kept from others.
UniqueFileHandle OpenToLookAt(std::wstring_view path, DWORD extraFlags = 0, DWORD extraAccess = 0) {
    UniqueFileHandle handle;
    (void)OpenPath(path, {FILE_READ_ATTRIBUTES | extraAccess, kShareAll, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | extraFlags},
                   handle);
    return handle;
}

// The open item is a link itself (opened as one, not followed): a reparse
// point whose tag says it stands for another name (junction, symbolic link,
// Linux symbolic link on Windows).
bool OpenItemIsLinkItself(HANDLE handle) {
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag)) return false;
    return (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsReparseTagNameSurrogate(tag.ReparseTag);
}

// A reparse mark on the path as the system lists it, for where no resolved
// path can be had.
bool MarkedAsReparsePoint(std::wstring_view path) {
    std::uint32_t attributes = INVALID_FILE_ATTRIBUTES;
    return ReadAttributes(path, attributes).ok() && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace

std::wstring FinalPathOfOpenFile(HANDLE file) {
    return GrowingQuery([file](wchar_t* buffer, DWORD size) {
        return GetFinalPathNameByHandleW(file, buffer, size, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    });
}

std::wstring FinalPathOf(std::wstring_view path) {
    const UniqueFileHandle handle = OpenToLookAt(path);
    if (!handle) return {};
    return FinalPathOfOpenFile(handle.get());
}

std::wstring FinalPathOfEntry(std::wstring_view folderFinal, std::wstring_view name) {
    std::wstring out(WithoutTrailingBackslash(folderFinal, RootBackslash::Drop));
    out += L'\\';
    out.append(name);
    return out;
}

namespace {

// The path with the trailing dots and blanks of each component taken away:
// Wine gives resolved paths without them.
std::wstring WithoutTrailingDotsAndBlanks(std::wstring_view path) {
    std::wstring out;
    out.reserve(path.size());
    for (wchar_t c : path) {
        if (c == L'\\') {
            while (!out.empty() && (out.back() == L'.' || out.back() == L' ') && out.size() > 4) out.pop_back();
        }
        out.push_back(c);
    }
    while (!out.empty() && (out.back() == L'.' || out.back() == L' ')) out.pop_back();
    return out;
}

}  // namespace

bool SameFinalPath(std::wstring_view a, std::wstring_view b) {
    return SamePath(a, b) || SamePath(WithoutTrailingDotsAndBlanks(a), WithoutTrailingDotsAndBlanks(b));
}

LinkState LinkStateOfEntry(std::wstring_view folderFinal, std::wstring_view path, std::wstring* resolved) {
    if (resolved) resolved->clear();
    const UniqueFileHandle handle = OpenToLookAt(path);
    if (!handle) {
        // A link whose far end is missing opens only as itself.
        const UniqueFileHandle itself = OpenToLookAt(path, FILE_FLAG_OPEN_REPARSE_POINT);
        return itself && OpenItemIsLinkItself(itself.get()) ? LinkState::Link : LinkState::None;
    }
    const std::wstring final = FinalPathOfOpenFile(handle.get());
    if (resolved) *resolved = final;
    if (final.empty() || folderFinal.empty())
        return MarkedAsReparsePoint(path) ? LinkState::Link : LinkState::NotLink;
    return SameFinalPath(final, FinalPathOfEntry(folderFinal, LastPathComponent(path))) ? LinkState::NotLink
                                                                                         : LinkState::Link;
}

std::optional<DWORD> NameCountOf(std::wstring_view path) {
    const UniqueFileHandle handle = OpenToLookAt(path);
    if (!handle) return std::nullopt;
    FILE_STANDARD_INFO info{};
    if (!GetFileInformationByHandleEx(handle.get(), FileStandardInfo, &info, sizeof info)) return std::nullopt;
    return info.NumberOfLinks;
}

DWORD RemoveLinkItself(std::wstring_view path) {
    const std::wstring folderFinal = FinalPathOf(FolderOfPath(path));
    const UniqueFileHandle handle = OpenToLookAt(path, FILE_FLAG_OPEN_REPARSE_POINT, DELETE);
    if (!handle) return GetLastError();
    // Both the mark and the resolved path must say that the handle holds the
    // link and not what it leads to: a system that follows the link here
    // would delete the far end.
    if (!OpenItemIsLinkItself(handle.get())) return ERROR_NOT_SUPPORTED;
    if (folderFinal.empty() ||
        !SameFinalPath(FinalPathOfOpenFile(handle.get()), FinalPathOfEntry(folderFinal, LastPathComponent(path))))
        return ERROR_NOT_SUPPORTED;
    FILE_DISPOSITION_INFO disposition{TRUE};
    if (!SetFileInformationByHandle(handle.get(), FileDispositionInfo, &disposition, sizeof disposition))
        return GetLastError();
    return 0;
}
