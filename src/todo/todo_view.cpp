#include "todo/todo_view.h"

#include <windowsx.h>

#include <algorithm>

#include "system/caught.h"
#include "system/dpi.h"

namespace {

using namespace todo_colours;

// Uses the system's stock brush with a colour set on the DC, so there is no brush to create or
// delete for each fill.
void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    SetDCBrushColor(dc, colour);
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// A round-ended line of `width` pixels through the points.
void Stroke(HDC dc, const POINT* points, int count, int width, COLORREF colour) {
    LOGBRUSH brush{BS_SOLID, colour, 0};
    UniqueGdiObject pen(
        ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND, static_cast<DWORD>(width), &brush, 0, nullptr));
    // Declared after the pen and therefore destroyed before it, so the pen is out of the DC by the
    // time it is deleted.
    ScopedSelectObject select(dc, pen.get());
    Polyline(dc, points, count);
}

}  // namespace

// The three state pictures, drawn at `size` pixels so that they stay sharp
// at any DPI: an empty box (Disabled), a ticked box (Enabled) and a box with
// an arrow pointing left (Reverse: the copy goes from right to left). They
// lie side by side in one bitmap; each box is opaque and one pixel inside its
// square, so a row copies the box alone and keeps its own background around it.
TodoView::StatePictures::StatePictures(int size) : size_(size) {
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    // Made from the screen's DC, not from dc_: a new memory DC holds a monochrome bitmap, and one
    // compatible with it would have no colours.
    bitmap_.reset(CreateCompatibleBitmap(screen, 3 * size, size));
    ReleaseDC(nullptr, screen);
    // The DC's first bitmap is kept, because the destructor has to put it back.
    old_ = SelectObject(dc_, bitmap_.get());
    // Both widths grow with the picture but have a floor: size 16 gives a border of 1 and a stroke
    // of 2, size 32 gives 2 and 4.
    const int line = std::max(1, size / 16);
    const int stroke = std::max(2, size / 7);
    for (int picture = 0; picture < 3; ++picture) {
        const int left = picture * size;
        // The right and bottom edges are exclusive. At size 16 the second box covers x from 17 to
        // 30 and y from 1 to 14, which leaves one free pixel on each side of its square.
        const RECT box{left + 1, 1, left + size - 1, size - 1};
        FillSolid(dc_, box, RGB(112, 112, 112));
        const RECT inside{box.left + line, box.top + line, box.right - line, box.bottom - line};
        FillSolid(dc_, inside, picture == 2 ? RGB(255, 236, 222) : RGB(255, 255, 255));
        // Turns fractions of the square into pixels, rounded to the nearest. At size 16 the point
        // (0.26, 0.52) lies 4 to the right and 8 down.
        auto at = [size, left](double x, double y) {
            return POINT{left + static_cast<LONG>(x * size + 0.5), static_cast<LONG>(y * size + 0.5)};
        };
        if (picture == 1) {
            const POINT tick[] = {at(0.26, 0.52), at(0.43, 0.70), at(0.75, 0.30)};
            Stroke(dc_, tick, 3, stroke, RGB(0, 128, 0));
        } else if (picture == 2) {
            const POINT shaft[] = {at(0.30, 0.50), at(0.74, 0.50)};
            Stroke(dc_, shaft, 2, stroke, RGB(176, 64, 0));
            const POINT head[] = {at(0.48, 0.29), at(0.27, 0.50), at(0.48, 0.71)};
            Stroke(dc_, head, 3, stroke, RGB(176, 64, 0));
        }
    }
}

// The old bitmap goes back first, so that ours is no longer selected when bitmap_ deletes it after
// this body.
TodoView::StatePictures::~StatePictures() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
}

// Leaves out the one-pixel margin on all sides, which was never painted in the bitmap.
void TodoView::StatePictures::Draw(HDC target, int picture, int x, int y) const {
    BitBlt(target, x + 1, y + 1, size_ - 2, size_ - 2, dc_, picture * size_ + 1, 1, SRCCOPY);
}

namespace {

// The numbers are the positions in the picture strip, so they have to follow the order in which
// StatePictures draws.
int PictureOf(LineState state) {
    switch (state) {
        case LineState::Enabled: return 1;
        case LineState::Reverse: return 2;
        default: return 0;
    }
}

}  // namespace

