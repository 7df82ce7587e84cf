/*
 * Drives the real main window from a test and deals with the dialogs and menus that block the test
 * thread meanwhile. The answerers and the guard work from static timer callbacks, which reach
 * their action or object through file-level variables; these are shared, so one answerer of a kind
 * may live at a time. An answerer has to exist before the input that opens its window, because
 * that input may not return until the window is closed. The fixture's input helpers send or post
 * messages and then pump, so that the effects can be checked once they return.
 */
#include "window_fixture.h"

#include <shellapi.h>

#include <optional>

#include "support/thread_windows.h"

namespace gui_test {

namespace {

// Null while no DialogAnswerer lives; an empty function once the answerer has acted. The guard
// reads this difference to tell whether a dialog is still expected.
std::function<void(HWND)>* g_pending = nullptr;

std::wstring TextOf(HWND window) {
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, 1024);
    return text;
}

HWND FindDialogOfThread() { return FindShownWindowOfThread(L"#32770", true); }
HWND FindMenuOfThread() { return FindShownWindowOfThread(L"#32768", false); }

}  // namespace

std::vector<std::wstring>& DialogAnswerer::Seen() {
    static std::vector<std::wstring> seen;
    return seen;
}

DialogAnswerer::DialogAnswerer(std::function<void(HWND)> act) {
    // On the heap, so that the callback, which gets no object pointer from the timer, can reach
    // it.
    g_pending = new std::function<void(HWND)>(std::move(act));
    // Without a window the timer gets a new id from the system; KillTimer needs that returned id.
    timer_ = SetTimer(nullptr, 0, 100, &DialogAnswerer::Tick);
}

DialogAnswerer::~DialogAnswerer() {
    KillTimer(nullptr, timer_);
    delete g_pending;
    g_pending = nullptr;
}

// Acts once per answerer: with the action used up, later ticks return at the first line, and a
// second dialog is left to the guard.
void CALLBACK DialogAnswerer::Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (!g_pending || !*g_pending) return;
    HWND dialog = FindDialogOfThread();
    if (!dialog) return;
    // A dialog "Copy" with the static texts "One" and "Two" is recorded as "Copy|OneTwo": nothing
    // separates the static texts.
    std::wstring seen = TextOf(dialog) + L"|";
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[32] = {};
        GetClassNameW(child, name, 32);
        if (_wcsicmp(name, L"Static") == 0) seen += TextOf(child);
    }
    // Recorded before the action, which may close the dialog.
    Seen().push_back(seen);
    // Taken out and emptied first: if the action runs a message loop of its own, the next tick
    // must not run it again.
    auto act = std::move(*g_pending);
    *g_pending = nullptr;
    act(dialog);
}

namespace {
MenuAnswerer* g_menu = nullptr;
}

MenuAnswerer::MenuAnswerer(std::vector<UINT> keys) : keys_(std::move(keys)) {
    g_menu = this;
    timer_ = SetTimer(nullptr, 0, 100, &MenuAnswerer::Tick);
}

MenuAnswerer::~MenuAnswerer() {
    KillTimer(nullptr, timer_);
    g_menu = nullptr;
}

// The text must match exactly, with any ampersand or shortcut part of the menu string. An item
// that is not in the menu gives false too, so look in Items() to tell the two apart.
bool MenuAnswerer::Checked(std::wstring_view item) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i] == item) return checked_[i];
    return false;
}

void CALLBACK MenuAnswerer::Tick(HWND, UINT, UINT_PTR, DWORD) {
    MenuAnswerer* self = g_menu;
    if (!self) return;
    // Counted from construction, not from the opening of the menu: 50 ticks of 100 ms give the
    // test about five seconds, and each tick after that ends the menu.
    if (++self->ticks_ > 50) {
        EndMenu();
        return;
    }
    // The items are read and the keys posted once; later ticks serve the time limit alone.
    if (self->opened_) return;
    HWND menuWindow = FindMenuOfThread();
    if (!menuWindow) return;
    self->opened_ = true;
    RECT r{};
    GetWindowRect(menuWindow, &r);
    self->at_ = POINT{r.left, r.top};
    HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
    for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
        wchar_t text[128] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
        // A separator is stored as an empty text, so an index here is the item's position in the
        // menu and fits checked_ as well.
        self->items_.emplace_back(text);
        self->checked_.push_back((GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0);
    }
    // Posted after the items are read, since a key may close the menu. The menu's loop takes them
    // in the order given.
    for (UINT key : self->keys_) PostMessageW(menuWindow, WM_KEYDOWN, key, 0);
}

std::wstring InstallStartRecorder(const TestTree& folder, const std::wstring& name) {
    const std::wstring path = folder.Path(name);
    CopyFileW(BuiltProgram(L"tests\\start_recorder.exe").c_str(), path.c_str(), FALSE);
    return path;
}

