#include "system/file_identity.h"

#include <cstring>

#include "system/open_file.h"

std::optional<FileIdentity> IdentityOfOpenFile(HANDLE file) {
    // The file id: GetFileInformationByHandle would also ask the volume for
    // its label and serial, a costly query per folder.
    FILE_ID_INFO id;
    if (GetFileInformationByHandleEx(file, FileIdInfo, &id, sizeof id)) {
        FileIdentity identity{id.VolumeSerialNumber};
        std::memcpy(&identity.index, id.FileId.Identifier, sizeof identity.index);
        std::memcpy(&identity.indexHigh, id.FileId.Identifier + sizeof identity.index, sizeof identity.indexHigh);
        return identity;
    }
    BY_HANDLE_FILE_INFORMATION info;  // file systems without 128-bit ids
    if (!GetFileInformationByHandle(file, &info)) return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber,
                        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::optional<FileIdentity> IdentityOfPath(std::wstring_view path) {
    UniqueFileHandle handle;
    if (!OpenPath(path,
                  {FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                   FILE_FLAG_BACKUP_SEMANTICS},
                  handle)
             .ok())
        return std::nullopt;
    return IdentityOfOpenFile(handle.get());
}
