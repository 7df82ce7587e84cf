/*
 * Keeps a list box in step with a vector of folder entries that serves as the model for selection,
 * opening and drawing. SetFolder settles on an existing folder and calls Refresh, which rebuilds
 * the entries and refills the list in the same order, so a list index is also an entry index.
 * FolderAt and Draw rely on that match. The subclass procedure raises a flag while a click or
 * Enter is reported to the parent, which can ask PickedByUser during that notification. Attach has
 * to come first, since it supplies the list handle and the DPI used for scaling.
 */
#include "app/folder_pane.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>

#include "system/dpi.h"
#include "system/path_text.h"
#include "system/paths.h"
#include "system/unique_handle.h"

namespace {

constexpr int kIndent = 10;  // design pixels per level

// "C:\" or "\\server\share" and the components below it.
void SplitPath(const std::wstring& path, std::wstring& root, std::vector<std::wstring>& parts) {
    size_t start = 0;
    if (path.rfind(L"\\\\", 0) == 0) {
        size_t server = path.find(L'\\', 2);
        // For "\\server\share\a" this finds the backslash at index 14, so the root is
        // "\\server\share" and the parts start at 15. Without a further backslash the whole path
        // is the root and there are no parts.
        size_t share = server == std::wstring::npos ? std::wstring::npos : path.find(L'\\', server + 1);
        root = path.substr(0, share);
        start = share == std::wstring::npos ? path.size() : share + 1;
    } else {
        root = path.substr(0, std::min<size_t>(path.size(), 2)) + L"\\";
        start = std::min<size_t>(path.size(), 3);
    }
    parts.clear();
    while (start < path.size()) {
        size_t end = path.find(L'\\', start);
        if (end == std::wstring::npos) end = path.size();
        // Doubled backslashes give an empty component, which is skipped.
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
}

// A folder that can't be read gives an empty list, just like one without subfolders.
std::vector<std::wstring> Subfolders(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data{};
    UniqueFindHandle find(FindFirstFileExW(JoinPath(folder, L"*").c_str(), FindExInfoBasic, &data,
                                           FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (!find) return names;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        if (wcscmp(data.cFileName, L".") == 0 || wcscmp(data.cFileName, L"..") == 0) continue;
        names.emplace_back(data.cFileName);
    } while (FindNextFileW(find.get(), &data));
    std::sort(names.begin(), names.end(),
              [](const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()) < 0; });
    return names;
}

}  // namespace

// The subclass keeps a raw pointer to this pane, so the pane must stay at its address for as long
// as the list box lives.
void FolderPane::Attach(HWND listBox, UINT dpi) {
    list_ = listBox;
    dpi_ = dpi;
    const int height = std::max(ScaleForDpi(18, dpi_), GetSystemMetrics(SM_CYSMICON) + ScaleForDpi(2, dpi_));
    SendMessageW(list_, LB_SETITEMHEIGHT, 0, height);
    SetWindowSubclass(list_, &FolderPane::SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK FolderPane::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                          DWORD_PTR self) {
    auto* pane = reinterpret_cast<FolderPane*>(self);
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP: {
            // The list reports the selection change inside these.
            const bool was = pane->picking_;
            pane->picking_ = true;
            const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
            pane->picking_ = was;
            return result;
        }
        case WM_GETDLGCODE:
            // Enter opens the folder instead of pressing the page's default button.
            if (lParam && reinterpret_cast<const MSG*>(lParam)->message == WM_KEYDOWN && wParam == VK_RETURN)
                return DefSubclassProc(hwnd, message, wParam, lParam) | DLGC_WANTALLKEYS;
            break;
        case WM_KEYDOWN:
            if (wParam == VK_RETURN) {
                // Enter changes no selection, so the list box would report nothing; the pane sends
                // the notification itself. SendMessageW returns only after the parent has handled
                // it, so the flag covers the whole handling.
                pane->picking_ = true;
                SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), LBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(hwnd));
                pane->picking_ = false;
                return 0;
            }
            break;
        case WM_NCDESTROY:
            RemoveWindowSubclass(hwnd, &FolderPane::SubclassProc, 1);
            break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

bool FolderPane::SetFolder(const std::wstring& wanted) {
    std::wstring folder = WithRootBackslash(std::wstring(WithoutTrailingBackslash(wanted)));
    // A folder that has gone: the nearest one above it.
    while (!IsDirectory(folder)) {
        // Leaves before folder_ is assigned, so a failed call changes nothing. It also ends the
        // climb, as a root has no folder above it.
        if (IsPathRoot(folder)) return false;
        folder = FolderOfPath(folder);
    }
    folder_ = folder;
    Refresh();
    return true;
}

// For "C:\Data\Old" with subfolders a and b the entries are "C:\" at level 0, Data at 1, Old at 2,
// then a and b at 3; the first three are open and index 2 gets selected.
void FolderPane::Refresh() {
    entries_.clear();
    if (!folder_.empty()) {
        std::wstring root;
        std::vector<std::wstring> parts;
        SplitPath(folder_, root, parts);
        std::wstring path = root;
        entries_.push_back({root, root, 0, true});
        for (size_t i = 0; i < parts.size(); ++i) {
            path = JoinPath(path, parts[i]);
            entries_.push_back({parts[i], path, static_cast<int>(i) + 1, true});
        }
        const int level = static_cast<int>(parts.size()) + 1;
        for (const std::wstring& name : Subfolders(folder_))
            entries_.push_back({name, JoinPath(folder_, name), level, false});
    }
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list_, LB_RESETCONTENT, 0, 0);
    for (const Entry& e : entries_) SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.name.c_str()));
    // The current folder is the last open entry.
    int current = 0;
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i)
        if (entries_[static_cast<size_t>(i)].open) current = i;
    // Selecting by message sends no LBN_SELCHANGE, so a refresh doesn't make the parent open the
    // folder again.
    SendMessageW(list_, LB_SETCURSEL, static_cast<WPARAM>(current), 0);
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
}

