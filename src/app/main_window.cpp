#include "app/main_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <chrono>

#include "app/run_flags.h"
#include "app/settings_file.h"
#include "app/startup.h"
#include "app/todo_menu.h"
#include "res/resource_ids.h"
#include "system/dpi.h"
#include "system/prompts.h"
#include "system/special_folders.h"
#include "todo/todo_commands.h"

namespace {

// Design sizes in pixels at 96 DPI.
constexpr int kDesignClientWidth = 730;
constexpr int kDesignClientHeight = 418;
constexpr int kProgressHeight = 6;
constexpr int kPageAreaHeight = 266;
constexpr int kSplitterHeight = 3;
// A splitter dropped above this goes back to the standard page height.
constexpr int kSplitterMinimum = 30;
constexpr int kPanelFrame = 5;
constexpr int kHelpPageReserve = 52;
constexpr int kWindowFontHeight = 13;
constexpr int kAltLookFontPoints = 8;
constexpr int kMinTrackWidth = 400;
constexpr int kMinTrackHeight = 300;

constexpr COLORREF kAlertColour = RGB(255, 136, 34);
constexpr COLORREF kDoneColour = RGB(72, 72, 72);

constexpr int kListId = 1001;
// Posted once the window is shown: a window shown minimised, without
// activation or hidden (a shortcut's "Run: Minimized", a scheduled task) gets
// no activation, and the command line's run must start all the same.
constexpr UINT kShownMessage = WM_APP + 1;
// Shows what the display pace held back.
constexpr UINT_PTR kDisplayTimer = 1;

HFONT CreatePointFont(const std::wstring& face, int points, UINT dpi, DWORD quality) {
    return CreateFontW(-MulDiv(points, static_cast<int>(dpi), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, quality, DEFAULT_PITCH, face.c_str());
}

}  // namespace

MainWindow::MainWindow()
    : random_(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

MainWindow::~MainWindow() {
    wait_.Close();
    if (hwnd_) DestroyWindow(hwnd_);
}

int MainWindow::Scale(int designPixels) const { return ScaleForDpi(designPixels, dpi_); }

bool MainWindow::Create(std::wstring_view exeFolder, std::vector<std::wstring> arguments) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    static const bool registered = [instance] {
        WNDCLASSEXW wc{sizeof(wc)};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = &MainWindow::Proc;
        wc.hInstance = instance;
        wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_APP));
        wc.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON,
                                                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kMainWindowClass;
        return RegisterClassExW(&wc) != 0;
    }();
    if (!registered) return false;

    shell_.arguments = std::move(arguments);
    FormCreate(app_, shell_, exeFolder);

    dpi_ = WindowDpi(nullptr);
    // The client area is at least ten sixteenths of the screen high.
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    int clientWidth = Scale(kDesignClientWidth);
    int clientHeight = Scale(kDesignClientHeight);
    if (clientHeight < screenHeight * 10 / 16) clientHeight = screenHeight * 10 / 16;
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    RECT r{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&r, style, FALSE, 0);
    hwnd_ = CreateWindowExW(0, kMainWindowClass, kStartCaption, style, CW_USEDEFAULT, CW_USEDEFAULT,
                            r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance, this);
    return hwnd_ != nullptr;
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

    FormShow(app_, shell_, *this, metrics);
    RebuildFonts();
    ApplyWindowSizes();
    shown_ = true;
    ShowWindow(hwnd_, showCommand);
    UpdateWindow(hwnd_);
    PostMessageW(hwnd_, kShownMessage, 0, 0);
}

