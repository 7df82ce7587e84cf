// The to-do list view on a real list box: rows drawn into a bitmap and read
// back pixel by pixel, and clicks and keys sent to the real control.
#include "todo/todo_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "state/app_state.h"

namespace {

// The list's colours as a person sees them, written out here rather than
// taken from the view's table, so that a changed table shows.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// Row backgrounds for the Disabled and Reverse states; an enabled ordinary row is white.
constexpr COLORREF kDisabled = RGB(221, 221, 221);
constexpr COLORREF kReverse = RGB(246, 166, 118);
constexpr COLORREF kNavy = RGB(0, 0, 128);
constexpr COLORREF kMaroon = RGB(128, 0, 0);
constexpr COLORREF kGray = RGB(128, 128, 128);
constexpr COLORREF kSilver = RGB(192, 192, 192);
constexpr COLORREF kWarning = RGB(221, 221, 119);
constexpr COLORREF kFolderLabel = RGB(197, 227, 220);
constexpr COLORREF kOtherLabel = RGB(227, 220, 197);
// Has the same value as the disabled background, so the line can't be told from the row on a
// disabled line. The tests that look for it use rows of other colours.
constexpr COLORREF kTopLine = RGB(221, 221, 221);
// Width of the rows drawn straight into a bitmap. The list box itself is made wider to leave room
// for its scroll bar.
constexpr int kRowWidth = 640;

// A top-level window that hosts the view as the main window does: it hands
// the list's drawing messages to the view.
class ViewWindow {
public:
    // Builds the host window, then the view as its child, then the font and size. The order
    // matters: the view needs a parent handle, and the font and size are applied to an existing
    // list box.
    explicit ViewWindow(ToDoList& list) : view(list) {
        // A window class name can be registered once per process, but each test creates a new
        // host. The static keeps the result of the first registration for later instances.
        static const bool registered = [] {
            INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
            InitCommonControlsEx(&icc);
            WNDCLASSW wc{};
            wc.lpfnWndProc = &ViewWindow::Proc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"TodoViewTestWindow";
            return RegisterClassW(&wc) != 0;
        }();
        EXPECT_TRUE(registered);
        // The last argument hands this object to the window procedure, which receives it in
        // WM_NCCREATE before CreateWindowExW returns.
        hwnd = CreateWindowExW(0, L"TodoViewTestWindow", L"view", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 700, 400,
                               nullptr, nullptr, GetModuleHandleW(nullptr), this);
        TodoView::Events events;
        // The callbacks capture this object, so it must stay at its address as long as the view
        // can raise events.
        events.click = [this] { ++clicks; };
        events.contextMenu = [this](POINT) { ++menus; };
        EXPECT_TRUE(view.Create(hwnd, 77, std::move(events)));
        // A negative height asks for a character height of 12 pixels. Without antialiasing a glyph
        // pixel has the pure text colour, and the tests that compare ink pixels with one exact
        // colour rely on that.
        font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, FIXED_PITCH, L"Courier New");
        view.SetFont(font);
        // The list sets its tab width when it is resized, so a test that needs a particular width
        // sets it after this point.
        MoveWindow(view.Handle(), 0, 0, kRowWidth + GetSystemMetrics(SM_CXVSCROLL) + 4, 300, TRUE);
    }
    // The window goes first, taking the child list box with it, so no control still uses the font
    // when it is deleted. The view member is destroyed after this body.
    ~ViewWindow() {
        DestroyWindow(hwnd);
        DeleteObject(font);
    }

    // Plain Win32 routing from a static procedure to the object: the pointer arrives with
    // WM_NCCREATE and is kept in the window's user data.
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        if (m == WM_NCCREATE)
            SetWindowLongPtrW(h, GWLP_USERDATA, LONG_PTR(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams));
        // Messages that arrive before WM_NCCREATE find a null pointer here and go to the default
        // handling.
        auto* self = reinterpret_cast<ViewWindow*>(GetWindowLongPtrW(h, GWLP_USERDATA));
        if (self && m == WM_DRAWITEM) {
            self->view.DrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(l));
            return TRUE;
        }
        // Windows asks the owner for the row height when it creates an owner-drawn control, so
        // this can run inside view.Create, before a font has been set.
        if (self && m == WM_MEASUREITEM) {
            reinterpret_cast<MEASUREITEMSTRUCT*>(l)->itemHeight = static_cast<UINT>(self->view.ItemHeight());
            return TRUE;
        }
        return DefWindowProcW(h, m, w, l);
    }

    TodoView view;
    HWND hwnd = nullptr;
    HFONT font = nullptr;
    int clicks = 0;
    int menus = 0;
};

