#include "app/pages/batch_page.h"

#include <commctrl.h>
#include <commdlg.h>
#include <windowsx.h>

#include <algorithm>

#include "app/menus.h"
#include "app/shell_commands.h"
#include "app/schedule_dialog.h"
#include "batch/batch_commands.h"
#include "batch/batch_file.h"
#include "batch/batch_schedule.h"
#include "batch/usage_log.h"
#include "state/busy_guard.h"
#include "system/file_dialogs.h"
#include "system/file_time.h"
#include "system/special_folders.h"
#include "system/path_text.h"
#include "system/paths.h"

namespace {

// The batch file menu opens here, relative to the window.
constexpr POINT kMenuOffset{180, 120};
constexpr wchar_t kOpenFilter[] = L"Backup list files (*.bal)\0*.bal\0";
constexpr DWORD kOpenBufferChars = 64 * 1024;
// How the editor shows a NUL of the script: the symbol for null.
constexpr wchar_t kNulShown = L'\x2400';
// Where an entry of the file list shows its next scheduled run, in dialog
// units from the list's left edge.
constexpr int kTaskNoteTab = 62;

using Item = DialogBuilder::ItemClass;

// The editor takes Tab as a character (batch lines may hold tabs); Ctrl+Tab
// still moves the focus on.
LRESULT CALLBACK EditorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    const bool plainTab = wParam == VK_TAB && !(GetKeyState(VK_CONTROL) & 0x8000);
    switch (message) {
        case WM_GETDLGCODE:
            if (plainTab) return DefSubclassProc(hwnd, message, wParam, lParam) | DLGC_WANTTAB;
            break;
        case WM_KEYDOWN:
            // An edit control inside a dialog would pass the focus on itself.
            if (plainTab) return 0;
            break;
        case WM_CHAR:
            if (plainTab) {
                SendMessageW(hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\t"));
                return 0;
            }
            break;
        case WM_NCDESTROY:
            RemoveWindowSubclass(hwnd, &EditorProc, 1);
            break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace

void BatchPage::Build(DialogBuilder& b) {
    b.AddItem(Item::ListBox, L"", Id(ControlId::BatchFileList),
              WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_USETABSTOPS, 4, 3, 100,
              52);
    // A taller page (the splitter moved down) lengthens the file list; the
    // buttons stay below it. The editor takes the rest (Resize).
    StretchLast(b, {0, 0, 0, 100});
    AddCommandButton(b, CommandId::ScheduleBatchFile, 4, 58, 100, 14);
    StretchLast(b, {0, 0, 100, 0});
    AddCommandButton(b, CommandId::NewBatch, 4, 74, 48, 14);
    StretchLast(b, {0, 0, 100, 0});
    AddCommandButton(b, CommandId::BatchMenu, 56, 74, 20, 14);
    StretchLast(b, {0, 0, 100, 0});
    AddCommandButton(b, CommandId::PreviewBatch, 4, 90, 48, 14);
    StretchLast(b, {0, 0, 100, 0});
    AddCommandButton(b, CommandId::SaveBatch, 56, 90, 48, 14);
    StretchLast(b, {0, 0, 100, 0});
    AddCommandButton(b, CommandId::ExecuteBatch, 4, 106, 48, 14);
    StretchLast(b, {0, 0, 100, 0});
    AddCommandButton(b, CommandId::LoadBatch, 56, 106, 48, 14);
    StretchLast(b, {0, 0, 100, 0});
    AddCommandButton(b, CommandId::BatchRun, 4, 122, 100, 14);
    StretchLast(b, {0, 0, 100, 0});
    b.AddItem(Item::Edit, L"", Id(ControlId::BatchEditor),
              WS_TABSTOP | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL |
                  ES_AUTOHSCROLL | ES_NOHIDESEL,
              108, 3, 368, 137);
}

void BatchPage::OnInit() {
    SendMessageW(Control(ControlId::BatchEditor), EM_SETLIMITTEXT, 0, 0);
    SetWindowSubclass(Control(ControlId::BatchEditor), &EditorProc, 1, 0);
    SetEditorFont(host_.ListFont());
    const int tab = kTaskNoteTab;
    SendMessageW(Control(ControlId::BatchFileList), LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tab));
    modifiedBrush_.reset(CreateSolidBrush(GetSysColor(COLOR_INFOBK)));
    SetModified(false);
}

void BatchPage::Resize(const RECT& area) {
    PageDialog::Resize(area);
    RECT list{};
    GetWindowRect(Control(ControlId::BatchFileList), &list);
    MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&list), 2);
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    const int left = list.right + host_.Scale(6);
    MoveWindow(Control(ControlId::BatchEditor), left, list.top, width - left - host_.Scale(4),
               height - host_.Scale(7), TRUE);
}

