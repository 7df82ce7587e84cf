/*
 * Shows a small captioned window with one centred label and repaints it at once on each update.
 * Show creates the window when there is none, splits the text into caption and label, and sets
 * both; Close tears everything down so that a later Show starts afresh. The system's messages
 * reach the object through a pointer that Proc stores in the window, so the object must stay at
 * one address while the window is open. The background brush and label font belong to the object
 * and must outlive the window.
 */
#include "system/wait_window.h"

#include "system/caught.h"
#include "system/dpi.h"

namespace {

constexpr wchar_t kClassName[] = L"FendraWaitWindow";
constexpr COLORREF kBackground = RGB(238, 238, 238);
constexpr COLORREF kTextColour = RGB(64, 64, 64);
// Placement relative to the main window, in design pixels.
constexpr int kLeftOffset = 35;
constexpr int kTopOffset = 330;
constexpr int kWidthShrink = 55;
constexpr int kClientHeight = 36;
constexpr int kFontHeight = 16;
// Width when there is no main window to take it from.
constexpr int kLoneWidth = 520;

// The buffer has one extra place for the terminator, and the final size is what was really copied.
// A null window gives an empty text.
std::wstring WindowText(HWND window) {
    if (!window) return {};
    int len = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(len) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), len + 1)));
    return text;
}

}  // namespace

// "50%", a TAB and "a.txt" give the caption " Please WAIT ... 50%" and the label "a.txt". Further
// TABs stay in the label.
WaitTextParts SplitWaitText(std::wstring_view text) {
    WaitTextParts parts;
    size_t tab = text.find(L'\t');
    if (tab == std::wstring_view::npos) {
        parts.label = std::wstring(text);
        return parts;
    }
    parts.hasCaption = true;
    parts.caption = std::wstring(kWaitCaption) + std::wstring(text.substr(0, tab));
    parts.label = std::wstring(text.substr(tab + 1));
    return parts;
}

void WaitWindow::Show(HWND owner, int quietLevel, std::wstring_view text) {
    if (quietLevel == 2) return;
    // The owner counts only here: later calls change the texts but do not move the window.
    if (!window_) Create(owner);
    if (!window_) return;
    WaitTextParts parts = SplitWaitText(text);
    if (parts.hasCaption) SetWindowTextW(window_.get(), parts.caption.c_str());
    SetWindowTextW(label_, parts.label.c_str());
    // Paints before returning, so the new text appears even if the calling thread handles no
    // messages for a while.
    RedrawWindow(window_.get(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

bool WaitWindow::Close() {
    if (!window_) return false;
    ShowWindow(window_.get(), SW_HIDE);
    // The window goes first because it still paints with the font and brush. The label is its
    // child and is destroyed with it, so its handle is only cleared.
    window_.reset();
    label_ = nullptr;
    font_.reset();
    brush_.reset();
    return true;
}

std::wstring WaitWindow::Caption() const { return WindowText(window_.get()); }
std::wstring WaitWindow::Label() const { return WindowText(label_); }

void WaitWindow::Create(HWND owner) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // Runs once per process, and the result is kept: after a failed registration every later call
    // returns without a window.
    static const bool registered = [instance] {
        WNDCLASSEXW wc{sizeof(wc)};
        wc.lpfnWndProc = &WaitWindow::Proc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kClassName;
        return RegisterClassExW(&wc) != 0;
    }();
    if (!registered) return;

    const UINT dpi = WindowDpi(owner);
    const DWORD style = WS_POPUP | WS_CAPTION;  // caption without buttons: no system menu
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_NOACTIVATE;
    // Only the height is used; the width of 100 is a dummy. The call adds the frame and caption to
    // the client height.
    RECT frame{0, 0, 100, ScaleForDpi(kClientHeight, dpi)};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int height = frame.bottom - frame.top;

    int left, top, width;
    RECT ownerRect{};
    if (owner && GetWindowRect(owner, &ownerRect)) {
        left = ownerRect.left + ScaleForDpi(kLeftOffset, dpi);
        top = ownerRect.top + ScaleForDpi(kTopOffset, dpi);
        // At a scale of one, an owner 800 wide gives a width of 745 starting 35 from its left
        // edge, which leaves 20 at the right.
        width = (ownerRect.right - ownerRect.left) - ScaleForDpi(kWidthShrink, dpi);
    } else {
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        width = ScaleForDpi(kLoneWidth, dpi);
        left = work.left + ((work.right - work.left) - width) / 2;
        top = work.top + ((work.bottom - work.top) - height) / 2;
    }

    // Created before the window, whose messages may already ask for the brush. After a failed
    // creation they stay, and the next attempt replaces them.
    brush_.reset(CreateSolidBrush(kBackground));
    font_.reset(CreateFontW(-ScaleForDpi(kFontHeight, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                            L"Arial"));
    // Messages arrive before this call returns, while window_ is still empty; that is why
    // OnMessage takes the window as a parameter.
    window_.reset(CreateWindowExW(exStyle, kClassName, kWaitCaption, style, left, top, width, height, owner, nullptr,
                                  instance, this));
    if (!window_) return;
    RECT client{};
    GetClientRect(window_.get(), &client);
    // SS_NOPREFIX shows an ampersand in the text as it is instead of underlining the next letter.
    label_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOPREFIX, 0, 0,
                             client.right, client.bottom, window_.get(), nullptr, instance, nullptr);
    SendMessageW(label_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    ShowWindow(window_.get(), SW_SHOWNOACTIVATE);
    UpdateWindow(window_.get());
}

LRESULT CALLBACK WaitWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    // Still null for messages sent before WM_NCCREATE; those get the default handling.
    auto* self = reinterpret_cast<WaitWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    try {
        if (self) return self->OnMessage(window, message, wParam, lParam);
    } catch (...) {
        LogCaughtException(L"the wait window");
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT WaitWindow::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // A click on the window neither activates it nor takes the focus from the main window.
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_ERASEBKGND: {
            RECT r{};
            GetClientRect(window, &r);
            FillRect(reinterpret_cast<HDC>(wParam), &r, static_cast<HBRUSH>(brush_.get()));
            return 1;
        }
        case WM_CTLCOLORSTATIC: {
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetTextColor(dc, kTextColour);
            SetBkColor(dc, kBackground);
            // The system fills the label's background with this brush but does not take ownership
            // of it.
            return reinterpret_cast<LRESULT>(brush_.get());
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