// Pixels of a 32-bit bitmap that something was drawn into.
class Canvas {
public:
    // Draws into memory that the test can read directly, instead of asking the screen, where other
    // windows could cover the list.
    Canvas(int width, int height) : width_(width), height_(height) {
        BITMAPINFO info{};
        // The negative height makes the bitmap top-down, so row 0 comes first in memory. At 32
        // bits per pixel the rows need no padding, and pixel (x, y) is at `y * width_ + x`.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
    }
    ~Canvas() {
        // A bitmap has to be taken out of its device context before it can be deleted, so the
        // original one is selected back first.
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    COLORREF At(int x, int y) const {
        // GDI may hold drawing calls back in a batch. Without the flush the memory could be read
        // before the drawing has reached it.
        GdiFlush();
        // The bitmap stores red in the high byte, while a COLORREF has it in the low one.
        // 0x00F6A676 therefore becomes RGB(246, 166, 118).
        const std::uint32_t p = bits_[y * width_ + x];
        return RGB((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
    }
    // Columns [from, to) of row band [top, bottom) holding a pixel other than `background`.
    std::vector<int> InkColumns(int top, int bottom, int from, int to, COLORREF background) const {
        std::vector<int> columns;
        for (int x = from; x < to; ++x)
            for (int y = top; y < bottom; ++y)
                if (At(x, y) != background) {
                    // One differing pixel is enough for a column, so the loop leaves it here. The
                    // result holds each column once, in rising order.
                    columns.push_back(x);
                    break;
                }
        return columns;
    }
    // Counts pixels rather than columns, which makes it a measure of how heavy the drawing is, for
    // instance of bold against plain text.
    int InkCount(int top, int bottom, int from, int to, COLORREF background) const {
        int n = 0;
        for (int x = from; x < to; ++x)
            for (int y = top; y < bottom; ++y) n += At(x, y) != background;
        return n;
    }
    // The colours of the ink (pixels not `background`) in a band.
    std::vector<COLORREF> Ink(int top, int bottom, int from, int to, COLORREF background) const {
        // Colours are kept with their repeats, so a caller can check every ink pixel and also see
        // from an empty result that nothing was drawn.
        std::vector<COLORREF> ink;
        for (int x = from; x < to; ++x)
            for (int y = top; y < bottom; ++y)
                if (At(x, y) != background) ink.push_back(At(x, y));
        return ink;
    }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
    std::uint32_t* bits_ = nullptr;
};

class TodoViewTest : public ::testing::Test {
protected:
    // Draws line `index` into a fresh canvas one row high.
    Canvas DrawLine(int index) {
        // Calls the view's row drawing directly, past the list box, so the row starts at (0, 0)
        // wherever the line stands in the list.
        Canvas canvas(kRowWidth, window.view.ItemHeight());
        window.view.DrawRow(canvas.dc(), RECT{0, 0, kRowWidth, window.view.ItemHeight()}, index, false);
        return canvas;
    }
    int Add(const std::wstring& text, LineState state, bool selected = false) {
        const int i = app.todo.Add(text, state);
        app.todo.SetSelected(i, selected);
        // The line is added to the model alone; Refresh brings the list box up to date with it
        // before a test sends clicks or keys.
        window.view.Refresh();
        return i;
    }
    // The text starts after the picture with one offset on either side of it.
    int TextStart() const { return 2 * window.view.Offset() + TodoView::kDesignPictureSize; }
    int Height() const { return window.view.ItemHeight(); }

    // Declared before the window because the view works on this list: members are built in this
    // order and destroyed in reverse, so the list outlives the view.
    AppState app;
    ViewWindow window{app.todo};
};

}  // namespace

TEST_F(TodoViewTest, EachLineStartAndStateGetsItsBackgroundAndTextColour) {
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    // The rows show which rule wins. Job headers, warnings and folder labels keep their own
    // colours even when selected, and labels ignore the state as well. On the other lines the
    // selection beats state and text colour, except for the `# ` note, which stays silver.
    struct Case {
        std::wstring line;
        LineState state;
        bool selected;
        COLORREF background;
        COLORREF text;
    };
    const Case cases[] = {
        {L"+ report.doc\t >> report.doc", LineState::Enabled, false, kWhite, kBlack},
        {L"+ report.doc\t >> report.doc", LineState::Disabled, false, kDisabled, kBlack},
        {L"+ report.doc\t >> report.doc", LineState::Reverse, false, kReverse, kBlack},
        {L"+ report.doc\t >> report.doc", LineState::Reverse, true, highlight, highlightText},
        {L"+-new.doc\t >> ", LineState::Enabled, false, kWhite, kNavy},
        {L"+-new.doc\t >> ", LineState::Disabled, false, kDisabled, kNavy},
        {L"+-new.doc\t >> ", LineState::Enabled, true, highlight, highlightText},
        {L"+*newer.doc\t >> newer.doc", LineState::Enabled, false, kWhite, kMaroon},
        {L"+*newer.doc\t >> newer.doc", LineState::Enabled, true, highlight, highlightText},
        {L"# == C:\\a > D:\\b /u", LineState::Disabled, false, kGray, kWhite},
        {L"# == C:\\a > D:\\b /u", LineState::Enabled, true, kGray, kWhite},
        {L"#-WARNING: Path too long", LineState::Disabled, false, kWarning, kMaroon},
        {L"#-WARNING: Path too long", LineState::Disabled, true, kWarning, kMaroon},
        {L"=[C:\\a\t >> D:\\b", LineState::Enabled, false, kFolderLabel, kBlack},
        {L"=[C:\\a\t >> D:\\b", LineState::Reverse, false, kFolderLabel, kBlack},
        {L"=[C:\\a\t >> D:\\b", LineState::Disabled, true, kFolderLabel, kBlack},
        {L"=|C:\\a\t >> D:\\b", LineState::Enabled, false, kOtherLabel, kBlack},
        {L"# a note", LineState::Enabled, true, kSilver, kBlack},
        {L"[-C:\\a\\new\t >> D:\\b\\new", LineState::Disabled, false, kDisabled, kBlack},
        {L"[-C:\\a\\new\t >> D:\\b\\new", LineState::Enabled, true, highlight, highlightText},
        {L"* ## delete file\t >> old.txt", LineState::Enabled, false, kWhite, kBlack},
        {L"$ ## delete DIRECTORY\t >> D:\\b\\old", LineState::Reverse, false, kReverse, kBlack},
    };
    // Lines pile up in the list from case to case, so the index returned by Add is used for
    // drawing.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.line.begin(), c.line.end()) << " state "
                                        << static_cast<int>(c.state) << " selected " << c.selected);
        const int i = Add(c.line, c.state, c.selected);
        const Canvas row = DrawLine(i);
        // Three pixels from the right edge at half height lies beyond these short texts and below
        // the top line, so it shows pure background.
        EXPECT_EQ(row.At(kRowWidth - 3, Height() / 2), c.background);
        // Row 0 is left out because of the light top line, and the columns before the text because
        // of the picture.
        const auto ink = row.Ink(1, Height(), TextStart(), kRowWidth, c.background);
        // The loop below would pass on an empty result, so missing text has to fail here.
        ASSERT_FALSE(ink.empty());
        for (COLORREF colour : ink) ASSERT_EQ(colour, c.text);
    }
}