std::wstring FolderPane::FolderAt(int index) const {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return {};
    return entries_[static_cast<size_t>(index)].path;
}

void FolderPane::LoadIcons() const {
    // Set before the shell is asked, so a failed lookup isn't repeated at each drawing.
    iconsLoaded_ = true;
    SHFILEINFOW info{};
    // With SHGFI_USEFILEATTRIBUTES the name "folder" needn't exist on disk. The image list belongs
    // to the system and must not be destroyed here; both icon indexes refer to it.
    images_ = reinterpret_cast<HIMAGELIST>(SHGetFileInfoW(L"folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof(info),
                                                          SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX |
                                                              SHGFI_SMALLICON));
    closedIcon_ = info.iIcon;
    SHGetFileInfoW(L"folder", FILE_ATTRIBUTE_DIRECTORY, &info, sizeof(info),
                   SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_OPENICON);
    openIcon_ = info.iIcon;
}

void FolderPane::Draw(const DRAWITEMSTRUCT& draw) const {
    if (!iconsLoaded_) LoadIcons();
    // An empty list box with the focus asks for item -1 to be drawn, which has no entry.
    if (static_cast<int>(draw.itemID) < 0 || draw.itemID >= entries_.size()) return;
    const Entry& e = entries_[draw.itemID];
    const bool selected = draw.itemState & ODS_SELECTED;
    HDC dc = draw.hDC;
    // The whole row is cleared first: DrawFocusRect inverts pixels, so drawing it over an old
    // focus frame would erase the frame.
    FillRect(dc, &draw.rcItem, GetSysColorBrush(COLOR_WINDOW));
    // At 96 DPI an entry at level 2 starts 2 + 10 * 2 = 22 pixels from the left edge of the row.
    const int x = draw.rcItem.left + ScaleForDpi(2 + kIndent * e.level, dpi_);
    const int iconSize = GetSystemMetrics(SM_CXSMICON);
    const int y = draw.rcItem.top + (draw.rcItem.bottom - draw.rcItem.top - iconSize) / 2;
    if (images_) ImageList_Draw(images_, e.open ? openIcon_ : closedIcon_, dc, x, y, ILD_TRANSPARENT);
    RECT text = draw.rcItem;
    text.left = x + iconSize + ScaleForDpi(3, dpi_);
    SIZE extent{};
    GetTextExtentPoint32W(dc, e.name.c_str(), static_cast<int>(e.name.size()), &extent);
    // The highlight and focus frame hug the name instead of filling the row, and stop at the row's
    // right edge when the name is too long.
    RECT mark{text.left - 1, text.top, std::min<LONG>(text.left + extent.cx + 2, text.right), text.bottom};
    if (selected) FillRect(dc, &mark, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawTextW(dc, e.name.c_str(), static_cast<int>(e.name.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (draw.itemState & ODS_FOCUS) DrawFocusRect(dc, &mark);
}
