// Finding what the window under test shows on this thread: a dialog or an
// open menu, for timers that answer them as a person would.
#pragma once

#include <windows.h>

#include <cwchar>

// The first visible window of this thread of the class: "#32770" for a
// dialog, "#32768" for an open menu. `enabledOnly` passes over one that a
// modal box above it disables.
inline HWND FindShownWindowOfThread(const wchar_t* className, bool enabledOnly) {
    struct Search {
        const wchar_t* className;
        bool enabledOnly;
        HWND found;
    } search{className, enabledOnly, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM p) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(p);
            wchar_t name[32] = {};
            GetClassNameW(w, name, 32);
            if (wcscmp(name, s.className) == 0 && IsWindowVisible(w) && (!s.enabledOnly || IsWindowEnabled(w))) {
                s.found = w;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}