void BatchPage::SetEditorFont(HFONT font) {
    SendMessageW(Control(ControlId::BatchEditor), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void BatchPage::ReadScriptFromEditor() {
    const std::wstring text = ControlText(Control(ControlId::BatchEditor));
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L"\r\n", start);
        if (end == std::wstring::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    for (std::wstring& line : lines) std::replace(line.begin(), line.end(), kNulShown, L'\0');
    App().batch.lines = std::move(lines);
}

void BatchPage::ShowScriptInEditor() {
    std::wstring text;
    const auto& lines = App().batch.lines;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) text += L"\r\n";
        text += lines[i];
    }
    // An edit control ends its text at a NUL, which would drop the rest of
    // the script; the NUL is shown by its symbol and comes back as itself,
    // so the interpreter still refuses its line.
    std::replace(text.begin(), text.end(), L'\0', kNulShown);
    settingText_ = true;
    SetControlText(Control(ControlId::BatchEditor), text);
    settingText_ = false;
}

void BatchPage::StateShown() {
    ShowScriptInEditor();
    ShowFolder();
}

std::wstring BatchPage::ListFolder() const { return host_.State().environment.DataFolder; }

void BatchPage::ShowFolder() {
    HWND list = Control(ControlId::BatchFileList);
    const std::wstring folder = ListFolder();
    const std::wstring wanted = std::wstring(LastPathComponent(App().environment.DefaultBatchFile));
    if (folder != shownFolder_ || SelectedFile() != App().environment.DefaultBatchFile) {
        shownFolder_ = folder;
        SendMessageW(list, LB_RESETCONTENT, 0, 0);
        listedNames_.clear();
        if (IsDirectory(folder)) listedNames_ = ListBatchFiles(folder);
        const BatchFileTasks tasks = ReadBatchFileTasks(host_.Shell().taskFolder, folder, listedNames_, NowLocal());
        for (const std::wstring& name : listedNames_) {
            const auto task = tasks.find(name);
            const std::wstring entry =
                task == tasks.end() || task->second.runsAnotherFile ? name : name + L"\t" + TaskListNote(task->second);
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
        }
    }
    const auto at = std::find_if(listedNames_.begin(), listedNames_.end(),
                                 [&](const std::wstring& name) { return SamePath(name, wanted); });
    SendMessageW(list, LB_SETCURSEL,
                 at == listedNames_.end() ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(at - listedNames_.begin()),
                 0);
}

std::wstring BatchPage::SelectedFile() const {
    HWND list = Control(ControlId::BatchFileList);
    const LRESULT at = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (at == LB_ERR || static_cast<size_t>(at) >= listedNames_.size()) return {};
    return shownFolder_ + L"\\" + listedNames_[static_cast<size_t>(at)];
}

void BatchPage::Shown() {
    shownFolder_.clear();
    ShowFolder();
    host_.EngineHost().SetStatus(StatusPanel::First, ListFolder());
}

void BatchPage::OnCommand(CommandId id) {
    switch (id) {
        case CommandId::NewBatch: BeginNewBatch(); break;
        case CommandId::BatchMenu: OpenFileMenu(); break;
        case CommandId::PreviewBatch: PreviewBatch(); break;
        case CommandId::SaveBatch: SaveBatchAs(); break;
        case CommandId::ExecuteBatch: ExecuteTodoList(); break;
        case CommandId::LoadBatch: LoadBatchFromFiles(); break;
        case CommandId::BatchRun: RunBatch(); break;
        case CommandId::UsageList: ShowUsageDetails(); break;
        case CommandId::SetDueInterval: SetSelectedJobDueInterval(); break;
        case CommandId::RunOverdueJobs: RunOverdueJobs(); break;
        case CommandId::DeleteBatchFile: DeleteSelectedFile(); break;
        case CommandId::RenameBatchFile: RenameSelectedFile(); break;
        case CommandId::ScheduleBatchFile: ScheduleSelectedFile(); break;
        case CommandId::DrivesProperties: {
            AppState& app = App();
            ListReadyDrives(app.todo, app.report, app.flags, app.display, host_.EngineHost());
            break;
        }
        // Not saved: each start begins unchecked.
        case CommandId::SleepWhenDone: host_.Shell().sleepWhenDone = !host_.Shell().sleepWhenDone; break;
        default: break;
    }
}

