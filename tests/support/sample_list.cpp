/*
 * Fills the list block by block through the same AddBlockLine path that writes real block lines,
 * so labels and totals come about there and not here. The count of added lines decides when to
 * stop, even in the middle of a block.
 */
#include "support/sample_list.h"

#include <string>

#include "state/app_state.h"
#include "state/block_writer.h"

void FillSampleList(AppState& app, int lineCount) {
    constexpr int kLinesPerBlock = 50;  // the label and 49 file lines
    app.todo.Reserve(static_cast<std::size_t>(app.todo.Count() + lineCount));
    PreviewTotals& totals = app.pass.previewTotals;
    int added = 0;
    for (int block = 0; added < lineCount; ++block) {
        const std::wstring folder = L"\\Projects\\Client " + std::to_wstring(block / 40) + L"\\Reports " +
                                    std::to_wstring(block);
        DirectoryBlock directory(L"C:\\Users\\someone\\Documents" + folder, L"D:\\Backup\\Documents" + folder,
                                 1, totals);
        if (lineCount - added == 1) {  // no room for a label and a file line
            app.todo.Add(CommentLine(L"end of sample"));
            break;
        }
        for (int file = 0; file < kLinesPerBlock - 1 && added < lineCount; ++file) {
            std::wstring name = L"Quarterly report " + std::to_wstring(block) + L"-" + std::to_wstring(file) + L".docx";
            directory.CurrentFileSize = 40000 + static_cast<unsigned>(file) * 517;
            std::wstring line = CopyLine(file % 3 == 0 ? kQualifierNew : kQualifierRefresh, name, kSeparator);
            // Read before the call, because the first line of a block also brings its label and so
            // counts as two. With 51 lines asked for, block 0 takes 2 + 48 = 50 and the last one
            // becomes the closing comment.
            const bool first = !directory.LabelWritten;
            (void)AddBlockLine(BlockWriter{app.todo, app.report, app.job, app.options, app.pass}, directory, std::move(line), LineState::Enabled);
            added += first ? 2 : 1;
        }
    }
}
