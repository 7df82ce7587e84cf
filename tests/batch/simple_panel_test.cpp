// The simple pages write a one-line batch and preview it.
#include "batch/simple_panel.h"

#include <gtest/gtest.h>

#include "support/scripted_host.h"
#include "support/test_tree.h"

namespace {

// Works on real folders in a test tree, with a scripted host that answers the questions a preview
// asks. Backup and sync pages start from the same two folders, so the written lines differ only by
// page and options.
class SimplePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.environment.DataFolder = tree.Root();
        app.environment.TempFolder = tree.Path(L"temp");
        tree.WriteFile(L"Docs\\a.txt", "a");
        tree.MakeDir(L"Backup");
        // The blanks around the path are deliberate: the preview has to trim them and write the
        // trimmed path back into the field.
        fields.backSource = L"  " + tree.Path(L"Docs") + L" ";
        fields.backTarget = tree.Path(L"Backup");
        fields.syncSource = tree.Path(L"Docs");
        fields.syncTarget = tree.Path(L"Backup");
    }
    TestTree tree;
    AppState app;
    // The host is built from app, so app must stay declared above it.
    ScriptedHost host{app};
    SimplePanelFields fields;
};

TEST_F(SimplePanelTest, BackupPreviewWritesTheLineWithTheSourcePath) {
    host.answers = {kAnswerNo};  // the target folder below the backup is made by the execution
    EXPECT_TRUE(PreviewSimpleJob(app, host, fields, L'u'));
    EXPECT_EQ(fields.backSource, tree.Path(L"Docs"));
    ASSERT_EQ(app.batch.lines.size(), 3u);
    EXPECT_EQ(app.batch.lines[0], L"# - new -");
    EXPECT_EQ(app.batch.lines[1], L"# Simple back ");
    // The three equals signs add the source path below the target, and the s comes from the
    // subfolder option, which is on by default.
    EXPECT_EQ(app.batch.lines[2], tree.Path(L"Docs\\*.* > ") + tree.Path(L"Backup\\===  /us"));
    EXPECT_EQ(app.environment.DefaultBatchFile, tree.Path(L"New.bal"));
    EXPECT_EQ(host.status[1], kSimpleDoneHint);
    EXPECT_EQ(app.display.Colour, PanelColour::Listed);
    EXPECT_GT(app.todo.Count(), 0);

    // Skipped (Cancel to making the target): nothing listed, nothing to execute.
    host.Reset();
    host.answers = {kAnswerCancel};
    EXPECT_FALSE(PreviewSimpleJob(app, host, fields, L'u'));
    EXPECT_EQ(host.status[1], kSimpleNotListed);
    EXPECT_EQ(app.display.Colour, PanelColour::Alert);
}

// A drive root has no folder path to add, so the preview switches the option off, and the written
// target ends without the equals signs.
TEST_F(SimplePanelTest, RootSourceTurnsIncludeSourcePathOff) {
    host.messagesExpected = true;
    fields.backSource = L"C:\\";
    fields.backTarget = tree.Path(L"Backup");
    fields.backSubdirs = true;
    host.defaultAnswer = kAnswerCancel;  // stop the preview at its first question
    PreviewSimpleJob(app, host, fields, L'o');
    EXPECT_FALSE(app.options.SimpleIncSrcPath);
    EXPECT_EQ(host.waitTexts.front(), kIncludeSourcePathOff);
    // The wait text shown for the notice must be closed again, even though the preview is
    // cancelled.
    EXPECT_EQ(host.waitOpen, 0);
    EXPECT_EQ(app.batch.lines.back(), L"C:\\*.* > " + tree.Path(L"Backup") + L"  /os");
}

TEST_F(SimplePanelTest, SyncPageAndWrongDirectories) {
    host.messagesExpected = true;
    // Without subfolders the options are just the mode letter.
    fields.syncSubdirs = false;
    EXPECT_TRUE(PreviewSimpleJob(app, host, fields, L'm'));
    EXPECT_EQ(app.batch.lines[1], L"# Simple sync ");
    EXPECT_EQ(app.batch.lines[2], tree.Path(L"Docs\\*.* > ") + tree.Path(L"Backup  /m"));

    fields.syncTarget = L"relative\\dir";
    // A marker line: a relative target must be refused before the batch is touched, so the marker
    // has to survive.
    app.batch.lines = {L"keep"};
    EXPECT_FALSE(PreviewSimpleJob(app, host, fields, L'U'));
    EXPECT_EQ(host.PromptTexts(ScriptedHost::Prompt::Info), std::vector<std::wstring>{kWrongDirectories});
    EXPECT_EQ(app.batch.lines, std::vector<std::wstring>{L"keep"});
}

}  // namespace
