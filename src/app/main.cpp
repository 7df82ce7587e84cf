#include <windows.h>

#include <chrono>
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

// How long the process took to reach its first line: from its creation
// (loading the program and its DLLs, the system's set-up) until now.
std::chrono::steady_clock::duration TimeSinceProcessCreation() {
    FILETIME created{}, exited{}, kernel{}, user{}, now{};
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return {};
    GetSystemTimePreciseAsFileTime(&now);
    const auto ticks = [](const FILETIME& t) {
        return static_cast<long long>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
    };
    const long long hundredNs = ticks(now) - ticks(created);
    if (hundredNs <= 0) return {};
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::nanoseconds(hundredNs * 100));
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    // Before anything touches a drive (start-up looks at the backup folder
    // and the removable drive): a drive without its medium fails the call
    // instead of raising the system's box, which no unattended wait closes.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    const wchar_t* phaseLog = _wgetenv(L"FENDRA_PHASE_LOG");
    const auto loading = TimeSinceProcessCreation();
    const auto started = PhaseClock::Clock::now();

    // The state of the whole process lives in the window object.
    auto window = std::make_unique<MainWindow>();
    if (phaseLog && *phaseLog) window->State().phases.Enable(loading, PhaseClock::Clock::now() - started);
    if (!window->Create(ProgramFolder(), SplitCommandLineArguments(GetCommandLineW()))) {
        MessageBoxW(nullptr, L"Unable to create the main window.", kApplicationTitle, MB_OK | MB_ICONERROR);
        return 1;
    }
    window->Show(showCommand);
    const int exitCode = window->RunMessageLoop();
    if (phaseLog && *phaseLog) WritePhaseLog(phaseLog, window->State().phases);
    return exitCode;
}