TEST_F(TodoViewTest, FontStylesFollowTheLineStart) {
    // Same text after the first character: '[' draws bold, ']' (no rule) plain.
    const Canvas bold = DrawLine(Add(L"[abcdef", LineState::Enabled));
    const Canvas plain = DrawLine(Add(L"]abcdef", LineState::Enabled));
    // The first 10 pixels are skipped so that the differing brackets weigh little in the
    // comparison.
    const int boldInk = bold.InkCount(1, Height(), TextStart() + 10, kRowWidth, kWhite);
    const int plainInk = plain.InkCount(1, Height(), TextStart() + 10, kRowWidth, kWhite);
    // Bold must carry over a fifth more ink: with 100 plain pixels, at least 121 are required. A
    // mere inequality could be met by small differences in drawing.
    EXPECT_GT(boldInk, plainInk * 6 / 5);

    // Underlined: one pixel row of ink under the whole text; not on a plain line.
    auto longestInkRun = [&](const Canvas& row) {
        // Finds the longest unbroken horizontal stretch of ink. Separate letters leave gaps, while
        // an underline runs through them.
        int best = 0;
        for (int y = 1; y < Height(); ++y) {
            int run = 0;
            for (int x = TextStart(); x < kRowWidth; ++x) {
                run = row.At(x, y) != kWhite ? run + 1 : 0;
                best = std::max(best, run);
            }
        }
        return best;
    };
    const Canvas underlined = DrawLine(Add(L"*abcdef", LineState::Enabled));
    const Canvas boldUnderlined = DrawLine(Add(L"$abcdef", LineState::Enabled));
    SIZE text{};
    HDC dc = GetDC(nullptr);
    SelectObject(dc, window.font);
    // Measures the seven characters in the plain font, which gives the length an underline must
    // reach.
    GetTextExtentPoint32W(dc, L"*abcdef", 7, &text);
    ReleaseDC(nullptr, dc);
    // Two pixels are allowed for the ends of the line. The plain row must stay under half the
    // width, so the two outcomes are far apart.
    EXPECT_GE(longestInkRun(underlined), text.cx - 2);
    EXPECT_GE(longestInkRun(boldUnderlined), text.cx - 2);
    EXPECT_LT(longestInkRun(plain), text.cx / 2);
    // Both rows have the underline, so the extra ink has to come from the bold letters.
    EXPECT_GT(boldUnderlined.InkCount(1, Height(), TextStart() + 10, kRowWidth, kWhite),
              underlined.InkCount(1, Height(), TextStart() + 10, kRowWidth, kWhite) * 6 / 5);
}

