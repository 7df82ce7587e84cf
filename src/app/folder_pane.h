// A directory pane: the path from the root down to the current folder, then
// the current folder's subfolders, each with the shell's folder icon. A
// click on an entry, or Enter, opens that folder; the arrow keys only move
// the selection. Wraps an owner-drawn list box.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

class FolderPane {
public:
    void Attach(HWND listBox, UINT dpi);
    // Opens `folder` (the nearest existing folder above it when it is gone);
    // false when not even its root exists (the pane keeps its folder).
    bool SetFolder(const std::wstring& folder);
    // Reads the subfolders again.
    void Refresh();
    [[nodiscard]] const std::wstring& Folder() const { return folder_; }
    // The folder of entry `index` ("" for none).
    [[nodiscard]] std::wstring FolderAt(int index) const;
    [[nodiscard]] int EntryCount() const { return static_cast<int>(entries_.size()); }
    [[nodiscard]] HWND Handle() const { return list_; }
    // Whether the selection changes now by a click or by Enter (not by an
    // arrow key): only then is the selected folder to be opened.
    [[nodiscard]] bool PickedByUser() const { return picking_; }
    void Draw(const DRAWITEMSTRUCT& draw) const;

private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR self);
    // The shell's folder icons, asked for at the first drawing: an
    // unattended run never draws the pane.
    void LoadIcons() const;

    struct Entry {
        std::wstring name;
        std::wstring path;
        int level;
        bool open;  // the current folder or one above it
    };
    HWND list_ = nullptr;
    UINT dpi_ = 96;
    std::wstring folder_;
    std::vector<Entry> entries_;
    bool picking_ = false;
    mutable bool iconsLoaded_ = false;
    mutable HIMAGELIST images_ = nullptr;
    mutable int closedIcon_ = 0;
    mutable int openIcon_ = 0;
};
