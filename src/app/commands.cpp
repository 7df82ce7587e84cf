/*
 * Keeps one constant table of the window's commands and answers questions about it: which command
 * has an identifier or a key, what its text is, and whether it is enabled or checked. Nothing here
 * runs a command; the caller looks up a row and uses its handler. Handlers all take the window and
 * fetch the state from it, and three small templates fit the to-do list functions, which want only
 * parts of that state, to this form. Rows that belong to a page carry no handler, whereas rows
 * marked kFrame each have one.
 */
#include "app/commands.h"

#include "app/main_window.h"
#include "app/schedule_dialog.h"
#include "app/shell_commands.h"
#include "app/shell_state.h"
#include "state/busy_guard.h"
#include "exec/delete.h"
#include "state/todo_commands.h"

namespace {

using W = MainWindow;

// A command of the to-do list: it changes line states and asks through the window.
template <auto Run>
void OnList(W& w) {
    // Run is a template argument, not a captured value, so each use is a plain function whose
    // address can stand in the constexpr table. The function must accept exactly the to-do list
    // and the window, in this order.
    Run(w.State().todo, w);
}

// A command of the to-do list that resolves its lines' paths; a path that
// does not resolve is reported.
template <auto Run>
void OnListPaths(W& w) {
    // A reference, so that the command changes the window's own state and not a copy.
    AppState& app = w.State();
    Run(app.todo, app.report, app.options, w);
}

// The same, with the folders the panes show.
template <auto Run>
void OnListFolders(W& w) {
    AppState& app = w.State();
    // A function used here must take the display state between the options and the window; one
    // that doesn't need the panes belongs in OnListPaths.
    Run(app.todo, app.report, app.options, app.display, w);
}

// The application state is unnamed because the mark depends on the shell state alone, but the
// parameter must stay: CommandChecked calls every such test with both.
bool SleepWhenDoneChecked(const AppState&, const ShellState& shell) { return shell.sleepWhenDone; }

// For commands without a shortcut. Its key is 0, a value that CommandForKey turns away before it
// searches.
constexpr CommandKey kNoKey{};
// These constants tie a row to the page that runs it. A row given one of them needs no handler,
// while a kFrame row without a handler would have no page to fall back on.
constexpr std::optional<Page> kManual = Page::Manual;
constexpr std::optional<Page> kBatch = Page::Batch;
constexpr std::optional<Page> kOptions = Page::Options;
constexpr std::optional<Page> kSimpleBack = Page::SimpleBack;
constexpr std::optional<Page> kSimpleSync = Page::SimpleSync;
constexpr std::optional<Page> kHelp = Page::Help;
constexpr std::optional<Page> kTest = Page::Test;

// A page's commands have no handler here: the page runs them (OnCommand).
constexpr Command kCommands[] = {
    {CommandId::Preview, L"&Preview", kNoKey, kManual},
    {CommandId::Execute, L"&Execute", kNoKey, kManual},
    {CommandId::AddToBatch, L"&Add to Batch", kNoKey, kManual},
    {CommandId::Swap, L"<>", kNoKey, kManual},
    {CommandId::TodoMenu, L"v", kNoKey, kManual},
    {CommandId::ClearList, L"C", kNoKey, kManual},
    {CommandId::MakeDir, L"m&kDir >", kNoKey, kManual},
    {CommandId::BrowseLeft, L"...", kNoKey, kManual},
    {CommandId::BrowseRight, L"...", kNoKey, kManual},

    {CommandId::NewBatch, L"&New", kNoKey, kBatch},
    {CommandId::BatchMenu, L"^", kNoKey, kBatch},
    {CommandId::PreviewBatch, L"Preview &B", kNoKey, kBatch},
    {CommandId::SaveBatch, L"&Save..", kNoKey, kBatch},
    {CommandId::ExecuteBatch, L"&Execute B", kNoKey, kBatch},
    {CommandId::LoadBatch, L"&Load..", kNoKey, kBatch},
    {CommandId::BatchRun, L"Batch &Run", kNoKey, kBatch},
    {CommandId::UsageList, L"LIST Usage details", kNoKey, kBatch},
    {CommandId::SetDueInterval, L"Set job due Interval", kNoKey, kBatch},
    {CommandId::RunOverdueJobs, L"RUN Overdue Jobs", kNoKey, kBatch},
    {CommandId::DeleteBatchFile, L"Delete Batch job file", kNoKey, kBatch},
    {CommandId::RenameBatchFile, L"Rename Batch job file", kNoKey, kBatch},
    {CommandId::ScheduleBatchFile, kScheduleCommandText, kNoKey, kBatch},
    {CommandId::DrivesProperties, L"Drives Properties", kNoKey, kBatch},
    {CommandId::SleepWhenDone, L"Sleep PC when done", kNoKey, kBatch, nullptr, nullptr, SleepWhenDoneChecked},

    {CommandId::SetDefaultBackupDir, L"Set Default &Backup location", kNoKey, kOptions},
    {CommandId::SaveOptions, L"&Save Options", kNoKey, kOptions},
    {CommandId::Font, L"&Font", kNoKey, kOptions},
    {CommandId::DesktopIcon, L"Desktop &Icon", kNoKey, kOptions},
    {CommandId::CheckForNewVersionNow, L"now", kNoKey, kOptions},
    {CommandId::SystemFolders, L"System folders", kNoKey, kOptions},

    {CommandId::SimpleBackSourceChoose, L"&Choose directory", kNoKey, kSimpleBack},
    {CommandId::SimpleBackTargetChoose, L"Ch&oose directory", kNoKey, kSimpleBack},
    {CommandId::BackupPreview, L"&Backup Preview", kNoKey, kSimpleBack},
    {CommandId::RestorePreview, L"&Restore Preview", kNoKey, kSimpleBack},
    {CommandId::SimpleBackExecute, L"  &Execute", kNoKey, kSimpleBack},
    {CommandId::SimpleSyncSourceChoose, L"&Choose directory", kNoKey, kSimpleSync},
    {CommandId::SimpleSyncTargetChoose, L"Ch&oose directory", kNoKey, kSimpleSync},
    {CommandId::SyncPreview, L" &Sync. Preview", kNoKey, kSimpleSync},
    {CommandId::MirrorPreview, L" &Mirror Preview", kNoKey, kSimpleSync},
    {CommandId::SimpleSyncExecute, L"  &Execute", kNoKey, kSimpleSync},

    {CommandId::UserGuide, L"User's &Guide  [F1]", {VK_F1, false}, kHelp},
    {CommandId::HomePage, L"Fendra", kNoKey, kHelp},
    {CommandId::SendMail, L"", kNoKey, kHelp},
    {CommandId::BreakRequest, L"Break", {VK_ESCAPE, false}, kFrame, [](W& w) { BreakRequest(w.State().flags, w); }},
    {CommandId::DesignSize, L"Design size", {VK_F1, true}, kFrame, [](W& w) { w.ResizeToDesignSize(); }},

    {CommandId::FillDriveList, L"&Fill drive List", kNoKey, kTest},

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
    {CommandId::DeleteRightFiles, L"+ Delete Right Selected Files", kNoKey, kFrame,
     OnListPaths<DeleteSelectedRightFiles>},
    {CommandId::DeleteLeftFolders, L"[  Delete Left Selected Directories", kNoKey, kFrame,
     OnListPaths<DeleteSelectedLeftFolders>},
    {CommandId::FileProperties, L"+ File Properties", kNoKey, kFrame, OnListPaths<ShowFileProperties>},
    {CommandId::OpenLeftFile, L"+ Open Left File", kNoKey, kFrame,
     [](W& w) { OpenLeftFile(w.State().todo, w.State().report, w.State().options); }},
    {CommandId::ExploreLeftFolder, L"[  Explore Left  Directory", kNoKey, kFrame, OnListFolders<ExploreLeftFolder>},
    {CommandId::ExploreRightFolder, L"[  Explore Right Directory", kNoKey, kFrame, OnListFolders<ExploreRightFolder>},
    {CommandId::SaveReport, L"Save Report", kNoKey, kFrame,
     [](W& w) { SaveReportAs(w.State().report, w.State().environment, w, w.Handle()); }},
};

}  // namespace

