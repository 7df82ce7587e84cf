/*
 * Turns a page's in-memory template into a child dialog and keeps its controls placed and fonted
 * as the window changes. Template() runs the page's Build once and copies the item places into
 * placement_, so a page can be measured before it has a window. Create makes the dialog, and
 * WM_INITDIALOG then pairs the controls with those places, gives them fonts and calls OnInit, in
 * that order. Later Resize and ApplyPageFont work on the same pairing. Commands go out through
 * host_, other notifications to the page's own overrides.
 */
#include "app/pages/page_dialog.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "batch/batch_commands.h"
#include "system/unique_handle.h"

namespace {
// The closed height of a drop-down list, in dialog units.
constexpr LONG kDropDownHeight = 14;
}  // namespace

// Marks the item at the back of the list, so it has to be called right after the item is added and
// before the next one.
void ControlLayout::Set(const DialogBuilder& builder, Stretch stretch) {
    Take(builder);
    if (!items_.empty()) items_.back().stretch = stretch;
}

void ControlLayout::SetBeyond(const DialogBuilder& builder) {
    Take(builder);
    if (!items_.empty()) items_.back().beyond = true;
}

// May be run again as the template grows: resize keeps the existing entries, and only place and
// dropDown are rewritten, so a stretch or beyond mark set earlier survives.
void ControlLayout::Take(const DialogBuilder& builder) {
    const auto& places = builder.ItemPlaces();
    items_.resize(places.size());
    for (size_t i = 0; i < places.size(); ++i) {
        items_[i].place = places[i];
        items_[i].dropDown = builder.ItemIsDropDown(i);
    }
}

void ControlLayout::Attach(HWND dialog) {
    // The dialog manager makes the items in template order, each below the
    // ones before it.
    controls_.clear();
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        controls_.push_back(child);
    // Items and controls are matched by index alone. If the counts differ, every pairing is
    // dropped, and SetFont and Arrange then do nothing instead of moving the wrong controls.
    if (controls_.size() != items_.size()) controls_.clear();
}

void ControlLayout::SetFont(HFONT font, HFONT captionFont) const {
    for (HWND control : controls_) {
        wchar_t name[16] = {};
        GetClassNameW(control, name, 16);
        // Check boxes are of class Button too, so they also take the caption font.
        const bool caption = _wcsicmp(name, L"Button") == 0 || _wcsicmp(name, L"Static") == 0;
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(caption ? captionFont : font), FALSE);
    }
}

SIZE ControlLayout::Required(const DialogUnits& units) const {
    SIZE size{0, 0};
    for (const Item& item : items_) {
        if (item.beyond) continue;
        // In place, right and bottom hold width and height; ToPixels gives edges. A list 80 units
        // high when open counts as 14 here.
        RECT place = item.place;
        // A drop-down list's height in the template is that of its open list.
        if (item.dropDown) place.bottom = std::min<LONG>(place.bottom, kDropDownHeight);
        const RECT r = units.ToPixels(place);
        size.cx = std::max<LONG>(size.cx, r.right);
        size.cy = std::max<LONG>(size.cy, r.bottom);
    }
    size.cx += units.X(kPageMargin);
    size.cy += units.Y(kPageMargin);
    return size;
}

