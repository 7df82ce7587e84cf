// One way to tie a window or a dialog to its object: a registered class (or
// a dialog) has one static procedure that finds the object and calls its
// virtual OnMessage. No exception crosses the system's code.
#pragma once

#include <windows.h>

#include "system/dialog_builder.h"

class WindowBase {
public:
    WindowBase() = default;
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;
    virtual ~WindowBase();

    [[nodiscard]] HWND Handle() const { return hwnd_; }

protected:
    // Registers `className` once for this process with the shared procedure.
    static bool RegisterWindowClass(const wchar_t* className, HICON icon, HICON smallIcon, UINT style = 0);
    // Creates the window; the object receives every message from WM_NCCREATE on.
    HWND CreateWindowObject(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, int x, int y,
                            int width, int height, HWND parent);
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) {
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    }

    HWND hwnd_ = nullptr;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

// A modeless dialog built from a template in memory; as a child
// (DS_CONTROL | WS_CHILD) it is one page of a window, with the dialog
// manager's sizing in dialog units, Tab order and mnemonics.
class DialogBase {
public:
    DialogBase() = default;
    DialogBase(const DialogBase&) = delete;
    DialogBase& operator=(const DialogBase&) = delete;
    virtual ~DialogBase();

    [[nodiscard]] HWND Handle() const { return hwnd_; }
    [[nodiscard]] HWND Item(int id) const { return GetDlgItem(hwnd_, id); }

protected:
    HWND CreateModeless(HWND parent, const DialogBuilder& builder);
    // Return TRUE for a message handled (with SetWindowLongPtr DWLP_MSGRESULT
    // where the message has a result), FALSE to let the dialog manager go on.
    // Brushes and owner-draw results are returned directly.
    virtual INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;

    HWND hwnd_ = nullptr;

private:
    static INT_PTR CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};
