#include "app/run_flags.h"

#include "system/launch.h"

bool BusyGuard(AppState& app, Host& host) {
    if (!app.run.BusyFlag) return false;
    if (host.AskQuestion(kBusyQuestion, kStyleYesNoExclamation) == kAnswerYes) return true;
    app.run.BreakFlag = true;
    app.run.BusyFlag = false;
    app.run.CopyCancel = -1;
    app.run.ChecksumAbort = 1;
    host.SetBusyCursor(false);
    return true;
}

void BreakRequest(AppState& app, Host& host) {
    app.run.BreakFlag = true;
    app.run.CopyCancel = -1;
    app.run.ChecksumAbort = 1;
    host.CloseWait();
}

CloseDecision FormCloseQuery(AppState& app, Host& host, int dice) {
    CloseDecision decision;
    if (BusyGuard(app, host)) return decision;
    decision.allowed = true;
    decision.startVersionCheck = app.options.CheckUpdate && dice == 2;
    return decision;
}

std::wstring VersionCheckerPath(const AppState& app) { return app.run.ExeFolder + L"\\tidings.exe"; }

void StartVersionCheckOnClose(const AppState& app) { OpenWithShell(VersionCheckerPath(app), L"/@"); }

void FormClose(AppState& app, Host& host) {
    host.SetBusyCursor(false);
    app.run.BreakFlag = true;
    app.run.BusyFlag = false;
    host.CloseWait();
}
