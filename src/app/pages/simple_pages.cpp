#include "app/pages/simple_pages.h"

#include "app/pages/manual_page.h"
#include "batch/simple_panel.h"
#include "system/folder_chooser.h"
#include "system/paths.h"
#include "todo/todo_list.h"
#include "state/clear_list.h"

namespace {

using Item = DialogBuilder::ItemClass;

const SimplePage::Layout kBackLayout{
    kSimpleBackCaption,
    L"Source directory",
    L"Target (Default Backup) directory",
    L"&Source directory",
    L"&Target (Default Backup) directory",
    L"Include Sub&dirs",
    ControlId::SimpleBackSource,
    ControlId::SimpleBackTarget,
    ControlId::SimpleBackSubdirs,
    CommandId::SimpleBackSourceChoose,
    CommandId::SimpleBackTargetChoose,
    CommandId::BackupPreview,
    CommandId::RestorePreview,
    CommandId::SimpleBackExecute,
    L'u',
};

const SimplePage::Layout kSyncLayout{
    kSimpleSyncCaption,
    L"Source1 directory",
    L"Target (Source2) directory",
    L"Source&1 directory",
    L"Target (Source&2) directory",
    L"Include Sub&dirs",
    ControlId::SimpleSyncSource,
    ControlId::SimpleSyncTarget,
    ControlId::SimpleSyncSubdirs,
    CommandId::SimpleSyncSourceChoose,
    CommandId::SimpleSyncTargetChoose,
    CommandId::SyncPreview,
    CommandId::MirrorPreview,
    CommandId::SimpleSyncExecute,
    L'U',
};

// A drop on a simple page at this height or lower sets the target field.
constexpr int kDropTargetTop = 130;

std::wstring_view HintOf(CommandId id) {
    switch (id) {
        case CommandId::BackupPreview: return L"Copy all changed and new files to Target";
        case CommandId::MirrorPreview: return L"Backup and then Erase surplus Target files";
        case CommandId::SyncPreview: return L"Backup from Source to Target and vice versa";
        case CommandId::RestorePreview: return L"Restore all files from Target to Source";
        // Also the way Execute itself gets its hint, as OnInit asks for all three buttons here.
        default: return kExecuteHint;
    }
}

}  // namespace

void SimplePage::Build(DialogBuilder& b) {
    // The fields take the width the page has; their pickers stay at the right.
    AddLabel(b, layout_.sourceCaption, 8, 6, 300);
    AddEdit(b, layout_.source, 8, 16, 300);
    StretchLast(b, {0, 100, 0, 0});
    AddCommandButton(b, layout_.chooseSource, 312, 15, 70, 14);
    StretchLast(b, {100, 0, 0, 0});
    AddLabel(b, layout_.targetCaption, 8, 52, 300);
    AddEdit(b, layout_.target, 8, 62, 300);
    StretchLast(b, {0, 100, 0, 0});
    AddCommandButton(b, layout_.chooseTarget, 312, 61, 70, 14);
    StretchLast(b, {100, 0, 0, 0});
    AddCheck(b, layout_.subdirsCaption, layout_.subdirs, 8, 84, 100);
    if (layout_.source == ControlId::SimpleBackSource)
        AddCheck(b, L"Include Source &Path", ControlId::SimpleIncSrcPath, 112, 84, 120);
    AddCommandButton(b, layout_.firstPreview, 8, 104, 80, 18);
    AddCommandButton(b, layout_.secondPreview, 92, 104, 80, 18);
    AddCommandButton(b, layout_.execute, 176, 104, 80, 18);
}

void SimplePage::Arrange(int width, int height) {
    PageDialog::Arrange(width, height);
    // A hidden second preview (Mirror Preview at the default look) leaves
    // no gap: Execute takes its place.
    HWND second = Control(layout_.secondPreview);
    if (second && !(GetWindowLongPtrW(second, GWL_STYLE) & WS_VISIBLE)) {
        RECT r{};
        GetWindowRect(second, &r);
        MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&r), 2);
        MoveWindow(Control(layout_.execute), r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
    }
}

void SimplePage::OnInit() {
    for (CommandId id : {layout_.firstPreview, layout_.secondPreview, layout_.execute})
        host_.SetHint(Control(id), HintOf(id));
    host_.SetHint(Control(layout_.subdirs), kSubdirsHint);
    EnableExecute(false);
}

void SimplePage::EnableExecute(bool enabled) { EnableWindow(Control(layout_.execute), enabled); }

// Coming back to a page therefore calls for a new preview before Execute can be used.
void SimplePage::Shown() { EnableExecute(false); }

void SimplePage::OnCommand(CommandId id) {
    if (id == layout_.chooseSource) ChooseFolderFor(SimpleField::Source);
    if (id == layout_.chooseTarget) ChooseFolderFor(SimpleField::Target);
    if (id == layout_.firstPreview) PreviewSimpleJob(layout_.firstLetter);
    if (id == layout_.secondPreview) PreviewSecond();
    if (id == layout_.execute) ExecuteTodoList();
}

void SimplePage::OnFolderDropped(const std::wstring& folder, POINT point) {
    SetControlText(Control(point.y >= host_.Scale(kDropTargetTop) ? layout_.target : layout_.source), folder);
}

void SimplePage::ChooseFolderFor(SimpleField field) {
    const bool source = field == SimpleField::Source;
    HWND edit = Control(source ? layout_.source : layout_.target);
    const std::wstring chosen = ChooseFolder(host_.Frame(), host_.EngineHost(),
                                             source ? layout_.sourceLabel : layout_.targetLabel, ControlText(edit));
    if (!chosen.empty() && IsDirectory(chosen)) {
        SetControlText(edit, chosen);
        host_.OpenPaneFolder(source ? Side::Left : Side::Right, chosen);
    }
    AppState& app = App();
    ClearTodoList(app.todo, app.report, app.flags, app.display, host_.EngineHost(), Origin::SimplePage);
}

void SimplePage::PreviewSimpleJob(wchar_t letter) {
    // Both pages' Execute follow the preview; a page not built yet starts
    // with its Execute off, as a page shown does.
    auto enableExecute = [this](bool enabled) {
        for (Page page : {Page::SimpleBack, Page::SimpleSync})
            if (auto* simple = static_cast<SimplePage*>(host_.BuiltPage(page))) simple->EnableExecute(enabled);
    };
    bool enabled = false;
    const bool ran = host_.RunOperation([&] {
        enableExecute(false);
        enabled = ::PreviewSimpleJob(App(), host_.EngineHost(), host_.Shell().simple, letter);
        return true;
    });
    if (ran) enableExecute(enabled);
}

SimpleBackPage::SimpleBackPage(PageHost& host) : SimplePage(host, kBackLayout) {}

SimpleSyncPage::SimpleSyncPage(PageHost& host) : SimplePage(host, kSyncLayout) {}

bool SimpleSyncPage::MirrorShown() const { return host_.State().options.AltLook != Look::Normal; }

void SimpleSyncPage::PreviewMirror() {
    if (MirrorShown()) PreviewSimpleJob(L'm');
}

void SimpleSyncPage::StateShown() {
    ShowWindow(Control(CommandId::MirrorPreview), MirrorShown() ? SW_SHOW : SW_HIDE);
    RECT client{};
    GetClientRect(hwnd_, &client);
    Arrange(client.right, client.bottom);
}
