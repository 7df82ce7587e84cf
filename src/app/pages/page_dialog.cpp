/*
 * Gives the pages their common window handling. Create lets the derived page fill a template
 * through Build and then makes the window; WM_INITDIALOG arrives during that call and leads to
 * OnInit. Later, commands go to OnControl first and to the command table second, and other
 * messages go to OnPageMessage. The Add helpers keep the size and style of controls alike across
 * pages.
 */
#include "app/pages/page_dialog.h"

#include "app/main_window.h"

// The size of 100 by 100 is only a start, as Resize sets the real area. Returns false if the
// window could not be created.
bool PageDialog::Create(HWND parent) {
    DialogBuilder builder(L"", DS_CONTROL | WS_CHILD | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, 100, 100, kPageFontFace,
                          kPagePointSize);
    Build(builder);
    return CreateModeless(parent, builder) != nullptr;
}

void PageDialog::Resize(const RECT& area) {
    MoveWindow(hwnd_, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
}

AppState& PageDialog::App() { return window_.State(); }

// The command id doubles as the control id. That is why OnMessage can run a button's command
// without a handler in the page.
void PageDialog::AddCommandButton(DialogBuilder& builder, CommandId id, short x, short y, short cx, short cy,
                                  DWORD extraStyle) {
    builder.AddItem(DialogBuilder::ItemClass::Button, CommandText(id), static_cast<WORD>(id),
                    WS_TABSTOP | BS_PUSHBUTTON | extraStyle, x, y, cx, cy);
}

void PageDialog::AddCheck(DialogBuilder& builder, std::wstring_view text, ControlId id, short x, short y, short cx,
                          DWORD extraStyle) {
    builder.AddItem(DialogBuilder::ItemClass::Button, text, Id(id), WS_TABSTOP | BS_AUTOCHECKBOX | extraStyle, x, y,
                    cx, 10);
}

// Without an id the label gets 0xFFFF and cannot be told apart from other such labels.
void PageDialog::AddLabel(DialogBuilder& builder, std::wstring_view text, short x, short y, short cx, ControlId id) {
    builder.AddItem(DialogBuilder::ItemClass::Static, text, id == ControlId{} ? WORD(0xFFFF) : Id(id), SS_LEFT, x, y,
                    cx, 9);
}

void PageDialog::AddEdit(DialogBuilder& builder, ControlId id, short x, short y, short cx, DWORD extraStyle) {
    builder.AddItem(DialogBuilder::ItemClass::Edit, L"", Id(id), WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | extraStyle,
                    x, y, cx, 12);
}

INT_PTR PageDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            OnInit();
            return FALSE;  // the main window decides where the focus goes
        case WM_COMMAND: {
            const WORD id = LOWORD(wParam);
            const WORD code = HIWORD(wParam);
            HWND control = reinterpret_cast<HWND>(lParam);
            // The page comes first, so it can claim an id before the command lookup sees it.
            if (OnControl(id, code, control)) return TRUE;
            // Buttons, menu entries (no control) and accelerators run their command.
            if ((code == BN_CLICKED || !control) && FindCommand(id)) {
                RunCommand(window_, static_cast<CommandId>(id));
                return TRUE;
            }
            return FALSE;
        }
        default:
            return OnPageMessage(message, wParam, lParam);
    }
}