void BatchPage::SetModified(bool modified) {
    modified_ = modified;
    host_.SetHint(Control(ControlId::BatchEditor), modified ? L"" : kBatchEditorHint);
    InvalidateRect(Control(ControlId::BatchEditor), nullptr, TRUE);
}

bool BatchPage::OnControl(WORD id, WORD code, HWND) {
    switch (static_cast<ControlId>(id)) {
        case ControlId::BatchEditor:
            if (code == EN_CHANGE && !settingText_ && !modified_) SetModified(true);
            return true;
        case ControlId::BatchFileList:
            if (code == LBN_SELCHANGE) OpenSelectedFile();
            return true;
        default: return false;
    }
}

INT_PTR BatchPage::OnPageMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CTLCOLOREDIT:
            if (reinterpret_cast<HWND>(lParam) == Control(ControlId::BatchEditor) && modified_) {
                SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_INFOBK));
                SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_INFOTEXT));
                return reinterpret_cast<INT_PTR>(modifiedBrush_.get());
            }
            return FALSE;
        case WM_CONTEXTMENU:
            if (reinterpret_cast<HWND>(wParam) == Control(ControlId::BatchFileList)) {
                POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                OpenFileMenuAt(p);
                return TRUE;
            }
            return FALSE;
    }
    return FALSE;
}

void BatchPage::OpenSelectedFile() {
    bool opened = false;
    host_.RunOperation([&] {
        opened = OpenListedBatchFile(App(), host_.EngineHost(), SelectedFile());
        return opened;
    });
    if (opened)
        SetModified(false);
    else
        ShowFolder();
}

