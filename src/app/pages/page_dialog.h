// The base of every page of the main window: a child dialog built from a
// template in memory, laid over the page area. A click on a button whose id
// is a command runs that command, which the frame hands to the page that
// owns it (OnCommand); other notifications go to the page. The object lives
// as long as the window; its dialog is built the first time the page is
// needed, so until then it has no controls. A page sees the frame through
// its PageHost only.
#pragma once

#include <windows.h>

#include <memory>
#include <string_view>
#include <vector>

#include "app/bindings.h"
#include "app/commands.h"
#include "app/pages/page_host.h"
#include "system/dialog_builder.h"
#include "system/host.h"
#include "system/window_base.h"

// Page templates are laid out in dialog units of this font (the frame
// makes it at its own DPI).
inline constexpr wchar_t kPageFontFace[] = L"MS Shell Dlg";
inline constexpr WORD kPagePointSize = 8;
// Room kept free at the right and lower edges of a page, in dialog units.
inline constexpr int kPageMargin = 4;

// How a control takes the room its dialog has beyond its design size: the
// shares (in hundredths) of the extra width by which it moves right and
// grows wider, and the same for the extra height.
struct Stretch {
    short moveX = 0;
    short growX = 0;
    short moveY = 0;
    short growY = 0;
};

// The controls of a dialog built from a template, placed in pixels from
// their places in dialog units with the base units of the font they are
// drawn with, so that the measure and the drawing are of one font, at the
// window's DPI. A control marked as lying beyond the design size counts for
// no size and stays at its place.
class ControlLayout {
public:
    // The places of the builder's items; their stretch is set by Set.
    void Take(const DialogBuilder& builder);
    // The stretch of the item added last to `builder`.
    void Set(const DialogBuilder& builder, Stretch stretch);
    void SetBeyond(const DialogBuilder& builder);
    // Finds the controls that the dialog made from the template.
    void Attach(HWND dialog);
    // Gives every control `font`, buttons and labels `captionFont` (controls
    // with fonts of their own get them back from their page afterwards).
    void SetFont(HFONT font, HFONT captionFont) const;
    // Width and height in pixels that hold every control with its margin.
    [[nodiscard]] SIZE Required(const DialogUnits& units) const;
    // Places the controls in a dialog of `width` by `height` pixels; the
    // controls beyond the design size at `designWidth` or further right.
    void Arrange(const DialogUnits& units, int width, int height, int designWidth) const;
    // The control made from item `index`, or null.
    [[nodiscard]] HWND ControlAt(size_t index) const { return index < controls_.size() ? controls_[index] : nullptr; }

private:
    struct Item {
        RECT place{};  // left, top, width, height in dialog units
        Stretch stretch;
        bool beyond = false;
        bool dropDown = false;
    };
    std::vector<Item> items_;
    std::vector<HWND> controls_;
};

class PageDialog : public DialogBase {
public:
    explicit PageDialog(PageHost& host) : host_(host) {}

    // Builds the page as a child of `parent`; false when the system refused.
    bool Create(HWND parent);
    [[nodiscard]] bool Built() const { return hwnd_ != nullptr; }
    [[nodiscard]] virtual Page Kind() const = 0;
    // The page takes this rectangle of its parent's client area; its
    // controls are placed for that size.
    virtual void Resize(const RECT& area);
    // Size in pixels that the page needs for its controls in the window's
    // page font; known also before the page is built.
    [[nodiscard]] virtual SIZE RequiredSize();
    // The window's fonts, DPI or look changed (also right after the page is
    // built): the controls take the page font, then the page gives its own
    // controls their fonts (OnFontsChanged).
    void ApplyPageFont();
    // The page became the shown page (after the page change's common steps).
    virtual void Shown() {}
    // A control of this page (also of the dialogs within it), or null (also
    // while the page is not built).
    [[nodiscard]] virtual HWND Find(ControlId id) const { return Control(id); }
    // The state was shown in the bound controls: what else the page shows of
    // it (enabled fields, labels, lists).
    virtual void StateShown() {}
    // A command that this page owns (commands.h), enabled now; the page is built.
    virtual void OnCommand(CommandId id) { (void)id; }
    // A folder dropped on the window while this page is shown, at `point`
    // in the frame's client coordinates.
    virtual void OnFolderDropped(const std::wstring& folder, POINT point) { (void)folder, (void)point; }

protected:
    // The page's template in dialog units.
    virtual void Build(DialogBuilder& builder) = 0;
    // After the controls exist: fill lists, set fonts and hints.
    virtual void OnInit() {}
    // The controls have the page font again (a DPI, font or look change):
    // fonts and sizes of the page's own.
    virtual void OnFontsChanged() {}
    // Places the page's controls in its client area; the pages with
    // controls of their own (child dialogs) place those too.
    virtual void Arrange(int width, int height);
    // The stretch of the item added last; marks the item as lying beyond
    // the design size.
    void StretchLast(const DialogBuilder& builder, Stretch stretch) { placement_.Set(builder, stretch); }
    void BeyondLast(const DialogBuilder& builder) { placement_.SetBeyond(builder); }
    [[nodiscard]] DialogUnits Units() const;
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

    // Whether a bold font draws the very glyphs of its regular weight (Wine's
    // Tahoma Bold does at most sizes).
    [[nodiscard]] static bool BoldDrawsAsRegular(HFONT bold);
    // Paints an owner-drawn label as a static would (the page's colours for
    // it, its font and text); with `overstrike` the text again a little to
    // the right, for a bold that draws as the regular.
    void DrawLabel(const DRAWITEMSTRUCT& draw, UINT format, bool overstrike) const;

    AppState& App() { return host_.State(); }
    // The to-do list carried out as Execute B does (the simple pages' Execute too).
    void ExecuteTodoList();
    PageHost& host_;
    ControlLayout placement_;

private:
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) final;
    // The page's template, built once for its size and its creation.
    DialogBuilder& Template();
    std::unique_ptr<DialogBuilder> template_;
};
