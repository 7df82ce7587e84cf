// Shows every page of the real main window, one after the other, for the
// screenshot script: for each page it prints "name x y width height" (the
// window's place on the screen) and waits until the script has written
// <folder>\<name>.png, or gives up after 20 seconds.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>

#include "app/main_window.h"
#include "app/schedule_dialog.h"
#include "batch/batch_schedule.h"
#include "system/file_time.h"
#include "system/special_folders.h"
#include "support/every_page.h"
#include "support/test_tree.h"
#include "support/thread_windows.h"

namespace {

void Pump(MainWindow& window, DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    while (GetTickCount64() < end) {
        window.ProcessMessages();
        Sleep(20);
    }
}

bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The dialog's picture: its place printed, the picture waited for, the
// dialog closed. Runs on a timer of the dialog's modal loop.
std::wstring g_dialogPicture;
void CALLBACK TakeDialogPicture(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = FindShownWindowOfThread(L"#32770", false);
    if (!dialog) return;
    KillTimer(nullptr, timer);
    RECT r{};
    GetWindowRect(dialog, &r);
    std::printf("schedule %ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    std::fflush(stdout);
    for (int waited = 0; waited < 20000 && !FileExists(g_dialogPicture); waited += 100) Sleep(100);
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: page_screenshots <folder for the pictures>\n");
        return 2;
    }
    const std::wstring out = argv[1];
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_USEREX_CLASSES |
                                              ICC_TAB_CLASSES | ICC_LINK_CLASS};
    InitCommonControlsEx(&icc);

    // A portable copy with options, two batch files and a small tree.
    TestTree program;
    program.WriteFile(L"Fendra.ini", "[Fendra]\r\nCheckUpdate=0\r\nMakeReport=1\r\n");
    program.WriteFile(L"daily.bal", "# daily\r\nc:\\work\\*.* > d:\\backup\\work  /us\r\n");
    program.WriteFile(L"weekly.bal", "# weekly\r\n");
    program.MakeDir(L"Documents\\Letters");
    program.MakeDir(L"Documents\\Photos");
    SetCurrentDirectoryW(program.Path(L"Documents").c_str());

    MainWindow window;
    if (!window.Create(program.Root(), {})) return 1;
    window.Show(SW_SHOWNORMAL);
    window.Shell().testPageVisible = true;
    window.UpdateTabs();
    // weekly.bal has a scheduled run, in a task folder of this program's own.
    window.Shell().taskFolder = L"FendraScreenshots";
    const std::wstring weekly = program.Path(L"weekly.bal");
    const TaskPlan plan{TaskSchedule::Weekly, 7, 30, (1u << 1) | (1u << 4), false};
    ScheduleBatchFile(window, window.Shell().taskFolder, RunningProgramPath(), weekly, plan, NowLocal());
    Pump(window, 800);

    const auto& pages = test_support::kEveryPage;
    for (const auto& p : pages) {
        window.SelectPage(p.page);
        Pump(window, 500);
        RECT r{};
        GetWindowRect(window.Handle(), &r);
        std::printf("%ls %ld %ld %ld %ld\n", p.name, r.left, r.top, r.right - r.left, r.bottom - r.top);
        std::fflush(stdout);
        const std::wstring picture = out + L"\\" + p.name + L".png";
        for (int waited = 0; waited < 20000 && !FileExists(picture); waited += 100) Pump(window, 100);
    }
    // The Schedule dialog, opened for weekly.bal.
    window.SelectPage(Page::Batch);
    Pump(window, 300);
    g_dialogPicture = out + L"\\schedule.png";
    SetTimer(nullptr, 0, 500, &TakeDialogPicture);
    ShowScheduleDialog(window.Handle(), weekly, ReadBatchFileTask(window, window.Shell().taskFolder, weekly, NowLocal()));
    RemoveBatchFileTask(window, window.Shell().taskFolder, weekly);
    DestroyWindow(window.Handle());
    return 0;
}
