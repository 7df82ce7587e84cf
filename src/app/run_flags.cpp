#include "app/run_flags.h"

#include "system/launch.h"

CloseDecision DecideClose(RunFlags& flags, const ProgramOptions& options, Host& host, int dice) {
    CloseDecision decision;
    if (BusyGuard(flags, host)) return decision;
    decision.allowed = true;
    // Never at the end of an unattended run: its box would wait on a screen
    // that nobody watches.
    decision.startVersionCheck = options.CheckUpdate && dice == 2 && flags.QuietLevel != 2;
    return decision;
}

std::wstring VersionCheckerPath(const Environment& environment) { return environment.ExeFolder + L"\\tidings.exe"; }

void StartVersionCheckOnClose(const Environment& environment) {
    OpenWithShell(VersionCheckerPath(environment), L"/@");
}

void StopForClosing(RunFlags& flags, Host& host) {
    host.SetBusyCursor(false);
    flags.BreakFlag = true;
    flags.BusyFlag = false;
    host.CloseWait();
}
