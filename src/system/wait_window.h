// The small " Please WAIT ... " window that long operations keep up to date.
// At most one exists; it is created on first use and destroyed by Close. It
// never takes the focus, so the main window keeps seeing Esc.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "system/unique_handle.h"

inline constexpr wchar_t kWaitCaption[] = L" Please WAIT ... ";

// A wait text split at its first TAB: the part before it goes behind the
// caption, the part after it is the label. Without a TAB the whole text is
// the label and the caption stays as it is.
struct WaitTextParts {
    bool hasCaption = false;
    std::wstring caption;  // the full caption when hasCaption
    std::wstring label;
};
[[nodiscard]] WaitTextParts SplitWaitText(std::wstring_view text);

class WaitWindow {
public:
    WaitWindow() = default;
    WaitWindow(const WaitWindow&) = delete;
    WaitWindow& operator=(const WaitWindow&) = delete;
    ~WaitWindow() { Close(); }

    // Shows or updates the window, placed by the owner (the main window).
    // Does nothing at quietLevel 2 (an unattended run).
    void Show(HWND owner, int quietLevel, std::wstring_view text);
    // Hides and destroys the window; true when one was open. The caller lets
    // pending messages run once afterwards.
    bool Close();

    [[nodiscard]] bool IsOpen() const { return window_.valid(); }
    [[nodiscard]] HWND Handle() const { return window_.get(); }
    [[nodiscard]] std::wstring Caption() const;
    [[nodiscard]] std::wstring Label() const;

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Create(HWND owner);

    UniqueWindow window_;
    HWND label_ = nullptr;
    UniqueGdiObject font_;
    UniqueGdiObject brush_;
};
