// The Batch page: the list of batch files of the DataFolder, the batch
// editor, New, Load, Save, Preview B, Execute B, Batch Run and the batch
// file menu.
#pragma once

#include <string>
#include <vector>

#include "app/pages/page_dialog.h"
#include "system/unique_handle.h"

#include <string>
#include <vector>

inline constexpr wchar_t kBatchCaption[] = L"Batch    ";
inline constexpr wchar_t kBatchEditorHint[] = L"Batch commands list";

class BatchPage final : public PageDialog {
public:
    using PageDialog::PageDialog;

    [[nodiscard]] Page Kind() const override { return Page::Batch; }
    void Shown() override;
    void OnCommand(CommandId id) override;
    void Resize(const RECT& area) override;

    // The editor is the batch script's view.
    void ReadScriptFromEditor();
    void ShowScriptInEditor();
    // The file list shows the DataFolder with the current batch file chosen.
    void ShowFolder();
    // The editor shows the script, the file list the DataFolder.
    void StateShown() override;
    void SetEditorFont(HFONT font);
    // A folder dropped at `point` (window client coordinates) is typed in at
    // the editor's caret when the point lies right of the editor's left edge.
    void OnFolderDropped(const std::wstring& folder, POINT point) override;
    [[nodiscard]] bool Modified() const { return modified_; }

    // Commands of the page and its menu.
    void BeginNewBatch();
    void OpenFileMenu();
    void PreviewBatch();
    void SaveBatchAs();
    void LoadBatchFromFiles();
    void RunBatch();
    void ShowUsageDetails();
    void SetSelectedJobDueInterval();
    void RunOverdueJobs();
    void DeleteSelectedFile();
    void RenameSelectedFile();
    // The Schedule dialog for the selected saved batch file.
    void ScheduleSelectedFile();

private:
    void Build(DialogBuilder& builder) override;
    void OnInit() override;
    bool OnControl(WORD id, WORD code, HWND control) override;
    INT_PTR OnPageMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetModified(bool modified);
    void OpenFileMenuAt(POINT screen);
    // The selected file of the list opened in the editor.
    void OpenSelectedFile();
    // The open dialog of Load: the chosen files' paths, none when cancelled.
    [[nodiscard]] std::vector<std::wstring> ChooseFilesToLoad() const;
    [[nodiscard]] std::wstring SelectedFile() const;
    [[nodiscard]] std::wstring ListFolder() const;

    // The file list's entries, by their place in the list (an entry shows
    // its file's next scheduled run after its name).
    std::vector<std::wstring> listedNames_;
    bool modified_ = false;
    bool settingText_ = false;
    std::wstring shownFolder_;
    UniqueGdiObject modifiedBrush_;
};
