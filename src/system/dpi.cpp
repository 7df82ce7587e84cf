/*
 * Asks the window for its own DPI where the system offers that call, then falls back to the
 * screen's vertical DPI and at last to 96, so the result is never zero.
 */
#include "system/dpi.h"

UINT WindowDpi(HWND window) {
    // GetDpiForWindow exists from Windows 10 1607 on; look it up once.
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (window && getDpiForWindow) {
        if (UINT dpi = getDpiForWindow(window)) return dpi;
    }
    HDC screen = GetDC(nullptr);
    UINT dpi = screen ? static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSY)) : 96u;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi ? dpi : 96u;
}
