// DPI scaling of the windows and prompts: one place that knows the window's
// DPI (resolved at run time, with a fallback for systems without per-monitor
// awareness) and scales design pixels (at 96 DPI) to it.
#pragma once

#include <windows.h>

// DPI of the window's monitor; of the screen when `window` is null.
[[nodiscard]] UINT WindowDpi(HWND window);
// A length in design pixels (96 DPI) at `dpi`.
[[nodiscard]] inline int ScaleForDpi(int designPixels, UINT dpi) { return MulDiv(designPixels, static_cast<int>(dpi), 96); }
[[nodiscard]] inline int ScaleForWindow(int designPixels, HWND window) {
    return ScaleForDpi(designPixels, WindowDpi(window));
}