void MainWindow::ApplyWindowSizes() {
    RECT client{}, outer{};
    GetClientRect(hwnd_, &client);
    GetWindowRect(hwnd_, &outer);
    const int frameWidth = (outer.right - outer.left) - client.right;
    const int width = app_.options.FormWidth + frameWidth;
    const int height = app_.options.FormHeight;
    // Centred on the screen's work area.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    int x = work.left + ((work.right - work.left) - width) / 2;
    int y = work.top + ((work.bottom - work.top) - height) / 2;
    if (x < work.left) x = work.left;
    if (y < work.top) y = work.top;
    SetWindowPos(hwnd_, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

int MainWindow::RunMessageLoop() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (PreviewKey(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return app_.run.ExitCode;
}

bool MainWindow::PreviewKey(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || !hwnd_) return false;
    if (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd)) return false;
    const bool modifiers =
        (GetKeyState(VK_CONTROL) & 0x8000) || (GetKeyState(VK_SHIFT) & 0x8000) || (GetKeyState(VK_MENU) & 0x8000);
    if (msg.wParam == VK_ESCAPE && !modifiers) {
        BreakRequest(app_, *this);
        return true;
    }
    return false;
}

LRESULT CALLBACK MainWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        if (self) self->hwnd_ = nullptr;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    try {
        if (self) return self->OnMessage(hwnd, message, wParam, lParam);
    } catch (...) {
        // Nothing may unwind through the system's code; the message counts as handled.
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT MainWindow::OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            OnCreate(hwnd);
            return 0;
        case WM_SIZE:
            OnSize();
            if (wParam != SIZE_MINIMIZED) ShowPendingDisplay(true);
            return 0;
        case WM_TIMER:
            if (wParam != kDisplayTimer) break;
            KillTimer(hwnd, kDisplayTimer);
            displayTimer_ = false;
            ShowPendingDisplay(true);
            return 0;
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_ACTIVATE:
            OnActivate(wParam, lParam);
            break;
        case kShownMessage:
            if (!activatedOnce_) RunActivationStep();
            return 0;
        case WM_LBUTTONDOWN:
            OnSplitterButton(true, GET_Y_LPARAM(lParam));
            return 0;
        case WM_MOUSEMOVE:
            if (draggingSplitter_) {
                // Follow the mouse; the rules apply when the button is released.
                splitterPageHeight_ = std::max(1, GET_Y_LPARAM(lParam) - Scale(kProgressHeight));
                Layout();
            }
            return 0;
        case WM_LBUTTONUP:
            OnSplitterButton(false, GET_Y_LPARAM(lParam));
            return 0;
        case WM_CAPTURECHANGED:
            // Capture taken away mid-drag: settle where the splitter stands.
            if (draggingSplitter_) OnSplitterButton(false, Scale(kProgressHeight) + splitterPageHeight_);
            return 0;
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT && !busyCursor_ && (draggingSplitter_ || OverSplitter())) {
                SetCursor(LoadCursorW(nullptr, IDC_SIZENS));
                return TRUE;
            }
            if (busyCursor_ && LOWORD(lParam) == HTCLIENT) {
                SetCursor(LoadCursorW(nullptr, IDC_WAIT));
                return TRUE;
            }
            break;
        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            info->ptMinTrackSize.x = Scale(kMinTrackWidth);
            info->ptMinTrackSize.y = Scale(kMinTrackHeight);
            return 0;
        }
        case WM_MEASUREITEM:
            OnMeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_DRAWITEM:
            OnDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_DPICHANGED:
            OnDpiChanged(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_CLOSE:
            if (OnCloseQuery()) DestroyWindow(hwnd);
            return 0;
        case WM_DESTROY:
            wait_.Close();
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void MainWindow::OnCreate(HWND hwnd) {
    hwnd_ = hwnd;
    dpi_ = WindowDpi(hwnd);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    progress_ = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE | PBS_SMOOTH, 0, 0, 0, 0, hwnd,
                                nullptr, instance, nullptr);
    SendMessageW(progress_, PBM_SETRANGE32, 0, 100);
    TodoView::Events events;
    events.click = [this] { DoListBox1Click(app_, *this); };
    events.contextMenu = [this](POINT at) { ShowTodoMenu(hwnd_, at, app_, *this); };
    todoView_.Create(hwnd, kListId, std::move(events));
    // The oldest Windows draws plain check boxes instead of the state pictures.
    if (WindowsVersionCode() == kWindows95) todoView_.SetPicturesShown(false);
    status_ = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, hwnd,
                              nullptr, instance, nullptr);
    RebuildFonts();
}

