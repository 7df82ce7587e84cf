// Benchmark of the to-do list view on a large list, against the two stock
// Windows controls a list of that size could also be shown in:
//   view      TodoView (owner-drawn list box without data) over the model
//   listview  a virtual report ListView (LVS_OWNERDATA) asking the same model
//   listbox   a plain list box holding a copy of every line (LB_ADDSTRING)
// For each: the time to show the list once the model is built, a page-down
// scroll from top to bottom (each page repainted), selecting every line, and
// the process's working set after each step.
//   todo_view_bench.exe LINES [PAGES [CONTENDERS]]
// PAGES limits the pages scrolled (default: all the way down); CONTENDERS
// picks some of them by letter: v view, l listview, b listbox (default all).
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "state/app_state.h"
#include "support/sample_list.h"
#include "todo/todo_view.h"

namespace {

// Returns a reading in seconds from an arbitrary origin, so only the difference of two calls means
// anything; callers multiply it by 1000 for milliseconds. The frequency is fixed while the system
// runs and is read once, on the first call.
double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The figure covers the whole process, including the model and whatever earlier contenders left
// behind. Compare it with the contender's own wsModel rather than with zero.
double WorkingSetMiB() {
    PROCESS_MEMORY_COUNTERS counters{sizeof(counters)};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return static_cast<double>(counters.WorkingSetSize) / (1024.0 * 1024.0);
}

// Handles what is queued and returns without waiting for more. The runs call it just before they
// start the clock, so that messages left over from creating the windows don't count towards the
// show time.
void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Parent window of the list under test. The pointer a run sets decides which messages it answers:
// view for owner drawing, app for the texts of the virtual list; with neither set, a plain list
// box draws itself. The window keeps a raw pointer to this object, so the object must outlive the
// window.
struct Frame {
    TodoView* view = nullptr;
    AppState* app = nullptr;
    // Keeps the text last asked for alive after Proc returns, because the list view reads it
    // through pszText only then. A local string would already be gone.
    std::wstring scratch;

    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        if (m == WM_NCCREATE)
            SetWindowLongPtrW(h, GWLP_USERDATA, LONG_PTR(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams));
        // Null for messages that arrive before WM_NCCREATE, such as WM_GETMINMAXINFO, hence the
        // test of self in each branch below.
        auto* self = reinterpret_cast<Frame*>(GetWindowLongPtrW(h, GWLP_USERDATA));
        if (self && self->view && m == WM_DRAWITEM) {
            self->view->DrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(l));
            return TRUE;
        }
        if (self && self->view && m == WM_MEASUREITEM) {
            reinterpret_cast<MEASUREITEMSTRUCT*>(l)->itemHeight = static_cast<UINT>(self->view->ItemHeight());
            return TRUE;
        }
        if (self && self->app && m == WM_NOTIFY) {
            // Other notifications carry smaller structures, so nothing beyond hdr may be read
            // until the code has matched.
            auto* info = reinterpret_cast<NMLVDISPINFOW*>(l);
            if (info->hdr.code == LVN_GETDISPINFOW && (info->item.mask & LVIF_TEXT)) {
                self->scratch = self->app->todo.Get(info->item.iItem);
                info->item.pszText = self->scratch.data();
            }
            return 0;
        }
        return DefWindowProcW(h, m, w, l);
    }
};

// Results of one contender: times in milliseconds, working sets in MiB. The ws fields are taken in
// the order model, shown, scrolled, selected, so the difference of two neighbours is the cost of
// one step.
struct Figures {
    double showMs = 0, pageMeanMs = 0, pageMaxMs = 0, selectAllMs = 0;
    int pages = 0;
    double wsModel = 0, wsShown = 0, wsScrolled = 0, wsSelected = 0;
};

// Scrolls a page at a time with the scroll bar's page-down until the end (or
// `pageLimit` pages), repainting each page.
void ScrollDown(HWND list, int pageLimit, Figures& f, bool listView) {
    double total = 0;
    for (int page = 0; page < pageLimit; ++page) {
        // The top index before and after the scroll shows whether the list moved. The two kinds of
        // control need different messages for it, which is the only use of listView.
        const int before = listView ? ListView_GetTopIndex(list) : static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
        const double start = Now();
        SendMessageW(list, WM_VSCROLL, SB_PAGEDOWN, 0);
        // Paints at once, inside the measured time. Otherwise the paint message would wait in the
        // queue and the page would seem to cost only the scroll.
        UpdateWindow(list);
        const double ms = (Now() - start) * 1000;
        const int after = listView ? ListView_GetTopIndex(list) : static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
        // At the bottom a page-down leaves the top index as it was. Leaving before the sums keeps
        // that idle step out of the mean, the maximum and the page count.
        if (after == before) break;
        total += ms;
        f.pageMaxMs = std::max(f.pageMaxMs, ms);
        ++f.pages;
    }
    // A list that fits its window never moves, so pages is 0 and the mean stays 0 instead of
    // dividing by zero.
    f.pageMeanMs = f.pages ? total / f.pages : 0;
}