void ControlLayout::Arrange(const DialogUnits& units, int width, int height, int designWidth) const {
    const SIZE required = Required(units);
    // Never negative: in an area smaller than required the controls keep their design places and
    // are cut off, not squeezed together.
    const int extraX = std::max(0, width - static_cast<int>(required.cx));
    const int extraY = std::max(0, height - static_cast<int>(required.cy));
    for (size_t i = 0; i < controls_.size(); ++i) {
        const Item& item = items_[i];
        RECT r = units.ToPixels(item.place);
        const Stretch& s = item.stretch;
        if (!item.beyond) {
            // With 200 pixels of extra width, moveX 50 and growX 50 shift a control 100 to the
            // right and widen it by 100, so its right edge follows the whole 200.
            OffsetRect(&r, MulDiv(extraX, s.moveX, 100), MulDiv(extraY, s.moveY, 100));
            r.right += MulDiv(extraX, s.growX, 100);
            r.bottom += MulDiv(extraY, s.growY, 100);
        } else if (r.left < designWidth) {
            // Wholly beyond the right edge of a page of its design size.
            OffsetRect(&r, designWidth - r.left, 0);
        }
        // A drop-down list gets its full template height here, since that height sets how far it
        // opens. Nothing is repainted; Resize invalidates the whole page afterwards.
        MoveWindow(controls_[i], r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
    }
}

DialogBuilder& PageDialog::Template() {
    if (!template_) {
        template_ = std::make_unique<DialogBuilder>(L"", DS_CONTROL | WS_CHILD | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT,
                                                    100, 100, kPageFontFace, kPagePointSize);
        Build(*template_);
        // Build takes the places only when it sets a stretch or a beyond mark, so this picks up
        // the items added after the last such call.
        placement_.Take(*template_);
    }
    return *template_;
}

bool PageDialog::Create(HWND parent) { return CreateModeless(parent, Template()) != nullptr; }

DialogUnits PageDialog::Units() const { return host_.PageUnits(); }

SIZE PageDialog::RequiredSize() {
    // Called for its effect: it fills placement_, without which the size would be just the
    // margins.
    Template();
    return placement_.Required(Units());
}

void PageDialog::Resize(const RECT& area) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    MoveWindow(hwnd_, area.left, area.top, width, height, FALSE);
    Arrange(width, height);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void PageDialog::Arrange(int width, int height) {
    placement_.Arrange(Units(), width, height, host_.DesignPageWidth());
}

void PageDialog::ApplyPageFont() {
    if (!hwnd_) return;
    // The fonts are set for all controls first, because OnFontsChanged then puts back the ones the
    // page chooses itself.
    placement_.SetFont(host_.PageFont(), host_.CaptionFont());
    OnFontsChanged();
}

void PageDialog::ExecuteTodoList() {
    // None of them needs the Batch page's controls.
    host_.RunOperation([this] {
        ExecuteBatchList(App(), host_.EngineHost(), host_.Shell().sleepWhenDone);
        // True has the controls show the state again after the list has run.
        return true;
    });
}

// Renders a few letters in the given font and in a copy that differs only in weight, then compares
// the bitmaps byte for byte. False when the font can't be read or the copy can't be made.
bool PageDialog::BoldDrawsAsRegular(HFONT bold) {
    LOGFONTW regular{};
    if (!GetObjectW(bold, sizeof(regular), &regular)) return false;
    regular.lfWeight = FW_NORMAL;
    UniqueGdiObject plain(CreateFontIndirectW(&regular));
    auto glyphs = [](HFONT font) {
        std::vector<BYTE> bits;
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
        for (wchar_t letter : std::wstring_view(L"STegr")) {
            GLYPHMETRICS metrics{};
            // The call without a buffer only returns the size needed; it is 0 for a glyph with no
            // pixels, and the second call is then skipped.
            const DWORD size = GetGlyphOutlineW(dc, letter, GGO_BITMAP, &metrics, 0, nullptr, &identity);
            if (size == GDI_ERROR) continue;
            const size_t at = bits.size();
            bits.resize(at + size);
            if (size) GetGlyphOutlineW(dc, letter, GGO_BITMAP, &metrics, size, bits.data() + at, &identity);
            // Bitmap rows are padded to four bytes, so glyphs of different widths can take equally
            // many bytes; the width tells them apart.
            bits.push_back(static_cast<BYTE>(metrics.gmBlackBoxX));
        }
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        return bits;
    };
    return plain && glyphs(bold) == glyphs(static_cast<HFONT>(plain.get()));
}

void PageDialog::DrawLabel(const DRAWITEMSTRUCT& draw, UINT format, bool overstrike) const {
    HDC dc = draw.hDC;
    RECT r = draw.rcItem;
    // The page is asked just as a static control would ask it, so its handler can also set the
    // text colour in dc before the text is drawn.
    auto* brush = reinterpret_cast<HBRUSH>(
        SendMessageW(hwnd_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(draw.hwndItem)));
    FillRect(dc, &r, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
    const int length = GetWindowTextLengthW(draw.hwndItem);
    // One character more than the length, for the terminator; the resize then cuts the string to
    // what was really copied.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(draw.hwndItem, text.data(), length + 1)));
    auto* font = reinterpret_cast<HFONT>(SendMessageW(draw.hwndItem, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
    if (overstrike) {
        // About a stem's width more: a pixel at the sizes of the pages' text.
        LOGFONTW logical{};
        GetObjectW(font, sizeof(logical), &logical);
        // lfHeight is negative when it gives the character height, hence abs. A height of -11
        // gives 11 / 12 = 0, raised to 1 pixel; -36 gives 3.
        OffsetRect(&r, std::max(1, static_cast<int>(std::abs(logical.lfHeight)) / 12), 0);
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
    }
    // The font belongs to the control and must not stay selected in a device context that is only
    // lent for the drawing.
    SelectObject(dc, old);
}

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

void PageDialog::AddLabel(DialogBuilder& builder, std::wstring_view text, short x, short y, short cx, ControlId id) {
    // Labels without an id of their own share 0xFFFF, so they can't be looked up singly.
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
            placement_.Attach(hwnd_);
            placement_.SetFont(host_.PageFont(), host_.CaptionFont());
            OnInit();
            return FALSE;  // the main window decides where the focus goes
        case WM_COMMAND: {
            const WORD id = LOWORD(wParam);
            const WORD code = HIWORD(wParam);
            HWND control = reinterpret_cast<HWND>(lParam);
            // The page is asked first, so it can take over even a click on a button whose id is a
            // command.
            if (OnControl(id, code, control)) return TRUE;
            // Buttons, menu entries (no control) and accelerators run the
            // commands that this page owns.
            const Command* command = FindCommand(id);
            // A menu entry sends code 0, the same as BN_CLICKED, but an accelerator sends 1; the
            // test for no control lets it through. Commands of other pages are left unhandled.
            if ((code == BN_CLICKED || !control) && command && command->owner == Kind()) {
                host_.RunCommand(command->id);
                return TRUE;
            }
            return FALSE;
        }
        default:
            return OnPageMessage(message, wParam, lParam);
    }
}
