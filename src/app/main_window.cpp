#include "app/main_window.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <utility>
#include <cstdint>

#include "app/command_line.h"
#include "app/commands.h"
#include "app/menus.h"
#include "app/pages/batch_page.h"
#include "app/pages/help_page.h"
#include "app/pages/manual_page.h"
#include "app/pages/options_page.h"
#include "app/pages/report_page.h"
#include "app/pages/simple_pages.h"
#include "app/pages/test_page.h"
#include "app/run_flags.h"
#include "app/settings_file.h"
#include "app/startup.h"
#include "res/resource_ids.h"
#include "system/dpi.h"
#include "system/path_text.h"
#include "system/paths.h"
#include "system/prompts.h"
#include "system/random_number.h"
#include "system/special_folders.h"
#include "state/busy_guard.h"
#include "state/clear_list.h"
#include "state/todo_commands.h"
#include "todo/todo_list.h"

namespace {

// Whether the font draws a caption narrower than the system measures it. Wine
// does so with its Tahoma at the sizes that have bitmaps of their own: the
// letters stand at the bitmaps' advances while a mnemonic's underline stands
// where the text before it measures. A font that draws as it measures (any
// font on Windows) gives no such gap.
bool DrawsNarrowerThanMeasured(HFONT font) {
    constexpr std::wstring_view kSample = L"Include Source path";
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    if (!dc) return false;
    HGDIOBJ oldFont = SelectObject(dc, font);
    SIZE measured{};
    GetTextExtentPoint32W(dc, kSample.data(), static_cast<int>(kSample.size()), &measured);
    bool narrower = false;
    const int width = measured.cx + 16, height = std::max<int>(measured.cy, 1);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    UniqueGdiObject bitmap(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (bitmap && bits && measured.cx > 0) {
        HGDIOBJ oldBitmap = SelectObject(dc, bitmap.get());
        PatBlt(dc, 0, 0, width, height, WHITENESS);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        TextOutW(dc, 0, 0, kSample.data(), static_cast<int>(kSample.size()));
        GdiFlush();
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        int inkEnd = 0;
        for (int y = 0; y < height; ++y)
            for (int x = width - 1; x >= inkEnd; --x)
                if ((pixels[y * width + x] & 0xFFFFFF) != 0xFFFFFF) {
                    inkEnd = x + 1;
                    break;
                }
        SelectObject(dc, oldBitmap);
        // A glyph's side bearing leaves a pixel or two; the fault is a tenth.
        narrower = inkEnd > 0 && measured.cx - inkEnd > std::max<int>(3, measured.cx / 20);
    }
    SelectObject(dc, oldFont);
    DeleteDC(dc);
    return narrower;
}

// Design sizes in pixels at 96 DPI.
constexpr int kDesignClientWidth = 730;
constexpr int kDesignClientHeight = 418;
constexpr int kProgressHeight = 6;
constexpr int kPageAreaHeight = 266;
constexpr int kTabHeight = 30;
constexpr int kTabWidth = 86;
constexpr int kSplitterHeight = 3;
// A splitter dropped above this goes back to the standard page height.
constexpr int kSplitterMinimum = 30;
constexpr int kPanelFrame = 5;
constexpr int kHelpPageReserve = 52;
constexpr int kWindowFontHeight = 13;
constexpr int kAltLookFontPoints = 8;
constexpr int kMinTrackWidth = 400;
constexpr int kMinTrackHeight = 300;
// Ctrl+F1 gives the window this outer size.
constexpr int kDesignOuterWidth = 740;
constexpr int kDesignOuterHeight = 512;
// Room the to-do list keeps in the smallest window.
constexpr int kMinListHeight = 48;
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES;

constexpr COLORREF kAlertColour = RGB(255, 136, 34);
constexpr COLORREF kDoneColour = RGB(72, 72, 72);

// The id by which the WM_MEASUREITEM and WM_DRAWITEM handling recognises the to-do list.
constexpr int kListId = 1001;
constexpr int kTabsId = 1002;
// Posted once the window is shown: a window shown minimised, without
// activation or hidden (a shortcut's "Run: Minimized", a scheduled task) gets
// no activation, and the command line's run must start all the same.
constexpr UINT kShownMessage = WM_APP + 1;
// Shows what the display pace held back.
constexpr UINT_PTR kDisplayTimer = 1;

// The negative height asks for the character height without internal leading. 8 points at 96 DPI
// give 8 * 96 / 72, rounded to 11 pixels.
HFONT CreatePointFont(const std::wstring& face, int points, UINT dpi, DWORD quality) {
    return CreateFontW(-MulDiv(points, static_cast<int>(dpi), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, quality, DEFAULT_PITCH, face.c_str());
}

// The list's font: the chosen face, and where that face is missing any
// fixed-pitch font rather than a proportional one (the report's and the
// list's columns line up).
HFONT CreateListFont(const std::wstring& face, int points, UINT dpi) {
    auto make = [&](BYTE pitch) {
        return CreateFontW(-MulDiv(points, static_cast<int>(dpi), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                           DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                           pitch | FF_MODERN, face.c_str());
    };
    HFONT font = make(DEFAULT_PITCH);
    wchar_t found[LF_FACESIZE] = {};
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    GetTextFaceW(dc, LF_FACESIZE, found);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    if (_wcsicmp(found, face.c_str()) == 0) return font;
    DeleteObject(font);
    return make(FIXED_PITCH);
}

}  // namespace

MainWindow::MainWindow(DisplayClock now) : now_(std::move(now)) {
    // The objects only: a page's dialog is built when the page is first needed.
    for (const PageEntry& entry : PageTable()) pages_[static_cast<size_t>(entry.page)] = entry.make(*this);
}

MainWindow::~MainWindow() {
    wait_.Close();
    // The pages go before the frame that holds them.
    for (auto& page : pages_) page.reset();
}

int MainWindow::Scale(int designPixels) const { return ScaleForDpi(designPixels, dpi_); }

// Until Show sets shown_, an unattended start counts as minimised although the window is not an
// icon yet. That keeps OnCreate from building controls for it.
bool MainWindow::Minimised() const { return IsIconic(hwnd_) || (!shown_ && shell_.unattendedStart); }

PageDialog* MainWindow::BuiltPage(Page page) const {
    PageDialog* built = pages_[static_cast<size_t>(page)].get();
    return built->Built() ? built : nullptr;
}

// Returns the page object in any case and builds its window if it can. The page may still be
// unbuilt afterwards, when the frame does not exist or the page's Create failed.
PageDialog& MainWindow::PageOf(Page page) {
    PageDialog& dialog = *pages_[static_cast<size_t>(page)];
    BuildPage(dialog);
    return dialog;
}

// The unchecked casts of these accessors rely on the constructor having put that very class in the
// slot. Each call may build the page; code that must not cause that uses BuiltPage instead.
SimpleBackPage& MainWindow::SimpleBack() { return static_cast<SimpleBackPage&>(PageOf(Page::SimpleBack)); }
SimpleSyncPage& MainWindow::SimpleSync() { return static_cast<SimpleSyncPage&>(PageOf(Page::SimpleSync)); }
ManualPage& MainWindow::Manual() { return static_cast<ManualPage&>(PageOf(Page::Manual)); }
BatchPage& MainWindow::Batch() { return static_cast<BatchPage&>(PageOf(Page::Batch)); }
OptionsPage& MainWindow::Options() { return static_cast<OptionsPage&>(PageOf(Page::Options)); }
ReportPage& MainWindow::Report() { return static_cast<ReportPage&>(PageOf(Page::Report)); }
HelpPage& MainWindow::Help() { return static_cast<HelpPage&>(PageOf(Page::Help)); }
TestPage& MainWindow::Test() { return static_cast<TestPage&>(PageOf(Page::Test)); }

void MainWindow::BuildPage(PageDialog& page) {
    if (page.Built() || !hwnd_) return;
    BuildControls();
    if (!page.Create(hwnd_)) return;
    // Above the tab control that frames it.
    SetWindowPos(page.Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (tabs_) page.Resize(PageDisplayArea());
    ShowState([&page](ControlId id) { return page.Find(id); }, app_.job, app_.options, shell_.simple);
    page.StateShown();
}

bool MainWindow::Create(std::wstring_view exeFolder, std::vector<std::wstring> arguments) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_APP));
    HICON smallIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON,
                                                    GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    if (!RegisterWindowClass(kMainWindowClass, icon, smallIcon, CS_HREDRAW | CS_VREDRAW)) return false;

    shell_.arguments = std::move(arguments);
    // Known before the window exists: an unattended start builds no controls.
    shell_.unattendedStart = UnattendedStart(shell_.arguments);
    PrepareStartState(app_.environment, app_.job, app_.display, exeFolder);

    dpi_ = WindowDpi(nullptr);
    MakePageFont();
    const SIZE client = DesignClientSize();
    RECT r{0, 0, client.cx, client.cy};
    AdjustWindowRectEx(&r, kWindowStyle, FALSE, kWindowExStyle);
    if (!CreateWindowObject(kWindowExStyle, kMainWindowClass, kStartCaption, kWindowStyle, CW_USEDEFAULT,
                            CW_USEDEFAULT, r.right - r.left, r.bottom - r.top, nullptr))
        return false;
    // The tab control, now made, tells the room the page area takes around a page.
    if (tabs_) {
        const SIZE measured = DesignClientSize();
        if (measured.cx != client.cx || measured.cy != client.cy) {
            RECT outer{0, 0, measured.cx, measured.cy};
            AdjustWindowRectEx(&outer, kWindowStyle, FALSE, kWindowExStyle);
            SetWindowPos(hwnd_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    return true;
}

void MainWindow::Show(int showCommand) {
    RECT client{}, outer{};
    GetClientRect(hwnd_, &client);
    GetWindowRect(hwnd_, &outer);
    WindowMetrics metrics;
    metrics.clientWidth = client.right;
    metrics.clientHeight = client.bottom;
    metrics.outerHeight = outer.bottom - outer.top;
    metrics.screenWidth = GetSystemMetrics(SM_CXSCREEN);
    metrics.screenHeight = GetSystemMetrics(SM_CYSCREEN);
    app_.options.FormWidth = metrics.clientWidth;
    app_.options.FormHeight = metrics.outerHeight;

    ApplyStartSettings(app_, shell_, *this, metrics);
    RebuildFonts();
    ApplyWindowSizes();
    shown_ = true;
    // An unattended run goes on minimised: it appears so at once, and builds
    // and paints no page that nobody looks at (restoring the window builds it).
    ShowWindow(hwnd_, shell_.unattendedStart ? UnattendedShowCommand(showCommand) : showCommand);
    UpdateWindow(hwnd_);
    PostMessageW(hwnd_, kShownMessage, 0, 0);
}

void MainWindow::ApplyWindowSizes() {
    RECT client{}, outer{};
    GetClientRect(hwnd_, &client);
    GetWindowRect(hwnd_, &outer);
    // FormWidth excludes the frame, so it is added here: with a frame of 16 pixels, a stored 730
    // becomes a window 746 wide. FormHeight already includes it.
    const int frameWidth = (outer.right - outer.left) - client.right;
    const int width = app_.options.FormWidth + frameWidth;
    const int height = app_.options.FormHeight;
    // Centred on the screen's work area.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    int x = work.left + ((work.right - work.left) - width) / 2;
    int y = work.top + ((work.bottom - work.top) - height) / 2;
    // A window larger than the work area keeps its top left corner, and with it the caption, in
    // view.
    if (x < work.left) x = work.left;
    if (y < work.top) y = work.top;
    SetWindowPos(hwnd_, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::ResizeToDesignSize() {
    const SIZE least = MinimumClientSize();
    RECT outer{0, 0, least.cx, least.cy};
    AdjustWindowRectEx(&outer, kWindowStyle, FALSE, kWindowExStyle);
    SetWindowPos(hwnd_, nullptr, 0, 0, std::max<int>(Scale(kDesignOuterWidth), outer.right - outer.left),
                 std::max<int>(Scale(kDesignOuterHeight), outer.bottom - outer.top),
                 SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

void MainWindow::MakePageFont() {
    const int height = -MulDiv(kPagePointSize, static_cast<int>(dpi_), 72);
    const auto make = [&](int escapement) {
        return CreateFontW(height, 0, escapement, escapement, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                           kPageFontFace);
    };
    pageFont_.reset(make(0));
    // Where the page font draws narrower than it measures, captions take the
    // same font with a full turn of escapement, which draws as none: Wine then
    // places the glyphs at the advances it measures text with, and each
    // mnemonic underline stays under its letter. Only for captions: some
    // controls (the tab strip, owner-drawn lists) clip such text.
    constexpr int kFullTurn = 3600;
    captionFont_.reset(make(DrawsNarrowerThanMeasured(static_cast<HFONT>(pageFont_.get())) ? kFullTurn : 0));
    pageUnits_ = DialogUnits::OfFont(PageFont());
    designPageWidth_ = DesignClientSize().cx - PageFrame().cx;
}

SIZE MainWindow::PageFrame() const {
    if (!tabs_) return SIZE{Scale(8), Scale(kTabHeight + 8)};
    RECT outer{0, 0, Scale(600), Scale(400)};
    RECT inner = outer;
    SendMessageW(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&inner));
    return SIZE{(outer.right - outer.left) - (inner.right - inner.left),
                (outer.bottom - outer.top) - (inner.bottom - inner.top)};
}

SIZE MainWindow::PagesNeed() {
    SIZE need{0, 0};
    for (auto& page : pages_) {
        const SIZE own = page->RequiredSize();
        need.cx = std::max(need.cx, own.cx);
        // The Help and Batch pages take heights of their own.
        if (page->Kind() != Page::Help && page->Kind() != Page::Batch) need.cy = std::max(need.cy, own.cy);
    }
    return need;
}

int MainWindow::TabWidth() const {
    int widest = 0;
    HDC dc = GetDC(hwnd_);
    HGDIOBJ old = SelectObject(dc, windowFont_ ? windowFont_.get() : pageFont_.get());
    for (const PageEntry& entry : PageTable()) {
        // The captions' trailing blanks take no room beside the picture.
        std::wstring_view caption = entry.caption;
        while (!caption.empty() && caption.back() == L' ') caption.remove_suffix(1);
        SIZE size{};
        GetTextExtentPoint32W(dc, caption.data(), static_cast<int>(caption.size()), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    // Beside the caption its picture, with a gap.
    return std::max(Scale(kTabWidth), widest + Scale(16) + (tabPictureSize_ ? tabPictureSize_ + Scale(3) : 0));
}

SIZE MainWindow::MinimumClientSize() {
    const SIZE need = PagesNeed();
    const SIZE frame = PageFrame();
    int statusHeight = Scale(22);
    if (status_) {
        RECT r{};
        GetWindowRect(status_, &r);
        statusHeight = r.bottom - r.top;
    }
    const int pageArea = std::max<int>(Scale(kPageAreaHeight), need.cy + frame.cy);
    return SIZE{std::max<LONG>(Scale(kMinTrackWidth), need.cx + frame.cx),
                std::max(Scale(kMinTrackHeight), Scale(kProgressHeight) + pageArea + Scale(kSplitterHeight) +
                                                     Scale(kMinListHeight) + statusHeight)};
}

SIZE MainWindow::DesignClientSize() {
    const SIZE least = MinimumClientSize();
    // Wide enough for the tabs of all pages but the hidden Test page.
    const int width = std::max({Scale(kDesignClientWidth), static_cast<int>(least.cx),
                                TabWidth() * (kPageCount - 1) + Scale(4)});
    // At least ten sixteenths of the screen high, as at 96 DPI, and the
    // taller pages' extra height on top: the to-do list keeps its lines.
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    int height = std::max(Scale(kDesignClientHeight), Scale(screenHeight * 10 / 16));
    height += std::max(0, static_cast<int>(PagesNeed().cy + PageFrame().cy) - Scale(kPageAreaHeight));
    // Within the work area with the frame.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, kWindowStyle, FALSE, kWindowExStyle);
    const int most = (work.bottom - work.top) - (frame.bottom - frame.top);
    if (height > most) height = most;
    height = std::max(height, static_cast<int>(least.cy));
    return SIZE{width, height};
}

int MainWindow::RunMessageLoop() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (PreTranslate(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return app_.outcome.ExitCode;
}

bool MainWindow::PreTranslate(MSG& msg) {
    if (!hwnd_ || (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd))) return false;
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
        const bool control = GetKeyState(VK_CONTROL) & 0x8000;
        const bool shift = GetKeyState(VK_SHIFT) & 0x8000;
        const bool alt = GetKeyState(VK_MENU) & 0x8000;
        if (const Command* command = CommandForKey(static_cast<UINT>(msg.wParam), control, shift, alt))
            if (RunCommand(command->id)) return true;
    }
    if (KeyForHiddenWindow(msg)) return true;
    // Tab, arrows and mnemonics among the controls of the pages.
    return IsDialogMessageW(hwnd_, &msg) != FALSE;
}

// The dialog manager looks for a mnemonic by walking the controls from the
// focused one round to it again, passing hidden windows by: started on a
// control of a hidden page it never comes back and loops for ever.
bool MainWindow::KeyForHiddenWindow(const MSG& msg) {
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return false;
    if (msg.hwnd == hwnd_ || IsWindowVisible(msg.hwnd)) return false;
    FocusShownPage();
    return true;
}

void MainWindow::FocusShownPage() {
    PageDialog* shown = BuiltPage<PageDialog>(shell_.shownPage);
    if (!shown || !IsWindowVisible(shown->Handle())) {
        if (todoView_.Handle()) SetFocus(todoView_.Handle());
        return;
    }
    HWND first = GetNextDlgTabItem(shown->Handle(), nullptr, FALSE);
    SetFocus(first && IsChild(shown->Handle(), first) ? first : todoView_.Handle());
}

LRESULT MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: OnCreate(); return 0;
        case WM_SIZE: OnSize(wParam); return 0;
        case WM_TIMER:
            if (!OnTimer(wParam)) break;
            return 0;
        case WM_PAINT: OnPaint(); return 0;
        case WM_ACTIVATE: OnActivate(wParam, lParam); break;
        case kShownMessage: OnShown(); return 0;
        case WM_LBUTTONDOWN: OnSplitterButton(true, GET_Y_LPARAM(lParam)); return 0;
        case WM_MOUSEMOVE: OnMouseMove(GET_Y_LPARAM(lParam)); return 0;
        case WM_LBUTTONUP: OnSplitterButton(false, GET_Y_LPARAM(lParam)); return 0;
        case WM_CAPTURECHANGED: OnCaptureChanged(); return 0;
        case WM_SETCURSOR:
            if (!OnSetCursor(LOWORD(lParam))) break;
            return TRUE;
        case WM_GETMINMAXINFO:
            if (!OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam))) break;
            return 0;
        case WM_MEASUREITEM: OnMeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)); return TRUE;
        case WM_DRAWITEM: OnDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
        case WM_NOTIFY: return OnNotify(reinterpret_cast<const NMHDR*>(lParam));
        case WM_COMMAND: OnCommand(wParam, lParam); return 0;
        case WM_DROPFILES: OnDropFiles(reinterpret_cast<HDROP>(wParam)); return 0;
        case WM_DPICHANGED: OnDpiChanged(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam)); return 0;
        case WM_CLOSE:
            if (AllowClose()) DestroyWindow(hwnd_);
            return 0;
        case WM_DESTROY: OnDestroy(); return 0;
    }
    return Default(message, wParam, lParam);
}

void MainWindow::OnSize(WPARAM kind) {
    if (kind != SIZE_MINIMIZED && shown_) ShowOnlyShownPage();
    KeepWindowSize();
    if (kind != SIZE_MINIMIZED) ShowPendingDisplay(true);
}

bool MainWindow::OnTimer(WPARAM timer) {
    if (timer != kDisplayTimer) return false;
    KillTimer(hwnd_, kDisplayTimer);
    displayTimer_ = false;
    ShowPendingDisplay(true);
    return true;
}

void MainWindow::OnShown() {
    if (!activatedOnce_) RunActivationStep();
}

void MainWindow::OnMouseMove(int y) {
    if (!draggingSplitter_) return;
    // Follow the mouse; the rules apply when the button is released.
    splitterPageHeight_ = std::max(1, y - Scale(kProgressHeight));
    Layout();
}

void MainWindow::OnCaptureChanged() {
    // Capture taken away mid-drag: settle where the splitter stands.
    if (draggingSplitter_) OnSplitterButton(false, Scale(kProgressHeight) + splitterPageHeight_);
}

bool MainWindow::OnSetCursor(WORD hitTest) {
    if (hitTest != HTCLIENT) return false;
    if (!busyCursor_ && (draggingSplitter_ || OverSplitter())) {
        SetCursor(LoadCursorW(nullptr, IDC_SIZENS));
        return true;
    }
    if (!busyCursor_) return false;
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    return true;
}

bool MainWindow::OnGetMinMaxInfo(MINMAXINFO* info) {
    if (!pageFont_) return false;
    // The widest and the tallest page fit the smallest window.
    const SIZE least = MinimumClientSize();
    RECT outer{0, 0, least.cx, least.cy};
    AdjustWindowRectEx(&outer, kWindowStyle, FALSE, kWindowExStyle);
    info->ptMinTrackSize.x = outer.right - outer.left;
    info->ptMinTrackSize.y = outer.bottom - outer.top;
    return true;
}

void MainWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Menu entries and accelerators that reach the frame.
    if (HIWORD(wParam) == 0 && lParam == 0 && FindCommand(LOWORD(wParam)))
        RunCommand(static_cast<CommandId>(LOWORD(wParam)));
}