TEST_F(TodoViewTest, StatePictureSitsAtTheOffsetCentredAndShowsTheState) {
    const int offset = window.view.Offset();
    const int size = TodoView::kDesignPictureSize;
    // The picture is centred in the row height, with an odd remainder going below it.
    const int top = (Height() - size) / 2;
    auto pictureInk = [&](const Canvas& row, COLORREF colour) {
        // Counts pixels of one exact colour inside the picture square, so the box frame does not
        // add to the tick or the arrow.
        int n = 0;
        for (int x = offset; x < offset + size; ++x)
            for (int y = top; y < top + size; ++y) n += row.At(x, y) == colour;
        return n;
    };
    const COLORREF kTick = RGB(0, 128, 0), kArrow = RGB(176, 64, 0);
    const Canvas enabled = DrawLine(Add(L"+ a", LineState::Enabled));
    const Canvas disabled = DrawLine(Add(L"+ a", LineState::Disabled));
    const Canvas reverse = DrawLine(Add(L"+ a", LineState::Reverse));
    // A handful of pixels is asked for instead of a fixed shape: the mark may be redrawn, but its
    // colour must be there and that of the other state must not.
    EXPECT_GT(pictureInk(enabled, kTick), 4);
    EXPECT_EQ(pictureInk(enabled, kArrow), 0);
    EXPECT_GT(pictureInk(reverse, kArrow), 4);
    EXPECT_EQ(pictureInk(reverse, kTick), 0);
    // A disabled line shows the empty box, without either mark.
    EXPECT_EQ(pictureInk(disabled, kTick) + pictureInk(disabled, kArrow), 0);
    // The box frame starts one pixel inside the picture; left of the picture is row background.
    EXPECT_EQ(enabled.At(offset + 1, top + size / 2), RGB(112, 112, 112));
    // The column left of the picture must follow the row's state colour, white or grey, instead of
    // belonging to the picture.
    EXPECT_EQ(enabled.At(offset - 1, top + size / 2), kWhite);
    EXPECT_EQ(disabled.At(offset - 1, top + size / 2), kDisabled);
    // Nothing of the picture outside its square.
    EXPECT_EQ(enabled.InkCount(1, Height(), offset + size, TextStart(), kWhite), 0);
}

