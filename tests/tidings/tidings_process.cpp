/*
 * Starts a program, finds its windows by process id and reads its message box from outside.
 * WaitForBox polls until a dialog with text is visible, Press posts a button click to that dialog,
 * and WaitForExit polls until the process ends. The icon is recognised by comparing pixels on the
 * screen with the system's icons drawn in memory, so the box must be visible and uncovered on the
 * desktop. The object owns the process handle and ends a process that is still running when it is
 * destroyed.
 */
#include "tidings_process.h"

#include <shellapi.h>

#include <stdexcept>
#include <vector>

namespace {

// The reported length leaves out the terminating null, hence the extra character. It may also
// exceed the real length, so the text is cut to what was copied.
std::wstring WindowText(HWND window) {
    int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    int n = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// Carries the process id into the callback and the window out of it, since EnumWindows passes on a
// single parameter.
struct Search {
    DWORD processId;
    HWND found = nullptr;
};

BOOL CALLBACK FindVisibleWindowOf(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window)) {
        search->found = window;
        // FALSE stops the enumeration, so the first match is kept and not replaced by a later
        // window.
        return FALSE;
    }
    return TRUE;
}

HWND VisibleWindowOf(DWORD processId) {
    Search search{processId};
    EnumWindows(FindVisibleWindowOf, reinterpret_cast<LPARAM>(&search));
    // The return value of EnumWindows says nothing here, as it is also FALSE when the callback
    // stops early; null means that no window matched.
    return search.found;
}

// The message text is the static control that is not the icon.
BOOL CALLBACK FindTextStatic(HWND child, LPARAM param) {
    // The static type is a number in the low style bits and not a flag, so it is masked before the
    // comparison. A control without text is passed over, so nothing is found until the box has
    // filled it in.
    if (ClassOf(child) == L"Static" && (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON &&
        GetWindowTextLengthW(child) > 0) {
        *reinterpret_cast<HWND*>(param) = child;
        return FALSE;
    }
    return TRUE;
}

// Pixels of a window's client area, read from the screen (another process's
// window cannot be read through its own device context).
std::vector<COLORREF> Capture(HWND window, int width, int height) {
    // Pixels are collected row by row, in the same order as in Render, so that equal indexes mean
    // equal positions.
    std::vector<COLORREF> pixels;
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    HDC source = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(source);
    HBITMAP bitmap = CreateCompatibleBitmap(source, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, origin.x, origin.y, SRCCOPY);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(GetPixel(memory, x, y));
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, source);
    return pixels;
}

// The system icon drawn as the box draws it, on the box's background.
std::vector<COLORREF> Render(const wchar_t* icon, COLORREF background, int width, int height) {
    std::vector<COLORREF> pixels;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    HBRUSH brush = CreateSolidBrush(background);
    RECT all{0, 0, width, height};
    FillRect(memory, &all, brush);
    DeleteObject(brush);
    // LoadIconW returns a shared system icon, which must not be destroyed here.
    DrawIconEx(memory, 0, 0, LoadIconW(nullptr, icon), width, height, 0, nullptr, DI_NORMAL);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(GetPixel(memory, x, y));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

BOOL CALLBACK FindIconStatic(HWND child, LPARAM param) {
    if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        *reinterpret_cast<HWND*>(param) = child;
        return FALSE;
    }
    return TRUE;
}

// Which of the system's message box icons the box shows, told apart by its
// pixels (icon handles of another process mean nothing here).
BoxIcon IconShown(HWND box) {
    HWND control = nullptr;
    EnumChildWindows(box, FindIconStatic, reinterpret_cast<LPARAM>(&control));
    // None means that the box has no visible icon; Unknown, further down, means that it has one
    // which matched no candidate.
    if (!control || !IsWindowVisible(control)) return BoxIcon::None;
    RECT client{};
    GetClientRect(control, &client);
    int width = client.right;
    int height = client.bottom;
    if (width <= 0 || height <= 0) return BoxIcon::None;
    const struct {
        BoxIcon kind;
        const wchar_t* id;
    } candidates[] = {{BoxIcon::Question, IDI_QUESTION}, {BoxIcon::Warning, IDI_WARNING},
                      {BoxIcon::Error, IDI_ERROR}, {BoxIcon::Information, IDI_INFORMATION}};
    // The box may not have painted yet: look again for a while.
    for (int attempt = 0; attempt < 40; ++attempt) {
        // Captured again on each attempt, because an earlier picture may show an unpainted
        // control.
        std::vector<COLORREF> shown = Capture(control, width, height);
        // For 32 by 32 pixels this is 1024 / 20 + 1 = 52, so at most 51 may differ. Each match
        // lowers the limit to its own count, which leaves the closest candidate as best.
        std::size_t fewest = shown.size() / 20 + 1;  // near-exact matches only
        BoxIcon best = BoxIcon::Unknown;
        for (const auto& candidate : candidates) {
            // The first captured pixel, in the top left corner, is taken as the background, so
            // that the transparent parts of the drawn icon match the box.
            std::vector<COLORREF> drawn = Render(candidate.id, shown.front(), width, height);
            std::size_t differ = 0;
            for (std::size_t i = 0; i < shown.size(); ++i) differ += shown[i] != drawn[i];
            if (differ < fewest) {
                fewest = differ;
                best = candidate.kind;
            }
        }
        if (best != BoxIcon::Unknown) return best;
        // 40 attempts with this pause add up to 2 seconds of waiting, besides the time for
        // capturing and drawing.
        Sleep(50);
    }
    return BoxIcon::Unknown;
}

