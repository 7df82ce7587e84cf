#include "system/file_identity.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "system/file_links.h"
#include "system/open_file.h"
#include "system/path_text.h"

namespace {

// Opened to be identified only: a folder too, and nothing kept from others.
UniqueFileHandle OpenForIdentity(std::wstring_view path) {
    UniqueFileHandle handle;
    (void)OpenPath(path,
                   {FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS},
                   handle);
    return handle;
}

}  // namespace

std::optional<FileIdentity> IdentityOfOpenFile(HANDLE file) {
    // Some network servers give every file the id 0: that is no identity,
    // or all their folders would count as one.
    const auto known = [](const FileIdentity& identity) -> std::optional<FileIdentity> {
        if (identity.index == 0 && identity.indexHigh == 0) return std::nullopt;
        return identity;
    };
    // The file id: GetFileInformationByHandle would also ask the volume for
    // its label and serial, a costly query per folder.
    FILE_ID_INFO id;
    if (GetFileInformationByHandleEx(file, FileIdInfo, &id, sizeof id)) {
        FileIdentity identity{id.VolumeSerialNumber};
        std::memcpy(&identity.index, id.FileId.Identifier, sizeof identity.index);
        std::memcpy(&identity.indexHigh, id.FileId.Identifier + sizeof identity.index, sizeof identity.indexHigh);
        return known(identity);
    }
    BY_HANDLE_FILE_INFORMATION info;  // file systems without 128-bit ids
    if (!GetFileInformationByHandle(file, &info)) return std::nullopt;
    return known(FileIdentity{info.dwVolumeSerialNumber,
                              (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow});
}

std::optional<FileIdentity> IdentityOfPath(std::wstring_view path) {
    const UniqueFileHandle handle = OpenForIdentity(path);
    if (!handle) return std::nullopt;
    return IdentityOfOpenFile(handle.get());
}

namespace {

// From `path` up to its root, each folder's identity that can be had.
void ClimbFrom(std::wstring path, std::vector<FileIdentity>& out) {
    for (;;) {
        if (std::optional<FileIdentity> id = IdentityOfPath(path);
            id && std::find(out.begin(), out.end(), *id) == out.end())
            out.push_back(*id);
        std::wstring up = FolderOfPath(path);
        if (up.empty() || up == path) return;
        path = std::move(up);
    }
}

}  // namespace

std::vector<FileIdentity> IdentitiesUpFrom(std::wstring_view path) {
    std::vector<FileIdentity> out;
    std::wstring full(WithoutTrailingBackslash(FullPathName(path), RootBackslash::Keep));
    ClimbFrom(full, out);
    // The deepest folder that exists, as the system resolves it.
    for (std::wstring existing = full;;) {
        if (const UniqueFileHandle handle = OpenForIdentity(existing)) {
            if (std::wstring resolved = FinalPathOfOpenFile(handle.get()); !resolved.empty()) ClimbFrom(resolved, out);
            break;
        }
        std::wstring up = FolderOfPath(existing);
        if (up.empty() || up == existing) break;
        existing = std::move(up);
    }
    return out;
}