TEST_F(TodoViewTest, TopEdgeCarriesALightLineAcrossTheWholeRow) {
    for (const auto& [line, background] : {std::pair{L"+ a", kWhite}, std::pair{L"# == job", kGray}}) {
        const Canvas row = DrawLine(Add(line, LineState::Enabled));
        // The sample points include both ends, the picture area and the start of the text, so
        // neither a short line nor one drawn over by text would pass.
        for (int x : {0, 3, TextStart(), kRowWidth / 2, kRowWidth - 1}) EXPECT_EQ(row.At(x, 0), kTopLine) << x;
        // One pixel lower the row background must already show, which fixes the thickness at one
        // pixel.
        EXPECT_EQ(row.At(kRowWidth - 1, 1), background);
    }
}

TEST_F(TodoViewTest, TextAfterTheTabStartsAtTheTabWidthUnlessTheFirstColumnIsWider) {
    // 200 pixels is wider than `+ short.txt` in the test font, so the second column is placed by
    // the tab width here.
    window.view.SetTabWidth(200);
    const Canvas twoColumns = DrawLine(Add(L"+ short.txt\t >> short.txt", LineState::Enabled));
    const auto ink = twoColumns.InkColumns(1, Height(), TextStart(), kRowWidth, kWhite);
    ASSERT_FALSE(ink.empty());
    // The second column's ink begins after its leading blank, past the tab position.
    int firstSecond = -1;
    // Ink columns come in rising order, so the first one at or beyond 120 pixels is taken as the
    // start of the second column. This needs the first column to end before that.
    for (int x : ink)
        if (x >= TextStart() + 120) {
            firstSecond = x;
            break;
        }
    EXPECT_GE(firstSecond, TextStart() + 200);
    // The upper bound leaves 20 pixels for the blank that opens the separator; a column placed
    // much further right fails.
    EXPECT_LT(firstSecond, TextStart() + 200 + 20);

    // Wider than the tab width, without a tab, or with the column off: one run
    // with the tab removed, exactly as the line drawn without its tab.
    const std::wstring tabbed = L"+ a rather long file name.txt\t >> a rather long file name.txt";
    std::wstring oneRun = tabbed;
    oneRun.erase(oneRun.find(L'\t'), 1);
    // Both versions are added in the same state, so their pictures and backgrounds match and a
    // difference can come only from the text.
    const int plainLine = Add(oneRun, LineState::Enabled);
    const int tabbedLine = Add(tabbed, LineState::Enabled);
    // 40 pixels is narrower than the file name, and 0 switches the column off.
    for (int tabWidth : {40, 0}) {
        SCOPED_TRACE(tabWidth);
        window.view.SetTabWidth(tabWidth);
        const Canvas expected = DrawLine(plainLine);
        const Canvas drawn = DrawLine(tabbedLine);
        // Compares the complete rows pixel by pixel, since two texts could have equal ink counts
        // and still sit in different places.
        int differences = 0;
        for (int x = 0; x < kRowWidth; ++x)
            for (int y = 0; y < Height(); ++y) differences += expected.At(x, y) != drawn.At(x, y);
        EXPECT_EQ(differences, 0);
    }
}

TEST_F(TodoViewTest, AnEmptyLineShowsOnlyItsPicture) {
    const Canvas row = DrawLine(Add(L"", LineState::Reverse));
    // The text area must be pure background, which also means the empty text is handled without
    // drawing a stray character.
    EXPECT_EQ(row.InkCount(1, Height(), TextStart(), kRowWidth, kReverse), 0);
    EXPECT_GT(row.InkCount(1, Height(), 0, TextStart(), kReverse), 0);
}