void MainWindow::OnDestroy() {
    DragAcceptFiles(hwnd_, FALSE);
    wait_.Close();
    PostQuitMessage(0);
}

void MainWindow::OnCreate() {
    dpi_ = WindowDpi(hwnd_);
    DragAcceptFiles(hwnd_, TRUE);
    // No page yet: the first showing builds the page it shows. A window that
    // starts minimised builds not even its controls until it is restored: an
    // unattended run that nobody looks at neither makes them nor loads the
    // common controls.
    if (!Minimised()) BuildControls();
}

void MainWindow::BuildControls() {
    if (status_ || !hwnd_) return;
    // An unattended start left the simple sync target until someone can see it.
    if (shell_.unattendedStart) OfferRemovableSyncTarget(app_.environment, shell_);
    static const bool registered = [] {
        INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES |
                                                           ICC_TAB_CLASSES | ICC_USEREX_CLASSES | ICC_LINK_CLASS |
                                                           ICC_WIN95_CLASSES};
        return InitCommonControlsEx(&controls) != FALSE;
    }();
    (void)registered;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    progress_ = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE | PBS_SMOOTH, 0, 0, 0, 0, hwnd_,
                                nullptr, instance, nullptr);
    SendMessageW(progress_, PBM_SETRANGE32, 0, 100);
    tabs_ = CreateWindowExW(0, WC_TABCONTROLW, L"",
                            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | TCS_FIXEDWIDTH | TCS_FOCUSNEVER, 0,
                            0, 0, 0, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTabsId)), instance, nullptr);
    TodoView::Events events;
    events.click = [this] { ExplainAndSettleFocusedLine(app_.todo, app_.report, app_.options, app_.display, *this); };
    events.contextMenu = [this](POINT at) { ShowMenuAt(TodoMenu(), at); };
    todoView_.Create(hwnd_, kListId, std::move(events));
    // The oldest Windows draws plain check boxes instead of the state pictures.
    if (WindowsVersionCode() == kWindows95) todoView_.SetPicturesShown(false);
    todoView_.Refresh(-1);
    status_ = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, hwnd_,
                              nullptr, instance, nullptr);
    UpdateTabItems();
    SelectShownTab();
    // Before the first showing, the showing sets the fonts (the settings may change them).
    if (shown_) {
        RebuildFonts();
        displayPending_ = true;
    }
}