void Print(const char* name, const Figures& f) {
    std::printf("%-9s show %8.2f ms  page mean %6.3f ms max %7.3f ms (%d pages)  select all %8.2f ms  "
                "working set MiB: model %7.1f shown %7.1f scrolled %7.1f selected %7.1f\n",
                name, f.showMs, f.pageMeanMs, f.pageMaxMs, f.pages, f.selectAllMs, f.wsModel, f.wsShown,
                f.wsScrolled, f.wsSelected);
    // Lets a finished contender's figures appear at once when the output goes to a file or pipe,
    // while the next one may still run for long.
    std::fflush(stdout);
}

// Creates the visible parent window and passes the frame as the creation parameter, which Proc
// stores on WM_NCCREATE. The caller fills in the frame's pointers first, since a child control can
// send its parent messages while it is being created.
HWND MakeFrame(Frame& frame) {
    // A window class can be registered only once per process, but each contender calls this
    // function; the static runs the registration on the first call alone.
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &Frame::Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TodoViewBench";
        return RegisterClassW(&wc) != 0;
    }();
    (void)registered;
    return CreateWindowExW(0, L"TodoViewBench", L"bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 760, 560, nullptr,
                           nullptr, GetModuleHandleW(nullptr), &frame);
}

// One font for the three contenders, so that they draw text of the same size. The negative height
// asks for a character height of 12 units, without the internal leading. The caller owns the
// handle and deletes it after destroying the window that uses it.
HFONT ListFont() {
    return CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, FIXED_PITCH, L"Courier New");
}

Figures RunView(AppState& app, int pageLimit) {
    Figures f;
    f.wsModel = WorkingSetMiB();
    Frame frame;
    TodoView view(app.todo);
    frame.view = &view;
    HWND window = MakeFrame(frame);
    view.Create(window, 1, {});
    HFONT font = ListFont();
    view.SetFont(font);
    MoveWindow(view.Handle(), 0, 0, 740, 520, TRUE);
    Pump();

    double start = Now();
    view.Refresh();
    UpdateWindow(view.Handle());
    f.showMs = (Now() - start) * 1000;
    f.wsShown = WorkingSetMiB();

    ScrollDown(view.Handle(), pageLimit, f, false);
    f.wsScrolled = WorkingSetMiB();

    // A sent WM_KEYDOWN says nothing about modifier keys, so Ctrl is marked as held in this
    // thread's keyboard state, where 0x80 is the "down" bit. Together with the 'A' below this
    // makes Ctrl+A.
    BYTE keys[256] = {};
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    start = Now();
    SendMessageW(view.Handle(), WM_KEYDOWN, 'A', 0);
    UpdateWindow(view.Handle());
    f.selectAllMs = (Now() - start) * 1000;
    // Releases Ctrl again; otherwise the contenders that follow on this thread would run with it
    // held.
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    f.wsSelected = WorkingSetMiB();
    DestroyWindow(window);
    DeleteObject(font);
    return f;
}

// Measures the virtual list view, which is told only the number of lines and asks Frame::Proc for
// a text when it needs one. That is why frame.app must be set before the list is shown.
Figures RunListView(AppState& app, int pageLimit) {
    Figures f;
    f.wsModel = WorkingSetMiB();
    Frame frame;
    frame.app = &app;
    HWND window = MakeFrame(frame);
    HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                                WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA | LVS_NOCOLUMNHEADER, 0, 0, 740,
                                520, window, nullptr, GetModuleHandleW(nullptr), nullptr);
    HFONT font = ListFont();
    SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // A report view shows no items without a column, so one is added even though its header is
    // hidden.
    LVCOLUMNW column{LVCF_WIDTH, 0, 700};
    ListView_InsertColumn(list, 0, &column);
    Pump();

    double start = Now();
    ListView_SetItemCountEx(list, app.todo.Count(), LVSICF_NOINVALIDATEALL);
    UpdateWindow(list);
    f.showMs = (Now() - start) * 1000;
    f.wsShown = WorkingSetMiB();
    ScrollDown(list, pageLimit, f, true);
    f.wsScrolled = WorkingSetMiB();
    start = Now();
    // Index -1 applies the state to all items in one call.
    ListView_SetItemState(list, -1, LVIS_SELECTED, LVIS_SELECTED);
    UpdateWindow(list);
    f.selectAllMs = (Now() - start) * 1000;
    f.wsSelected = WorkingSetMiB();
    DestroyWindow(window);
    DeleteObject(font);
    return f;
}

