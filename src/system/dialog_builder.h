// Builds a dialog template in memory (DLGTEMPLATE with DS_SETFONT and its
// DLGITEMTEMPLATE items, each DWORD-aligned) for DialogBoxIndirectParamW.
// Sizes and positions are in dialog units, so the layout follows the font
// and the DPI.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string_view>
#include <vector>

class DialogBuilder {
public:
    // Predefined control classes (their atoms in a template).
    enum class ItemClass : WORD {
        Button = 0x0080,
        Edit = 0x0081,
        Static = 0x0082,
        ListBox = 0x0083,
        ScrollBar = 0x0084,
        ComboBox = 0x0085
    };

    DialogBuilder(std::wstring_view caption, DWORD style, DWORD exStyle, short cx, short cy,
                  std::wstring_view fontFace = L"MS Shell Dlg", WORD pointSize = 8);

    void AddItem(ItemClass itemClass, std::wstring_view text, WORD id, DWORD style, short x, short y, short cx,
                 short cy, DWORD exStyle = 0);
    // An item of a registered window class given by name (common controls).
    void AddItem(std::wstring_view className, std::wstring_view text, WORD id, DWORD style, short x, short y,
                 short cx, short cy, DWORD exStyle = 0);
    void AddButton(std::wstring_view text, WORD id, short x, short y, short cx, short cy, bool isDefault);
    void AddStatic(std::wstring_view text, WORD id, short x, short y, short cx, short cy, DWORD extraStyle = 0);
    void AddEdit(std::wstring_view text, WORD id, short x, short y, short cx, short cy);
    // The dialog's height, for a layout that knows it only at its end.
    void SetHeight(short cy) { words_[kHeightWord] = static_cast<WORD>(cy); }
    // A static that shows an icon set later with STM_SETICON.
    void AddIconPlaceholder(WORD id, short x, short y);

    // The finished template; the pointer is DWORD-aligned and valid while the
    // builder lives and no item is added.
    [[nodiscard]] const DLGTEMPLATE* Template() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }
    [[nodiscard]] size_t SizeInBytes() const { return words_.size() * sizeof(WORD); }
    [[nodiscard]] int ItemCount() const { return static_cast<int>(itemOffsets_.size()); }
    // Byte offsets of the items within the template.
    [[nodiscard]] const std::vector<size_t>& ItemOffsetsForTesting() const { return itemOffsets_; }
    // Each item's place as given, in dialog units, in the order added.
    [[nodiscard]] const std::vector<RECT>& ItemPlaces() const { return places_; }
    // Whether item `index` is a drop-down list (its height is the open list's).
    [[nodiscard]] bool ItemIsDropDown(size_t index) const { return index < dropDowns_.size() && dropDowns_[index]; }

private:
    void BeginItem(std::wstring_view text, WORD id, DWORD style, short x, short y, short cx, short cy, DWORD exStyle);
    void EndItem(std::wstring_view text);
    void PushWord(WORD w) { words_.push_back(w); }
    void PushDword(DWORD d);
    void PushString(std::wstring_view s);
    void AlignToDword();

    // Index of the height (cy) in the template, in words: after style,
    // extended style, item count, x, y and width.
    static constexpr size_t kHeightWord = 8;
    // Kept as 16-bit words; the vector's storage is at least 4-aligned.
    std::vector<WORD> words_;
    std::vector<size_t> itemOffsets_;
    std::vector<RECT> places_;  // left, top, width, height
    std::vector<bool> dropDowns_;
};

// The dialog base units of a font, as the dialog manager takes them: the
// average width of the Latin letters and the character height. A layout in
// dialog units converted with them follows the font's own size and width.
struct DialogUnits {
    int baseX = 6;
    int baseY = 13;

    [[nodiscard]] static DialogUnits OfFont(HFONT font);
    [[nodiscard]] int X(int units) const { return MulDiv(units, baseX, 4); }
    [[nodiscard]] int Y(int units) const { return MulDiv(units, baseY, 8); }
    // A place given as left, top, width, height in dialog units, in pixels.
    [[nodiscard]] RECT ToPixels(const RECT& place) const;
};