void MainWindow::RebuildFonts() {
    if (!hwnd_) return;
    const int altLook = app_.options.AltLook;
    if (altLook == 2) {
        // The system's own message font.
        NONCLIENTMETRICSW metrics{sizeof(metrics)};
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
        metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, static_cast<int>(dpi_), 96);
        windowFont_.reset(CreateFontIndirectW(&metrics.lfMessageFont));
    } else if (altLook == 1 && shown_) {
        windowFont_.reset(CreatePointFont(L"MS Sans Serif", kAltLookFontPoints, dpi_, DEFAULT_QUALITY));
    } else {
        windowFont_.reset(CreateFontW(-Scale(kWindowFontHeight), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                      DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                      DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif"));
    }
    // The list's font is drawn without antialiasing.
    listFont_.reset(CreatePointFont(app_.options.FontName, app_.options.FontSize, dpi_, NONANTIALIASED_QUALITY));

    SendMessageW(status_, WM_SETFONT, reinterpret_cast<WPARAM>(windowFont_.get()), TRUE);
    todoView_.SetFont(static_cast<HFONT>(listFont_.get()));
    Layout();
}

int MainWindow::PageAreaHeight(int clientHeight) const {
    if (splitterPageHeight_ > 0) return splitterPageHeight_;
    switch (shell_.shownPage) {
        case Page::Batch: return app_.options.BatchHeight;
        case Page::Help: return clientHeight - Scale(kHelpPageReserve);
        default: return Scale(kPageAreaHeight);
    }
}

void MainWindow::Layout() {
    if (!hwnd_ || !status_) return;
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int width = client.right;
    SendMessageW(status_, WM_SIZE, 0, 0);
    RECT statusRect{};
    GetWindowRect(status_, &statusRect);
    const int statusHeight = statusRect.bottom - statusRect.top;
    int parts[2] = {width * 21 / 40, -1};
    SendMessageW(status_, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));

    const int progressHeight = Scale(kProgressHeight);
    MoveWindow(progress_, 0, 0, width, progressHeight, TRUE);

    int panelTop = progressHeight + PageAreaHeight(client.bottom) + Scale(kSplitterHeight);
    const int panelBottom = client.bottom - statusHeight;
    if (panelTop > panelBottom) panelTop = panelBottom;
    panelRect_ = RECT{0, panelTop, width, panelBottom};
    const int frame = Scale(kPanelFrame);
    const int listWidth = width - 2 * frame;
    const int listHeight = (panelBottom - panelTop) - 2 * frame;
    MoveWindow(todoView_.Handle(), frame, panelTop + frame, listWidth > 0 ? listWidth : 0, listHeight > 0 ? listHeight : 0, TRUE);
    InvalidateRect(hwnd_, &panelRect_, TRUE);
}

int MainWindow::SplitterTop() const { return panelRect_.top - Scale(kSplitterHeight); }

bool MainWindow::OverSplitter() const {
    POINT p{};
    GetCursorPos(&p);
    ScreenToClient(hwnd_, &p);
    return p.y >= SplitterTop() && p.y < panelRect_.top;
}

void MainWindow::OnSplitterButton(bool down, int y) {
    if (down) {
        if (y < SplitterTop() || y >= panelRect_.top) return;
        draggingSplitter_ = true;
        SetCapture(hwnd_);
        return;
    }
    if (!draggingSplitter_) return;
    draggingSplitter_ = false;
    if (GetCapture() == hwnd_) ReleaseCapture();
    // The splitter's top is the page area's lower edge.
    int height = y - Scale(kProgressHeight);
    if (y < Scale(kSplitterMinimum)) height = Scale(kPageAreaHeight);
    if (height < Scale(kPageAreaHeight)) height = Scale(kPageAreaHeight);
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int most = client.bottom - Scale(kProgressHeight) - Scale(kSplitterHeight);
    if (height > most) height = most;
    splitterPageHeight_ = height;
    if (shell_.shownPage == Page::Batch) app_.options.BatchHeight = height;
    Layout();
}