// Measures a list box that keeps its own copy of the lines. The frame stays without view and app,
// since the control needs nothing from its parent to draw.
Figures RunListBox(AppState& app, int pageLimit) {
    Figures f;
    f.wsModel = WorkingSetMiB();
    Frame frame;
    HWND window = MakeFrame(frame);
    HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_EXTENDEDSEL, 0, 0,
                                740, 520, window, nullptr, GetModuleHandleW(nullptr), nullptr);
    HFONT font = ListFont();
    SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    Pump();

    // A list box that holds its lines must be given every one of them.
    double start = Now();
    // Holds back repainting while the lines are added, so the show time isn't dominated by drawing
    // half-filled states.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    // Reserves memory for the items and 64 MiB for their texts up front. For 1000000 lines that is
    // about 67 bytes each, or 33 UTF-16 characters; longer texts still fit, at the price of
    // further allocations.
    SendMessageW(list, LB_INITSTORAGE, static_cast<WPARAM>(app.todo.Count()), 64 * 1024 * 1024);
    for (int i = 0; i < app.todo.Count(); ++i)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(app.todo.Get(i).c_str()));
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    // Switching redraw back on paints nothing by itself. The list has to be invalidated for
    // UpdateWindow to draw it within the measured time.
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
    f.showMs = (Now() - start) * 1000;
    f.wsShown = WorkingSetMiB();
    ScrollDown(list, pageLimit, f, false);
    f.wsScrolled = WorkingSetMiB();
    start = Now();
    // Takes the first and last index, both included, hence the count minus one.
    SendMessageW(list, LB_SELITEMRANGEEX, 0, static_cast<LPARAM>(app.todo.Count() - 1));
    UpdateWindow(list);
    f.selectAllMs = (Now() - start) * 1000;
    f.wsSelected = WorkingSetMiB();
    DestroyWindow(window);
    DeleteObject(font);
    return f;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int lines = argc > 1 ? _wtoi(argv[1]) : 1000000;
    // A missing, zero, negative or non-numeric PAGES gives 1 << 30, over a thousand million pages,
    // so in practice the end of the list stops the scroll.
    const int pageLimit = argc > 2 && _wtoi(argv[2]) > 0 ? _wtoi(argv[2]) : 1 << 30;
    const std::wstring contenders = argc > 3 ? argv[3] : L"vlb";
    // Registers the list view's window class, without which RunListView could not create its
    // control.
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);

    const double before = WorkingSetMiB();
    const double fillStart = Now();
    AppState app;
    FillSampleList(app, lines);
    std::printf("model    %d lines built in %.0f ms, working set %.1f MiB (%.1f MiB for the model)\n",
                app.todo.Count(), (Now() - fillStart) * 1000, WorkingSetMiB(), WorkingSetMiB() - before);

    // True when the view is among the contenders, whatever the others are. The ratios need its
    // figures, so "lb" prints both stock controls without ratios, while "vb" compares the view
    // with the list box.
    const bool all = contenders.find(L'v') != std::wstring::npos;
    Figures view, listView, listBox;
    if (all) {
        view = RunView(app, pageLimit);
        Print("view", view);
        // The view selects lines in the shared model, so the selection is cleared before the next
        // contender uses it.
        app.todo.ClearSelection();
        std::printf("view added %.1f MiB to the model (%.2f bytes per line)\n", view.wsSelected - view.wsModel,
                    (view.wsSelected - view.wsModel) * 1024 * 1024 / std::max(1, lines));
    }
    if (contenders.find(L'l') != std::wstring::npos) {
        listView = RunListView(app, pageLimit);
        Print("listview", listView);
        if (all)
            std::printf("ratios view/listview: show %.2f  page %.2f  select all %.4f\n", view.showMs / listView.showMs,
                        view.pageMeanMs / listView.pageMeanMs, view.selectAllMs / listView.selectAllMs);
    }
    if (contenders.find(L'b') != std::wstring::npos) {
        listBox = RunListBox(app, pageLimit);
        Print("listbox", listBox);
        if (all)
            std::printf("ratios view/listbox:  show %.4f  page %.2f  select all %.2f\n", view.showMs / listBox.showMs,
                        view.pageMeanMs / listBox.pageMeanMs, view.selectAllMs / listBox.selectAllMs);
    }
    return 0;
}