// Returns at once when enough lines are there, otherwise after about 30 seconds with what it has.
// The result can be shorter or longer than count, so the caller has to check its size.
std::vector<std::wstring> Starts(const TestTree& folder, size_t count) {
    std::vector<std::wstring> lines;
    // A started process under a loaded Wine may take seconds.
    for (int waited = 0; waited <= 30000; waited += 100) {
        // The whole file is read again in each round, so the lines of the round before are
        // dropped.
        lines.clear();
        const std::string text = folder.Exists(L"started.txt") ? folder.ReadFile(L"started.txt") : std::string();
        const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
        std::wstring wide(static_cast<size_t>(n), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
        // A line counts once its line end is written: "a|1\r\nb|2" yields "a|1", and the rest
        // waits for a later round.
        for (size_t start = 0, end; (end = wide.find(L"\r\n", start)) != std::wstring::npos; start = end + 2)
            lines.push_back(wide.substr(start, end - start));
        if (lines.size() >= count) break;
        // Keeps this thread's windows and timers going during the wait.
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(100);
    }
    return lines;
}

namespace {

// Reads the unnamed value of a key. A missing key, a missing value, another type or a text too
// long for the buffer all give nullopt. Variables such as %SystemRoot% stay unexpanded, so the
// text put back later is the text that was there.
std::optional<std::wstring> KeyDefault(HKEY root, const std::wstring& key) {
    wchar_t value[1024] = {};
    DWORD size = sizeof(value) - sizeof(wchar_t);
    DWORD type = 0;
    if (RegGetValueW(root, key.c_str(), nullptr, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, &type, value,
                     &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(value);
}

bool SetKeyDefault(HKEY root, const std::wstring& key, const std::wstring& value) {
    HKEY h = nullptr;
    if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &h, nullptr) != ERROR_SUCCESS)
        return false;
    // The size is in bytes and includes the ending zero: "ab" takes (2 + 1) * 2 = 6.
    const LSTATUS status = RegSetValueExW(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(h);
    return status == ERROR_SUCCESS;
}

}  // namespace

// Wine reads the shell's classes from the machine's part of the registry
// only (the user's part is not merged in), so the test prefix's own entry is
// changed for the test and put back afterwards.
ShellOpenWith::ShellOpenWith(const std::wstring& extensionOrScheme, const std::wstring& recorder) {
    std::wstring cls = extensionOrScheme;
    // An extension names its class in its default value, and the command hangs on that class; a
    // scheme such as "mailto" is the class itself. Without a class nothing is changed and
    // Registered() stays false.
    if (cls.starts_with(L".")) {
        const std::optional<std::wstring> progId = KeyDefault(HKEY_CLASSES_ROOT, cls);
        if (!progId || progId->empty()) return;
        cls = *progId;
    }
    commandKey_ = cls + L"\\shell\\open\\command";
    // Has to be read before the next line overwrites it.
    previous_ = KeyDefault(HKEY_CLASSES_ROOT, commandKey_);
    // Both parts are quoted, so that a path with blanks stays one argument; the shell puts the
    // file or address in place of %1.
    registered_ = SetKeyDefault(HKEY_CLASSES_ROOT, commandKey_, L"\"" + recorder + L"\" \"%1\"");
}

ShellOpenWith::~ShellOpenWith() {
    // Nothing was written, so there is nothing to put back.
    if (!registered_) return;
    if (previous_)
        SetKeyDefault(HKEY_CLASSES_ROOT, commandKey_, *previous_);
    else
        RegDeleteKeyValueW(HKEY_CLASSES_ROOT, commandKey_.c_str(), nullptr);
}

namespace {
// The window met at the last counted tick, and below it the number of ticks it has stayed since.
HWND g_unexpected = nullptr;
int g_unexpectedTicks = 0;
}  // namespace

// Ten times slower than the answerers' timers, which leaves them time to act first.
UnexpectedDialogGuard::UnexpectedDialogGuard() { timer_ = SetTimer(nullptr, 0, 1000, &UnexpectedDialogGuard::Tick); }

UnexpectedDialogGuard::~UnexpectedDialogGuard() {
    KillTimer(nullptr, timer_);
    g_unexpected = nullptr;
    g_unexpectedTicks = 0;
}

// A MenuAnswerer holds the guard back for its whole life, a DialogAnswerer until it has acted.
// After that a window must be met at three ticks in a row, about two seconds apart from first to
// last, before it is reported and closed.
void CALLBACK UnexpectedDialogGuard::Tick(HWND, UINT, UINT_PTR, DWORD) {
    // An answerer that still waits will act itself.
    if ((g_pending && *g_pending) || g_menu) {
        g_unexpectedTicks = 0;
        return;
    }
    HWND menu = FindMenuOfThread();
    HWND shown = menu ? menu : FindDialogOfThread();
    // No window, or another one than before, starts the count anew.
    if (!shown || shown != g_unexpected) {
        g_unexpected = shown;
        g_unexpectedTicks = 0;
        return;
    }
    // Given a moment to close by itself (an answered one is on its way).
    if (++g_unexpectedTicks < 2) return;
    // Reported once per window; later ticks just try the next answer.
    if (g_unexpectedTicks == 2) {
        std::wstring seen = TextOf(shown);
        for (HWND child = GetWindow(shown, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) seen += L"|" + TextOf(child);
        ADD_FAILURE() << "a " << (menu ? "menu" : "dialog") << " that the test did not expect: "
                      << std::string(seen.begin(), seen.end());
    }
    if (menu) {
        EndMenu();
        return;
    }
    // Tick count 2 gives index 0 (Cancel), 3 gives No, 4 gives OK, and 5 begins again with Cancel,
    // for a dialog that ignores a button it does not have.
    static constexpr int kAnswers[] = {IDCANCEL, IDNO, IDOK};
    Press(shown, kAnswers[(g_unexpectedTicks - 2) % 3]);
}

// Posted, not sent: the caller, often a timer callback inside the dialog's own loop, returns
// before the dialog handles the button.
void Press(HWND dialog, int buttonId) { PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), 0); }

void AnswerFileDialog(HWND dialog, const std::wstring& path) {
    // The file name box of the explorer-style dialog.
    HWND name = GetDlgItem(dialog, 0x47c);  // cmb13
    if (!name) name = GetDlgItem(dialog, 0x480);  // edt1
    SetWindowTextW(name, path.c_str());
    Press(dialog, IDOK);
}

void WindowTest::SetUp() {
    // Static, so the classes are registered once per process while each test still checks the
    // result.
    static const bool controls = [] {
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_USEREX_CLASSES |
                                                  ICC_TAB_CLASSES | ICC_LINK_CLASS};
        return InitCommonControlsEx(&icc) != FALSE;
    }();
    ASSERT_TRUE(controls);
    // The list is static and would still hold the dialogs of the test before.
    DialogAnswerer::Seen().clear();
    SetCurrentDirectoryW(data.Root().c_str());
    guard = std::make_unique<UnexpectedDialogGuard>();
}