// Adds the hint at the first call for a control and replaces its text at later ones.
void MainWindow::SetHint(HWND control, std::wstring_view text) {
    if (!control) return;
    // Made with the first hint: only a page that is built has controls with hints.
    if (!tooltip_) {
        tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, L"", WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
        if (!tooltip_) return;
        // A maximum width is what allows a tooltip to break its text into several lines.
        SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, Scale(400));
    }
    TTTOOLINFOW info{sizeof(info)};
    // The tool is identified by the control's handle together with its parent, so both must be the
    // same at each call. TTF_SUBCLASS lets the tooltip watch the control's mouse messages by
    // itself.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = GetParent(control);
    info.uId = reinterpret_cast<UINT_PTR>(control);
    // Asked without a text buffer: the answer would copy the old text into it.
    const bool known = SendMessageW(tooltip_, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)) != 0;
    // The message wants a writable, null-terminated text, which a string view does not promise.
    std::wstring t(text);
    info.lpszText = t.data();
    SendMessageW(tooltip_, known ? TTM_UPDATETIPTEXTW : TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

// Use this after a change to the visible tabs or to shownPage. The steps build on each other:
// items, selection, page windows, then positions.
void MainWindow::UpdateTabs() {
    UpdateTabItems();
    SelectShownTab();
    ShowOnlyShownPage();
    Layout();
}

void MainWindow::UpdateTabItems() {
    std::vector<Page> visible;
    for (const PageEntry& entry : PageTable())
        if (PageVisible(entry, app_, shell_)) visible.push_back(entry.page);
    if (std::find(visible.begin(), visible.end(), shell_.shownPage) == visible.end()) shell_.shownPage = Page::Manual;
    if (!tabs_) return;
    if (visible != tabPages_) {
        tabPages_ = visible;
        SendMessageW(tabs_, TCM_DELETEALLITEMS, 0, 0);
        for (size_t i = 0; i < tabPages_.size(); ++i) {
            std::wstring caption(PageEntryOf(tabPages_[i]).caption);
            TCITEMW item{};
            item.mask = TCIF_TEXT | TCIF_IMAGE;
            item.pszText = caption.data();
            // The strip holds one picture per page, in the pages' order.
            item.iImage = static_cast<int>(tabPages_[i]);
            SendMessageW(tabs_, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
        }
    }
}

// UpdateTabItems must have run, so that shownPage is found in tabPages_.
void MainWindow::SelectShownTab() {
    const auto shown = std::find(tabPages_.begin(), tabPages_.end(), shell_.shownPage) - tabPages_.begin();
    SendMessageW(tabs_, TCM_SETCURSEL, static_cast<WPARAM>(shown), 0);
}

void MainWindow::ShowOnlyShownPage() {
    // A minimised window shows no page: the shown one is built when the
    // window is restored (an unattended run ends without anyone looking).
    if (!Minimised()) BuildControls();
    const PageDialog* shown = Minimised() ? BuiltPage<PageDialog>(shell_.shownPage) : &PageOf(shell_.shownPage);
    for (auto& page : pages_)
        if (page->Built()) ShowWindow(page->Handle(), page.get() == shown ? SW_SHOW : SW_HIDE);
    // A focused control of a page now hidden would still take keys.
    HWND focus = GetFocus();
    if (shown_ && focus && IsChild(hwnd_, focus) && !IsWindowVisible(focus) && !Minimised()) FocusShownPage();
}

void MainWindow::RebuildFonts() {
    if (!hwnd_ || !status_) return;
    const Look look = app_.options.AltLook;
    if (look == Look::SystemFont) {
        // The system's own message font.
        NONCLIENTMETRICSW metrics{sizeof(metrics)};
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
        metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, static_cast<int>(dpi_), 96);
        windowFont_.reset(CreateFontIndirectW(&metrics.lfMessageFont));
    } else if (look == Look::Plain && shown_) {
        windowFont_.reset(CreatePointFont(L"MS Shell Dlg", kAltLookFontPoints, dpi_, DEFAULT_QUALITY));
    } else {
        windowFont_.reset(CreateFontW(-Scale(kWindowFontHeight), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                      DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                      DEFAULT_PITCH | FF_SWISS, L"MS Shell Dlg"));
    }
    // The list's font is drawn without antialiasing.
    listFont_.reset(CreateListFont(app_.options.FontName, app_.options.FontSize, dpi_));

    SendMessageW(status_, WM_SETFONT, reinterpret_cast<WPARAM>(windowFont_.get()), TRUE);
    SendMessageW(tabs_, WM_SETFONT, reinterpret_cast<WPARAM>(windowFont_.get()), TRUE);
    todoView_.SetFont(static_cast<HFONT>(listFont_.get()));
    // The plain look draws the list in one column.
    todoView_.SetColumnsShown(look != Look::Plain);
    LoadTabPictures();
    SendMessageW(tabs_, TCM_SETITEMSIZE, 0, MAKELPARAM(TabWidth(), Scale(kTabHeight)));
    // The pages' font last: its design width needs the tabs' size. The
    // pages' own fonts follow (ApplyListFont).
    MakePageFont();
    for (auto& page : pages_)
        if (page->Built()) page->ApplyPageFont();
    ApplyListFont();
    Layout();
}

void MainWindow::LoadTabPictures() {
    // The largest strip that is not larger than the design size scaled.
    const int wanted = Scale(16);
    const int size = wanted >= 32 ? 32 : wanted >= 24 ? 24 : 16;
    if (size == tabPictureSize_ && tabPictures_) return;
    const int resource = size == 32 ? IDB_TAB_PICTURES_32 : size == 24 ? IDB_TAB_PICTURES_24 : IDB_TAB_PICTURES_16;
    UniqueGdiObject strip(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resource), IMAGE_BITMAP, 0, 0,
                                     LR_CREATEDIBSECTION));
    if (!strip) return;
    decltype(tabPictures_) pictures(ImageList_Create(size, size, ILC_COLOR32, kPageCount, 0));
    if (!pictures || ImageList_Add(pictures.get(), static_cast<HBITMAP>(strip.get()), nullptr) < 0) return;
    SendMessageW(tabs_, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(pictures.get()));
    // The tabs draw from the new list before the old one goes.
    tabPictures_ = std::move(pictures);
    tabPictureSize_ = size;
}

