// Files opened by name, and what is done to an open file through its handle.
// The name goes through ExtendedPath like every other file call.
#pragma once

#include <windows.h>

#include <string_view>

#include "system/paths.h"
#include "system/unique_handle.h"

// How a file is opened: CreateFileW's access, sharing, disposition and flags.
struct OpenMode {
    DWORD access = GENERIC_READ;
    DWORD share = FILE_SHARE_READ;
    DWORD disposition = OPEN_EXISTING;
    DWORD flags = FILE_ATTRIBUTE_NORMAL;
};

// Opens or creates the file (or, with FILE_FLAG_BACKUP_SEMANTICS, the folder).
// On failure `file` is left empty and the status says why.
[[nodiscard]] FileStatus OpenPath(std::wstring_view path, const OpenMode& mode, UniqueFileHandle& file);

// Gives an open file (opened with DELETE access) another name on its volume.
// Through the handle, so that nothing else can take the file in between and
// no second open is needed.
[[nodiscard]] FileStatus RenameOpenFile(HANDLE file, std::wstring_view path, ReplaceExisting replace);

// Marks an open file (opened with DELETE access) to be deleted when its last
// handle is closed, also by the system when the process ends or is killed;
// false takes the mark away again. A read-only file cannot be marked.
[[nodiscard]] FileStatus SetDeleteOnClose(HANDLE file, bool deleteOnClose);

// Closes the file and says whether the system could still write what it held.
[[nodiscard]] FileStatus CloseFile(UniqueFileHandle& file);
