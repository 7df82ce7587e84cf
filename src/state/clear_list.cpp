#include "state/clear_list.h"

#include "state/app_state.h"
#include "system/host.h"

// ---- Clear ----------------------------------------------------------------

void ClearTodoList(ToDoList& list, ReportLog& report, RunFlags& flags, DisplayState& display, Host& host,
                   Origin origin) {
    // The list of a running job stays when the user presses C meanwhile.
    if (!(StartsFreshReport(origin) && flags.BusyFlag)) {
        list.Clear();
        host.ListChanged();
    }
    host.SetReportAlert(false);
    display.Colour = PanelColour::Idle;
    host.SetPanelColour(PanelColour::Idle);
    host.SetStatus(StatusPanel::First, kClearedStatusText);
    host.SetStatus(StatusPanel::Second, L"");
    host.SetProgress(0);
    flags.BreakFlag = false;
    host.ShowListHint(true);
    host.ProcessMessages();
    if (StartsFreshReport(origin)) {
        report.Clear();
        host.ReportChanged();
    }
    // A moment for the cleared list to be seen before a preview that follows
    // at once fills it again.
    host.PauseForViewer(64);
}