void MainWindow::ApplyListFont() {
    if (auto* batch = BuiltPage<BatchPage>(Page::Batch)) batch->SetEditorFont(ListFont());
    if (auto* report = BuiltPage<ReportPage>(Page::Report)) report->SetPaneFont(ListFont());
}

int MainWindow::PageAreaHeight(int clientHeight) {
    if (splitterPageHeight_ > 0) return splitterPageHeight_;
    switch (shell_.shownPage) {
        // BatchHeight is kept in design pixels, like every stored size.
        case Page::Batch: return Scale(app_.options.BatchHeight);
        case Page::Help: return clientHeight - Scale(kHelpPageReserve);
        default: {
            // Taller when the page's font needs it.
            PageDialog* shown = pages_[static_cast<size_t>(shell_.shownPage)].get();
            return std::max<int>(Scale(kPageAreaHeight), shown->RequiredSize().cy + PageFrame().cy);
        }
    }
}

// Stacks the window from the top: progress bar, tab area with the page, splitter gap, then the
// coloured panel with the list; the status bar takes the bottom. It calculates from the present
// client area, so it may be called at any time and again.
void MainWindow::Layout() {
    if (!hwnd_ || !status_) return;
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int width = client.right;
    // A status bar places itself at the bottom when it gets WM_SIZE, whatever the parameters. Its
    // height is read after that.
    SendMessageW(status_, WM_SIZE, 0, 0);
    RECT statusRect{};
    GetWindowRect(status_, &statusRect);
    const int statusHeight = statusRect.bottom - statusRect.top;
    // Right edges of the two parts: a width of 730 gives 730 * 21 / 40 = 383, and -1 stretches the
    // second to the window's edge.
    int parts[2] = {width * 21 / 40, -1};
    SendMessageW(status_, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));

    const int progressHeight = Scale(kProgressHeight);
    MoveWindow(progress_, 0, 0, width, progressHeight, TRUE);

    const int pageHeight = PageAreaHeight(client.bottom);
    MoveWindow(tabs_, 0, progressHeight, width, pageHeight, TRUE);
    // Read after the tab control has moved, because the pages fill its inner area.
    const RECT display = PageDisplayArea();
    for (auto& page : pages_)
        if (page->Built()) page->Resize(display);

    // With the standard page height at 96 DPI the panel starts at 6 + 266 + 3 = 275.
    int panelTop = progressHeight + pageHeight + Scale(kSplitterHeight);
    const int panelBottom = client.bottom - statusHeight;
    // In a low window the panel shrinks to nothing instead of getting a negative height.
    if (panelTop > panelBottom) panelTop = panelBottom;
    panelRect_ = RECT{0, panelTop, width, panelBottom};
    const int frame = Scale(kPanelFrame);
    const int listWidth = width - 2 * frame;
    const int listHeight = (panelBottom - panelTop) - 2 * frame;
    MoveWindow(todoView_.Handle(), frame, panelTop + frame, listWidth > 0 ? listWidth : 0, listHeight > 0 ? listHeight : 0, TRUE);
    InvalidateRect(hwnd_, &panelRect_, TRUE);
}