void MainWindow::OnSize() {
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
    switch (ShownPanelColour(app_.run.Colour, app_.options.AltLook)) {
        case PanelColour::Idle: return GetSysColor(COLOR_BTNFACE);
        case PanelColour::Listed: return GetSysColor(COLOR_HIGHLIGHT);
        case PanelColour::Alert: return kAlertColour;
        case PanelColour::Done: return kDoneColour;
    }
    return GetSysColor(COLOR_BTNFACE);
}

void MainWindow::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    UniqueGdiObject brush(CreateSolidBrush(PanelColourValue()));
    FillRect(dc, &panelRect_, static_cast<HBRUSH>(brush.get()));
    EndPaint(hwnd_, &ps);
}

void MainWindow::OnActivate(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == WA_INACTIVE || !shown_) return;
    // Activation from another window of the program (a prompt closing), or
    // the first one; switching from other programs does not count.
    HWND other = reinterpret_cast<HWND>(lParam);
    const bool fromOwnWindow = other && GetWindowThreadProcessId(other, nullptr) == GetCurrentThreadId();
    if (activatedOnce_ && !fromOwnWindow) return;
    RunActivationStep();
}

void MainWindow::RunActivationStep() {
    activatedOnce_ = true;
    if (app_.options.AltLook == 1) RebuildFonts();
    FormActivate(app_, shell_, *this);
}

bool MainWindow::OnCloseQuery() {
    app_.phases.ShutdownBegins();
    std::uniform_int_distribution<int> dice(0, 4);
    CloseDecision decision = FormCloseQuery(app_, *this, dice(random_));
    if (!decision.allowed) return false;
    if (decision.startVersionCheck) StartVersionCheckOnClose(app_);
    FormClose(app_, *this);
    return true;
}

void MainWindow::OnDpiChanged(UINT dpi, const RECT* suggested) {
    dpi_ = dpi;
    todoView_.SetDpi(dpi);
    if (suggested)
        SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    RebuildFonts();
}

void MainWindow::OnMeasureItem(MEASUREITEMSTRUCT* measure) {
    if (measure->CtlID == kListId) measure->itemHeight = static_cast<UINT>(todoView_.ItemHeight());
}

void MainWindow::OnDrawItem(const DRAWITEMSTRUCT* draw) {
    if (draw->CtlID == kListId) todoView_.DrawItem(*draw);
}

// Host

void MainWindow::ShowInfo(std::wstring_view text) { ::ShowInfo(hwnd_, text, promptDeadline_); }
void MainWindow::ShowError(std::wstring_view text) { ::ShowError(hwnd_, text, promptDeadline_); }
int MainWindow::AskQuestion(std::wstring_view text, int style) {
    return ::AskQuestion(hwnd_, text, style, promptDeadline_);
}

void MainWindow::ShowMessage(std::wstring_view text) {
    ::ShowPlainMessage(hwnd_, kApplicationTitle, text, promptDeadline_);
}

int MainWindow::AskChoice(ChoiceKind kind, unsigned buttons, std::wstring_view text) {
    return ShowChoiceDialog(hwnd_, kind, buttons, text, promptDeadline_);
}

std::optional<std::wstring> MainWindow::InputQuery(std::wstring_view caption, std::wstring_view prompt,
                                                   std::wstring_view value) {
    return ShowInputQuery(hwnd_, caption, prompt, value, promptDeadline_);
}

void MainWindow::SetPromptDeadline(PromptDeadline deadline) { promptDeadline_ = deadline; }
int MainWindow::PromptsClosedAtDeadline() const { return ::PromptsClosedAtDeadline(); }

