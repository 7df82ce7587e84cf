// Stands for a logged-in user's desktop during a benchmark: on Windows the
// desktop is always there, but a Wine session without a program running
// ends its desktop process, and the next program with a window then waits a
// quarter of a second for a new one. This program opens a hidden window, so
// that the desktop starts, and waits until the session is ended.
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    HWND window = CreateWindowExW(0, L"STATIC", L"desktop session", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                  instance, nullptr);
    if (!window) return 1;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}