void BatchPage::OnFolderDropped(const std::wstring& folder, POINT point) {
    HWND editor = Control(ControlId::BatchEditor);
    RECT r{};
    GetWindowRect(editor, &r);
    MapWindowPoints(nullptr, host_.Frame(), reinterpret_cast<POINT*>(&r), 2);
    if (point.x <= r.left) return;
    const std::wstring text = AddTrailingBackslash(folder);
    SendMessageW(editor, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

void BatchPage::BeginNewBatch() {
    bool started = false;
    host_.RunOperation([&] {
        started = StartNewBatch(App(), host_.EngineHost(), Origin::BatchPage);
        return started;
    });
    if (started) SetFocus(Control(ControlId::BatchEditor));
}

void BatchPage::OpenFileMenuAt(POINT screen) { host_.ShowMenuAt(BatchFileMenu(), screen); }

void BatchPage::OpenFileMenu() {
    SetFocus(Control(ControlId::BatchFileList));
    RECT r{};
    GetWindowRect(host_.Frame(), &r);
    OpenFileMenuAt(POINT{r.left + host_.Scale(kMenuOffset.x), r.top + host_.Scale(kMenuOffset.y)});
}

void BatchPage::PreviewBatch() {
    host_.RunOperation([this] {
        PreviewBatchScript(App(), host_.EngineHost());
        return true;
    });
}

void BatchPage::RunBatch() {
    host_.RunOperation([this] {
        RunBatchScript(App(), host_.EngineHost(), Origin::BatchPage, host_.Shell().sleepWhenDone);
        return true;
    });
}

void BatchPage::SaveBatchAs() {
    host_.RunOperation([this] {
        const std::wstring proposed = JoinPath(ListFolder(), LastPathComponent(App().environment.DefaultBatchFile));
        const auto choice = ShowSaveDialog(host_.Frame(), proposed, 1, L"bal");
        if (!choice) return false;
        const int fileType = choice->fileType >= 1 && choice->fileType <= kSaveTypeAllFiles ? choice->fileType : 1;
        if (!SaveBatchFile(App(), host_.EngineHost(), choice->path, static_cast<BatchFileType>(fileType)))
            return false;
        SetModified(false);
        return true;
    });
}

void BatchPage::LoadBatchFromFiles() {
    host_.RunOperation([this] {
        const std::vector<std::wstring> paths = ChooseFilesToLoad();
        if (!paths.empty() && LoadBatchFiles(App(), host_.EngineHost(), paths, ListFolder())) SetModified(false);
        // Confirmed or not, the current file is made current again.
        SetCurrentBatchFile(App(), host_.EngineHost(), App().environment.DefaultBatchFile);
        return true;
    });
}

std::vector<std::wstring> BatchPage::ChooseFilesToLoad() const {
    const std::wstring folder = ListFolder();
    std::wstring buffer(kOpenBufferChars, L'\0');
    OPENFILENAMEW ofn{sizeof(ofn)};
    ofn.hwndOwner = host_.Frame();
    ofn.lpstrFilter = kOpenFilter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = kOpenBufferChars;
    ofn.lpstrInitialDir = folder.c_str();
    ofn.lpstrDefExt = L"bal";
    ofn.Flags = OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    std::vector<std::wstring> paths;
    if (GetOpenFileNameW(&ofn)) {
        // One file: its full path. Several: the folder, then each name.
        std::vector<std::wstring> parts;
        for (const wchar_t* p = buffer.c_str(); *p; p += wcslen(p) + 1) parts.emplace_back(p);
        if (parts.size() == 1) {
            paths = parts;
        } else {
            const std::wstring base = AddTrailingBackslash(parts[0]);
            for (size_t i = 1; i < parts.size(); ++i) paths.push_back(base + parts[i]);
        }
    }
    return paths;
}

void BatchPage::ShowUsageDetails() { ListUsageDetails(App(), host_.EngineHost(), TodayLocal()); }

void BatchPage::SetSelectedJobDueInterval() {
    const std::wstring file = SelectedFile();
    if (!file.empty()) SetJobDueInterval(App().environment, host_.EngineHost(), file);
}

void BatchPage::RunOverdueJobs() {
    host_.RunOperation([this] {
        RunOverdueBatchJobs(App(), host_.EngineHost());
        return true;
    });
}

void BatchPage::DeleteSelectedFile() {
    const std::wstring file = SelectedFile();
    if (file.empty()) return;
    Host& host = host_.EngineHost();
    if (DeleteBatchJobFile(App(), host, file)) {
        OfferToRemoveTaskOfDeletedFile(host, host_.Shell().taskFolder, file);
        shownFolder_.clear();
        ShowFolder();
    }
}

void BatchPage::RenameSelectedFile() {
    const std::wstring file = SelectedFile();
    if (file.empty()) return;
    host_.RunOperation([&] {
        Host& host = host_.EngineHost();
        const auto renamed = RenameBatchJobFile(App(), host, file);
        if (!renamed) return false;
        OfferToMoveTaskOfRenamedFile(host, host_.Shell().taskFolder, RunningProgramPath(), file, *renamed, NowLocal());
        return true;
    });
    shownFolder_.clear();
    ShowFolder();
}

void BatchPage::ScheduleSelectedFile() {
    Host& host = host_.EngineHost();
    const std::wstring& tasks = host_.Shell().taskFolder;
    const std::wstring file = SelectedFile();
    if (file.empty() || !FileExists(file)) {
        host.Ask(InfoBox(L"Choose a saved batch file in the list first."));
        return;
    }
    if (!ScheduledRunActionOrTell(host, RunningProgramPath(), file)) return;
    if (modified_ && SamePath(file, App().environment.DefaultBatchFile) &&
        host.Ask(QuestionBox(L"The batch file has changes that are not saved. A scheduled run uses the file as it is "
                             L"saved.\r\n\r\nGo on without them?",
                             kStyleOkCancelQuestion)) != kAnswerOk)
        return;
    const DateTime now = NowLocal();
    const std::optional<BatchFileTask> task = ReadBatchFileTask(host, tasks, file, now);
    const ScheduleDialogResult result = ShowScheduleDialog(host_.Frame(), file, task);
    switch (result.choice) {
        case ScheduleChoice::Cancel: return;
        case ScheduleChoice::Schedule: ScheduleBatchFile(host, tasks, RunningProgramPath(), file, result.plan, now); break;
        case ScheduleChoice::Remove: RemoveBatchFileTask(host, tasks, file); break;
    }
    shownFolder_.clear();
    ShowFolder();
}
