/*
 * Fills a ComboBoxEx control with the machine's drives and translates between its selected index
 * and a drive letter. Entry n of the control belongs to letters_[n]. Listing waits until
 * EnsureListed, Drive or UpdateDrives asks for it; before that, SetDrive just notes the letter in
 * wanted_, and the first listing selects it. Attach must come first, since the other methods send
 * to combo_.
 */
#include "app/drive_box.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cwctype>

void DriveBox::Attach(HWND comboEx, int droppedWidth) {
    combo_ = comboEx;
    // The drop-down belongs to the combo box inside the ComboBoxEx, so the width goes there.
    HWND inner = reinterpret_cast<HWND>(SendMessageW(combo_, CBEM_GETCOMBOCONTROL, 0, 0));
    SendMessageW(inner ? inner : combo_, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(droppedWidth), 0);
}

void DriveBox::EnsureListed() {
    if (!listed_) UpdateDrives();
}

void DriveBox::UpdateDrives() {
    if (!listed_) {
        SHFILEINFOW info{};
        auto images = reinterpret_cast<HIMAGELIST>(
            SHGetFileInfoW(L"C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
        if (images) SendMessageW(combo_, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    }
    // Read before the reset below loses the selection. On the first listing Drive() would come
    // back here through EnsureListed, so wanted_ is used instead.
    const wchar_t chosen = listed_ ? Drive() : wanted_;
    // Must be set before the closing SetDrive, which would otherwise only note the letter.
    listed_ = true;
    SendMessageW(combo_, CB_RESETCONTENT, 0, 0);
    letters_.clear();
    const DWORD mask = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        // Bit 0 stands for A:, so a mask of binary 1100 lists C: and D:.
        if (!(mask & (1u << i))) continue;
        const wchar_t letter = static_cast<wchar_t>(L'A' + i);
        std::wstring root{letter, L':', L'\\'};
        const UINT type = GetDriveTypeW(root.c_str());
        if (type == DRIVE_UNKNOWN || type == DRIVE_NO_ROOT_DIR) continue;
        SHFILEINFOW info{};
        SHGetFileInfoW(root.c_str(), 0, &info, sizeof(info), SHGFI_DISPLAYNAME | SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
        std::wstring name = info.szDisplayName[0] ? info.szDisplayName : root.substr(0, 2);
        COMBOBOXEXITEMW item{};
        item.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
        // Taking the index from letters_ keeps both lists in step when a drive is skipped.
        item.iItem = static_cast<INT_PTR>(letters_.size());
        item.pszText = name.data();
        item.iImage = info.iIcon;
        item.iSelectedImage = info.iIcon;
        SendMessageW(combo_, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        letters_.push_back(letter);
    }
    if (chosen) SetDrive(chosen);
}

wchar_t DriveBox::Drive() {
    EnsureListed();
    const LRESULT at = SendMessageW(combo_, CB_GETCURSEL, 0, 0);
    // CB_ERR is negative, so an empty selection ends here with 0.
    if (at < 0 || at >= static_cast<LRESULT>(letters_.size())) return 0;
    return letters_[static_cast<size_t>(at)];
}

void DriveBox::SetDrive(wchar_t letter) {
    if (!listed_) {
        // As the listed box would: a letter without a drive changes nothing.
        const wchar_t upper = static_cast<wchar_t>(std::towupper(letter));
        if (upper >= L'A' && upper <= L'Z' && (GetLogicalDrives() & (1u << (upper - L'A')))) wanted_ = upper;
        return;
    }
    const size_t at = letters_.find(static_cast<wchar_t>(std::towupper(letter)));
    if (at != std::wstring::npos && Drive() != letters_[at]) SendMessageW(combo_, CB_SETCURSEL, at, 0);
}