// Needs the tab control. The result is in the frame's client coordinates, since the pages are
// children of the frame and not of the tab control.
RECT MainWindow::PageDisplayArea() const {
    RECT area{};
    GetWindowRect(tabs_, &area);
    MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&area), 2);
    // FALSE turns the control's outer rectangle into the area inside its tabs and borders.
    SendMessageW(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    return area;
}

// The splitter is no window of its own, just the gap that Layout leaves above panelRect_.
int MainWindow::SplitterTop() const { return panelRect_.top - Scale(kSplitterHeight); }

// Compares the height alone, because the splitter runs across the whole width.
bool MainWindow::OverSplitter() const {
    POINT p{};
    GetCursorPos(&p);
    ScreenToClient(hwnd_, &p);
    return p.y >= SplitterTop() && p.y < panelRect_.top;
}

// Starts a drag on a press and settles it on the release. y is in client coordinates;
// WM_CAPTURECHANGED calls this with a y worked out from the present height.
void MainWindow::OnSplitterButton(bool down, int y) {
    if (down) {
        if (y < SplitterTop() || y >= panelRect_.top) return;
        draggingSplitter_ = true;
        // Capture keeps the mouse messages coming when the pointer leaves the window during the
        // drag.
        SetCapture(hwnd_);
        return;
    }
    if (!draggingSplitter_) return;
    // Cleared before the capture is released: that sends WM_CAPTURECHANGED, which would otherwise
    // settle the same drag again.
    draggingSplitter_ = false;
    if (GetCapture() == hwnd_) ReleaseCapture();
    // The splitter's top is the page area's lower edge.
    int height = y - Scale(kProgressHeight);
    if (y < Scale(kSplitterMinimum)) height = Scale(kPageAreaHeight);
    // The page area cannot end up lower than its standard height. At 96 DPI a release at y = 200
    // gives 194 and becomes 266, while y = 300 gives 294 and stays.
    if (height < Scale(kPageAreaHeight)) height = Scale(kPageAreaHeight);
    RECT client{};
    GetClientRect(hwnd_, &client);
    // This upper limit is applied last, so in a very low window it wins over the standard height.
    const int most = client.bottom - Scale(kProgressHeight) - Scale(kSplitterHeight);
    if (height > most) height = most;
    splitterPageHeight_ = height;
    // Just the Batch page keeps its height beyond a page change. It is stored for 96 DPI: 441
    // pixels at 144 DPI become 294.
    if (shell_.shownPage == Page::Batch) app_.options.BatchHeight = MulDiv(height, 96, static_cast<int>(dpi_));
    Layout();
}

