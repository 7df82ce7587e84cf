#include "exec/exec_path.h"

#include <windows.h>

#include "system/paths.h"

std::wstring ExecPath(std::wstring_view path) {
    // Folder creation has the tighter plain limit; the extended form is right
    // for files as well.
    return ExtendedPath(path, kMaxPlainDirectoryPath);
}

bool SamePathNoCase(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}
