/*
 * Shows the shell's folder dialog and turns the picked item into a path. ChooseFolder vets the
 * start folder, BrowseForFolder runs the dialog, and a callback selects that folder once the
 * dialog is up. An item without a path travels back as "?", which ChooseFolder turns into a
 * message and an empty result.
 */
#include "system/folder_chooser.h"

#include <shlobj.h>

#include "system/paths.h"

namespace {

int CALLBACK OpenAtStartFolder(HWND dialog, UINT message, LPARAM, LPARAM data) {
    // TRUE says that data is a path string, not an item id list.
    if (message == BFFM_INITIALIZED) SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, data);
    return 0;
}

}  // namespace

std::wstring BrowseForFolder(HWND owner, std::wstring_view title, std::wstring_view startFolder,
                             bool allowNewFolder) {
    const std::wstring titleText(title);
    // The dialog gets bare pointers into these copies, so they must outlive the call.
    const std::wstring start(startFolder);
    wchar_t displayName[MAX_PATH + 2] = {};
    BROWSEINFOW info{};
    info.hwndOwner = owner;
    info.pszDisplayName = displayName;
    info.lpszTitle = titleText.c_str();
    info.ulFlags = kBrowseFlags | (allowNewFolder ? 0 : kBrowseNoNewFolderButton);
    if (!start.empty()) {
        info.lpfn = &OpenAtStartFolder;
        info.lParam = reinterpret_cast<LPARAM>(start.c_str());
    }
    // The new dialog style needs COM in this thread.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&info);
    std::wstring result;
    if (item) {
        std::wstring path(MAX_PATH + 2, L'\0');
        result = SHGetPathFromIDListW(item, path.data()) ? std::wstring(path.c_str()) : std::wstring(L"?");
        CoTaskMemFree(item);
    }
    // Only a successful CoInitializeEx, S_FALSE included, may be balanced here.
    if (SUCCEEDED(com)) CoUninitialize();
    return result;
}

std::wstring ChooseFolder(HWND owner, Host& host, std::wstring_view title, std::wstring_view current) {
    // Network paths are never start folders: a slow or missing server would
    // hold the dialog up.
    std::wstring start(current);
    // The prefix test comes first, so IsDirectory never touches a server.
    if (start.rfind(L"\\\\", 0) == 0 || !IsDirectory(start)) start.clear();
    std::wstring result = BrowseForFolder(owner, title, start, true);
    if (result == L"?") {
        host.Ask(InfoBox(kNotADirectory));
        result.clear();
    }
    return result;
}
