// Opens the real main window at the DPI and with the fonts of the Wine
// session it runs in, shows every page (every filter tab of the Manual
// page) and prints one line per fault a person would see:
//   CLIPPED <page> <control>: a control lies partly outside its page, or the
//     page outside the window's client area;
//   CUT <page> <control>: a caption is wider than its control;
//   SHARED <page> <letter>: two controls of a page share a mnemonic;
//   UNDERLINE <page> <control>: a mnemonic's underline is not under its
//     letter (drawn as the control draws its caption, with its font);
//   NOTBOLD <page> <control>: a label in a bold font draws no bolder than
//     in the page's regular font.
// Then "font <face> <base x> <base y> dpi <dpi>" and, with --rects, the
// place of every control of every page ("RECT <page> <n> <l> <t> <r> <b>"),
// after WM_DPICHANGED to the DPI given with --dpi-change. The exit code is
// the number of faults (at most 100). The layout tests run it in sessions of
// other DPIs and fonts.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/main_window.h"
#include "app/pages/manual_page.h"
#include "support/every_page.h"
#include "support/test_tree.h"

namespace {

int faults = 0;

void Pump(MainWindow& window, DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (GetTickCount64() < end) {
        window.ProcessMessages();
        Sleep(10);
    }
}

std::wstring ClassOf(HWND control) {
    wchar_t name[64] = {};
    GetClassNameW(control, name, 64);
    return name;
}

std::wstring TextOf(HWND control) {
    const int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), length + 1)));
    return text;
}

std::wstring NameOf(HWND control) {
    std::wstring text = TextOf(control);
    return L"#" + std::to_wstring(GetDlgCtrlID(control)) + L"(" + ClassOf(control) + L" \"" + text + L"\")";
}

RECT RectIn(HWND control, HWND parent) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool Within(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool Apart(const RECT& a, const RECT& b) {
    return a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
}

void Fault(const char* kind, const wchar_t* page, const std::wstring& what) {
    ++faults;
    std::printf("%s %ls %ls\n", kind, page, what.c_str());
}

// The letter after a single "&" of a caption, or 0.
wchar_t Mnemonic(const std::wstring& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&') continue;
        if (text[i + 1] == L'&') {
            ++i;
            continue;
        }
        return static_cast<wchar_t>(std::towlower(text[i + 1]));
    }
    return 0;
}

bool HasPrefix(HWND control) {
    const std::wstring cls = ClassOf(control);
    const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
    if (_wcsicmp(cls.c_str(), L"Button") == 0) return true;
    if (_wcsicmp(cls.c_str(), L"Static") == 0)
        return !(style & SS_NOPREFIX) && (style & SS_TYPEMASK) <= SS_RIGHT;
    return false;
}

// Width the caption of a button, check box, radio button or label needs.
int CaptionWidth(HWND control) {
    std::wstring text = TextOf(control);
    if (text.empty()) return 0;
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT r{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    int width = r.right - r.left;
    if (_wcsicmp(ClassOf(control).c_str(), L"Button") == 0) {
        const LONG_PTR type = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
        if (type == BS_GROUPBOX) return width + 8;
        if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) return width + 4;
        // The box and the gap before the text.
        return width + GetSystemMetrics(SM_CXMENUCHECK) + 4;
    }
    return width;
}

// A white picture that `paint` draws into with `font`, and the columns and
// rows in which it is not white.
struct Ink {
    std::vector<DWORD> pixels;
    int width = 0;
    [[nodiscard]] bool At(int x, int y) const { return (pixels[static_cast<size_t>(y * width + x)] & 0xFFFFFF) != 0xFFFFFF; }
};
template <typename Paint>
Ink Picture(HFONT font, int width, int height, Paint paint) {
    Ink ink;
    ink.width = width;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, font);
    RECT all{0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    paint(dc, all);
    GdiFlush();
    ink.pixels.assign(static_cast<const DWORD*>(bits), static_cast<const DWORD*>(bits) + width * height);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return ink;
}

// The columns where `with` has ink that `without` has not, as [first, last];
// {-1, -1} when none.
std::pair<int, int> AddedColumns(const Ink& with, const Ink& without, int height) {
    std::pair<int, int> span{-1, -1};
    for (int x = 0; x < with.width; ++x)
        for (int y = 0; y < height; ++y)
            if (with.At(x, y) && !without.At(x, y)) {
                if (span.first < 0) span.first = x;
                span.second = x;
                break;
            }
    return span;
}

