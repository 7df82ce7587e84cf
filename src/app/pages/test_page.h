// The Test page, hidden in normal use: the job fields that have no place
// elsewhere, the scratch pane and the drive name table.
#pragma once

#include "app/pages/page_dialog.h"

inline constexpr wchar_t kTestCaption[] = L"Test ";

class TestPage final : public PageDialog {
public:
    using PageDialog::PageDialog;

    [[nodiscard]] Page Kind() const override { return Page::Test; }
    void Resize(const RECT& area) override;
    void OnCommand(CommandId id) override;

    void ListDriveNames();

private:
    void Build(DialogBuilder& builder) override;
    void OnInit() override;
};
