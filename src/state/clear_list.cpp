#include "state/clear_list.h"

#include "state/app_state.h"
#include "system/host.h"

// ---- Clear ----------------------------------------------------------------

void ClearTodoList(AppState& app, Host& host, Sender sender) {
    // The list of a running job stays when the user presses C meanwhile.
    if (!(sender == Sender::Button && app.flags.BusyFlag)) {
        app.todo.Clear();
        host.ListChanged();
    }
    host.SetReportAlert(false);
    app.display.Colour = PanelColour::Idle;
    host.SetPanelColour(PanelColour::Idle);
    host.SetStatus(StatusPanel::First, kClearedStatusText);
    host.SetStatus(StatusPanel::Second, L"");
    host.SetProgress(0);
    app.flags.BreakFlag = false;
    host.ShowListHint(true);
    host.ProcessMessages();
    if (sender == Sender::Button) {
        app.report.Clear();
        host.ReportChanged();
    }
    // A moment for the cleared list to be seen before a preview that follows
    // at once fills it again.
    host.PauseForViewer(64);
}
