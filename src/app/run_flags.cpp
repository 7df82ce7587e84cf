#include "app/run_flags.h"

#include "system/launch.h"

CloseDecision DecideClose(AppState& app, Host& host, int dice) {
    CloseDecision decision;
    if (BusyGuard(app.flags, host)) return decision;
    decision.allowed = true;
    // Never at the end of an unattended run: its box would wait on a screen
    // that nobody watches.
    decision.startVersionCheck = app.options.CheckUpdate && dice == 2 && app.flags.QuietLevel != 2;
    return decision;
}

std::wstring VersionCheckerPath(const AppState& app) { return app.environment.ExeFolder + L"\\tidings.exe"; }

void StartVersionCheckOnClose(const AppState& app) { OpenWithShell(VersionCheckerPath(app), L"/@"); }

void StopForClosing(AppState& app, Host& host) {
    host.SetBusyCursor(false);
    app.flags.BreakFlag = true;
    app.flags.BusyFlag = false;
    host.CloseWait();
}