TEST_F(TodoViewTest, ItemHeightComesFromTheFontAndThePictures) {
    HDC dc = GetDC(nullptr);
    SelectObject(dc, window.font);
    SIZE blank{};
    GetTextExtentPoint32W(dc, L" ", 1, &blank);
    ReleaseDC(nullptr, dc);
    // Precondition for the next checks: a taller font would decide the height itself and 18 would
    // be wrong.
    ASSERT_LT(blank.cy, 18);  // a small font: the pictures decide

    EXPECT_EQ(window.view.ItemHeight(), 18);
    // The list box must use the same height as the view. If they differed, rows would be painted
    // at one spacing and clicks looked up at another.
    EXPECT_EQ(SendMessageW(window.view.Handle(), LB_GETITEMHEIGHT, 0, 0), 18);
    window.view.SetPicturesShown(false);
    // Without pictures the height is the text height, but at least 15 as long as the fixed size is
    // on.
    EXPECT_EQ(window.view.ItemHeight(), std::max<int>(blank.cy, 15));
    window.view.SetFixedSize(false);
    // With the fixed size off as well, the text height alone counts.
    EXPECT_EQ(window.view.ItemHeight(), blank.cy);

    HFONT large = CreateFontW(-30, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, FIXED_PITCH, L"Courier New");
    window.view.SetPicturesShown(true);
    window.view.SetFont(large);
    // With a 30 pixel font the text outgrows the pictures and sets the height.
    EXPECT_GT(window.view.ItemHeight(), 18);
    // The small font goes back in before the large one is deleted, so the view is not left with a
    // dead font handle.
    window.view.SetFont(window.font);
    DeleteObject(large);
}

TEST_F(TodoViewTest, WithoutPicturesACheckBoxIsDrawnAndNoColourRuleApplies) {
    window.view.SetPicturesShown(false);
    for (const auto state : {LineState::Disabled, LineState::Enabled, LineState::Reverse}) {
        // This text would be drawn maroon on yellow with pictures on, so white and black here show
        // that the rule is off. It holds for the three states too, whose backgrounds would
        // otherwise differ.
        const Canvas row = DrawLine(Add(L"#-WARNING: x", state));
        EXPECT_EQ(row.At(kRowWidth - 3, Height() / 2), kWhite);
        // A box frame near the offset, and black text.
        EXPECT_GT(row.InkCount(0, Height(), window.view.Offset(), window.view.Offset() + 13, kWhite), 20);
        // Begins two pixels after the box, so its own colours are not taken for text.
        for (COLORREF c : row.Ink(0, Height(), window.view.Offset() + 13 + 2, kRowWidth, kWhite)) ASSERT_EQ(c, kBlack);
    }
    // The three states look different.
    const Canvas a = DrawLine(0), b = DrawLine(1), c = DrawLine(2);
    auto boxInk = [&](const Canvas& r) { return r.InkCount(0, Height(), 0, window.view.Offset() + 14, kWhite); };
    // The mark of an enabled line adds ink to the empty box. For Reverse the amount just has to
    // differ from Enabled.
    EXPECT_LT(boxInk(a), boxInk(b));
    EXPECT_NE(boxInk(b), boxInk(c));
}

// Unlike the tests that call DrawRow, this one goes through the control: the list box asks its
// parent to draw each row, and the window procedure passes that on to the view.
TEST_F(TodoViewTest, TheRealListPaintsRowsFromTheModel) {
    Add(L"# == job", LineState::Disabled);
    Add(L"=[C:\\a\t >> D:\\b", LineState::Enabled);
    Add(L"+ x.txt\t >> x.txt", LineState::Reverse);
    RECT client{};
    GetClientRect(window.view.Handle(), &client);
    Canvas canvas(client.right, client.bottom);
    // Makes the list box paint its client area into the canvas, so the result does not depend on
    // what is visible on the screen.
    SendMessageW(window.view.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()),
                 PRF_CLIENT | PRF_ERASEBKGND);
    const int h = Height();
    // Rows stack from the top, so with a height of 18 the probes are at y = 9, 27 and 45.
    EXPECT_EQ(canvas.At(client.right - 3, h / 2), kGray);
    EXPECT_EQ(canvas.At(client.right - 3, h + h / 2), kFolderLabel);
    EXPECT_EQ(canvas.At(client.right - 3, 2 * h + h / 2), kReverse);
    EXPECT_EQ(canvas.At(client.right - 3, h), kTopLine);
}

