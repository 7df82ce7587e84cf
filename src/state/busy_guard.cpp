#include "state/busy_guard.h"

bool BusyGuard(AppState& app, Host& host) {
    if (!app.flags.BusyFlag) return false;
    if (host.AskQuestion(kBusyQuestion, kStyleYesNoExclamation) == kAnswerYes) return true;
    app.flags.BreakFlag = true;
    app.flags.BusyFlag = false;
    app.flags.CopyCancel = -1;
    app.flags.ChecksumAbort = 1;
    host.SetBusyCursor(false);
    return true;
}

void BreakRequest(AppState& app, Host& host) {
    app.flags.BreakFlag = true;
    app.flags.CopyCancel = -1;
    app.flags.ChecksumAbort = 1;
    host.CloseWait();
}
