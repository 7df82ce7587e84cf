#include "state/clear_list.h"

#include "state/app_state.h"
#include "system/host.h"

// ---- Clear ----------------------------------------------------------------

void ClearTodoList(ToDoList& list, ReportLog& report, RunFlags& flags, DisplayState& display, Host& host,
                   Origin origin) {
    // The list of a running job stays when the user presses C meanwhile.
    if (!(StartsFreshReport(origin) && flags.BusyFlag)) {
        list.Clear();
        host.Changed(kListPart);
    }
    ShowReportAlert(display, host, false);
    ShowPanelColour(display, host, PanelColour::Idle);
    ShowFirstPanel(display, host, kClearedStatusText);
    host.SetStatus(StatusPanel::Second, L"");
    host.SetProgress(0);
    flags.BreakFlag = false;
    ShowListHint(display, host, true);
    host.ProcessMessages();
    if (StartsFreshReport(origin)) {
        report.Clear();
        host.Changed(kReportPart);
    }
    // A moment for the cleared list to be seen before a preview that follows
    // at once fills it again.
    host.PauseForViewer(64);
}