// ---- Mouse and keys on the real control ------------------------------------

namespace {

// SendMessageW returns after the control has handled the message, so the effects can be checked
// right after the call. The extra keys go with both messages, as when Shift or Control stays down
// for the whole click.
void Click(HWND list, int x, int y, WPARAM keys = 0) {
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(x, y));
    SendMessageW(list, WM_LBUTTONUP, keys, MAKELPARAM(x, y));
}

// Presses a key with Shift and/or Control held, as the thread's key state says.
void Key(HWND list, WPARAM key, bool shift = false, bool control = false) {
    // A key message carries no Shift or Control state, unlike a mouse message, so a handler has to
    // look it up in the thread's key table. The other keys keep their present state.
    BYTE state[256] = {};
    GetKeyboardState(state);
    // The high bit, 0x80, means that the key is down.
    state[VK_SHIFT] = shift ? 0x80 : 0;
    state[VK_CONTROL] = control ? 0x80 : 0;
    SetKeyboardState(state);
    SendMessageW(list, WM_KEYDOWN, key, 0);
    // Released again at once, otherwise the following key or click would still see the modifier
    // held.
    state[VK_SHIFT] = state[VK_CONTROL] = 0;
    SetKeyboardState(state);
}

}  // namespace

TEST_F(TodoViewTest, AClickOnThePictureCyclesTheStateAndOneBesideItOnlyFocuses) {
    for (int i = 0; i < 3; ++i) Add(L"+ file" + std::to_wstring(i) + L"\t >> x", LineState::Enabled);
    HWND list = window.view.Handle();
    const int offset = window.view.Offset();
    const int h = Height();
    // The middle of the second row; with a height of 18 that is 18 + 9 = 27.
    const int y = h + h / 2;  // line 1

    struct Case {
        int x;
        LineState after;
        bool iconHit;
    };
    // The order of the cases matters, since each click starts from the state the previous one
    // left: three hits go from Enabled through Disabled and Reverse back to Enabled, and the
    // misses must leave it there. With a height of 18 the clickable area is 16 pixels wide, from
    // the offset to the offset plus 15.
    const Case cases[] = {
        {offset, LineState::Disabled, true},           // left edge of the area
        {offset + h - 3, LineState::Reverse, true},    // last pixel of the area
        {offset + h / 2, LineState::Enabled, true},    // and round again
        {offset + h - 2, LineState::Enabled, false},   // just past it
        {offset - 1, LineState::Enabled, false},       // just before it
        {TextStart() + 30, LineState::Enabled, false}, // on the text
    };
    int clicks = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Click(list, c.x, y);
        // A click raises one event whether or not it hit the picture, so the owner can tell the
        // two apart by IconHit.
        EXPECT_EQ(window.clicks, ++clicks);
        EXPECT_EQ(app.todo.GetState(1), c.after);
        EXPECT_EQ(app.todo.IconHit(), c.iconHit);
        EXPECT_EQ(app.todo.FocusedIndex(), 1);
        EXPECT_EQ(app.todo.GetState(0), LineState::Enabled);
        EXPECT_EQ(app.todo.GetState(2), LineState::Enabled);
    }
    // Below the last line nothing happens.
    Click(list, offset + 2, 10 * h);
    EXPECT_EQ(window.clicks, clicks);
}

TEST_F(TodoViewTest, SpaceCyclesTheFocusedLine) {
    Add(L"+ a\t >> a", LineState::Enabled);
    Add(L"+ b\t >> b", LineState::Enabled);
    HWND list = window.view.Handle();
    Click(list, TextStart() + 20, Height() + 2);
    for (LineState expected : {LineState::Disabled, LineState::Reverse, LineState::Enabled}) {
        Key(list, VK_SPACE);
        EXPECT_EQ(app.todo.GetState(1), expected);
        EXPECT_TRUE(app.todo.IconHit());
    }
    EXPECT_EQ(app.todo.GetState(0), LineState::Enabled);
    // One mouse click plus three presses of the space bar: a cycle from the keyboard raises the
    // same event.
    EXPECT_EQ(window.clicks, 4);
}

