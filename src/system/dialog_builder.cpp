/*
 * The template grows as one array of 16-bit words: the constructor writes the dialog header, and
 * each added item is appended behind it. The AddItem overloads call BeginItem, write the window
 * class and then call EndItem, because the format wants the class between the item's id and its
 * text. Offsets, places and drop-down flags are recorded alongside, one entry per item in the same
 * order. DialogUnits separately measures a font to turn such places into pixels.
 */
#include "system/dialog_builder.h"

#include <commctrl.h>

namespace {
// Index of the item count (cdit) in the template, in words: after style and
// extended style.
constexpr size_t kItemCountWord = 4;
}  // namespace

DialogBuilder::DialogBuilder(std::wstring_view caption, DWORD style, DWORD exStyle, short cx, short cy,
                             std::wstring_view fontFace, WORD pointSize) {
    words_.reserve(512);
    // DS_SETFONT tells the system that a point size and a face name follow the caption. They are
    // written below in any case, so the flag must be set for the template to be read correctly.
    PushDword(style | DS_SETFONT);
    PushDword(exStyle);
    PushWord(0);  // cdit, counted as items are added
    PushWord(0);  // x, y: the prompts centre themselves
    PushWord(0);
    PushWord(static_cast<WORD>(cx));
    PushWord(static_cast<WORD>(cy));
    PushWord(0);  // no menu
    PushWord(0);  // the standard dialog class
    PushString(caption);
    PushWord(pointSize);
    PushString(fontFace);
}

void DialogBuilder::PushDword(DWORD d) {
    // Low word first, which is how a DWORD lies in memory on Windows.
    PushWord(LOWORD(d));
    PushWord(HIWORD(d));
}

void DialogBuilder::PushString(std::wstring_view s) {
    for (wchar_t c : s) PushWord(static_cast<WORD>(c));
    PushWord(0);
}

void DialogBuilder::AlignToDword() {
    // An odd number of words ends halfway through a DWORD, so one zero word fills it up.
    if (words_.size() % 2) PushWord(0);
}

void DialogBuilder::BeginItem(std::wstring_view, WORD id, DWORD style, short x, short y, short cx, short cy,
                              DWORD exStyle) {
    AlignToDword();
    // Taken after the alignment, so that the offset points at the item and not at its padding.
    itemOffsets_.push_back(words_.size() * sizeof(WORD));
    places_.push_back(RECT{x, y, cx, cy});
    PushDword(style | WS_CHILD | WS_VISIBLE);
    PushDword(exStyle);
    PushWord(static_cast<WORD>(x));
    PushWord(static_cast<WORD>(y));
    PushWord(static_cast<WORD>(cx));
    PushWord(static_cast<WORD>(cy));
    PushWord(id);
}

void DialogBuilder::EndItem(std::wstring_view text) {
    PushString(text);
    PushWord(0);  // no creation data
    // Updated with each item, so the count in the template is right after every add and no closing
    // call is needed.
    words_[kItemCountWord] = static_cast<WORD>(itemOffsets_.size());
}

void DialogBuilder::AddItem(ItemClass itemClass, std::wstring_view text, WORD id, DWORD style, short x, short y,
                            short cx, short cy, DWORD exStyle) {
    BeginItem(text, id, style, x, y, cx, cy, exStyle);
    dropDowns_.push_back(itemClass == ItemClass::ComboBox);
    // 0xFFFF announces that a predefined class atom follows in place of a class name.
    PushWord(0xFFFF);
    PushWord(static_cast<WORD>(itemClass));
    EndItem(text);
}

void DialogBuilder::AddItem(std::wstring_view className, std::wstring_view text, WORD id, DWORD style, short x,
                            short y, short cx, short cy, DWORD exStyle) {
    BeginItem(text, id, style, x, y, cx, cy, exStyle);
    dropDowns_.push_back(className == WC_COMBOBOXEXW);
    PushString(className);
    EndItem(text);
}

void DialogBuilder::AddButton(std::wstring_view text, WORD id, short x, short y, short cx, short cy, bool isDefault) {
    AddItem(ItemClass::Button, text, id, WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), x, y, cx, cy);
}

void DialogBuilder::AddStatic(std::wstring_view text, WORD id, short x, short y, short cx, short cy,
                              DWORD extraStyle) {
    // SS_NOPREFIX shows an ampersand as written instead of underlining the next letter.
    AddItem(ItemClass::Static, text, id, SS_LEFT | SS_NOPREFIX | extraStyle, x, y, cx, cy);
}

void DialogBuilder::AddEdit(std::wstring_view text, WORD id, short x, short y, short cx, short cy) {
    AddItem(ItemClass::Edit, text, id, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, x, y, cx, cy);
}

void DialogBuilder::AddIconPlaceholder(WORD id, short x, short y) {
    AddItem(ItemClass::Static, L"", id, SS_ICON, x, y, 0, 0);
}

DialogUnits DialogUnits::OfFont(HFONT font) {
    DialogUnits units;
    HDC dc = GetDC(nullptr);
    if (!dc) return units;
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    SIZE size{};
    static constexpr wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    if (GetTextMetricsW(dc, &metrics) && GetTextExtentPoint32W(dc, kLetters, 52, &size)) {
        // The extent covers 52 letters, so dividing by 26 gives twice the average width; adding 1
        // and halving rounds it. 340 pixels give 13, then 7.
        units.baseX = static_cast<int>((size.cx / 26 + 1) / 2);
        units.baseY = static_cast<int>(metrics.tmHeight);
    }
    // The device context must get its former object back before it is released.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    if (units.baseX < 1) units.baseX = 1;
    if (units.baseY < 1) units.baseY = 1;
    return units;
}

RECT DialogUnits::ToPixels(const RECT& place) const {
    const int left = X(place.left);
    const int top = Y(place.top);
    // In `place`, right and bottom hold width and height, so they are scaled and then added to the
    // corner.
    return RECT{left, top, left + X(place.right), top + Y(place.bottom)};
}
