/*
 * Connects window and dialog handles to C++ objects and passes their messages to OnMessage. The
 * object's address travels through the creation call, is stored in the window by the static
 * procedure and is looked up again for each message. Both procedures catch exceptions and clear
 * the link at WM_NCDESTROY, so a handle closed by the system leaves the object with a null hwnd_.
 */
#include "system/window_base.h"

#include "system/caught.h"

WindowBase::~WindowBase() {
    if (hwnd_) {
        // The derived part is already gone here, so the link is cut before DestroyWindow sends its
        // messages; OnMessage must not be called any more. A class that needs WM_DESTROY has to
        // destroy its window earlier.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

bool WindowBase::RegisterWindowClass(const wchar_t* className, HICON icon, HICON smallIcon, UINT style) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing{sizeof(existing)};
    // A name already registered counts as success, and the icons and style passed now are ignored.
    if (GetClassInfoExW(instance, className, &existing)) return true;
    WNDCLASSEXW wc{sizeof(wc)};
    wc.style = style;
    wc.lpfnWndProc = &WindowBase::Proc;
    wc.hInstance = instance;
    wc.hIcon = icon;
    wc.hIconSm = smallIcon;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = className;
    return RegisterClassExW(&wc) != 0;
}

HWND WindowBase::CreateWindowObject(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style,
                                    int x, int y, int width, int height, HWND parent) {
    return CreateWindowExW(exStyle, className, title, style, x, y, width, height, parent, nullptr,
                           GetModuleHandleW(nullptr), this);
}

LRESULT CALLBACK WindowBase::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* created = static_cast<WindowBase*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        // Set before the first OnMessage, so that Default already works for WM_NCCREATE.
        created->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto* self = reinterpret_cast<WindowBase*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        if (self) {
            try {
                // The object may clean up while hwnd_ is still set, but must not delete itself:
                // hwnd_ is written afterwards. Its return value is dropped.
                self->OnMessage(message, wParam, lParam);
            } catch (...) {
                LogCaughtException(L"a window's last message");
            }
            self->hwnd_ = nullptr;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    try {
        if (self) return self->OnMessage(message, wParam, lParam);
    } catch (...) {
        // Nothing may unwind through the system's code; the message counts as handled.
        LogCaughtException(L"a window procedure");
        // For WM_NCCREATE, 0 makes the creation of the window fail.
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

DialogBase::~DialogBase() {
    if (hwnd_) {
        SetWindowLongPtrW(hwnd_, DWLP_USER, 0);
        DestroyWindow(hwnd_);
    }
}

HWND DialogBase::CreateModeless(HWND parent, const DialogBuilder& builder) {
    return CreateDialogIndirectParamW(GetModuleHandleW(nullptr), builder.Template(), parent, &DialogBase::Proc,
                                      reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK DialogBase::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // Not the first message of a dialog: earlier ones find no object and return FALSE. The
        // controls exist by now.
        auto* created = reinterpret_cast<DialogBase*>(lParam);
        created->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
    }
    auto* self = reinterpret_cast<DialogBase*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    if (!self) return FALSE;
    // Unlike a WindowBase, a dialog object does not get this message in OnMessage.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, DWLP_USER, 0);
        self->hwnd_ = nullptr;
        return FALSE;
    }
    try {
        return self->OnMessage(message, wParam, lParam);
    } catch (...) {
        LogCaughtException(L"a dialog procedure");
        return TRUE;
    }
}
