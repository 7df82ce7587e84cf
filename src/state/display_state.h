// What the window shows beyond the job's values, as state: the engine sets it
// and tells the window through Host::Changed which parts changed; the window
// draws them then and is never read back. The window in turn copies what the
// person changes in it (the pane folders) into this state.
#pragma once

#include <string>
#include <string_view>

#include "system/host.h"
#include "system/side.h"

// Colour code of the to-do panel's frame.
enum class PanelColour { Idle, Listed, Alert, Done };

// Pages of the main window's page area, in tab order.
enum class Page { SimpleBack, SimpleSync, Manual, Batch, Options, Report, Help, Test };

enum class FilterTab { Main, Files, Dirs };

struct DisplayState {
    FilterTab shownFilterTab = FilterTab::Main;
    PanelColour Colour = PanelColour::Idle;  // kPanelColourPart
    // The page the engine brings to the front (kPagePart); the person may
    // have picked another since.
    Page pageToShow = Page::Manual;
    // The report pane's background: the Alert colour after a run with errors,
    // the window colour again when the list is cleared (kReportAlertPart).
    bool reportAlert = false;
    // The to-do list's hint: shown again by Clear, hidden by a line click
    // (kListHintPart).
    bool listHintShown = true;
    // The Report page's tab shows; it is hidden without Make Report (kTabsPart).
    bool reportTabShown = false;
    // The line the list scrolls to on the next kListPart notice; the window
    // takes it (sets it back to -1) when it shows it.
    int lineToShow = -1;
    // The folders of the two directory panes, as the person opened them.
    std::wstring leftPaneFolder;
    std::wstring rightPaneFolder;
    // What the engine last showed in the status bar's first panel: a batch
    // pass reports the summary that its last preview or execution left there.
    std::wstring firstPanelText;
    // An unattended run works out of sight and closes the main window at its
    // end, as its close box would (kWindowPart); the window acts on each once.
    bool minimiseRequested = false;
    bool closeRequested = false;

    [[nodiscard]] const std::wstring& PaneFolder(Side side) const {
        return side == Side::Left ? leftPaneFolder : rightPaneFolder;
    }
};

// The engine's side of the display state: each sets its part and tells the host.
inline void ShowPanelColour(DisplayState& display, Host& host, PanelColour colour) {
    display.Colour = colour;
    host.Changed(kPanelColourPart);
}
inline void ShowPage(DisplayState& display, Host& host, Page page) {
    display.pageToShow = page;
    host.Changed(kPagePart);
}
inline void ShowReportAlert(DisplayState& display, Host& host, bool alert) {
    display.reportAlert = alert;
    host.Changed(kReportAlertPart);
}
inline void ShowListHint(DisplayState& display, Host& host, bool shown) {
    display.listHintShown = shown;
    host.Changed(kListHintPart);
}
inline void ShowReportTab(DisplayState& display, Host& host) {
    display.reportTabShown = true;
    host.Changed(kTabsPart);
}
// The list changed; it scrolls so that `line` shows.
inline void ShowListLine(DisplayState& display, Host& host, int line) {
    display.lineToShow = line;
    host.Changed(kListPart);
}
inline void ShowFirstPanel(DisplayState& display, Host& host, std::wstring_view text) {
    display.firstPanelText = text;
    host.SetStatus(StatusPanel::First, text);
}
// An unattended run works out of sight, and ends by closing the main window.
inline void MinimiseApplication(DisplayState& display, Host& host) {
    display.minimiseRequested = true;
    host.Changed(kWindowPart);
}
inline void CloseMainWindow(DisplayState& display, Host& host) {
    display.closeRequested = true;
    host.Changed(kWindowPart);
}
