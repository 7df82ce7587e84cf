// The to-do list on screen: an owner-drawn list box that stores nothing. It
// holds no line, state or selection of its own (LBS_NODATA, single caret): it
// draws line i from the ToDoList, keeps the selection in the list's selected
// flags, and turns clicks and keys into model changes. A million lines show
// at once and cost the view no memory per line.
//
// Each row: a state picture (Disabled, Enabled, Reverse) from a picture strip,
// or a drawn check box when the pictures are off; then the text, split at
// its first tab into two columns, in the colours and styles its first
// characters and its state call for; a light line along its top edge.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <string_view>

#include "system/unique_handle.h"
#include "todo/todo_list.h"

inline constexpr wchar_t kTodoListHint[] =
    L"To-do list (Click icon to disable/ enable/ reverse copy),  Right-click=Menu";

// Colours of the rows, as red, green, blue.
namespace todo_colours {
inline constexpr COLORREF kDisabled = RGB(221, 221, 221);
inline constexpr COLORREF kReverse = RGB(246, 166, 118);
inline constexpr COLORREF kNavy = RGB(0, 0, 128);
inline constexpr COLORREF kMaroon = RGB(128, 0, 0);
inline constexpr COLORREF kGray = RGB(128, 128, 128);
inline constexpr COLORREF kSilver = RGB(192, 192, 192);
inline constexpr COLORREF kWarning = RGB(221, 221, 119);
inline constexpr COLORREF kFolderLabel = RGB(197, 227, 220);
inline constexpr COLORREF kOtherLabel = RGB(227, 220, 197);
inline constexpr COLORREF kTopLine = RGB(221, 221, 221);
}  // namespace todo_colours

enum TodoFontStyle : unsigned { kStyleBold = 1, kStyleUnderline = 2 };

// How one row looks, from its text, its state and whether it is selected:
// the state rules first, then the first rule of the line-start table.
struct TodoRowLook {
    COLORREF background;
    COLORREF text;
    unsigned fontStyle;  // TodoFontStyle bits
};
struct TodoBaseColours {
    COLORREF window = RGB(255, 255, 255);
    COLORREF windowText = RGB(0, 0, 0);
    COLORREF highlight = RGB(0, 120, 215);
    COLORREF highlightText = RGB(255, 255, 255);
};
[[nodiscard]] TodoRowLook RowLook(std::wstring_view line, LineState state, bool selected, const TodoBaseColours& base);

class TodoView {
public:
    // Design sizes at 96 DPI.
    static constexpr int kDesignOffset = 4;
    static constexpr int kDesignTabWidth = 310;
    static constexpr int kDesignFixedHeight = 15;
    static constexpr int kDesignPictureSize = 16;
    static constexpr int kDesignFallbackBox = 13;

    struct Events {
        // A click or Space on a line, after the view changed the model.
        std::function<void()> click;
        // The context menu, at a point in screen coordinates.
        std::function<void(POINT)> contextMenu;
    };

    explicit TodoView(ToDoList& list) : list_(list) {}
    TodoView(const TodoView&) = delete;
    TodoView& operator=(const TodoView&) = delete;
    ~TodoView();

    // Creates the list box as a child of `parent`. The parent passes the
    // list's WM_DRAWITEM and WM_MEASUREITEM on to DrawItem and ItemHeight.
    bool Create(HWND parent, int controlId, Events events);
    [[nodiscard]] HWND Handle() const { return hwnd_; }

    // The list's font (not owned); the item height follows it.
    void SetFont(HFONT font);
    // Sizes follow the monitor's DPI; the state pictures are made anew.
    void SetDpi(UINT dpi);
    // Pixel position of the second column from the text start; 0 switches it
    // off. Every resize of the list sets it to 45 per cent of its width.
    void SetTabWidth(int pixels);
    // Off: one column whatever the width (the plain look); on: the second
    // column at 45 per cent of the width again.
    void SetColumnsShown(bool shown);
    [[nodiscard]] int TabWidth() const { return tabWidth_; }
    // Off: the drawn check box instead of the pictures (the oldest Windows).
    void SetPicturesShown(bool shown);
    void SetFixedSize(bool fixedSize);
    void SetFlat(bool flat);
    // The hint over the list (shown again by Clear, hidden by a line click).
    void ShowHint(bool shown);

    // The list changed: take its line count, optionally bring a line into
    // view, and repaint.
    void Refresh(int visibleLine = -1);

    [[nodiscard]] int ItemHeight() const { return itemHeight_; }
    [[nodiscard]] int Offset() const { return offset_; }
    // Whether x (relative to the row's left edge) lies on the state picture.
    [[nodiscard]] bool InPictureArea(int x) const { return x >= offset_ && x < offset_ + itemHeight_ - 2; }

    // Draws one row as WM_DRAWITEM asks (also into any DC for printing).
    void DrawItem(const DRAWITEMSTRUCT& draw) const;
    // Draws line `index` into `rect` of `dc`.
    void DrawRow(HDC dc, const RECT& rect, int index, bool focused) const;

private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR self);
    LRESULT OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void OnButtonDown(int x, int y, bool control, bool shift);
    void OnDrag(int y, bool control);
    bool OnKeyDown(WPARAM key);
    void MoveCaret(int index, bool control, bool shift);
    void SelectRange(int from, int to, bool keepOthers);
    [[nodiscard]] int Caret() const;
    [[nodiscard]] int VisibleRows() const;
    void RebuildFonts();
    void RebuildPictures();
    void UpdateItemHeight();
    void DrawText(HDC dc, const RECT& rect, int x, std::wstring_view line, bool twoColumns) const;

    ToDoList& list_;
    Events events_;
    HWND hwnd_ = nullptr;
    HWND tooltip_ = nullptr;
    bool hintShown_ = true;  // kept for a view made later
    HFONT font_ = nullptr;
    // The list's font in bold, underlined, and both (index: TodoFontStyle bits).
    UniqueGdiObject styledFonts_[4];
    class StatePictures {
    public:
        explicit StatePictures(int size);
        StatePictures(const StatePictures&) = delete;
        StatePictures& operator=(const StatePictures&) = delete;
        ~StatePictures();
        // Picture 0 Disabled, 1 Enabled, 2 Reverse, its square's top left at x, y.
        void Draw(HDC target, int picture, int x, int y) const;

    private:
        int size_;
        HDC dc_ = nullptr;
        UniqueGdiObject bitmap_;
        HGDIOBJ old_ = nullptr;
    };
    // Nothing when the pictures are off (the drawn check box instead).
    std::unique_ptr<StatePictures> pictures_;
    UINT dpi_ = 96;
    int offset_ = kDesignOffset;
    int tabWidth_ = kDesignTabWidth;
    bool columnsShown_ = true;
    int pictureSize_ = kDesignPictureSize;
    int itemHeight_ = kDesignFixedHeight;
    int blankHeight_ = 13;
    bool picturesShown_ = true;
    bool fixedSize_ = true;
    bool flat_ = false;
    // Where Shift+click and Shift+arrows extend the selection from.
    int anchor_ = -1;
    // The left button went down on a row and is still held.
    bool dragging_ = false;
};