// Starts from the selection or state colours and lets the line's kind change them. A disabled line
// for a new file gets the kDisabled background and kNavy text; selected, it keeps both highlight
// colours.
TodoRowLook RowLook(std::wstring_view line, LineState state, bool selected, const TodoBaseColours& base) {
    TodoRowLook look{selected ? base.highlight : base.window, selected ? base.highlightText : base.windowText, 0};
    if (!selected && state == LineState::Disabled) look.background = kDisabled;
    if (!selected && state == LineState::Reverse) look.background = kReverse;

    // The first rule whose start matches; comment, warning and label rows
    // keep their colours whatever their state and selection.
    const wchar_t type = LineType(line);
    const wchar_t qualifier = LineQualifier(line);
    if (type == kTypeCopy && qualifier == kQualifierNew) {
        if (!selected) look.text = kNavy;
    } else if (type == kTypeCopy && qualifier == kQualifierOverwriteNewer) {
        if (!selected) look.text = kMaroon;
    } else if (IsBlockEnd(line)) {
        // Tested before the warning and comment rules, because "# ==" also begins with the comment
        // character and would end up as an ordinary comment row.
        look = {kGray, RGB(255, 255, 255), kStyleBold};
    } else if (IsWarningLine(line)) {
        look.background = kWarning;
        look.text = kMaroon;
    } else if (type == kTypeLabel) {
        // Only the forward label's qualifier gets the first colour; the reverse pass's label gets
        // the other one.
        look.background = qualifier == kQualifierLabel ? kFolderLabel : kOtherLabel;
        look.text = RGB(0, 0, 0);
    } else if (type == kTypeComment) {
        look.background = kSilver;
        look.text = RGB(0, 0, 0);
    } else if (type == kTypeCreateDir) {
        // The create and delete kinds change the font alone, so the colours of state and selection
        // stay visible on them.
        look.fontStyle = kStyleBold;
    } else if (type == kTypeDeleteDir) {
        look.fontStyle = kStyleBold | kStyleUnderline;
    } else if (type == kTypeDeleteFile) {
        look.fontStyle = kStyleUnderline;
    }
    return look;
}

TodoView::~TodoView() {
    // The tooltip is owned by the parent window and may already have gone with it, hence the
    // IsWindow test.
    if (tooltip_ && IsWindow(tooltip_)) DestroyWindow(tooltip_);
    // WM_NCDESTROY clears hwnd_, so this runs only while the list box still exists. Without it the
    // window would go on calling a destroyed view.
    if (hwnd_) RemoveWindowSubclass(hwnd_, &TodoView::SubclassProc, 1);
}

bool TodoView::Create(HWND parent, int controlId, Events events) {
    events_ = std::move(events);
    dpi_ = WindowDpi(parent);
    // With LBS_NODATA the list box stores no items, only their count, which suits very long lists.
    // That style requires the owner-drawn fixed-height one.
    hwnd_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                            WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_OWNERDRAWFIXED | LBS_NODATA |
                                LBS_NOINTEGRALHEIGHT | LBS_NOTIFY,
                            0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)),
                            GetModuleHandleW(nullptr), nullptr);
    if (!hwnd_) return false;
    // The window stores the address of this object, so the view must stay where it is while the
    // window lives. Messages sent during creation do not come through here.
    SetWindowSubclass(hwnd_, &TodoView::SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this));

    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    if (tooltip_) {
        TTTOOLINFOW tool{};
        // The shorter structure size is accepted by older versions of the common controls too,
        // which reject the full one.
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        // The tool is the list box itself, named by its handle in uId, and the tooltip watches
        // that window's mouse messages on its own.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = parent;
        tool.uId = reinterpret_cast<UINT_PTR>(hwnd_);
        tool.lpszText = const_cast<wchar_t*>(kTodoListHint);
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        // Applies a choice made through ShowHint before the tooltip existed.
        ShowHint(hintShown_);
    }
    // Comes last because measuring the row height needs the window. A missing tooltip does not
    // make Create fail.
    SetDpi(dpi_);
    return true;
}

// Only the handle is kept, and drawing selects it again for each row, so the font has to stay
// valid until another one is set.
void TodoView::SetFont(HFONT font) {
    font_ = font;
    if (hwnd_) SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    RebuildFonts();
    UpdateItemHeight();
}

// Scales the offsets and pictures only; a font for the new DPI has to come through SetFont.
void TodoView::SetDpi(UINT dpi) {
    dpi_ = dpi;
    offset_ = ScaleForDpi(kDesignOffset, dpi);
    pictureSize_ = ScaleForDpi(kDesignPictureSize, dpi);
    RebuildPictures();
    UpdateItemHeight();
}