// Whether the underline DrawText gives the caption's mnemonic lies under
// the letter it draws (buttons, check boxes and labels draw their captions
// with DrawText).
bool UnderlineUnderLetter(HWND control, const std::wstring& text) {
    const size_t amp = text.find(L'&');
    if (amp == std::wstring::npos || amp + 1 >= text.size()) return true;
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    constexpr int kWidth = 800;
    constexpr int kHeight = 80;
    const UINT format = DT_LEFT | DT_TOP | DT_SINGLELINE;
    const auto draw = [&](const std::wstring& s, UINT more) {
        return Picture(font, kWidth, kHeight, [&](HDC dc, RECT r) {
            DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &r, format | more);
        });
    };
    const Ink shown = draw(text, 0);
    // The caption as drawn without its "&" (and so without the underline).
    const std::wstring before = text.substr(0, amp);
    const Ink hidden = draw(before + text.substr(amp + 1), DT_NOPREFIX);
    const Ink upTo = draw(before + text[amp + 1], DT_NOPREFIX);
    const Ink beforeOnly = draw(before, DT_NOPREFIX);
    const auto underline = AddedColumns(shown, hidden, kHeight);
    const auto letter = AddedColumns(upTo, beforeOnly, kHeight);
    if (underline.first < 0 || letter.first < 0) return true;
    const int middle = (underline.first + underline.second) / 2;
    return middle >= letter.first - 1 && middle <= letter.second + 1;
}

// Whether a label whose font is bold draws bolder than its text in the same
// font at the regular weight: its own painting (WM_PRINTCLIENT) against
// DrawText, each counted as the pixels unlike the picture's background.
bool DrawsBold(HWND label) {
    RECT r{};
    GetClientRect(label, &r);
    const std::wstring text = TextOf(label);
    LOGFONTW logical{};
    GetObjectW(reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)), sizeof(logical), &logical);
    logical.lfWeight = FW_NORMAL;
    HFONT regular = CreateFontIndirectW(&logical);
    const Ink own = Picture(regular, r.right, r.bottom, [&](HDC dc, RECT) {
        SendMessageW(label, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    });
    const Ink plain = Picture(regular, r.right, r.bottom, [&](HDC dc, RECT all) {
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &all, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    });
    DeleteObject(regular);
    const auto inked = [](const Ink& ink) {
        const DWORD background = ink.pixels.back() & 0xFFFFFF;
        int n = 0;
        for (DWORD p : ink.pixels) n += (p & 0xFFFFFF) != background;
        return n;
    };
    return inked(own) > inked(plain) * 115 / 100;
}

// Checks the visible controls of `dialog` (and of the dialogs within it).
void CheckControls(const wchar_t* page, HWND dialog, std::map<wchar_t, std::wstring>& mnemonics) {
    RECT client{};
    GetClientRect(dialog, &client);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        const RECT r = RectIn(child, dialog);
        // Wholly beyond the page: placed past the design width on purpose.
        if (!Within(r, client) && !Apart(r, client)) Fault("CLIPPED", page, NameOf(child));
        const std::wstring cls = ClassOf(child);
        if (_wcsicmp(cls.c_str(), L"#32770") == 0) {
            CheckControls(page, child, mnemonics);
            continue;
        }
        const std::wstring text = TextOf(child);
        if (HasPrefix(child) && !text.empty()) {
            if (CaptionWidth(child) > r.right - r.left) Fault("CUT", page, NameOf(child));
            if (const wchar_t letter = Mnemonic(text)) {
                auto [at, fresh] = mnemonics.emplace(letter, text);
                if (!fresh) Fault("SHARED", page, std::wstring(1, letter) + L" " + at->second + L" / " + text);
                if (!UnderlineUnderLetter(child, text)) Fault("UNDERLINE", page, NameOf(child));
            }
        }
        if (_wcsicmp(cls.c_str(), L"Static") == 0 && !text.empty()) {
            LOGFONTW font{};
            GetObjectW(reinterpret_cast<HGDIOBJ>(SendMessageW(child, WM_GETFONT, 0, 0)), sizeof(font), &font);
            if (font.lfWeight >= FW_BOLD && !DrawsBold(child)) Fault("NOTBOLD", page, NameOf(child));
        }
    }
}

