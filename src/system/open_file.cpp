/*
 * Each function makes one Win32 call on a file and reports GetLastError() in a FileStatus on
 * failure, 0 on success. OpenPath puts the handle into the caller's UniqueFileHandle; the rename
 * and the delete mark only borrow it, and CloseFile takes it out again.
 */
#include "system/open_file.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

FileStatus OpenPath(std::wstring_view path, const OpenMode& mode, UniqueFileHandle& file) {
    file.reset(CreateFileW(ExtendedPath(path).c_str(), mode.access, mode.share, nullptr, mode.disposition, mode.flags,
                           nullptr));
    if (!file) return {GetLastError()};
    return {};
}

FileStatus RenameOpenFile(HANDLE file, std::wstring_view path, ReplaceExisting replace) {
    const std::wstring name = ExtendedPath(path);
    // FileNameLength counts bytes without the terminating zero: a name of 10 characters gives 20.
    const std::size_t nameBytes = name.size() * sizeof(wchar_t);
    std::vector<std::byte> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);  // room for the name and its end
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = replace == ReplaceExisting::Yes ? TRUE : FALSE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(info->FileName, name.c_str(), nameBytes);  // the buffer's zeros end it
    if (!SetFileInformationByHandle(file, FileRenameInfo, info, static_cast<DWORD>(buffer.size())))
        return {GetLastError()};
    return {};
}

FileStatus SetDeleteOnClose(HANDLE file, bool deleteOnClose) {
    FILE_DISPOSITION_INFO disposition{static_cast<BOOLEAN>(deleteOnClose)};
    if (!SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition))
        return {GetLastError()};
    return {};
}

// release() takes the handle out first, so `file` does not close it a second time, even when
// CloseHandle fails.
FileStatus CloseFile(UniqueFileHandle& file) {
    if (!CloseHandle(file.release())) return {GetLastError()};
    return {};
}