TEST_F(TodoViewTest, ShiftAndControlSelectLikeAnyWindowsList) {
    for (int i = 0; i < 8; ++i) Add(L"+ f" + std::to_wstring(i), LineState::Enabled);
    HWND list = window.view.Handle();
    const int x = TextStart() + 20;
    // Valid while the list is not scrolled; eight rows of 18 pixels need 144 of the 300 available.
    auto rowY = [&](int i) { return i * Height() + Height() / 2; };
    auto selected = [&] {
        std::vector<int> out;
        for (int i = 0; i < app.todo.Count(); ++i)
            if (app.todo.IsSelected(i)) out.push_back(i);
        return out;
    };
    using V = std::vector<int>;

    // A plain click also sets the anchor for the Shift click that follows, which then selects from
    // 1 to 4.
    Click(list, x, rowY(1));
    EXPECT_EQ(selected(), V{1});
    Click(list, x, rowY(4), MK_SHIFT);
    EXPECT_EQ(selected(), (V{1, 2, 3, 4}));
    // Control toggles one row and leaves the rest: row 2 drops out here, and row 6 joins in the
    // next step.
    Click(list, x, rowY(2), MK_CONTROL);
    EXPECT_EQ(selected(), (V{1, 3, 4}));
    Click(list, x, rowY(6), MK_CONTROL);
    EXPECT_EQ(selected(), (V{1, 3, 4, 6}));
    EXPECT_EQ(app.todo.FocusedIndex(), 6);
    // A click without a modifier drops the whole earlier selection and starts a new one.
    Click(list, x, rowY(5));
    EXPECT_EQ(selected(), V{5});

    Key(list, VK_DOWN);
    EXPECT_EQ(selected(), V{6});
    // The anchor stays at 6 while the caret goes up to 5 and then 4, so the range grows from 6 to
    // 4..6.
    Key(list, VK_UP, true);
    Key(list, VK_UP, true);
    EXPECT_EQ(selected(), (V{4, 5, 6}));
    EXPECT_EQ(app.todo.FocusedIndex(), 4);
    // Still measured from the anchor at 6, which gives 0..6 and not a range from the caret at 4.
    Key(list, VK_HOME, true);
    EXPECT_EQ(selected(), (V{0, 1, 2, 3, 4, 5, 6}));
    Key(list, VK_END);
    EXPECT_EQ(selected(), V{7});
    Key(list, VK_UP, false, true);  // Control alone: the caret moves, the selection stays
    EXPECT_EQ(selected(), V{7});
    EXPECT_EQ(app.todo.FocusedIndex(), 6);
    // Adds the row under the caret to the selection, which already holds row 7.
    Key(list, VK_SPACE, false, true);
    EXPECT_EQ(selected(), (V{6, 7}));
    EXPECT_EQ(app.todo.GetState(6), LineState::Enabled);  // Ctrl+Space selects, it does not cycle
    Key(list, 'A', false, true);
    EXPECT_EQ(selected().size(), 8u);

    // Dragging with the button held selects the rows passed over.
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, rowY(2)));
    SendMessageW(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, rowY(5)));
    EXPECT_EQ(selected(), (V{2, 3, 4, 5}));
    // Moving back shrinks the range from 2..5 to 2..3: rows the pointer has left must be
    // deselected again.
    SendMessageW(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, rowY(3)));
    SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(x, rowY(3)));
    EXPECT_EQ(selected(), (V{2, 3}));
    // The button is up, so a further move must change neither the selection nor the focus.
    SendMessageW(list, WM_MOUSEMOVE, 0, MAKELPARAM(x, rowY(6)));
    EXPECT_EQ(selected(), (V{2, 3}));
    EXPECT_EQ(app.todo.FocusedIndex(), 3);
}

TEST_F(TodoViewTest, RightClickAsksForTheMenuAndResizingSetsTheTabWidth) {
    SendMessageW(window.view.Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window.view.Handle()),
                 MAKELPARAM(50, 50));
    EXPECT_EQ(window.menus, 1);
    MoveWindow(window.view.Handle(), 0, 0, 500, 200, TRUE);
    // No SetTabWidth call comes before this, so the 225 has to come from the resize to a width of
    // 500.
    EXPECT_EQ(window.view.TabWidth(), 225);
}
