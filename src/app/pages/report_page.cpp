/*
 * Shows the report as text in one read-only edit that fills the page, with a background that can
 * switch to an alert colour. OnInit fills it from the state; later changes come through ShowLines,
 * SetPaneFont and SetAlert.
 */
#include "app/pages/report_page.h"


namespace {
constexpr COLORREF kAlertColour = RGB(255, 136, 34);
}  // namespace

void ReportPage::Build(DialogBuilder& b) {
    b.AddItem(DialogBuilder::ItemClass::Edit, L"", Id(ControlId::ReportPane),
              WS_TABSTOP | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL |
                  ES_AUTOHSCROLL,
              2, 2, 100, 100);
}

void ReportPage::OnInit() {
    // Zero lifts the edit's default text limit to its maximum.
    SendMessageW(Control(ControlId::ReportPane), EM_SETLIMITTEXT, 0, 0);
    alertBrush_.reset(CreateSolidBrush(kAlertColour));
    // Replaces the page font, which was given to all controls just before OnInit.
    SetPaneFont(host_.ListFont());
    ShowLines(App().report.lines);
}

void ReportPage::Resize(const RECT& area) {
    // The base sizes the dialog and places the pane from its template; the move below then
    // overrides that place. With a margin of 3, an area of 800 by 600 gives a pane of 794 by 594.
    PageDialog::Resize(area);
    const int margin = host_.Scale(3);
    MoveWindow(Control(ControlId::ReportPane), margin, margin, area.right - area.left - 2 * margin,
               area.bottom - area.top - 2 * margin, TRUE);
}

void ReportPage::ShowLines(const std::vector<std::wstring>& lines) {
    std::wstring text;
    for (const std::wstring& line : lines) {
        text += line;
        text += L"\r\n";
    }
    SetControlText(Control(ControlId::ReportPane), text);
}

void ReportPage::SetAlert(bool alert) {
    alert_ = alert;
    // The repaint makes the edit ask for its colours again, which is when alert_ takes effect.
    if (HWND pane = Control(ControlId::ReportPane)) InvalidateRect(pane, nullptr, TRUE);
}

void ReportPage::SetPaneFont(HFONT font) {
    SendMessageW(Control(ControlId::ReportPane), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

INT_PTR ReportPage::OnPageMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // A read-only edit asks for the static colours.
    if (message != WM_CTLCOLORSTATIC || reinterpret_cast<HWND>(lParam) != Control(ControlId::ReportPane))
        return FALSE;
    HDC dc = reinterpret_cast<HDC>(wParam);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    // This colours only the cells behind the text; the returned brush fills the rest, so both must
    // follow alert_. The edit doesn't take ownership of the brush, so alertBrush_ keeps it alive.
    SetBkColor(dc, alert_ ? kAlertColour : GetSysColor(COLOR_WINDOW));
    return reinterpret_cast<INT_PTR>(alert_ ? static_cast<HBRUSH>(alertBrush_.get()) : GetSysColorBrush(COLOR_WINDOW));
}
