#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/command_line.h"
#include "app/main_window.h"
#include "app/startup.h"

namespace {

// Appends the phase figures of this run (the benchmarks read them).
void WritePhaseLog(const wchar_t* path, const PhaseClock& phases) {
    if (FILE* file = _wfopen(path, L"ab")) {
        std::fputs(phases.Text().c_str(), file);
        std::fclose(file);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES |
                                                       ICC_TAB_CLASSES | ICC_USEREX_CLASSES | ICC_LINK_CLASS |
                                                       ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    // The state of the whole process lives in the window object.
    auto window = std::make_unique<MainWindow>();
    const wchar_t* phaseLog = _wgetenv(L"FENDRA_PHASE_LOG");
    if (phaseLog && *phaseLog) window->State().phases.Enable();
    if (!window->Create(ProgramFolder(), SplitCommandLineArguments(GetCommandLineW()))) {
        MessageBoxW(nullptr, L"Unable to create the main window.", kApplicationTitle, MB_OK | MB_ICONERROR);
        return 1;
    }
    window->Show(showCommand);
    const int exitCode = window->RunMessageLoop();
    if (phaseLog && *phaseLog) WritePhaseLog(phaseLog, window->State().phases);
    return exitCode;
}
