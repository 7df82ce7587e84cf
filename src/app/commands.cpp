#include "app/commands.h"

#include <array>

#include "app/main_window.h"
#include "app/pages/batch_page.h"
#include "app/pages/manual_page.h"
#include "app/pages/options_page.h"
#include "app/pages/simple_pages.h"
#include "app/pages/test_page.h"
#include "app/shell_commands.h"
#include "batch/batch_commands.h"
#include "system/folder_chooser.h"
#include "state/busy_guard.h"

namespace {

using W = MainWindow;

// Execute B and the simple pages' Execute carry out the to-do list; none of
// them needs the Batch page's controls.
void ExecuteList(W& w) {
    w.ControlsToState();
    ExecBatchListBtn1Click(w.State(), w, w.Shell().sleepWhenDone);
    w.StateToControls();
}

constexpr Command kCommands[] = {
    {CommandId::Preview, L"&Preview", 0, false, [](W& w) { w.Manual().Preview(); }},
    {CommandId::Execute, L"&Execute", 0, false, [](W& w) { w.Manual().Execute(); }},
    {CommandId::AddToBatch, L"&Add to Batch", 0, false, [](W& w) { w.Manual().AddToBatch(); }},
    {CommandId::Swap, L"<>", 0, false, [](W& w) { w.Manual().Swap(); }},
    {CommandId::TodoMenu, L"v", 0, false, [](W& w) { w.Manual().OpenTodoMenu(); }},
    {CommandId::ClearList, L"C", 0, false, [](W& w) { w.Manual().ClearList(); }},
    {CommandId::MakeDir, L"m&kDir >", 0, false, [](W& w) { w.Manual().MakeDir(); }},
    {CommandId::BrowseLeft, L"...", 0, false, [](W& w) { w.Manual().Browse(Side::Left); }},
    {CommandId::BrowseRight, L"...", 0, false, [](W& w) { w.Manual().Browse(Side::Right); }},

    {CommandId::NewBatch, L"&New", 0, false, [](W& w) { w.Batch().New(); }},
    {CommandId::BatchMenu, L"^", 0, false, [](W& w) { w.Batch().OpenMenu(); }},
    {CommandId::PreviewBatch, L"Preview &B", 0, false, [](W& w) { w.Batch().PreviewBatch(); }},
    {CommandId::SaveBatch, L"&Save..", 0, false, [](W& w) { w.Batch().Save(); }},
    {CommandId::ExecuteBatch, L"&Execute B", 0, false, ExecuteList},
    {CommandId::LoadBatch, L"&Load..", 0, false, [](W& w) { w.Batch().Load(); }},
    {CommandId::BatchRun, L"Batch &Run", 0, false, [](W& w) { w.Batch().Run(); }},
    {CommandId::UsageList, L"LIST Usage details", 0, false, [](W& w) { w.Batch().ListUsage(); }},
    {CommandId::SetDueInterval, L"Set job due Interval", 0, false, [](W& w) { w.Batch().SetDueInterval(); }},
    {CommandId::RunOverdueJobs, L"RUN Overdue Jobs", 0, false, [](W& w) { w.Batch().RunOverdueJobs(); }},
    {CommandId::DeleteBatchFile, L"Delete Batch job file", 0, false, [](W& w) { w.Batch().DeleteFile(); }},
    {CommandId::DrivesProperties, L"Drives Properties", 0, false, [](W& w) { mnDrivesProperties1Click(w.State(), w); }},
    {CommandId::SleepWhenDone, L"Sleep PC when done", 0, false, [](W& w) { w.Shell().sleepWhenDone = !w.Shell().sleepWhenDone; }},

    {CommandId::SetDefaultBackupDir, L"Set Default &Backup location", 0, false, [](W& w) { w.Options().SetBackupLocation(); }},
    {CommandId::SaveOptions, L"&Save Options", 0, false, [](W& w) { w.Options().Save(); }},
    {CommandId::Font, L"&Font", 0, false, [](W& w) { w.Options().ChooseListFont(); }},
    {CommandId::DesktopIcon, L"Desktop &Icon", 0, false, [](W& w) { DesktopIconButtonClick(w); }},
    {CommandId::CheckForNewVersionNow, L"now", 0, false, [](W& w) {
         // The box as it is ticked now.
         w.ControlsToState();
         CheckNowLinkClick(w.State());
     }},
    {CommandId::SystemFolders, L"System folders", 0, false, [](W& w) { SystemFoldersClick(w.State(), w); }},

    {CommandId::SimpleBackSourceChoose, L"&Choose directory", 0, false,
     [](W& w) { w.SimpleBack().Choose(SimpleField::Source); }},
    {CommandId::SimpleBackTargetChoose, L"Ch&oose directory", 0, false,
     [](W& w) { w.SimpleBack().Choose(SimpleField::Target); }},
    {CommandId::BackupPreview, L"&Backup Preview", 0, false, [](W& w) { w.SimpleBack().Run(L'u'); }},
    {CommandId::RestorePreview, L"&Restore Preview", 0, false, [](W& w) { w.SimpleBack().Run(L'o'); }},
    {CommandId::SimpleBackExecute, L"  &Execute", 0, false, ExecuteList},
    {CommandId::SimpleSyncSourceChoose, L"&Choose directory", 0, false,
     [](W& w) { w.SimpleSync().Choose(SimpleField::Source); }},
    {CommandId::SimpleSyncTargetChoose, L"Ch&oose directory", 0, false,
     [](W& w) { w.SimpleSync().Choose(SimpleField::Target); }},
    {CommandId::SyncPreview, L" &Sync. Preview", 0, false, [](W& w) { w.SimpleSync().Run(L'U'); }},
    {CommandId::MirrorPreview, L" &Mirror Preview", 0, false, [](W& w) { w.SimpleSync().RunMirror(); }},
    {CommandId::SimpleSyncExecute, L"  &Execute", 0, false, ExecuteList},

    {CommandId::UserGuide, L"User's &Guide  [F1]", VK_F1, false, [](W& w) { UserGuideButtonClick(w.State()); }},
    {CommandId::HomePage, L"Fendra", 0, false, [](W&) { HomePageLabelClick(); }},
    {CommandId::SendMail, L"", 0, false, [](W&) { MailLabelClick(); }},
    {CommandId::BreakRequest, L"Break", VK_ESCAPE, false, [](W& w) { BreakRequest(w.State(), w); }},
    {CommandId::DesignSize, L"Design size", VK_F1, true, [](W& w) { w.DesignSize(); }},

    {CommandId::FillDriveList, L"&Fill drive List", 0, false, [](W& w) { w.Test().FillDriveList(); }},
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

const Command* CommandForKey(UINT key, bool control, bool shift, bool alt) {
    if (shift || alt) return nullptr;
    for (const Command& c : kCommands)
        if (c.key == key && c.control == control) return &c;
    return nullptr;
}

bool RunCommand(MainWindow& window, CommandId id) {
    const Command* c = FindCommand(id);
    if (!c || !c->handler) return false;
    c->handler(window);
    return true;
}