void WindowTest::Start(const std::string& ini, std::vector<std::wstring> args) {
    // Written before the window is created. With an empty ini, a settings file from an earlier
    // Start in the same test stays in place.
    if (!ini.empty()) program.WriteFile(L"Fendra.ini", ini);
    window = std::make_unique<MainWindow>();
    ASSERT_TRUE(window->Create(program.Root(), std::move(args)));
    window->Show(SW_SHOWNORMAL);
    Pump(200);
}

void WindowTest::Close() {
    if (!window || !window->Handle()) return;
    // Sent, so it returns after the window has dealt with it, including any question asked; the
    // answerer must already be waiting. The MainWindow object stays until DestroyWindowAndDrain.
    SendMessageW(window->Handle(), WM_CLOSE, 0, 0);
    Pump();
}

void WindowTest::DestroyWindowAndDrain() {
    if (window && window->Handle()) DestroyWindow(window->Handle());
    window.reset();
    // Its quit message too: the next window's modal loops would meet it.
    MSG msg;
    // Removed without being dispatched, so no handler runs for a window that is gone.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

void WindowTest::TearDown() {
    guard.reset();
    DestroyWindowAndDrain();
    // Windows does not remove a folder that is a process's current directory, and SetUp made the
    // data folder just that.
    SetCurrentDirectoryW(L"C:\\");
}

void WindowTest::Pump(int milliseconds) {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
    // Runs at least once, so even Pump(0) handles what is waiting.
    do {
        if (window) window->ProcessMessages();
        Sleep(5);
    } while (GetTickCount64() < end);
}

HWND WindowTest::Control(ControlId id) const {
    if (HWND found = window->FindControl(id)) return found;
    for (int page = 0; page < kPageCount; ++page)
        if (HWND found = window->PageOf(static_cast<Page>(page)).Find(id)) return found;
    return nullptr;
}

// GetDlgItem looks at direct children, hence the walk over the main window's child windows. Unlike
// Control, this builds no page: a button on a page not built yet gives null.
HWND WindowTest::Button(CommandId id) const {
    HWND found = nullptr;
    for (HWND page = GetWindow(window->Handle(), GW_CHILD); page && !found; page = GetWindow(page, GW_HWNDNEXT))
        found = GetDlgItem(page, static_cast<int>(id));
    return found;
}

void WindowTest::Click(HWND control) {
    ASSERT_TRUE(control);
    ASSERT_TRUE(IsWindowEnabled(control));
    // Returns after the button's command has run, including any dialog it shows, so an answerer
    // has to be set up before the click.
    SendMessageW(control, BM_CLICK, 0, 0);
    Pump();
}

void WindowTest::ClickTab(Page page) {
    HWND tabs = window->PageArea();
    const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    const std::wstring wanted(window->ShownPage() == page ? L"" : L"");
    for (int i = 0; i < count; ++i) {
        wchar_t text[64] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 64;
        SendMessageW(tabs, TCM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
        // Indexed by the Page value, so the order must follow that enum, and the blanks at the
        // ends count in the comparison. The tab is searched by caption because a hidden tab is
        // missing from the control and shifts the positions.
        static const wchar_t* kCaptions[] = {L"Simple back ", L"Simple sync ", L"Manual  ", L"Batch    ",
                                             L"Options ",     L"Report  ",     L"Help   ",  L"Test "};
        if (wcscmp(text, kCaptions[static_cast<int>(page)]) != 0) continue;
        RECT r{};
        SendMessageW(tabs, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
        const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        SendMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(tabs, WM_LBUTTONUP, 0, at);
        Pump();
        return;
    }
    ADD_FAILURE() << "no tab for page " << static_cast<int>(page);
}

void WindowTest::Choose(HWND combo, int index) {
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // CB_SETCURSEL does not notify the parent, so the message a person's choice would cause is
    // sent by hand.
    SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
    Pump();
}

void WindowTest::ClickListEntry(HWND list, int index) {
    RECT r{};
    ASSERT_NE(SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)), LB_ERR);
    const LPARAM at = MAKELPARAM(r.left + 30, (r.top + r.bottom) / 2);
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(list, WM_LBUTTONUP, 0, at);
    Pump();
}

void WindowTest::Type(HWND edit, const std::wstring& text) {
    SendMessageW(edit, EM_SETSEL, 0, -1);
    // Replaces the selection made above, here the whole text, and notifies the parent of the
    // change in multi-line fields too, which setting the window text would not do.
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    Pump();
}

void WindowTest::Drop(const std::vector<std::wstring>& names, POINT clientPoint) {
    // The shell's drop data: a DROPFILES header and the names, each ended by
    // a zero, the list by another.
    size_t chars = 1;
    // For "a" and "bc" this is 1 + 2 + 3 = 6 characters, the first 1 being the zero that ends the
    // list.
    for (const auto& n : names) chars += n.size() + 1;
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto* files = static_cast<DROPFILES*>(GlobalLock(memory));
    // Offset in bytes from the start of the block to the first name.
    files->pFiles = sizeof(DROPFILES);
    files->pt = clientPoint;
    files->fNC = FALSE;
    files->fWide = TRUE;
    auto* text = reinterpret_cast<wchar_t*>(files + 1);
    for (const auto& n : names) {
        wcscpy(text, n.c_str());
        text += n.size() + 1;
    }
    *text = 0;
    GlobalUnlock(memory);
    // Not freed here: by the drop protocol the receiver releases the memory with DragFinish.
    SendMessageW(window->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
    Pump();
}

// Gives client coordinates of the main window, as Drop expects them.
POINT WindowTest::CentreOf(HWND control) const {
    RECT r{};
    GetWindowRect(control, &r);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ScreenToClient(window->Handle(), &p);
    return p;
}

// The key goes to the to-do list, wherever the focus is.
void WindowTest::PressKey(UINT key, bool control) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    // The high bit marks a key as down. It has to stay set until Pump has handled the posted key,
    // as a handler looks up Ctrl at that moment.
    if (control) keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    PostMessageW(window->TodoList(), WM_KEYDOWN, key, 0);
    Pump();
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
}

std::wstring WindowTest::HintOf(HWND control) const {
    // Every tool tip window of the main window (the to-do list has one of its own).
    struct Search {
        HWND owner;
        std::vector<HWND> found;
    } search{window->Handle(), {}};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            wchar_t name[64] = {};
            GetClassNameW(w, name, 64);
            if (_wcsicmp(name, TOOLTIPS_CLASSW) == 0 && GetWindow(w, GW_OWNER) == s->owner) s->found.push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (!control) return L"";
    for (HWND tooltip : search.found) {
        wchar_t text[512] = {};
        TTTOOLINFOW info{sizeof(info)};
        // A tool is identified by its parent window together with its id, here the control's
        // handle. A tool tip window that does not know the pair leaves the text empty, and the
        // next one is asked.
        info.hwnd = GetParent(control);
        info.uId = reinterpret_cast<UINT_PTR>(control);
        info.lpszText = text;
        SendMessageW(tooltip, TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&info));
        if (text[0]) return text;
    }
    return L"";
}

std::wstring WindowTest::Status(int part) const {
    return window->StatusTextForTesting(part == 0 ? StatusPanel::First : StatusPanel::Second);
}

}  // namespace gui_test