void PrintRects(const wchar_t* page, HWND dialog, int& n) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const RECT r = RectIn(child, dialog);
        // A drop-down list's closed height is its own (from the system's metrics).
        const std::wstring cls = ClassOf(child);
        if (_wcsicmp(cls.c_str(), L"ComboBoxEx32") == 0 || _wcsicmp(cls.c_str(), L"ComboBox") == 0)
            std::printf("RECT %ls %d %ld %ld %ld -\n", page, n++, r.left, r.top, r.right);
        else
            std::printf("RECT %ls %d %ld %ld %ld %ld\n", page, n++, r.left, r.top, r.right, r.bottom);
        if (_wcsicmp(ClassOf(child).c_str(), L"#32770") == 0) PrintRects(page, child, n);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    bool rects = false;
    UINT dpiChange = 0;
    SIZE changedClient{0, 0};
    for (int i = 1; i < argc; ++i) {
        const std::wstring a = argv[i];
        if (a == L"--rects") rects = true;
        if (a == L"--dpi-change" && i + 1 < argc) dpiChange = static_cast<UINT>(_wtoi(argv[++i]));
        if (a == L"--client" && i + 2 < argc) {
            changedClient.cx = _wtoi(argv[++i]);
            changedClient.cy = _wtoi(argv[++i]);
        }
    }
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_USEREX_CLASSES |
                                              ICC_TAB_CLASSES | ICC_LINK_CLASS};
    InitCommonControlsEx(&icc);

    TestTree program;
    program.WriteFile(L"Fendra.ini", "[Fendra]\r\nCheckUpdate=0\r\nMakeReport=1\r\n");
    program.MakeDir(L"Documents");
    SetCurrentDirectoryW(program.Path(L"Documents").c_str());

    MainWindow window;
    if (!window.Create(program.Root(), {})) return 100;
    window.Show(SW_SHOWNORMAL);
    window.Shell().testPageVisible = true;
    window.UpdateTabs();
    Pump(window, 300);

    const auto& pages = test_support::kEveryPage;
    if (dpiChange) {
        // Every page built first, as a window that has shown them all.
        for (const auto& p : pages) window.SelectPage(p.page);
        // The system suggests the window's size at the new DPI; here the
        // client size that a start at that DPI has (--client), or the old
        // one scaled.
        RECT r{};
        GetWindowRect(window.Handle(), &r);
        RECT client{};
        GetClientRect(window.Handle(), &client);
        const int frameWidth = (r.right - r.left) - client.right;
        const int frameHeight = (r.bottom - r.top) - client.bottom;
        const int width = changedClient.cx ? changedClient.cx
                                           : MulDiv(client.right, static_cast<int>(dpiChange), static_cast<int>(window.Dpi()));
        const int height = changedClient.cy ? changedClient.cy
                                            : MulDiv(client.bottom, static_cast<int>(dpiChange), static_cast<int>(window.Dpi()));
        RECT suggested{r.left, r.top, r.left + width + frameWidth, r.top + height + frameHeight};
        SendMessageW(window.Handle(), WM_DPICHANGED, MAKEWPARAM(dpiChange, dpiChange),
                     reinterpret_cast<LPARAM>(&suggested));
        Pump(window, 200);
    }

    RECT windowClient{};
    GetClientRect(window.Handle(), &windowClient);
    for (const auto& p : pages) {
        window.SelectPage(p.page);
        Pump(window, 50);
        HWND page = window.PageOf(p.page).Handle();
        if (!Within(RectIn(page, window.Handle()), windowClient)) Fault("CLIPPED", p.name, L"the page itself");
        std::map<wchar_t, std::wstring> mnemonics;
        if (p.page == Page::Manual) {
            // Each filter tab in turn, all with the page's mnemonics.
            HWND tabs = window.Manual().Find(ControlId::FilterTabs);
            for (int tab = 0; tab < 3; ++tab) {
                SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(tab), 0);
                NMHDR header{tabs, static_cast<UINT_PTR>(GetDlgCtrlID(tabs)), static_cast<UINT>(TCN_SELCHANGE)};
                SendMessageW(page, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
                std::map<wchar_t, std::wstring> own;
                CheckControls(p.name, page, own);
                for (auto& [letter, text] : own) {
                    auto [at, fresh] = mnemonics.emplace(letter, text);
                    if (!fresh && at->second != text)
                        Fault("SHARED", p.name, std::wstring(1, letter) + L" " + at->second + L" / " + text);
                }
            }
            SendMessageW(tabs, TCM_SETCURSEL, 0, 0);
            NMHDR header{tabs, static_cast<UINT_PTR>(GetDlgCtrlID(tabs)), static_cast<UINT>(TCN_SELCHANGE)};
            SendMessageW(page, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
        } else {
            CheckControls(p.name, page, mnemonics);
        }
        if (rects) {
            int n = 0;
            const RECT area = RectIn(page, window.Handle());
            std::printf("RECT %ls page %ld %ld %ld %ld\n", p.name, area.left, area.top, area.right, area.bottom);
            PrintRects(p.name, page, n);
        }
    }
    wchar_t face[LF_FACESIZE] = {};
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, window.PageFont());
    GetTextFaceW(dc, LF_FACESIZE, face);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    GetClientRect(window.Handle(), &windowClient);
    std::printf("client %ld %ld\n", windowClient.right, windowClient.bottom);
    std::printf("font %ls %d %d dpi %u\n", face, window.PageUnits().baseX, window.PageUnits().baseY, window.Dpi());
    std::fflush(stdout);
    DestroyWindow(window.Handle());
    return std::min(faults, 100);
}