void MainWindow::KeepWindowSize() {
    if (!hwnd_) return;
    RECT client{}, outer{};
    GetClientRect(hwnd_, &client);
    GetWindowRect(hwnd_, &outer);
    if (!IsIconic(hwnd_) && client.right > 0) {
        app_.options.FormWidth = client.right;
        app_.options.FormHeight = outer.bottom - outer.top;
    }
    Layout();
}

COLORREF MainWindow::PanelColourValue() const {
    switch (ShownPanelColour(app_.display.Colour, app_.options.AltLook)) {
        case PanelColour::Idle: return GetSysColor(COLOR_BTNFACE);
        case PanelColour::Listed: return GetSysColor(COLOR_HIGHLIGHT);
        case PanelColour::Alert: return kAlertColour;
        case PanelColour::Done: return kDoneColour;
    }
    return GetSysColor(COLOR_BTNFACE);
}

// Paints the panel behind the list alone; the controls and pages draw themselves.
void MainWindow::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    UniqueGdiObject brush(CreateSolidBrush(PanelColourValue()));
    FillRect(dc, &panelRect_, static_cast<HBRUSH>(brush.get()));
    EndPaint(hwnd_, &ps);
}

void MainWindow::OnActivate(WPARAM wParam, LPARAM lParam) {
    // Until Show has finished, its later steps are still to come, so an early activation is
    // ignored and kShownMessage makes up for it.
    if (LOWORD(wParam) == WA_INACTIVE || !shown_) return;
    // Activation from another window of the program (a prompt closing), or
    // the first one; switching from other programs does not count.
    HWND other = reinterpret_cast<HWND>(lParam);
    // The other window can be null, for example when it belongs to another program. The thread
    // comparison picks out the program's own prompts.
    const bool fromOwnWindow = other && GetWindowThreadProcessId(other, nullptr) == GetCurrentThreadId();
    if (activatedOnce_ && !fromOwnWindow) return;
    RunActivationStep();
}

void MainWindow::RunActivationStep() {
    activatedOnce_ = true;
    if (app_.options.AltLook == Look::Plain) RebuildFonts();
    RunActivationJobs(app_, shell_, *this);
}

bool MainWindow::AllowClose() {
    app_.phases.ShutdownBegins();
    CloseDecision decision = DecideClose(app_.flags, app_.options, *this, RandomNumberBetween(0, 4));
    if (!decision.allowed) return false;
    if (decision.startVersionCheck) StartVersionCheckOnClose(app_.environment);
    StopForClosing(app_.flags, *this);
    return true;
}

