// The Help page: the about panel and the help text. The mode descriptions
// of the Manual page are lines of this text.
#pragma once

#include <span>

#include "app/pages/page_dialog.h"
#include "system/unique_handle.h"
#include "version.h"

inline constexpr wchar_t kHelpCaption[] = L"Help   ";
inline constexpr wchar_t kVersionLabel[] = L"ver. " FENDRA_VERSION_WTEXT;

// The help text, one list line each.
[[nodiscard]] std::span<const std::wstring_view> HelpText();

class HelpPage final : public PageDialog {
public:
    using PageDialog::PageDialog;

    [[nodiscard]] Page Kind() const override { return Page::Help; }
    void Resize(const RECT& area) override;
    void OnCommand(CommandId id) override;

private:
    void Build(DialogBuilder& builder) override;
    void OnInit() override;
    // Also the help text in a fixed-pitch font, so that its columns line
    // up; the plain look (AltLook 1) shows it in the window's own font.
    void OnFontsChanged() override;
    bool OnControl(WORD id, WORD code, HWND control) override;
    INT_PTR OnPageMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    UniqueGdiObject panelBrush_;
    UniqueGdiObject titleFont_;
    // The title's bold draws as the regular: it is drawn twice.
    bool overstrikeTitle_ = false;
    UniqueGdiObject textFont_;
    UINT textFontDpi_ = 0;
};
