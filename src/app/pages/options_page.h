// The Options page: every program option, Save Options, Font, and the
// buttons of the shell conveniences.
#pragma once

#include "app/pages/page_dialog.h"

inline constexpr wchar_t kOptionsCaption[] = L"Options ";
// Appears when comparing by content is ticked, not when it is cleared.
inline constexpr wchar_t kSlowerPreview[] = L"Preview will be much slower now !";

class OptionsPage final : public PageDialog {
public:
    using PageDialog::PageDialog;

    [[nodiscard]] Page Kind() const override { return Page::Options; }
    void Shown() override;
    void StateShown() override;
    void OnCommand(CommandId id) override;

    void SaveOptionsToFile();
    void ChooseListFont();
    void SetBackupLocation();
    // The "now" link: the version checker with the box as it is ticked now.
    void CheckForNewVersionNow();

private:
    void Build(DialogBuilder& builder) override;
    void OnInit() override;
    bool OnControl(WORD id, WORD code, HWND control) override;
    INT_PTR OnPageMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};
