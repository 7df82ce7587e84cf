// The base of every page of the main window: a child dialog built from a
// template in memory, laid over the page area. A click on a button whose id
// is a command runs that command; other notifications go to the page. The
// object lives as long as the window; its dialog is built the first time the
// page is needed (main_window.h), so until then it has no controls.
#pragma once

#include <windows.h>

#include <string_view>

#include "app/bindings.h"
#include "app/commands.h"
#include "system/dialog_builder.h"
#include "system/host.h"
#include "system/window_base.h"

class MainWindow;
struct AppState;

// Page templates are laid out in dialog units of this font.
inline constexpr wchar_t kPageFontFace[] = L"MS Shell Dlg";
inline constexpr WORD kPagePointSize = 8;

class PageDialog : public DialogBase {
public:
    explicit PageDialog(MainWindow& window) : window_(window) {}

    // Builds the page as a child of `parent`; false when the system refused.
    bool Create(HWND parent);
    [[nodiscard]] bool Built() const { return hwnd_ != nullptr; }
    [[nodiscard]] virtual Page Kind() const = 0;
    [[nodiscard]] virtual std::wstring_view Caption() const = 0;
    // The page takes this rectangle of its parent's client area.
    virtual void Resize(const RECT& area);
    // The page became the shown page (after the page change's common steps).
    virtual void Shown() {}
    // A control of this page (also of the dialogs within it), or null (also
    // while the page is not built).
    [[nodiscard]] virtual HWND Find(ControlId id) const { return Control(id); }
    // The state was shown in the bound controls: what else the page shows of
    // it (enabled fields, labels, lists).
    virtual void StateShown() {}
    // The window's fonts or look changed (also right after the page is built).
    virtual void FontsChanged() {}

protected:
    // The page's template in dialog units.
    virtual void Build(DialogBuilder& builder) = 0;
    // After the controls exist: fill lists, set fonts and hints.
    virtual void OnInit() {}
    // Notifications of controls that are not commands; true when handled.
    virtual bool OnControl(WORD id, WORD code, HWND control) {
        (void)id, (void)code, (void)control;
        return false;
    }
    // Other messages (owner draw, colours, notifications); FALSE when not handled.
    virtual INT_PTR OnPageMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        (void)message, (void)wParam, (void)lParam;
        return FALSE;
    }

    // Null before the page is built (an item of no dialog would be looked
    // for among the top-level windows).
    [[nodiscard]] HWND Control(ControlId id) const { return hwnd_ ? Item(Id(id)) : nullptr; }
    [[nodiscard]] HWND Control(CommandId id) const { return hwnd_ ? Item(static_cast<int>(id)) : nullptr; }
    // Adds a button that runs a command, with the command's text.
    static void AddCommandButton(DialogBuilder& builder, CommandId id, short x, short y, short cx, short cy,
                                 DWORD extraStyle = 0);
    static void AddCheck(DialogBuilder& builder, std::wstring_view text, ControlId id, short x, short y, short cx,
                         DWORD extraStyle = 0);
    static void AddLabel(DialogBuilder& builder, std::wstring_view text, short x, short y, short cx,
                         ControlId id = ControlId{});
    static void AddEdit(DialogBuilder& builder, ControlId id, short x, short y, short cx, DWORD extraStyle = 0);

    AppState& App();
    MainWindow& window_;

private:
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) final;
};
