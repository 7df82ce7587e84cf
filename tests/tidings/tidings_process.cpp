#include "tidings_process.h"

#include <stdexcept>
#include <vector>

namespace {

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
        return FALSE;
    }
    return TRUE;
}

HWND VisibleWindowOf(DWORD processId) {
    Search search{processId};
    EnumWindows(FindVisibleWindowOf, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The message text is the static control that is not the icon.
BOOL CALLBACK FindTextStatic(HWND child, LPARAM param) {
    if (ClassOf(child) == L"Static" && (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) {
        std::wstring text = WindowText(child);
        if (!text.empty()) {
            *reinterpret_cast<std::wstring*>(param) = text;
            return FALSE;
        }
    }
    return TRUE;
}

bool VisibleButton(HWND box, int id) {
    HWND button = GetDlgItem(box, id);
    return button && IsWindowVisible(button);
}

}  // namespace

std::wstring BuiltTidingsExe() {
    std::wstring path(MAX_PATH, L'\0');
    DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(n);
    // <build>\tests\tidings_tests.exe -> <build>\tidings.exe
    for (int up = 0; up < 2; ++up) path.erase(path.find_last_of(L'\\'));
    return path + L"\\tidings.exe";
}

TidingsProcess::TidingsProcess(const std::wstring& exe, const std::wstring& arguments) {
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!arguments.empty()) commandLine += L" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
        throw std::runtime_error("cannot start tidings.exe");
    CloseHandle(info.hThread);
    process_.reset(info.hProcess);
    processId_ = info.dwProcessId;
}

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
        if (window && ClassOf(window) == L"#32770") {
            MessageBoxSeen box;
            box.window = window;
            box.caption = WindowText(window);
            EnumChildWindows(window, FindTextStatic, reinterpret_cast<LPARAM>(&box.text));
            box.hasOk = VisibleButton(window, IDOK);
            box.hasCancel = VisibleButton(window, IDCANCEL);
            box.topmost = (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
            // The text is set while the box initialises; take it once it is there.
            if (!box.text.empty()) return box;
        }
        if (WaitForSingleObject(process_.get(), 25) == WAIT_OBJECT_0) return std::nullopt;
    }
    return std::nullopt;
}

void TidingsProcess::Press(const MessageBoxSeen& box, int buttonId) {
    PostMessageW(box.window, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box.window, buttonId)));
}

std::optional<DWORD> TidingsProcess::WaitForExit(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (VisibleWindowOf(processId_)) sawWindow_ = true;
        if (WaitForSingleObject(process_.get(), 25) == WAIT_OBJECT_0) break;
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    }
    DWORD code = 0;
    GetExitCodeProcess(process_.get(), &code);
    return code;
}
