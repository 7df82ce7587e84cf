#include "state/busy_guard.h"

bool BusyGuard(RunFlags& flags, Host& host) {
    if (!flags.BusyFlag) return false;
    if (host.Ask(QuestionBox(kBusyQuestion, kStyleYesNoExclamation)) == kAnswerYes) return true;
    flags.BreakFlag = true;
    flags.BusyFlag = false;
    flags.CopyCancel = -1;
    flags.ChecksumAbort = 1;
    host.SetBusyCursor(false);
    return true;
}

void BreakRequest(RunFlags& flags, Host& host) {
    flags.BreakFlag = true;
    flags.CopyCancel = -1;
    flags.ChecksumAbort = 1;
    host.CloseWait();
}
