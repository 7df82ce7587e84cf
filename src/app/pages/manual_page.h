// The Manual page: two drive boxes with their folder panes and browse
// buttons, the Mode group, swap, clear, to-do menu and "mkDir >", the filter
// tabs with every field of the job, and Preview, Execute and Add to Batch.
#pragma once

#include <array>
#include <memory>

#include "app/drive_box.h"
#include "app/folder_pane.h"
#include "app/pages/page_dialog.h"
#include "system/unique_handle.h"

inline constexpr wchar_t kManualCaption[] = L"Manual  ";
inline constexpr wchar_t kDriveNotReady[] = L":\\  drive not ready !";
inline constexpr wchar_t kMakeDirCaption[] = L"Make new dir >";
inline constexpr wchar_t kNewDirName[] = L"NewDir";
inline constexpr wchar_t kNotReadyPrefix[] = L"Not ready: ";
inline constexpr wchar_t kChooseSourceHint[] = L"Choose Source directory";
inline constexpr wchar_t kChooseTargetHint[] = L"Choose Target directory";
inline constexpr wchar_t kBatchModeLine[] = L"  Batch mode:";
// Hints of the manual Execute button and Subdirs too box; the simple pages'
// Execute buttons and Include Subdirs boxes show the same.
inline constexpr wchar_t kExecuteHint[] = L"Carry out the enabled lines of the to-do list";
inline constexpr wchar_t kSubdirsHint[] = L"Include the subdirectories of the source";
inline constexpr std::array<std::wstring_view, 7> kModeCaptions = {
    L"&Update", L"&Mirror", L"&Copy All files", L"Synchroni&ze", L"Erase &source", L"&Backup [Date]", L"&Restore <<"};

// Bidirectional follows the mode: Synchronize works both ways.
[[nodiscard]] bool IsBidirectional(CopyMode mode);
// The direction label of a mode.
[[nodiscard]] std::wstring_view DirectionText(CopyMode mode);

class FilterTabDialog;

class ManualPage final : public PageDialog {
public:
    explicit ManualPage(PageHost& host);
    ~ManualPage() override;

    [[nodiscard]] Page Kind() const override { return Page::Manual; }
    void Shown() override;
    void OnCommand(CommandId id) override;
    // A folder dropped on a pane opens there.
    void OnFolderDropped(const std::wstring& folder, POINT point) override;
    [[nodiscard]] HWND Find(ControlId id) const override;

    [[nodiscard]] HWND Pane(Side side) const;
    [[nodiscard]] const FolderPane& PaneForTesting(Side side) const { return panes_[Index(side)]; }
    // Opens a folder in a pane; the folder-changed handler follows.
    void OpenFolder(Side side, const std::wstring& folder);
    void RefreshPanes();
    // The state was shown in the controls: enabled fields, the mode's label
    // and the panes' folders.
    void StateShown() override;

    // Commands of the page.
    void Preview();
    void Execute();
    void AddToBatch();
    void SwapFolders();
    void ClearList();
    void MakeTargetSubfolder();
    void BrowseForFolder(Side side);
    void OpenTodoMenu();

private:
    static size_t Index(Side side) { return side == Side::Left ? 0 : 1; }
    void Build(DialogBuilder& builder) override;
    void OnInit() override;
    // Also the direction label in bold; the plain look (AltLook 1) shows it
    // in the window's own font.
    void OnFontsChanged() override;
    void ShowDirectionFont();
    void Arrange(int width, int height) override;
    bool OnControl(WORD id, WORD code, HWND control) override;
    INT_PTR OnPageMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void FolderChanged(Side side, bool toStatusBar = true);
    void DriveChanged(Side side, bool byUser);
    void ModeChosen(CopyMode mode);
    // The mode chosen: Bidirectional, the direction label and the mode's
    // description (in the first status bar panel when `toStatusBar`).
    void ShowModeText(bool toStatusBar);
    void ShowFilterTab(int index);
    void EnableFilterFields();

    std::array<DriveBox, 2> drives_;
    std::array<FolderPane, 2> panes_;
    std::array<std::unique_ptr<FilterTabDialog>, 3> filters_;
    UniqueGdiObject directionFont_;
    // The direction's bold face draws as the regular one: it is drawn twice.
    bool overstrikeDirection_ = false;
};
