// The save dialog that the batch file's Save command and Save Report share:
// one list of file types, the proposed name, and the type the user picked.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

// The dialog's file types, in their order; the dialog counts them from 1.
inline constexpr wchar_t kSaveDialogFileTypes[] =
    L"Backup list files (*.bal)\0*.bal\0"
    L"Backup list (save as Unicode)  (*.bal)\0*.bal\0"
    L"Backup list (save as ASCII)  (*.bal)\0*.bal\0"
    L"All files (*.*)\0*.*\0";
inline constexpr int kSaveTypeAllFiles = 4;

struct SaveDialogChoice {
    std::wstring path;
    int fileType = 1;  // 1-based position in kSaveDialogFileTypes
};

// Opens the save dialog in the folder of `proposedPath` with its file name
// filled in and `fileType` selected. An existing file is replaced only after
// the dialog's own question. A name typed without an extension gets
// `defaultExtension` when one is given. Nothing on Cancel.
[[nodiscard]] std::optional<SaveDialogChoice> ShowSaveDialog(HWND owner, std::wstring_view proposedPath,
                                                             int fileType, const wchar_t* defaultExtension = nullptr);