void TodoView::SetTabWidth(int pixels) {
    tabWidth_ = pixels;
    if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

void TodoView::SetColumnsShown(bool shown) {
    columnsShown_ = shown;
    RECT outer{};
    if (hwnd_) GetWindowRect(hwnd_, &outer);
    // The second column starts at 45 percent of the outer width: 800 pixels give 360. Before the
    // window exists the width is 0, and WM_SIZE sets the real value later.
    SetTabWidth(shown ? (outer.right - outer.left) * 45 / 100 : 0);
}

void TodoView::SetPicturesShown(bool shown) {
    picturesShown_ = shown;
    RebuildPictures();
    UpdateItemHeight();
}

void TodoView::SetFixedSize(bool fixedSize) {
    fixedSize_ = fixedSize;
    UpdateItemHeight();
}

void TodoView::SetFlat(bool flat) {
    flat_ = flat;
    if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

// Remembered even without a tooltip, so that Create can apply it.
void TodoView::ShowHint(bool shown) {
    hintShown_ = shown;
    if (tooltip_) SendMessageW(tooltip_, TTM_ACTIVATE, shown ? TRUE : FALSE, 0);
}

void TodoView::RebuildFonts() {
    // The old fonts go first. If font_ is missing or unreadable the slots stay empty, and DrawRow
    // falls back to the plain font.
    for (auto& f : styledFonts_) f.reset();
    LOGFONTW base{};
    if (!font_ || !GetObjectW(font_, sizeof(base), &base)) return;
    // The index is the combination of style bits: 1 and 2 are the single styles, 3 is both. Slot 0
    // stays empty because plain text uses font_ itself.
    for (unsigned style = 1; style < 4; ++style) {
        LOGFONTW styled = base;
        if (style & kStyleBold) styled.lfWeight = FW_BOLD;
        if (style & kStyleUnderline) styled.lfUnderline = TRUE;
        styledFonts_[style].reset(CreateFontIndirectW(&styled));
    }
}

void TodoView::RebuildPictures() {
    // An empty pointer is also the switch that makes UpdateItemHeight and DrawRow use the plain
    // check box.
    pictures_.reset(picturesShown_ ? new StatePictures(pictureSize_) : nullptr);
    if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

void TodoView::UpdateItemHeight() {
    if (!hwnd_) return;
    HDC dc = GetDC(hwnd_);
    {
        // The inner block ends the selection of the font before the DC is released.
        ScopedSelectObject select(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
        SIZE blank{};
        GetTextExtentPoint32W(dc, L" ", 1, &blank);
        blankHeight_ = blank.cy;
    }
    ReleaseDC(hwnd_, dc);
    itemHeight_ = blankHeight_;
    // The two extra pixels keep the picture off the row's edges: text 15 high with a picture of 16
    // gives rows of 18.
    if (pictures_)
        itemHeight_ = std::max(itemHeight_, pictureSize_ + 2);
    else if (fixedSize_)
        itemHeight_ = std::max(itemHeight_, ScaleForDpi(kDesignFixedHeight, dpi_));
    SendMessageW(hwnd_, LB_SETITEMHEIGHT, 0, itemHeight_);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void TodoView::Refresh(int visibleLine) {
    if (!hwnd_) return;
    const int count = list_.Count();
    // The count is set only when it differs. The caret is then placed again from the list's
    // focused line, where -1 means none.
    if (SendMessageW(hwnd_, LB_GETCOUNT, 0, 0) != count) {
        SendMessageW(hwnd_, LB_SETCOUNT, static_cast<WPARAM>(count), 0);
        SendMessageW(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(list_.FocusedIndex()), 0);
        // An anchor beyond the new end would start the next range at a line that no longer exists.
        if (anchor_ >= count) anchor_ = -1;
    }
    if (visibleLine >= 0 && visibleLine < count) {
        const int top = static_cast<int>(SendMessageW(hwnd_, LB_GETTOPINDEX, 0, 0));
        const int rows = VisibleRows();
        if (visibleLine < top)
            SendMessageW(hwnd_, LB_SETTOPINDEX, static_cast<WPARAM>(visibleLine), 0);
        else if (visibleLine >= top + rows)
            SendMessageW(hwnd_, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(0, visibleLine - rows + 1)), 0);
    }
    InvalidateRect(hwnd_, nullptr, TRUE);
}

// Gives 0 when there is no valid caret, in an empty list too, so a caller has to check the count
// before using the row.
int TodoView::Caret() const {
    const int caret = static_cast<int>(SendMessageW(hwnd_, LB_GETCARETINDEX, 0, 0));
    return caret >= 0 && caret < list_.Count() ? caret : 0;
}

int TodoView::VisibleRows() const {
    RECT client{};
    GetClientRect(hwnd_, &client);
    // Rows that are only partly visible do not count. The lower limits avoid a division by zero
    // and keep the result at 1 in a tiny window.
    return std::max(1, static_cast<int>(client.bottom / std::max(1, itemHeight_)));
}

// ---- Drawing --------------------------------------------------------------

void TodoView::DrawItem(const DRAWITEMSTRUCT& draw) const {
    // The system sends item -1 to have the focus drawn in an empty list box; there is no line to
    // paint then.
    if (static_cast<int>(draw.itemID) < 0) return;
    DrawRow(draw.hDC, draw.rcItem, static_cast<int>(draw.itemID), (draw.itemState & ODS_FOCUS) != 0);
}

void TodoView::DrawRow(HDC dc, const RECT& rect, int index, bool focused) const {
    const std::wstring& line = list_.Get(index);
    const LineState state = list_.GetState(index);
    const bool selected = list_.IsSelected(index);
    TodoBaseColours base{GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_HIGHLIGHT),
                         GetSysColor(COLOR_HIGHLIGHTTEXT)};
    const int height = rect.bottom - rect.top;
    // RestoreDC takes back the font, text colour and background mode together, so no single one
    // has to be remembered.
    const int savedDc = SaveDC(dc);
    // Otherwise the text would paint its own background over the row's colour.
    SetBkMode(dc, TRANSPARENT);

    if (pictures_) {
        const TodoRowLook look = RowLook(line, state, selected, base);
        FillSolid(dc, rect, look.background);
        pictures_->Draw(dc, PictureOf(state), rect.left + offset_, rect.top + (height - pictureSize_) / 2);
        // Style 0 and a font that could not be created both end up with the normal font.
        HGDIOBJ font = look.fontStyle ? styledFonts_[look.fontStyle].get() : nullptr;
        SelectObject(dc, font ? font : (font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT)));
        SetTextColor(dc, look.text);
        DrawText(dc, rect, rect.left + offset_ + pictureSize_ + offset_, line, true);
        // Drawn last, so that neither the row's fill nor its text covers the line.
        FillSolid(dc, RECT{rect.left, rect.top, rect.right, rect.top + 1}, kTopLine);
    } else {
        // The plain check box of the oldest systems: no colour rules.
        FillSolid(dc, rect, selected ? base.highlight : base.window);
        RECT box;
        if (fixedSize_) {
            const int side = ScaleForDpi(kDesignFallbackBox, dpi_);
            box.left = rect.left + offset_;
            box.top = rect.top + (height - side) / 2;
            box.right = box.left + side;
            box.bottom = box.top + side;
        } else {
            // Width and height are both the row height less 2, which keeps the box square: a row
            // of 18 gives 16 by 16.
            box = RECT{rect.left + offset_, rect.top + 1, rect.left + offset_ + height - 2, rect.bottom - 1};
        }
        UINT style = DFCS_BUTTONCHECK;
        if (state == LineState::Enabled) style |= DFCS_CHECKED;
        // Replaces the style instead of adding to it: a checked three-state box looks different
        // from the plain tick of an enabled line.
        if (state == LineState::Reverse) style = DFCS_BUTTON3STATE | DFCS_CHECKED;
        if (flat_) style |= DFCS_FLAT;
        DrawFrameControl(dc, &box, DFC_BUTTON, style);
        SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
        SetTextColor(dc, selected ? base.highlightText : base.windowText);
        DrawText(dc, rect, box.right + offset_, line, false);
    }
    RestoreDC(dc, savedDc);
    // The focus frame inverts the pixels beneath it, so it has to come after everything else in
    // the row.
    if (focused) DrawFocusRect(dc, &rect);
}

void TodoView::DrawText(HDC dc, const RECT& rect, int x, std::wstring_view line, bool twoColumns) const {
    const int y = rect.top + (rect.bottom - rect.top - blankHeight_) / 2;
    const std::size_t tab = line.find(kExactPartsMark);
    if (twoColumns && tabWidth_ != 0 && tab != std::wstring_view::npos) {
        SIZE before{};
        GetTextExtentPoint32W(dc, line.data(), static_cast<int>(tab), &before);
        // The second column is used only if the left text fits. With a width of 360, a left text
        // of 300 puts the rest at 360; one of 400 would run into it and is drawn as a single run
        // instead.
        if (before.cx <= tabWidth_) {
            ExtTextOutW(dc, x, y, ETO_CLIPPED, &rect, line.data(), static_cast<UINT>(tab), nullptr);
            const std::wstring_view after = line.substr(tab + 1);
            ExtTextOutW(dc, x + tabWidth_, y, ETO_CLIPPED, &rect, after.data(), static_cast<UINT>(after.size()),
                        nullptr);
            return;
        }
    }
    // One run, without the tab.
    std::wstring text(line);
    // ExtTextOutW does not expand a TAB, so it is taken out of the copy.
    if (tab != std::wstring_view::npos) text.erase(tab, 1);
    ExtTextOutW(dc, x, y, ETO_CLIPPED, &rect, text.data(), static_cast<UINT>(text.size()), nullptr);
}

// ---- Mouse and keys -------------------------------------------------------

LRESULT CALLBACK TodoView::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR self) {
    try {
        return reinterpret_cast<TodoView*>(self)->OnMessage(hwnd, message, wParam, lParam);
    } catch (...) {
        // Nothing may unwind through the system's code.
        LogCaughtException(L"the to-do list view");
        return 0;
    }
}

LRESULT TodoView::OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // A double click counts as another press, so that two quick clicks on the state icon move
        // the state on twice.
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            OnButtonDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), (wParam & MK_CONTROL) != 0,
                         (wParam & MK_SHIFT) != 0);
            return 0;
        case WM_MOUSEMOVE:
            // Dragging with the button held selects from the anchor to the row under the mouse.
            if (dragging_ && (wParam & MK_LBUTTON)) {
                OnDrag(GET_Y_LPARAM(lParam), (wParam & MK_CONTROL) != 0);
                return 0;
            }
            break;
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            // The view selects on its own; the list box must not track the mouse.
            if (dragging_) {
                // Cleared before the release, because ReleaseCapture sends WM_CAPTURECHANGED
                // straight back here; with the flag down, that inner call does nothing.
                dragging_ = false;
                if (GetCapture() == hwnd) ReleaseCapture();
            }
            return 0;
        case WM_KEYDOWN:
            if (OnKeyDown(wParam)) return 0;
            break;
        case WM_CHAR:
            // Space was handled as a key press already, so its character does not reach the list
            // box.
            if (wParam == L' ') return 0;
            break;
        case WM_CONTEXTMENU: {
            POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // A position of -1 means that the menu was asked for by keyboard, so there is no mouse
            // point to use.
            if (lParam == -1) {
                // From the keyboard: at the caret's row.
                RECT row{};
                SendMessageW(hwnd, LB_GETITEMRECT, static_cast<WPARAM>(Caret()), reinterpret_cast<LPARAM>(&row));
                at = POINT{row.left + offset_, row.bottom};
                ClientToScreen(hwnd, &at);
            }
            if (events_.contextMenu) events_.contextMenu(at);
            return 0;
        }
        case WM_SIZE: {
            RECT outer{};
            GetWindowRect(hwnd, &outer);
            // The column is a share of the width and has to be worked out again for each new size.
            SetTabWidth(columnsShown_ ? (outer.right - outer.left) * 45 / 100 : 0);
            break;
        }
        case WM_NCDESTROY:
            // This is the window's last message. Clearing hwnd_ makes the destructor and the
            // setters leave the dead window alone, while the call below still uses the handle
            // passed in.
            RemoveWindowSubclass(hwnd, &TodoView::SubclassProc, 1);
            hwnd_ = nullptr;
            break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

