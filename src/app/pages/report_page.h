// The Report page: the report lines in a read-only, fixed-pitch pane.
#pragma once

#include <string>
#include <vector>

#include "app/pages/page_dialog.h"
#include "system/unique_handle.h"

inline constexpr wchar_t kReportCaption[] = L"Report  ";

class ReportPage final : public PageDialog {
public:
    using PageDialog::PageDialog;

    [[nodiscard]] Page Kind() const override { return Page::Report; }
    void Resize(const RECT& area) override;

    void ShowLines(const std::vector<std::wstring>& lines);
    // Orange after a run with errors, the window colour again after Clear;
    // kept also while the page is not built.
    void SetAlert(bool alert);
    [[nodiscard]] bool AlertForTesting() const { return alert_; }
    void SetPaneFont(HFONT font);

private:
    void Build(DialogBuilder& builder) override;
    void OnInit() override;
    INT_PTR OnPageMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    bool alert_ = false;
    UniqueGdiObject alertBrush_;
};
