/*
 * Turns one folder pair from the simple pages into a one-line batch and hands it to the batch
 * preview, which does the listing. The to-do list is cleared and the fields are trimmed before the
 * paths are checked, so a refused pair still leaves an empty list. The script goes into app.batch
 * before PreviewBatchScript runs, and the result of that pass decides both the status text and the
 * return value.
 */
#include "batch/simple_panel.h"

#include "batch/batch_commands.h"
#include "batch/batch_syntax.h"
#include "preview/walk_filters.h"
#include "system/path_text.h"
#include "system/text_helpers.h"
#include "todo/todo_list.h"
#include "state/clear_list.h"

namespace {

// The folder's own name, trailing backslashes (beyond a root's) ignored.
std::wstring_view FolderName(std::wstring_view path) { return LastPathComponent(WithoutTrailingBackslash(path)); }

}  // namespace

bool PreviewSimpleJob(AppState& app, Host& host, SimplePanelFields& fields, wchar_t letter) {
    ClearTodoList(app.todo, app.report, app.flags, app.display, host, Origin::Program);
    for (std::wstring* field : {&fields.backSource, &fields.backTarget, &fields.syncSource, &fields.syncTarget})
        *field = std::wstring(TrimBlanksAndControls(*field));
    host.Changed(kControlsPart);

    const bool backPage = letter == L'u' || letter == L'o';
    std::wstring source = backPage ? fields.backSource : fields.syncSource;
    std::wstring target = WithRootBackslash(backPage ? fields.backTarget : fields.syncTarget);
    if (!IsAbsolutePath(source) || !IsAbsolutePath(target)) {
        host.Ask(InfoBox(kWrongDirectories));
        return false;
    }

    std::wstring target2 = target;
    if (app.options.SimpleIncSrcPath && backPage) {
        if (source.size() >= 4 && !SamePath(FolderName(source), FolderName(target))) {
            target2 = AddTrailingBackslash(target) + L"===";
        } else {
            // A drive root, or the same last name on both sides, would give a
            // useless target folder.
            app.options.SimpleIncSrcPath = false;
            host.Changed(kControlsPart);
            host.ShowWait(kIncludeSourcePathOff);
        }
    }
    // The job letter comes first: u with subfolders on becomes "us", and the batch line then ends
    // in "/us".
    std::wstring letters(1, letter);
    if (backPage ? fields.backSubdirs : fields.syncSubdirs) letters += L's';

    if (!app.flags.BusyFlag) {
        StartNewBatch(app, host, Origin::Program);
        app.batch.lines.push_back(std::wstring(L"# ") + (backPage ? kSimpleBackCaption : kSimpleSyncCaption));
        app.batch.lines.push_back(AddTrailingBackslash(source) + L"*.* > " + target2 + L"  /" + letters);
        host.Changed(kControlsPart);
    }
    const BatchPassResult pass = PreviewBatchScript(app, host);
    // Stays false after a break, and in that case the second status panel is not written here
    // either.
    bool executeEnabled = false;
    if (!app.flags.BreakFlag && pass.skippedLines == 0) {
        host.SetStatus(StatusPanel::Second, kSimpleDoneHint);
        executeEnabled = true;
    } else if (!app.flags.BreakFlag) {
        // The job's one line was skipped: its note tells why.
        ShowPanelColour(app.display, host, PanelColour::Alert);
        host.SetStatus(StatusPanel::Second, kSimpleNotListed);
    }
    host.CloseWait();
    return executeEnabled;
}
