#include "app/commands.h"

#include "app/main_window.h"
#include "app/pages/batch_page.h"
#include "app/pages/manual_page.h"
#include "app/pages/options_page.h"
#include "app/pages/simple_pages.h"
#include "app/pages/test_page.h"
#include "app/shell_commands.h"
#include "app/shell_state.h"
#include "batch/batch_commands.h"
#include "exec/delete.h"
#include "state/busy_guard.h"
#include "state/todo_commands.h"

namespace {

using W = MainWindow;

// Execute B and the simple pages' Execute carry out the to-do list; none of
// them needs the Batch page's controls.
void ExecuteBatchListFromWindow(W& w) {
    w.ControlsToState();
    ExecuteBatchList(w.State(), w, w.Shell().sleepWhenDone);
    w.StateToControls();
}

// A command that works on the state and asks through the window.
template <void (*Run)(AppState&, Host&)>
void OnState(W& w) {
    Run(w.State(), w);
}

// A command of the to-do list: it changes line states and asks through the window.
template <auto Run>
void OnList(W& w) {
    Run(w.State().todo, w);
}

// A command of the to-do list that resolves its lines' paths; a path that
// does not resolve is reported.
template <auto Run>
void OnListPaths(W& w) {
    AppState& app = w.State();
    Run(app.todo, app.report, app.options, w);
}

// The same, with the folders the panes show.
template <auto Run>
void OnListFolders(W& w) {
    AppState& app = w.State();
    Run(app.todo, app.report, app.options, app.display, w);
}

bool SleepWhenDoneChecked(const AppState&, const ShellState& shell) { return shell.sleepWhenDone; }

constexpr CommandKey kNoKey{};
constexpr std::optional<Page> kManual = Page::Manual;
constexpr std::optional<Page> kBatch = Page::Batch;
constexpr std::optional<Page> kOptions = Page::Options;
constexpr std::optional<Page> kSimpleBack = Page::SimpleBack;
constexpr std::optional<Page> kSimpleSync = Page::SimpleSync;
constexpr std::optional<Page> kHelp = Page::Help;
constexpr std::optional<Page> kTest = Page::Test;

constexpr Command kCommands[] = {
    {CommandId::Preview, L"&Preview", kNoKey, kManual, [](W& w) { w.Manual().Preview(); }},
    {CommandId::Execute, L"&Execute", kNoKey, kManual, [](W& w) { w.Manual().Execute(); }},
    {CommandId::AddToBatch, L"&Add to Batch", kNoKey, kManual, [](W& w) { w.Manual().AddToBatch(); }},
    {CommandId::Swap, L"<>", kNoKey, kManual, [](W& w) { w.Manual().Swap(); }},
    {CommandId::TodoMenu, L"v", kNoKey, kManual, [](W& w) { w.Manual().OpenTodoMenu(); }},
    {CommandId::ClearList, L"C", kNoKey, kManual, [](W& w) { w.Manual().ClearList(); }},
    {CommandId::MakeDir, L"m&kDir >", kNoKey, kManual, [](W& w) { w.Manual().MakeDir(); }},
    {CommandId::BrowseLeft, L"...", kNoKey, kManual, [](W& w) { w.Manual().Browse(Side::Left); }},
    {CommandId::BrowseRight, L"...", kNoKey, kManual, [](W& w) { w.Manual().Browse(Side::Right); }},

    {CommandId::NewBatch, L"&New", kNoKey, kBatch, [](W& w) { w.Batch().New(); }},
    {CommandId::BatchMenu, L"^", kNoKey, kBatch, [](W& w) { w.Batch().OpenMenu(); }},
    {CommandId::PreviewBatch, L"Preview &B", kNoKey, kBatch, [](W& w) { w.Batch().PreviewBatch(); }},
    {CommandId::SaveBatch, L"&Save..", kNoKey, kBatch, [](W& w) { w.Batch().Save(); }},
    {CommandId::ExecuteBatch, L"&Execute B", kNoKey, kBatch, ExecuteBatchListFromWindow},
    {CommandId::LoadBatch, L"&Load..", kNoKey, kBatch, [](W& w) { w.Batch().Load(); }},
    {CommandId::BatchRun, L"Batch &Run", kNoKey, kBatch, [](W& w) { w.Batch().Run(); }},
    {CommandId::UsageList, L"LIST Usage details", kNoKey, kBatch, [](W& w) { w.Batch().ListUsage(); }},
    {CommandId::SetDueInterval, L"Set job due Interval", kNoKey, kBatch, [](W& w) { w.Batch().SetDueInterval(); }},
    {CommandId::RunOverdueJobs, L"RUN Overdue Jobs", kNoKey, kBatch, [](W& w) { w.Batch().RunOverdueJobs(); }},
    {CommandId::DeleteBatchFile, L"Delete Batch job file", kNoKey, kBatch, [](W& w) { w.Batch().DeleteFile(); }},
    {CommandId::DrivesProperties, L"Drives Properties", kNoKey, kBatch, OnState<ListReadyDrives>},
    // Not saved: each start begins unchecked.
    {CommandId::SleepWhenDone, L"Sleep PC when done", kNoKey, kBatch,
     [](W& w) { w.Shell().sleepWhenDone = !w.Shell().sleepWhenDone; }, nullptr, SleepWhenDoneChecked},

    {CommandId::SetDefaultBackupDir, L"Set Default &Backup location", kNoKey, kOptions,
     [](W& w) { w.Options().SetBackupLocation(); }},
    {CommandId::SaveOptions, L"&Save Options", kNoKey, kOptions, [](W& w) { w.Options().Save(); }},
    {CommandId::Font, L"&Font", kNoKey, kOptions, [](W& w) { w.Options().ChooseListFont(); }},
    {CommandId::DesktopIcon, L"Desktop &Icon", kNoKey, kOptions, [](W& w) { MakeProgramShortcutOnDesktop(w); }},
    {CommandId::CheckForNewVersionNow, L"now", kNoKey, kOptions,
     [](W& w) {
         // The box as it is ticked now.
         w.ControlsToState();
         StartVersionCheckNow(w.State());
     }},
    {CommandId::SystemFolders, L"System folders", kNoKey, kOptions, OnState<ShowSystemFolders>},

    {CommandId::SimpleBackSourceChoose, L"&Choose directory", kNoKey, kSimpleBack,
     [](W& w) { w.SimpleBack().Choose(SimpleField::Source); }},
    {CommandId::SimpleBackTargetChoose, L"Ch&oose directory", kNoKey, kSimpleBack,
     [](W& w) { w.SimpleBack().Choose(SimpleField::Target); }},
    {CommandId::BackupPreview, L"&Backup Preview", kNoKey, kSimpleBack, [](W& w) { w.SimpleBack().Run(L'u'); }},
    {CommandId::RestorePreview, L"&Restore Preview", kNoKey, kSimpleBack, [](W& w) { w.SimpleBack().Run(L'o'); }},
    {CommandId::SimpleBackExecute, L"  &Execute", kNoKey, kSimpleBack, ExecuteBatchListFromWindow},
    {CommandId::SimpleSyncSourceChoose, L"&Choose directory", kNoKey, kSimpleSync,
     [](W& w) { w.SimpleSync().Choose(SimpleField::Source); }},
    {CommandId::SimpleSyncTargetChoose, L"Ch&oose directory", kNoKey, kSimpleSync,
     [](W& w) { w.SimpleSync().Choose(SimpleField::Target); }},
    {CommandId::SyncPreview, L" &Sync. Preview", kNoKey, kSimpleSync, [](W& w) { w.SimpleSync().Run(L'U'); }},
    {CommandId::MirrorPreview, L" &Mirror Preview", kNoKey, kSimpleSync, [](W& w) { w.SimpleSync().RunMirror(); }},
    {CommandId::SimpleSyncExecute, L"  &Execute", kNoKey, kSimpleSync, ExecuteBatchListFromWindow},

    {CommandId::UserGuide, L"User's &Guide  [F1]", {VK_F1, false}, kHelp, [](W& w) { OpenUserGuide(w.State()); }},
    {CommandId::HomePage, L"Fendra", kNoKey, kHelp, [](W&) { OpenHomePage(); }},
    {CommandId::SendMail, L"", kNoKey, kHelp, [](W&) { StartMailToContact(); }},
    {CommandId::BreakRequest, L"Break", {VK_ESCAPE, false}, kFrame, [](W& w) { BreakRequest(w.State().flags, w); }},
    {CommandId::DesignSize, L"Design size", {VK_F1, true}, kFrame, [](W& w) { w.DesignSize(); }},

    {CommandId::FillDriveList, L"&Fill drive List", kNoKey, kTest, [](W& w) { w.Test().FillDriveList(); }},

    {CommandId::ReverseSelectedLines, L"<< Mark Selected Lines for Reverse Copy", kNoKey, kFrame,
     OnList<ReverseSelectedLines>},
    {CommandId::EnableSelectedLines, L">> Mark Selected Lines as Enabled", kNoKey, kFrame, OnList<EnableSelectedLines>},
    {CommandId::DisableSelectedLines, L"      Mark Selected Lines as Disabled", kNoKey, kFrame,
     OnList<DisableSelectedLines>},
    {CommandId::ReverseBlock, L"= Mark All in Directory for Reverse Copy", kNoKey, kFrame, OnList<ReverseBlock>},
    {CommandId::EnableBlock, L"= Mark All in Directory as Enabled", kNoKey, kFrame, OnList<EnableBlock>},
    {CommandId::DisableBlock, L"= Mark All in Directory as Disabled", kNoKey, kFrame, OnList<DisableBlock>},
    {CommandId::EnableLinesOfKind, L"Mark Enabled All Lines of type as one selected", kNoKey, kFrame,
     OnList<EnableLinesOfFocusedKind>},
    {CommandId::DisableLinesOfKind, L"Mark Disabled All Lines of type as one selected", kNoKey, kFrame,
     OnList<DisableLinesOfFocusedKind>},
    {CommandId::DeleteLeftFiles, L"+ Delete Left Selected Files", kNoKey, kFrame, OnListPaths<DeleteSelectedLeftFiles>},
    {CommandId::DeleteRightFiles, L"+ Delete Right Selected Files", kNoKey, kFrame, OnListPaths<DeleteSelectedRightFiles>},
    {CommandId::DeleteLeftFolders, L"[  Delete Left Selected Directories", kNoKey, kFrame,
     OnListPaths<DeleteSelectedLeftFolders>},
    {CommandId::FileProperties, L"+ File Properties", kNoKey, kFrame, OnListPaths<ShowFileProperties>},
    {CommandId::OpenLeftFile, L"+ Open Left File", kNoKey, kFrame, [](W& w) { OpenLeftFile(w.State().todo, w.State().report, w.State().options); }},
    {CommandId::ExploreLeftFolder, L"[  Explore Left  Directory", kNoKey, kFrame, OnListFolders<ExploreLeftFolder>},
    {CommandId::ExploreRightFolder, L"[  Explore Right Directory", kNoKey, kFrame, OnListFolders<ExploreRightFolder>},
    {CommandId::SaveReport, L"Save Report", kNoKey, kFrame, [](W& w) { SaveReportAs(w.State(), w, w.Handle()); }},
};

}  // namespace

std::span<const Command> Commands() { return kCommands; }

const Command* FindCommand(WORD id) {
    for (const Command& c : kCommands)
        if (static_cast<WORD>(c.id) == id) return &c;
    return nullptr;
}

std::wstring_view CommandText(CommandId id) {
    const Command* c = FindCommand(id);
    return c ? c->text : std::wstring_view();
}

bool CommandEnabled(const Command& command, const AppState& app, const ShellState& shell) {
    return !command.enabled || command.enabled(app, shell);
}

bool CommandChecked(const Command& command, const AppState& app, const ShellState& shell) {
    return command.checked && command.checked(app, shell);
}

const Command* CommandForKey(UINT key, bool control, bool shift, bool alt) {
    if (shift || alt || key == 0) return nullptr;
    for (const Command& c : kCommands)
        if (c.key.key == key && c.key.control == control) return &c;
    return nullptr;
}

bool RunCommand(MainWindow& window, CommandId id) {
    const Command* c = FindCommand(id);
    if (!c || !c->handler || !CommandEnabled(*c, window.State(), window.Shell())) return false;
    c->handler(window);
    return true;
}
