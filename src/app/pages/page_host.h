// What a page of the main window sees of the frame that holds it: the state,
// the Host for asking and progress, the DPI and the fonts, hints, the other
// pages, the commands, and RunOperation, the one way an operation starts from
// a page. Pages know nothing else of the frame (main_window.h), so that a new
// page is a new table entry (page_table.h) and a class of its own.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "app/bindings.h"
#include "app/commands.h"
#include "app/shell_state.h"
#include "system/dialog_builder.h"
#include "system/host.h"
#include "system/side.h"
#include "state/app_state.h"

class PageDialog;
struct MenuTable;

// An operation that a page starts. It returns whether the controls are to
// show the state again afterwards; false when it was cancelled or refused,
// so that the controls keep what the person typed.
using PageOperation = std::function<bool()>;

class PageHost {
public:
    virtual ~PageHost() = default;

    // The state of the process, and what the window shows beside it.
    virtual AppState& State() = 0;
    virtual ShellState& Shell() = 0;
    // Asking, status and progress: the Host the engine talks to.
    virtual Host& EngineHost() = 0;
    // The frame: owner of the dialogs a page opens; drops come in its client
    // coordinates.
    [[nodiscard]] virtual HWND Frame() const = 0;

    // DPI and fonts. Pages are laid out in dialog units of the page font.
    [[nodiscard]] virtual UINT Dpi() const = 0;
    [[nodiscard]] virtual int Scale(int designPixels) const = 0;
    [[nodiscard]] virtual HFONT PageFont() const = 0;
    [[nodiscard]] virtual HFONT CaptionFont() const = 0;
    [[nodiscard]] virtual HFONT WindowFont() const = 0;
    [[nodiscard]] virtual HFONT ListFont() const = 0;
    [[nodiscard]] virtual const DialogUnits& PageUnits() const = 0;
    // What lies further right shows only in a widened window.
    [[nodiscard]] virtual int DesignPageWidth() const = 0;
    // The fonts again, after an option changed them.
    virtual void RebuildFonts() = 0;

    // A tool tip for a control.
    virtual void SetHint(HWND control, std::wstring_view text) = 0;

    // Shows `page` as a click on its tab does.
    virtual void SelectPage(Page page) = 0;
    // The tabs follow the options and the state that make pages visible.
    virtual void UpdateTabs() = 0;
    // A page that is built already, else null; builds nothing.
    [[nodiscard]] virtual PageDialog* BuiltPage(Page page) const = 0;
    // A control of a page built so far (also of another page), or null.
    [[nodiscard]] virtual HWND FindControl(ControlId id) const = 0;
    // Opens a folder in a directory pane of the Manual page.
    virtual void OpenPaneFolder(Side side, const std::wstring& folder) = 0;
    // The to-do list is emptied and the frame becomes Idle (a pane clicked).
    virtual void EmptyListForNewFolder() = 0;

    // Runs a command as its button would; false when it is not enabled now.
    virtual bool RunCommand(CommandId id) = 0;
    // Opens a menu at a point in screen coordinates; the choice runs as a command.
    virtual void ShowMenuAt(const MenuTable& menu, POINT screen) = 0;
    // The controls into the state, the operation, and the state shown in the
    // controls again. While another operation runs, the busy guard asks
    // first and nothing of the state is touched. False when refused so.
    virtual bool RunOperation(const PageOperation& operation) = 0;
};
