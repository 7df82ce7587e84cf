/*
 * Splits the proposed path into a start folder and a file name, runs the common save dialog on
 * them, and returns the chosen path with the file type selected at the end.
 */
#include "system/file_dialogs.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "system/path_text.h"

std::optional<SaveDialogChoice> ShowSaveDialog(HWND owner, std::wstring_view proposedPath, int fileType,
                                               const wchar_t* defaultExtension) {
    const std::wstring folder = FolderOfPath(proposedPath);
    const std::wstring_view name = LastPathComponent(proposedPath);

    // Room for a long path; the dialog writes the chosen name here.
    std::vector<wchar_t> file(32768, L'\0');
    // Copies at most 32767 characters, so the last zero of the buffer always remains as
    // terminator.
    name.copy(file.data(), std::min(name.size(), file.size() - 1));

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = kSaveDialogFileTypes;
    ofn.nFilterIndex = static_cast<DWORD>(fileType);
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    ofn.lpstrDefExt = defaultExtension;
    // OFN_NOCHANGEDIR keeps the process's current directory where it was; otherwise browsing in
    // the dialog could change what relative paths mean.
    ofn.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameW(&ofn)) return std::nullopt;
    // The dialog has overwritten nFilterIndex with the user's choice by now.
    return SaveDialogChoice{file.data(), static_cast<int>(ofn.nFilterIndex)};
}
