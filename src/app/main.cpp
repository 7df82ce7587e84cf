#include <windows.h>
#include <commctrl.h>

#include <memory>

#include "app/command_line.h"
#include "app/main_window.h"
#include "app/startup.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES |
                                                       ICC_TAB_CLASSES | ICC_USEREX_CLASSES | ICC_LINK_CLASS |
                                                       ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    // The state of the whole process lives in the window object.
    auto window = std::make_unique<MainWindow>();
    if (!window->Create(ProgramFolder(), SplitCommandLineArguments(GetCommandLineW()))) {
        MessageBoxW(nullptr, L"Unable to create the main window.", kApplicationTitle, MB_OK | MB_ICONERROR);
        return 1;
    }
    window->Show(showCommand);
    return window->RunMessageLoop();
}
