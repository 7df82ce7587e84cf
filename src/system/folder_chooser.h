// The folder chooser every "choose a directory" button opens: the shell's
// browse-for-folder dialog with an edit box, opened on the field's folder.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "system/host.h"

inline constexpr wchar_t kNotADirectory[] = L"Not a directory !";
// Only file-system folders, an edit box, checked input, the new dialog style.
inline constexpr UINT kBrowseFlags = 0x71;
inline constexpr UINT kBrowseNoNewFolderButton = 0x200;

// The shell's dialog: the chosen folder, "" when cancelled, "?" for an item
// without a file-system path.
[[nodiscard]] std::wstring BrowseForFolder(HWND owner, std::wstring_view title, std::wstring_view startFolder,
                                           bool allowNewFolder);

// What the buttons call: starts at `current` when it is an existing local
// folder; a virtual folder is announced and gives "".
[[nodiscard]] std::wstring ChooseFolder(HWND owner, Host& host, std::wstring_view title, std::wstring_view current);
