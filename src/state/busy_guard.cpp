#include "state/busy_guard.h"

bool BusyGuard(AppState& app, Host& host) {
    if (!app.run.BusyFlag) return false;
    if (host.Ask(QuestionBox(kBusyQuestion, kStyleYesNoExclamation)) == kAnswerYes) return true;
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