// The rows come in table order, and the span stays valid for the whole run.
std::span<const Command> Commands() { return kCommands; }

// Searches from the top, so if two rows shared an identifier the later one would never be found.
// The pointer leads into the constant table: it stays valid and must not be freed.
const Command* FindCommand(WORD id) {
    for (const Command& c : kCommands)
        if (static_cast<WORD>(c.id) == id) return &c;
    // Not an error in itself: an identifier may belong to something that is no command, so callers
    // must test for null.
    return nullptr;
}

std::wstring_view CommandText(CommandId id) {
    const Command* c = FindCommand(id);
    // An unknown identifier gives an empty text. So does SendMail, whose text in the table is
    // empty, so an empty result does not prove that the command is absent.
    return c ? c->text : std::wstring_view();
}

bool CommandEnabled(const Command& command, const AppState& app, const ShellState& shell) {
    // A row without a test counts as enabled. No row in the table has such a test at present, so
    // every command passes here until one is added.
    return !command.enabled || command.enabled(app, shell);
}

bool CommandChecked(const Command& command, const AppState& app, const ShellState& shell) {
    // The opposite default to CommandEnabled: without a test a command is not checked.
    // SleepWhenDone is the one row that has a test.
    return command.checked && command.checked(app, shell);
}

// Finds the command for a key press. F1 gives UserGuide, Ctrl+F1 gives DesignSize and Escape gives
// BreakRequest. The result may be a row without a handler, as UserGuide is, so the caller must be
// ready to pass it to its page.
const Command* CommandForKey(UINT key, bool control, bool shift, bool alt) {
    // Shortcuts with Shift or Alt don't exist in this table. Key 0 has to be refused here, because
    // it equals the key of kNoKey and could otherwise match the first command that has no
    // shortcut.
    if (shift || alt || key == 0) return nullptr;
    // The state of Ctrl must match exactly, not just be allowed: Ctrl+Escape finds nothing, and F1
    // with and without Ctrl are two different commands.
    for (const Command& c : kCommands)
        if (c.key.key == key && c.key.control == control) return &c;
    return nullptr;
}