bool VisibleButton(HWND box, int id) {
    HWND button = GetDlgItem(box, id);
    return button && IsWindowVisible(button);
}

}  // namespace

void PrintTo(BoxIcon icon, std::ostream* out) {
    // The value is used as an index, so the names must stay in the order of the enumerators, from
    // None at 0 to Information at 5.
    static const char* const names[] = {"None", "Unknown", "Question", "Warning", "Error", "Information"};
    *out << names[static_cast<int>(icon)];
}

std::wstring BuiltTidingsExe() {
    std::wstring path(MAX_PATH, L'\0');
    DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(n);
    // <build>\tests\tidings_tests.exe -> <build>\tidings.exe
    for (int up = 0; up < 2; ++up) path.erase(path.find_last_of(L'\\'));
    return path + L"\\tidings.exe";
}

// Both ways of starting end with the process handle and id stored, which the other methods rely
// on, or throw.
TidingsProcess::TidingsProcess(const std::wstring& exe, const std::wstring& arguments, Start how) {
    if (how == Start::ThroughShell) {
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof info;
        // The first flag makes the shell hand back a process handle, which this object then owns;
        // the second keeps an error dialog from holding up the test.
        info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
        info.lpVerb = L"open";
        info.lpFile = exe.c_str();
        info.lpParameters = arguments.empty() ? nullptr : arguments.c_str();
        info.nShow = SW_SHOWNORMAL;
        // The shell can report success without giving a process handle, and without one there is
        // nothing to wait for.
        if (!ShellExecuteExW(&info) || !info.hProcess) throw std::runtime_error("the shell did not start tidings.exe");
        process_.reset(info.hProcess);
        processId_ = GetProcessId(info.hProcess);
        return;
    }
    // The quotes keep a program path with spaces together as the first argument.
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!arguments.empty()) commandLine += L" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // CreateProcessW may write to its command line, so it gets the string's own buffer and not a
    // constant one.
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
        throw std::runtime_error("cannot start tidings.exe");
    // Nothing here uses the main thread's handle; the wrapper closes it when the constructor ends.
    UniqueKernelObject thread(info.hThread);
    process_.reset(info.hProcess);
    processId_ = info.dwProcessId;
}

// A wait of 0 only asks whether the process still runs. TerminateProcess returns before the
// process is gone, so a second wait gives it up to 5 seconds to end.
TidingsProcess::~TidingsProcess() {
    if (WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.get(), 1);
        WaitForSingleObject(process_.get(), 5000);
    }
}

std::optional<MessageBoxSeen> TidingsProcess::WaitForBox(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        HWND window = VisibleWindowOf(processId_);
        // This is the class name of the system's dialogs, message boxes included. A visible window
        // of another class is ignored and the search goes on.
        if (window && ClassOf(window) == L"#32770") {
            MessageBoxSeen box;
            box.window = window;
            box.caption = WindowText(window);
            HWND textControl = nullptr;
            EnumChildWindows(window, FindTextStatic, reinterpret_cast<LPARAM>(&textControl));
            if (textControl) {
                box.text = WindowText(textControl);
                box.textShownAsIs = (GetWindowLongW(textControl, GWL_STYLE) & SS_NOPREFIX) != 0;
            }
            box.hasOk = VisibleButton(window, IDOK);
            box.hasCancel = VisibleButton(window, IDCANCEL);
            box.topmost = (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
            // The text is set while the box initialises; take it once it is there.
            if (!box.text.empty()) {
                // Read last, because it can take seconds and makes sense only for a box that is
                // already filled in.
                box.icon = IconShown(window);
                return box;
            }
        }
        // Doubles as the pause between two looks, and returns at once when the process ends.
        if (WaitForSingleObject(process_.get(), 25) == WAIT_OBJECT_0) return std::nullopt;
    }
    return std::nullopt;
}

// Posted and not sent, so the test does not wait for the other process to handle it. The message
// is what a dialog gets from its own button: the id in the low word, the click code in the high
// word.
void TidingsProcess::Press(const MessageBoxSeen& box, int buttonId) {
    PostMessageW(box.window, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box.window, buttonId)));
}

std::optional<DWORD> TidingsProcess::WaitForExit(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Looked at before the wait, so each pass checks for a window at least once even if the
        // process ends during it. The flag is not cleared again by a later call.
        if (VisibleWindowOf(processId_)) sawWindow_ = true;
        if (WaitForSingleObject(process_.get(), 25) == WAIT_OBJECT_0) break;
        // Checked after the wait, so an exit within the last 25 ms is still reported as an exit
        // and not as a time-out.
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    }
    DWORD code = 0;
    // The code can still be read after the process has ended because process_ keeps its handle
    // open.
    GetExitCodeProcess(process_.get(), &code);
    return code;
}