void MainWindow::OnDpiChanged(UINT dpi, const RECT* suggested) {
    dpi_ = dpi;
    todoView_.SetDpi(dpi);
    // Fonts, the pages' controls and the sizes as a start at this DPI makes them.
    RebuildFonts();
    if (suggested) {
        const SIZE least = MinimumClientSize();
        RECT outer{0, 0, least.cx, least.cy};
        AdjustWindowRectEx(&outer, kWindowStyle, FALSE, kWindowExStyle);
        SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top,
                     std::max<int>(suggested->right - suggested->left, outer.right - outer.left),
                     std::max<int>(suggested->bottom - suggested->top, outer.bottom - outer.top),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Layout();
}

void MainWindow::OnMeasureItem(MEASUREITEMSTRUCT* measure) {
    // The id check leaves the sizes of other owner-drawn controls as they are.
    if (measure->CtlID == kListId) measure->itemHeight = static_cast<UINT>(todoView_.ItemHeight());
}

void MainWindow::OnDrawItem(const DRAWITEMSTRUCT* draw) {
    if (draw->CtlID == kListId) todoView_.DrawItem(*draw);
}

void MainWindow::ShowMenuAt(const MenuTable& menu, POINT screen) { ShowMenu(*this, menu, screen); }

bool MainWindow::RunCommand(CommandId id) {
    const Command* command = FindCommand(id);
    if (!command || !CommandEnabled(*command, app_, shell_)) return false;
    if (command->owner) {
        PageOf(*command->owner).OnCommand(id);
        return true;
    }
    if (!command->handler) return false;
    command->handler(*this);
    return true;
}

bool MainWindow::RunOperation(const PageOperation& operation) {
    // Asked before the controls are read: a running operation keeps the
    // state it works with.
    if (BusyGuard(app_.flags, *this)) return false;
    ControlsToState();
    if (operation()) StateToControls();
    return true;
}

// The tab control sends TCN_SELCHANGE when the user changes the tab, not for TCM_SETCURSEL.
LRESULT MainWindow::OnNotify(const NMHDR* header) {
    if (header->hwndFrom == tabs_ && header->code == TCN_SELCHANGE) OnPageChanged();
    return 0;
}

// Changes the page as a click on its tab would, resets included; a page without a visible tab is
// ignored. ShowPage differs by leaving the run state alone.
void MainWindow::SelectPage(Page page) {
    BuildControls();
    const auto at = std::find(tabPages_.begin(), tabPages_.end(), page);
    if (at == tabPages_.end()) return;
    SendMessageW(tabs_, TCM_SETCURSEL, static_cast<WPARAM>(at - tabPages_.begin()), 0);
    // Called directly because setting the selection by message sends no notification.
    OnPageChanged();
}

void MainWindow::OnPageChanged() {
    const int selected = static_cast<int>(SendMessageW(tabs_, TCM_GETCURSEL, 0, 0));
    if (selected < 0 || selected >= static_cast<int>(tabPages_.size())) return;
    // A page change ends a run's busy state and starts afresh.
    app_.flags.BusyFlag = false;
    app_.display.listHintShown = true;
    app_.display.Colour = PanelColour::Idle;
    Changed(kListHintPart | kPanelColourPart);
    SetBusyCursor(false);
    SetProgress(0);
    SetStatus(StatusPanel::First, L"");
    SetStatus(StatusPanel::Second, L"");
    shell_.shownPage = tabPages_[static_cast<size_t>(selected)];
    splitterPageHeight_ = 0;
    ShowOnlyShownPage();
    Layout();
    if (shell_.shownPage == Page::Help)
        ClearTodoList(app_.todo, app_.report, app_.flags, app_.display, *this, Origin::HelpPage);
    PageOf(shell_.shownPage).Shown();
    FocusShownPage();
}

void MainWindow::OnDropFiles(HDROP drop) {
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    std::wstring name;
    if (count > 0) {
        const UINT length = DragQueryFileW(drop, count - 1, nullptr, 0);
        name.resize(length + 1);
        name.resize(DragQueryFileW(drop, count - 1, name.data(), length + 1));
    }
    POINT point{};
    DragQueryPoint(drop, &point);
    DragFinish(drop);
    if (name.empty()) return;

    // A dropped file stands for its folder.
    std::wstring folder = IsDirectory(name) ? name : FolderOfPath(name);
    if (!IsDirectory(folder) || app_.flags.BusyFlag) return;
    if (PageDialog* shown = BuiltPage(shell_.shownPage)) shown->OnFolderDropped(folder, point);
}

// Looks through the built pages only, so null may also mean that the control's page has not been
// built yet.
HWND MainWindow::FindControl(ControlId id) const {
    for (const auto& page : pages_)
        if (page->Built())
            if (HWND found = page->Find(id)) return found;
    return nullptr;
}

void MainWindow::ControlsToState() {
    ReadControls([this](ControlId id) { return FindControl(id); }, app_.job, app_.options, shell_.simple);
    if (auto* batch = BuiltPage<BatchPage>(Page::Batch)) batch->ReadScriptFromEditor();
}

void MainWindow::StateToControls() {
    // Shown or not, Bidirectional follows the mode.
    app_.job.Bidirectional = IsBidirectional(app_.job.Mode);
    ShowState([this](ControlId id) { return FindControl(id); }, app_.job, app_.options, shell_.simple);
    for (auto& page : pages_)
        if (page->Built()) page->StateShown();
}

// Goes through Manual(), and so builds that page if need be.
void MainWindow::OpenPaneFolder(Side side, const std::wstring& folder) { Manual().OpenFolder(side, folder); }

void MainWindow::EmptyListForNewFolder() {
    app_.todo.Clear();
    app_.display.Colour = PanelColour::Idle;
    Changed(kListPart | kPanelColourPart);
}

// Host

int MainWindow::Answer(const Question& question, PromptDeadline deadline, bool& closedAtDeadline) {
    const int closedBefore = ::PromptsClosedAtDeadline();
    int answer = kAnswerOk;
    switch (question.kind) {
        case PromptKind::Info: ::ShowInfo(hwnd_, question.text, deadline); break;
        case PromptKind::Error: ::ShowError(hwnd_, question.text, deadline); break;
        case PromptKind::Message: ::ShowPlainMessage(hwnd_, kApplicationTitle, question.text, deadline); break;
        case PromptKind::Question: answer = ::AskQuestion(hwnd_, question.text, question.style, deadline); break;
        case PromptKind::Choice:
            answer = ShowChoiceDialog(hwnd_, question.choiceKind, question.buttons, question.text, deadline);
            break;
    }
    closedAtDeadline = ::PromptsClosedAtDeadline() != closedBefore;
    return answer;
}

std::optional<std::wstring> MainWindow::AnswerInput(const InputQuestion& question, PromptDeadline deadline,
                                                    bool& closedAtDeadline) {
    const int closedBefore = ::PromptsClosedAtDeadline();
    auto answer = ShowInputQuery(hwnd_, question.caption, question.prompt, question.value, deadline);
    closedAtDeadline = ::PromptsClosedAtDeadline() != closedBefore;
    return answer;
}

void MainWindow::ShowWait(std::wstring_view text) {
    PhaseClock::Scope timing(app_.phases, Phase::Display);
    if (app_.flags.QuietLevel == 2) return;
    waitText_ = text;
    // A new wait window appears at once; a changing text at the pace.
    if (!wait_.IsOpen()) {
        wait_.Show(hwnd_, app_.flags.QuietLevel, waitText_);
        waitText_.clear();
        return;
    }
    displayPending_ = true;
    ShowPendingDisplay(false);
}

bool MainWindow::CloseWait() {
    PhaseClock::Scope timing(app_.phases, Phase::Display);
    waitText_.clear();
    if (!wait_.Close()) return false;
    (void)ProcessMessages();
    return true;
}

void MainWindow::SetStatus(StatusPanel panel, std::wstring_view text) {
    PhaseClock::Scope timing(app_.phases, Phase::Display);
    std::wstring& shown = statusTexts_[panel == StatusPanel::First ? 0 : 1];
    // An unchanged text costs nothing, unless an update is still pending and may be due by now.
    if (shown == text && !displayPending_) return;
    shown = text;
    displayPending_ = true;
    ShowPendingDisplay(false);
}

void MainWindow::SetProgress(int percent) {
    PhaseClock::Scope timing(app_.phases, Phase::Display);
    if (progressPercent_ == percent && !displayPending_) return;
    // Stored even while no progress bar exists; ShowPendingDisplay sends it once there is one.
    progressPercent_ = percent;
    displayPending_ = true;
    ShowPendingDisplay(false);
}

void MainWindow::ShowPendingDisplay(bool now) {
    if (!displayPending_ || !hwnd_) return;
    if (Minimised()) return;
    // Only a running operation reports faster than a person reads; what a
    // click or a key shows, shows at once.
    if (now || !app_.flags.BusyFlag) {
        displayPace_.Shown(now_());
    } else if (!displayPace_.Due(now_())) {
        if (!displayTimer_)
            displayTimer_ = SetTimer(hwnd_, kDisplayTimer, static_cast<UINT>(DisplayPace::kInterval.count()), nullptr) != 0;
        return;
    }
    displayPending_ = false;
    for (WPARAM part = 0; part < 2; ++part)
        if (status_) SendMessageW(status_, SB_SETTEXTW, part, reinterpret_cast<LPARAM>(statusTexts_[part].c_str()));
    if (progress_) SendMessageW(progress_, PBM_SETPOS, static_cast<WPARAM>(progressPercent_), 0);
    if (!waitText_.empty() && wait_.IsOpen()) wait_.Show(hwnd_, app_.flags.QuietLevel, waitText_);
    waitText_.clear();
}

void MainWindow::SetCaption(std::wstring_view caption) {
    // Copied because the view need not end in a null.
    if (hwnd_) SetWindowTextW(hwnd_, std::wstring(caption).c_str());
}

void MainWindow::SetBusyCursor(bool busy) {
    PhaseClock::Scope timing(app_.phases, Phase::Display);
    if (busy == busyCursor_) return;
    busyCursor_ = busy;
    // Takes effect at once, without waiting for the mouse to move; the WM_SETCURSOR handling then
    // keeps the wait shape over the client area.
    SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

void MainWindow::Changed(DisplayParts parts) {
    PhaseClock::Scope timing(app_.phases, Phase::Display);
    DisplayState& display = app_.display;
    if (parts & kControlsPart) {
        StateToControls();
        if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
    }
    if (parts & kListPart) {
        todoView_.Refresh(display.lineToShow);
        display.lineToShow = -1;
    }
    if (parts & kListHintPart) todoView_.ShowHint(display.listHintShown);
    if ((parts & kPanelColourPart) && hwnd_) InvalidateRect(hwnd_, &panelRect_, TRUE);
    if (parts & kReportPart) {
        if (auto* report = BuiltPage<ReportPage>(Page::Report)) report->ShowLines(app_.report.lines);
    }
    // Kept by the page's object, built or not: a page built later shows it.
    if (parts & kReportAlertPart)
        static_cast<ReportPage&>(*pages_[static_cast<size_t>(Page::Report)]).SetAlert(display.reportAlert);
    // A Manual page built later fills its panes then.
    if (parts & kPanesPart) {
        if (auto* manual = BuiltPage<ManualPage>(Page::Manual)) manual->RefreshPanes();
    }
    if (parts & kPagePart) {
        shell_.shownPage = display.pageToShow;
        splitterPageHeight_ = 0;  // each page has its own height again
    }
    if (parts & (kPagePart | kTabsPart)) UpdateTabs();
    if (parts & kWindowPart) {
        if (std::exchange(display.minimiseRequested, false) && hwnd_) ShowWindow(hwnd_, SW_MINIMIZE);
        if (std::exchange(display.closeRequested, false) && hwnd_) PostMessageW(hwnd_, WM_CLOSE, 0, 0);
    }
}

bool MainWindow::ProcessMessages() {
    PhaseClock::Scope timing(app_.phases, Phase::Display);
    // Esc handled here may close the wait window, which pumps again: once is enough.
    if (pumping_) return app_.flags.BreakFlag;
    if (app_.flags.BusyFlag && !pumpPace_.Due(now_())) return app_.flags.BreakFlag;
    pumping_ = true;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (PreTranslate(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    pumping_ = false;
    return app_.flags.BreakFlag;
}

void MainWindow::PauseForViewer(unsigned milliseconds) {
    // A pause makes sense only when the window can be seen; hidden or minimised, the run goes
    // straight on.
    if (hwnd_ && IsWindowVisible(hwnd_) && !IsIconic(hwnd_)) Sleep(milliseconds);
}

std::wstring MainWindow::StatusTextForTesting(StatusPanel panel) const {
    return statusTexts_[panel == StatusPanel::First ? 0 : 1];
}