void TodoView::OnButtonDown(int x, int y, bool control, bool shift) {
    // The list box never sees the press, so it cannot take the focus by itself.
    SetFocus(hwnd_);
    if (y < 0) return;
    const int top = static_cast<int>(SendMessageW(hwnd_, LB_GETTOPINDEX, 0, 0));
    // Counts whole rows from the top one: with row 10 on top and rows of 18, y = 50 falls on row
    // 12. A press below the last line is ignored.
    const int index = top + y / std::max(1, itemHeight_);
    if (index >= list_.Count()) return;

    // Shift leaves the anchor where it is, so that a further Shift click spans a new range from
    // the same start.
    if (shift && anchor_ >= 0) {
        SelectRange(anchor_, index, control);
    } else if (control) {
        list_.SetSelected(index, !list_.IsSelected(index));
        anchor_ = index;
    } else {
        list_.ClearSelection();
        list_.SetSelected(index, true);
        anchor_ = index;
    }
    // Only the clicked line changes its state, even when several are selected.
    if (InPictureArea(x))
        list_.CycleLineState(index);
    else
        list_.FocusLine(index);
    // Setting the selection by message does not make the list box notify its parent, which is why
    // the click event is raised separately.
    SendMessageW(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    InvalidateRect(hwnd_, nullptr, FALSE);
    dragging_ = true;
    // With the mouse captured, moves outside the window still arrive and can scroll the list.
    SetCapture(hwnd_);
    if (events_.click) events_.click();
}

void TodoView::OnDrag(int y, bool control) {
    const int count = list_.Count();
    if (count == 0 || anchor_ < 0) return;
    const int top = static_cast<int>(SendMessageW(hwnd_, LB_GETTOPINDEX, 0, 0));
    // Above or below the list it scrolls one row at a time.
    const int row = y < 0 ? top - 1 : top + y / std::max(1, itemHeight_);
    // Keeps the row inside the list, so dragging above row 0 stays at 0 and dragging below the end
    // stays at the last line.
    const int index = std::clamp(row, 0, count - 1);
    // Nothing to do while the mouse stays in the same row. Above the window the test is skipped.
    if (index == Caret() && y >= 0) return;
    // The range is built anew from the anchor each time, so without Control, dragging back
    // deselects the rows left behind.
    SelectRange(anchor_, index, control);
    SendMessageW(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    list_.FocusLine(index);
    InvalidateRect(hwnd_, nullptr, FALSE);
}

// Returns true for a key dealt with here; the rest go on to the list box.
bool TodoView::OnKeyDown(WPARAM key) {
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const int count = list_.Count();
    const int caret = Caret();
    int target;
    switch (key) {
        case VK_SPACE:
            // Needed because Caret gives 0 for an empty list too.
            if (count == 0) return true;
            if (control) {
                list_.SetSelected(caret, !list_.IsSelected(caret));
                anchor_ = caret;
                list_.FocusLine(caret);
            } else {
                // Space alone changes the state and focus but not the selection or the anchor.
                list_.CycleLineState(caret);
            }
            InvalidateRect(hwnd_, nullptr, FALSE);
            if (events_.click) events_.click();
            return true;
        case 'A':
            if (!control) return false;
            for (int i = 0; i < count; ++i) list_.SetSelected(i, true);
            InvalidateRect(hwnd_, nullptr, FALSE);
            return true;
        case VK_UP: target = caret - 1; break;
        case VK_DOWN: target = caret + 1; break;
        // A page is one row less than what is visible, so one row stays in view as a guide: with
        // 10 visible rows, Page Down takes the caret from 30 to 39.
        case VK_PRIOR: target = caret - (VisibleRows() - 1); break;
        case VK_NEXT: target = caret + (VisibleRows() - 1); break;
        case VK_HOME: target = 0; break;
        case VK_END: target = count - 1; break;
        default: return false;
    }
    // With no lines the upper limit of the clamp would be -1, below the lower one, which
    // std::clamp does not allow.
    if (count == 0) return true;
    MoveCaret(std::clamp(target, 0, count - 1), control, shift);
    return true;
}

void TodoView::MoveCaret(int index, bool control, bool shift) {
    if (shift) {
        // Read before the caret moves, so that the range starts at the row the user comes from.
        if (anchor_ < 0) anchor_ = Caret();
        SelectRange(anchor_, index, control);
    } else if (!control) {
        list_.ClearSelection();
        list_.SetSelected(index, true);
        anchor_ = index;
    }
    // Control alone moves the caret and leaves the selection as it is.
    SendMessageW(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    list_.FocusLine(index);
    InvalidateRect(hwnd_, nullptr, FALSE);
    if (events_.click) events_.click();
}

// Works in both directions and includes both ends, so the anchor may lie above or below the target
// row.
void TodoView::SelectRange(int from, int to, bool keepOthers) {
    if (!keepOthers) list_.ClearSelection();
    for (int i = std::min(from, to); i <= std::max(from, to); ++i) list_.SetSelected(i, true);
}
