// The least a Windows program with a window does: it makes a top-level
// window, shows it minimised without taking the focus (as an unattended run
// does), destroys it and ends. The floor for a start of fendra.exe.
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    HWND window = CreateWindowExW(0, L"STATIC", L"bare window", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                  400, 300, nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    ShowWindow(window, SW_SHOWMINNOACTIVE);
    DestroyWindow(window);
    return 0;
}