void MainWindow::ShowWait(std::wstring_view text) {
    PhaseClock::Scope timing(app_.phases, Phase::Display);
    if (app_.run.QuietLevel == 2) return;
    waitText_ = text;
    // A new wait window appears at once; a changing text at the pace.
    if (!wait_.IsOpen()) {
        wait_.Show(hwnd_, app_.run.QuietLevel, waitText_);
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
    ProcessMessages();
    return true;
}

void MainWindow::SetStatus(StatusPanel panel, std::wstring_view text) {
    PhaseClock::Scope timing(app_.phases, Phase::Display);
    std::wstring& shown = statusTexts_[panel == StatusPanel::First ? 0 : 1];
    if (shown == text && !displayPending_) return;
    shown = text;
    displayPending_ = true;
    ShowPendingDisplay(false);
}

void MainWindow::SetProgress(int percent) {
    PhaseClock::Scope timing(app_.phases, Phase::Display);
    if (progressPercent_ == percent && !displayPending_) return;
    progressPercent_ = percent;
    displayPending_ = true;
    ShowPendingDisplay(false);
}

void MainWindow::ShowPendingDisplay(bool now) {
    if (!displayPending_ || !hwnd_) return;
    if (IsIconic(hwnd_)) return;
    // Only a running operation reports faster than a person reads; what a
    // click or a key shows, shows at once.
    if (now || !app_.run.BusyFlag) {
        displayPace_.Shown(DisplayPace::Clock::now());
    } else if (!displayPace_.Due(DisplayPace::Clock::now())) {
        if (!displayTimer_)
            displayTimer_ = SetTimer(hwnd_, kDisplayTimer, static_cast<UINT>(DisplayPace::kInterval.count()), nullptr) != 0;
        return;
    }
    displayPending_ = false;
    for (WPARAM part = 0; part < 2; ++part)
        if (status_) SendMessageW(status_, SB_SETTEXTW, part, reinterpret_cast<LPARAM>(statusTexts_[part].c_str()));
    if (progress_) SendMessageW(progress_, PBM_SETPOS, static_cast<WPARAM>(progressPercent_), 0);
    if (!waitText_.empty() && wait_.IsOpen()) wait_.Show(hwnd_, app_.run.QuietLevel, waitText_);
    waitText_.clear();
}

void MainWindow::SetPanelColour(PanelColour colour) {
    app_.run.Colour = colour;
    if (hwnd_) InvalidateRect(hwnd_, &panelRect_, TRUE);
}

void MainWindow::SetCaption(std::wstring_view caption) {
    if (hwnd_) SetWindowTextW(hwnd_, std::wstring(caption).c_str());
}

void MainWindow::SetBusyCursor(bool busy) {
    PhaseClock::Scope timing(app_.phases, Phase::Display);
    if (busy == busyCursor_) return;
    busyCursor_ = busy;
    SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

void MainWindow::ShowPage(Page page) {
    shell_.shownPage = page;
    splitterPageHeight_ = 0;  // each page has its own height again
    Layout();
}

void MainWindow::ListChanged(int visibleLine) {
    PhaseClock::Scope timing(app_.phases, Phase::Display);
    todoView_.Refresh(visibleLine);
}

void MainWindow::ShowListHint(bool shown) { todoView_.ShowHint(shown); }

void MainWindow::ReportChanged() {}

void MainWindow::StateChanged() {
    if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

std::wstring MainWindow::PaneFolder(Side side) {
    return side == Side::Left ? shell_.leftPaneFolder : shell_.rightPaneFolder;
}

void MainWindow::ProcessMessages() {
    PhaseClock::Scope timing(app_.phases, Phase::Display);
    // Esc handled here may close the wait window, which pumps again: once is enough.
    if (pumping_) return;
    pumping_ = true;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (PreviewKey(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    pumping_ = false;
}

std::wstring MainWindow::StatusText(StatusPanel panel) {
    return statusTexts_[panel == StatusPanel::First ? 0 : 1];
}

void MainWindow::MinimizeApplication() {
    if (hwnd_) ShowWindow(hwnd_, SW_MINIMIZE);
}

void MainWindow::CloseMainWindow() {
    if (hwnd_) PostMessageW(hwnd_, WM_CLOSE, 0, 0);
}
