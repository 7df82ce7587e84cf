#include "exec/execute.h"

#include <gtest/gtest.h>

#include <fstream>

#include "exec/file_copy.h"
#include "exec/retry_script.h"
#include "system/copy_journal.h"
#include "exec_fixture.h"
#include "support/test_places.h"
#include "system/tick_clock.h"

using namespace exec_test;

namespace {

// The tab followed by " >> " separates the two sides of a line. For C:\a and D:\b the result is
// "=[C:\a", a tab, then " >> D:\b".
std::wstring Label(const std::wstring& left, const std::wstring& right) { return L"=[" + left + L"\t >> " + right; }

class ExecuteTest : public ::testing::Test {
protected:
    // The list starts empty, so the first line a test adds has index 0. With a label first, the
    // file lines count from 1, and the index checks in the tests rely on that. The temp folder is
    // set to the tree's root, which is where the retry script is expected later.
    void SetUp() override {
        PrepareState(app, tree);
        left = tree.Path(L"L");
        right = tree.Path(L"R");
        tree.MakeDir(L"L");
        tree.MakeDir(L"R");
    }

    int Add(const std::wstring& line, LineState state = LineState::Enabled) { return app.todo.Add(line, state); }
    ExecutionSummary Run(Origin origin = Origin::ManualPage) {
        return ExecuteList(app, host, origin);
    }
    bool Reported(const std::wstring& line) const { return Contains(app.report.lines, line); }
    std::vector<std::wstring> Choices() const { return host.PromptTexts(ScriptedHost::Prompt::Choice); }

    // Everything a run said, to compare two runs of the same lines: the list
    // lines with their states, the report, the questions and the retry
    // script, with the target folder, the clock and the script's own name
    // taken out.
    std::vector<std::wstring> WhatTheRunSaid(const ExecutionSummary& s, const std::wstring& target) const {
        std::vector<std::wstring> said;
        for (int i = 0; i < app.todo.Count(); ++i)
            said.push_back(std::to_wstring(static_cast<int>(app.todo.GetState(i))) + L" " + app.todo.Get(i));
        said.insert(said.end(), app.report.lines.begin(), app.report.lines.end());
        for (const auto& prompt : host.prompts) said.push_back(prompt.text);
        said.insert(said.end(), s.retryScriptLines.begin(), s.retryScriptLines.end());
        for (std::wstring& line : said) {
            for (std::size_t at = line.find(target); at != std::wstring::npos; at = line.find(target, at))
                line.replace(at, target.size(), L"<target>");
            if (const std::size_t time = line.find(L", Time: "); time != std::wstring::npos)
                line.erase(time, line.find(L", Esc", time) - time);  // the clock, not the run
            if (line.starts_with(L"DEL ")) line = L"DEL <the script>";
        }
        return said;
    }

    TestTree tree;
    AppState app;
    ScriptedHost host{app};
    std::wstring left, right;
};

TEST_F(ExecuteTest, EmptyListOrRunningJobChangesNothing) {
    host.messagesExpected = true;
    ExecutionSummary s = Run();
    EXPECT_FALSE(s.started);
    EXPECT_EQ(host.PromptTexts(ScriptedHost::Prompt::Info), std::vector<std::wstring>{kNothingToDo});
    EXPECT_EQ(app.todo.Count(), 0);
    EXPECT_FALSE(app.flags.BusyFlag);

    // A button start while another job runs leaves everything to that job.
    tree.WriteFile(L"L\\a.txt", "a");
    Add(Label(left, right));
    Add(L"+-a.txt\t >> ");
    app.flags.BusyFlag = true;
    app.pass.execTotals.CopiedFiles = 7;
    host.answers = {kAnswerYes};  // let the running job finish
    s = Run();
    EXPECT_FALSE(s.started);
    EXPECT_FALSE(tree.Exists(L"R\\a.txt"));
    EXPECT_EQ(app.pass.execTotals.CopiedFiles, 7);
    EXPECT_TRUE(app.flags.BusyFlag);
}

TEST_F(ExecuteTest, CarriesOutEveryLineTypeAndMarksWhatItDid) {
    tree.WriteFile(L"L\\new.txt", "new");
    tree.WriteFile(L"L\\upd.txt", "newer");
    tree.WriteFile(L"R\\upd.txt", "older");
    tree.WriteFile(L"L\\sub\\in.txt", "in");
    tree.WriteFile(L"R\\surplus.txt", "surplus");
    tree.MakeDir(L"R\\gone");
    tree.WriteFile(L"L\\off.txt", "off");
    Add(L"# == Job - u L > R");
    Add(Label(left, right));
    Add(L"+-new.txt\t >> ");
    Add(L"+ upd.txt\t >> upd.txt");
    Add(L"+-off.txt\t >> ", LineState::Disabled);
    Add(L"* ## delete file\t >> surplus.txt");
    Add(L"$ ## delete DIRECTORY\t >> " + right + L"\\gone");
    Add(L"[-" + left + L"\\sub\t >> " + right + L"\\sub");
    Add(Label(left + L"\\sub", right + L"\\sub"));
    Add(L"+-in.txt\t >> ");

    ExecutionSummary s = Run();
    EXPECT_EQ(s.errors, 0);
    EXPECT_EQ(s.deletedFiles, 1);
    EXPECT_EQ(s.deletedDirs, 1);
    EXPECT_EQ(tree.ReadFile(L"R\\new.txt"), "new");
    EXPECT_EQ(tree.ReadFile(L"R\\upd.txt"), "newer");
    EXPECT_EQ(tree.ReadFile(L"R\\sub\\in.txt"), "in");
    EXPECT_FALSE(tree.Exists(L"R\\off.txt"));
    EXPECT_FALSE(tree.Exists(L"R\\surplus.txt"));
    EXPECT_FALSE(tree.Exists(L"R\\gone"));
    for (int i : {2, 3, 5, 6, 7, 9}) {
        EXPECT_EQ(app.todo.Get(i)[1], L'>') << i;
        EXPECT_EQ(app.todo.GetState(i), LineState::Disabled) << i;
    }
    EXPECT_EQ(app.todo.Get(4), L"+-off.txt\t >> ");
    EXPECT_EQ(app.pass.execTotals.CopiedFiles, 3);
    EXPECT_EQ(app.pass.execTotals.CopiedBytes, 3.0 + 5 + 2);
    EXPECT_TRUE(Reported(L"  +copy: " + left + L"\\new.txt > " + right + L"\\new.txt"));
    EXPECT_TRUE(Reported(L"  *delete F: " + right + L"\\surplus.txt"));
    EXPECT_TRUE(Reported(L"  $delete D: " + right + L"\\gone"));
    EXPECT_TRUE(Reported(L"  [create D: " + right + L"\\sub"));
    EXPECT_EQ(app.report.lines.back().rfind(L"#=100%, Copy: 3, Bytes: 10, Time: 0:00, Esc=BREAK", 0), 0u)
        << app.report.lines.back();
    EXPECT_EQ(app.todo.Get(app.todo.Count() - 1), kExecDoneLine);
    EXPECT_EQ(host.status[1].rfind(L"# EXEC done! Del. files: 1,  dirs 1,  Time: 0:00:0", 0), 0u) << host.status[1];
    EXPECT_EQ(host.LastColour(), PanelColour::Done);
    EXPECT_EQ(host.pages, std::vector<Page>{Page::Report});
    EXPECT_EQ(host.caption, L" Fendra - test.bal");
    EXPECT_FALSE(app.flags.BusyFlag);
    EXPECT_TRUE(s.retryScriptPath.empty());

    // A second run finds nothing left to do.
    size_t reportSize = app.report.lines.size();
    int count = app.todo.Count();
    s = Run();
    EXPECT_EQ(s.deletedFiles + s.deletedDirs + s.errors, 0);
    EXPECT_EQ(app.pass.execTotals.CopiedFiles, 0);
    EXPECT_EQ(app.todo.Count(), count + 1);
    EXPECT_EQ(app.todo.Get(count), kExecDoneLine);
    EXPECT_EQ(app.report.lines.size(), reportSize + 1);  // only the summary line
}

TEST_F(ExecuteTest, ReverseLinesCopyRightToLeft) {
    tree.WriteFile(L"L\\a.txt", "left");
    tree.WriteFile(L"R\\a.txt", "right");
    Add(Label(left, right));
    Add(L"+ a.txt\t >> a.txt", LineState::Reverse);
    // Reverse turns the direction of a copy, but this folder line still creates the right-hand
    // folder and gets the '>' mark, as checked below.
    Add(L"[-" + left + L"\\made\t >> " + right + L"\\made", LineState::Reverse);
    Run();
    EXPECT_EQ(tree.ReadFile(L"L\\a.txt"), "right");
    // '<' marks a copy that went from right to left, where a normal one gets '>'.
    EXPECT_EQ(app.todo.Get(1), L"+<a.txt\t >> a.txt");
    EXPECT_TRUE(tree.Exists(L"R\\made"));
    EXPECT_EQ(app.todo.Get(2)[1], L'>');
}

TEST_F(ExecuteTest, ProtectedTargetQuestion) {
    struct Case {
        const char* name;
        int quietLevel;
        std::vector<int> answers;
        int questions;
        bool firstCopied, secondCopied;
    } cases[] = {
        {"No", 0, {kAnswerNo, kAnswerNo}, 2, false, false},
        {"Yes then No", 0, {kAnswerYes, kAnswerNo}, 2, true, false},
        {"All", 0, {kAnswerAll}, 1, true, true},
        {"quiet", 1, {}, 0, false, false},
        {"unattended", 2, {}, 0, false, false},
    };
    // "+-" lines stand for targets that were missing at the preview and have
    // appeared since: they must meet the same question.
    for (const auto& c : cases) {
        for (bool appeared : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (appeared ? " (appeared since the preview)" : ""));
            TestTree t;
            PrepareState(app, t);
            app.todo.Clear();
            app.report.Clear();
            app.flags.QuietLevel = c.quietLevel;
            host.Reset();
            host.answers.assign(c.answers.begin(), c.answers.end());
            std::wstring l = t.Path(L"L"), r = t.Path(L"R");
            t.WriteFile(L"L\\ro.txt", "new1");
            t.WriteFile(L"L\\hid.txt", "new2");
            t.WriteFile(L"R\\ro.txt", "old1");
            t.WriteFile(L"R\\hid.txt", "old2");
            t.SetAttributes(L"R\\ro.txt", FILE_ATTRIBUTE_READONLY);
            t.SetAttributes(L"R\\hid.txt", FILE_ATTRIBUTE_HIDDEN);
            Add(Label(l, r));
            Add(appeared ? L"+-ro.txt\t >> " : L"+ ro.txt\t >> ro.txt");
            Add(appeared ? L"+-hid.txt\t >> " : L"+ hid.txt\t >> hid.txt");
            Add(L"*!## delete SRC (move)\t >> " + l + L"\\hid.txt");
            ExecutionSummary s = Run();

            auto choices = Choices();
            ASSERT_EQ(static_cast<int>(choices.size()), c.questions);
            if (c.questions > 0) {
                EXPECT_EQ(choices[0],
                          L" *Read-only file*  \r\n\r\n" + r + L"\\ro.txt\r\n\r\nOverwrite this file anyway ?");
                EXPECT_EQ(host.prompts[0].buttons, kButtonYes | kButtonNo | kButtonAll);
            }
            if (c.questions > 1) {
                EXPECT_EQ(choices[1].rfind(L" *SYSTEM OR HIDDEN FILE*  \r\n\r\n" + r + L"\\hid.txt", 0), 0u);
            }
            EXPECT_EQ(t.ReadFile(L"R\\ro.txt"), c.firstCopied ? "new1" : "old1");
            EXPECT_EQ(t.ReadFile(L"R\\hid.txt"), c.secondCopied ? "new2" : "old2");
            // The source of a move whose copy did not happen stays.
            EXPECT_EQ(t.Exists(L"L\\hid.txt"), !c.secondCopied);
            if (c.quietLevel == 0) {
                // A No leaves the copy line untouched.
                EXPECT_EQ(app.todo.GetState(1), c.firstCopied ? LineState::Disabled : LineState::Enabled);
                EXPECT_EQ(s.errors, 0);
            } else {
                EXPECT_TRUE(Reported(L"ERROR - File access denied: " + r + L"\\ro.txt"));
                EXPECT_TRUE(Reported(L"ERROR - File access denied: " + r + L"\\hid.txt"));
                EXPECT_EQ(s.errors, 2);
                EXPECT_EQ(host.LastColour(), PanelColour::Alert);
                EXPECT_TRUE(s.retryScriptPath.empty());
                EXPECT_EQ(app.todo.GetState(1), LineState::Disabled);
            }
            t.SetAttributes(L"R\\ro.txt", FILE_ATTRIBUTE_NORMAL);
            t.SetAttributes(L"R\\hid.txt", FILE_ATTRIBUTE_NORMAL);
        }
    }
}

// A "+-" target is created without a look first; whatever has changed since
// the preview, the outcome is that of the full checks.
TEST_F(ExecuteTest, NewFileLinesMeetTargetsThatChangedSinceThePreview) {
    tree.WriteFile(L"L\\a.txt", "new a");
    tree.WriteFile(L"L\\b.txt", "new b");
    tree.WriteFile(L"L\\sub\\c.txt", "new c");
    tree.WriteFile(L"R\\b.txt", "appeared");
    Add(Label(left, right));
    Add(L"+-a.txt\t >> ");
    Add(L"+-b.txt\t >> ");
    Add(Label(left + L"\\sub", right + L"\\sub"));  // its folder was never made
    Add(L"+-c.txt\t >> ");
    ExecutionSummary s = Run();
    EXPECT_EQ(s.errors, 0);
    EXPECT_TRUE(host.prompts.empty());
    EXPECT_EQ(tree.ReadFile(L"R\\a.txt"), "new a");
    EXPECT_EQ(tree.ReadFile(L"R\\b.txt"), "new b");
    EXPECT_EQ(tree.ReadFile(L"R\\sub\\c.txt"), "new c");
    EXPECT_TRUE(FilesMatching(tree.Path(L"R"), L"~fendra*.tmp").empty());
    EXPECT_EQ(app.pass.execTotals.CopiedFiles, 3);
    EXPECT_EQ(app.pass.execTotals.CopiedBytes, 15.0);
}

// New files copied several at once on other threads end as one at a time
// does, in everything the run says and asks: the list, the report, the
// questions and their answers, the files, and no temporary file left. The
// lines mix what a copy made ahead must leave to its line: a source held by
// another program (asked about, Ignore, then All for the retry script), a
// target that turned up since the preview, a file too large to copy without
// a look at Esc, one larger than a block, a line not carried out, a target
// in a folder never made, a link in the way.
TEST_F(ExecuteTest, SeveralCopiesAtOnceEndAsOneAtATime) {
    constexpr int kFiles = 60;
    auto name = [](int i) { return L"f" + std::to_wstring(i) + L".txt"; };
    for (int i = 0; i < kFiles; ++i) tree.WriteFile(L"L\\" + name(i), "content " + std::to_string(i));
    tree.WriteFileOfSize(L"L\\" + name(7), 200 * 1024, 's');
    tree.WriteFileOfSize(L"L\\" + name(20), 11 * 1024 * 1024, 'b');
    tree.WriteFile(L"L\\sub\\c.txt", "in a folder never made");
    const std::wstring held = tree.Path(L"L\\" + name(12)), heldToo = tree.Path(L"L\\" + name(40));
    HeldFile hold(held), holdToo(heldToo);
    ASSERT_TRUE(hold.ok() && holdToo.ok());
    tree.MakeDir(L"elsewhere");
    MadeLinks links;
    struct Outcome {
        std::vector<std::wstring> said;  // list lines with their states, report lines, questions
        std::vector<std::string> files;
        int errors = 0;
        int copiedAhead = 0;
    };
    auto runWith = [&](int threads) {
        const std::wstring target = tree.Path(L"R" + std::to_wstring(threads));
        tree.MakeDir(L"R" + std::to_wstring(threads));
        tree.WriteFile(L"R" + std::to_wstring(threads) + L"\\" + name(30), "turned up");
        EXPECT_TRUE(links.Symbolic(tree.Path(L"elsewhere"), target + L"\\linked"));
        tree.WriteFile(L"L\\linked\\x.txt", "through a link");
        app.todo.Clear();
        app.report.Clear();
        app.options.CopyThreads = threads;
        host.Reset();
        host.answers = {kAnswerIgnore, kAnswerAll};
        Add(Label(left, target));
        for (int i = 0; i < kFiles; ++i) Add(L"+-" + name(i) + L"\t >> ", i == 45 ? LineState::Disabled : LineState::Enabled);
        Add(L"+-sub\\c.txt\t >> ");
        Add(L"+-linked\\x.txt\t >> ");
        for (int i = 50; i < 55; ++i) Add(L"+-" + name(i) + L"\t >> ");
        ExecutionSummary s = Run();
        EndLaunchedScripts();
        Outcome out{WhatTheRunSaid(s, target), {}, s.errors, s.copiedAhead};
        for (int i = 0; i < kFiles; ++i) {
            const std::wstring copy = L"R" + std::to_wstring(threads) + L"\\" + name(i);
            out.files.push_back(tree.Exists(copy) ? tree.ReadFile(copy) : "(none)");
        }
        out.files.push_back(tree.Exists(L"R" + std::to_wstring(threads) + L"\\sub\\c.txt") ? "sub" : "(no sub)");
        EXPECT_TRUE(FilesMatching(target, L"~fendra*.tmp").empty()) << threads;
        EXPECT_TRUE(FilesMatching(tree.Path(L"elsewhere"), L"*").size() == 2) << "nothing through the link";
        EXPECT_TRUE(FilesMatching(tree.Root(), L"~fendra-copies-*").empty()) << "every copy was resolved";
        return out;
    };
    const Outcome one = runWith(1), four = runWith(4);
    EXPECT_EQ(one.copiedAhead, 0);
    EXPECT_GT(four.copiedAhead, 0);
    EXPECT_EQ(four.said, one.said);
    EXPECT_EQ(four.files, one.files);
    EXPECT_EQ(four.errors, one.errors);
    EXPECT_EQ(one.errors, 3);  // two held sources, the link
    EXPECT_EQ(one.files[20].size(), 11u * 1024 * 1024);
}

// What the person does while a question of an earlier line is up reaches
// the lines after it as with one copy at a time, though their copies may
// have been made ahead meanwhile: a source changed or removed, a target made
// by someone else, a line taken out of the run; and Abort leaves nothing of
// the copies made ahead, no byte of them counted.
TEST_F(ExecuteTest, CopiesMadeAheadMeetWhatChangedWhileAQuestionWasUp) {
    auto name = [](int i) { return L"f" + std::to_wstring(i) + L".txt"; };
    struct Case {
        const char* what;
        int answer;
    } cases[] = {{"Ignore", kAnswerIgnore}, {"Abort", kAnswerAbort}};
    for (const Case& c : cases) {
        struct Outcome {
            std::vector<std::wstring> said;
            std::vector<std::string> files;
            int errors = 0;
            double bytes = 0;
        };
        auto runWith = [&](int threads) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << threads << " threads");
            const std::wstring dir = L"R" + std::to_wstring(threads) + L"-" + std::to_wstring(c.answer);
            const std::wstring target = tree.Path(dir);
            tree.MakeDir(dir);
            for (int i = 0; i < 10; ++i) tree.WriteFile(L"L\\" + name(i), "content " + std::to_string(i));
            HeldFile hold(tree.Path(L"L\\" + name(1)));
            EXPECT_TRUE(hold.ok());
            app.todo.Clear();
            app.report.Clear();
            app.options.CopyThreads = threads;
            host.Reset();
            host.answers = {c.answer};
            host.defaultAnswer = kAnswerAll;
            host.onPrompt = [&](const ScriptedHost::Prompt&) {
                if (host.prompts.size() != 1) return;
                // Room for the copies after the question to be made.
                for (int wait = 0; wait < 100 && FilesMatching(target, L"~fendra*.tmp").size() < 3; ++wait) Sleep(20);
                Sleep(100);
                tree.WriteFile(L"L\\" + name(2), "changed while the question was up");
                EXPECT_TRUE(DeleteFileW(tree.Path(L"L\\" + name(3)).c_str()));
                tree.WriteFile(dir + L"\\" + name(4), "the person's own");
                app.todo.SetState(6, LineState::Disabled);  // f5, taken out of the run
            };
            Add(Label(left, target));
            for (int i = 0; i < 10; ++i) Add(L"+-" + name(i) + L"\t >> ");
            ExecutionSummary s = Run();
            host.onPrompt = nullptr;
            EndLaunchedScripts();
            Outcome out{WhatTheRunSaid(s, target), {}, s.errors, app.pass.execTotals.CopiedBytes};
            for (int i = 0; i < 10; ++i)
                out.files.push_back(tree.Exists(dir + L"\\" + name(i)) ? tree.ReadFile(dir + L"\\" + name(i)) : "(none)");
            EXPECT_TRUE(FilesMatching(target, L"~fendra*.tmp").empty());
            EXPECT_TRUE(FilesMatching(tree.Root(), L"~fendra-copies-*").empty()) << "every copy was resolved";
            return out;
        };
        const Outcome one = runWith(1), four = runWith(4);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(four.said, one.said);
        EXPECT_EQ(four.files, one.files);
        EXPECT_EQ(four.errors, one.errors);
        EXPECT_EQ(four.bytes, one.bytes);
    }
}

// A source held by another program fails with status 6; the answers decide
// how the walk goes on.
TEST_F(ExecuteTest, CopyErrorAnswers) {
    std::wstring held = tree.WriteFile(L"L\\held.txt", "held");
    tree.WriteFile(L"L\\free.txt", "free");
    tree.WriteFile(L"L\\held2.txt", "held2");
    auto build = [&] {
        app.todo.Clear();
        app.report.Clear();
        DeleteFileW(tree.Path(L"R\\free.txt").c_str());
        Add(Label(left, right));
        Add(L"+-held.txt\t >> ");
        Add(L"*!## delete SRC (move)\t >> " + held);
        Add(L"+-held2.txt\t >> ");
        Add(L"+-free.txt\t >> ");
    };
    HeldFile hold(held);
    HeldFile hold2(tree.Path(L"L\\held2.txt"));
    ASSERT_TRUE(hold.ok() && hold2.ok());
    const std::wstring message = L"ERROR - File sharing violation " + held;
    {
        SCOPED_TRACE("Abort");
        build();
        host.Reset();
        host.answers = {kAnswerAbort};
        ExecutionSummary s = Run();
        ASSERT_EQ(Choices().size(), 1u);
        EXPECT_EQ(Choices()[0], message + L"\r\n\r\n(All = Ignore all but try to copy by console later)");
        EXPECT_EQ(host.prompts[0].buttons, kButtonAbort | kButtonRetry | kButtonIgnore | kButtonAll);
        EXPECT_TRUE(app.flags.BreakFlag);
        EXPECT_EQ(host.status[1], L" # Breaked #");
        EXPECT_EQ(app.todo.GetState(1), LineState::Enabled);   // the walk ended on it
        EXPECT_EQ(app.todo.GetState(2), LineState::Disabled);  // the move never deletes its source
        EXPECT_FALSE(tree.Exists(L"R\\free.txt"));
        EXPECT_TRUE(PathExists(held));
        EXPECT_EQ(s.errors, 1);
        EXPECT_EQ(host.LastColour(), PanelColour::Alert);
    }
    {
        SCOPED_TRACE("Ignore");
        build();
        host.Reset();
        host.answers = {kAnswerIgnore, kAnswerIgnore};
        ExecutionSummary s = Run();
        EXPECT_EQ(Choices().size(), 2u);
        EXPECT_TRUE(Reported(message));
        EXPECT_TRUE(tree.Exists(L"R\\free.txt"));
        EXPECT_TRUE(PathExists(held));
        EXPECT_EQ(s.errors, 2);
        EXPECT_FALSE(app.flags.BreakFlag);
        EXPECT_TRUE(s.retryScriptPath.empty());
    }
    {
        SCOPED_TRACE("All");
        build();
        host.Reset();
        host.answers = {kAnswerAll};
        ExecutionSummary s = Run();
        // The script was started and waits at its first PAUSE.
        EXPECT_EQ(EndLaunchedScripts(), 1);
        EXPECT_EQ(Choices().size(), 1u);
        EXPECT_TRUE(tree.Exists(L"R\\free.txt"));
        ASSERT_EQ(s.retryScriptLines.size(), 5u);
        EXPECT_EQ(s.retryScriptLines[0], L"PAUSE Try copy from DOS after you close FENDRA (Enter/ Ctrl-C)");
        EXPECT_EQ(s.retryScriptLines[1], L"COPY \"" + held + L"\"   \"" + right + L"\\held.txt\"");
        EXPECT_EQ(s.retryScriptLines[2],
                  L"COPY \"" + tree.Path(L"L\\held2.txt") + L"\"   \"" + right + L"\\held2.txt\"");
        EXPECT_EQ(s.retryScriptLines[3], L"PAUSE ");
        EXPECT_EQ(s.retryScriptLines[4], L"DEL  \"" + s.retryScriptPath + L"\"");
        std::wstring name = s.retryScriptPath.substr(tree.Root().size() + 1);
        EXPECT_EQ(name.rfind(L"$do", 0), 0u);
        EXPECT_EQ(name.substr(name.size() - 4), L".bat");
        int n = std::stoi(name.substr(3, name.size() - 7));
        EXPECT_TRUE(n >= 0 && n < 9999);
        EXPECT_EQ(std::to_wstring(n), name.substr(3, name.size() - 7));
        EXPECT_TRUE(PathExists(held));
    }
    {
        SCOPED_TRACE("Retry carries out the same line again");
        build();
        struct ReleasingHost : ScriptedHost {
            using ScriptedHost::ScriptedHost;
            HeldFile* lock = nullptr;
            int Ask(const Question& question) override {
                if (lock && question.kind == PromptKind::Choice) lock->Release();
                return ScriptedHost::Ask(question);
            }
        } releasing{app};
        releasing.lock = &hold;
        releasing.answers = {kAnswerRetry, kAnswerIgnore};
        ExecutionSummary s = ExecuteList(app, releasing, Origin::ManualPage);
        EXPECT_EQ(tree.ReadFile(L"R\\held.txt"), "held");
        EXPECT_EQ(app.todo.Get(1)[1], L'>');
        // The copy succeeded on Retry, so the move's deletion went ahead.
        EXPECT_FALSE(PathExists(held));
        EXPECT_EQ(s.errors, 2);  // the first try and the other held file
    }
}

TEST_F(ExecuteTest, EscBetweenLinesAndDuringACopy) {
    host.messagesExpected = true;
    tree.WriteFileOfSize(L"L\\big.bin", 25 * 1024 * 1024);
    tree.WriteFile(L"L\\after.txt", "after");
    Add(Label(left, right));
    Add(L"+-big.bin\t >> ");
    Add(L"+-after.txt\t >> ");
    // First call: the walk's pump at line 0; second: the copy at 10 MiB.
    host.onProcessMessages = [&](int call) {
        if (call == 2) BreakRequest(app.flags, host);
    };
    ExecutionSummary s = Run();
    EXPECT_TRUE(app.flags.BreakFlag);
    EXPECT_FALSE(tree.Exists(L"R\\big.bin"));
    EXPECT_FALSE(tree.Exists(L"R\\after.txt"));
    // Nor of the copy made ahead of its line meanwhile, and none of its bytes counted.
    EXPECT_TRUE(FilesMatching(right, L"~fendra*.tmp").empty());
    EXPECT_EQ(app.pass.execTotals.CopiedBytes, 0.0);
    EXPECT_EQ(app.todo.GetState(1), LineState::Enabled);
    EXPECT_EQ(host.PromptTexts(ScriptedHost::Prompt::Info).at(0),
              L"Copy interrupted: \r\n\r\n" + right + L"\\big.bin");
    EXPECT_EQ(host.status[1], L" # Breaked #");
    EXPECT_EQ(s.errors, 0);
    EXPECT_EQ(host.LastColour(), PanelColour::Alert);
}

// A copy broken off by Esc counts none of its bytes, the progress shows the
// lines done, and the list ends by saying that lines were left undone.
TEST_F(ExecuteTest, ACopyBrokenOffIsNotCountedAndTheListSaysSo) {
    host.messagesExpected = true;
    tree.WriteFile(L"L\\first.txt", "first");
    tree.WriteFileOfSize(L"L\\big.bin", 25 * 1024 * 1024);
    Add(Label(left, right));
    Add(L"+-first.txt\t >> ");
    Add(L"+-big.bin\t >> ");
    // First call: the walk's pump at line 0; second: the copy at 10 MiB.
    host.onProcessMessages = [&](int call) {
        if (call == 2) BreakRequest(app.flags, host);
    };
    Run();
    EXPECT_EQ(tree.ReadFile(L"R\\first.txt"), "first");
    EXPECT_FALSE(tree.Exists(L"R\\big.bin"));
    EXPECT_EQ(app.pass.execTotals.CopiedFiles, 1);
    EXPECT_EQ(app.pass.execTotals.CopiedBytes, 5.0);
    EXPECT_EQ(host.status[0].rfind(L"66%, Copy: 1, Bytes: 5, ", 0), 0u) << host.status[0];
    ASSERT_GE(app.todo.Count(), 5);
    EXPECT_EQ(app.todo.Get(app.todo.Count() - 2), kExecDoneLine);
    EXPECT_EQ(app.todo.Get(app.todo.Count() - 1), std::wstring(kExecBrokenLine) + L"1");
    EXPECT_EQ(host.status[1], L" # Breaked #");
    EXPECT_EQ(host.LastColour(), PanelColour::Alert);
}

// A protected target the person chose not to overwrite is counted and
// shown: in the report, the list's last line, the status bar and the frame.
TEST_F(ExecuteTest, AProtectedTargetLeftAsItWasIsCountedAndShown) {
    tree.WriteFile(L"L\\ro.txt", "new");
    tree.WriteFile(L"L\\b.txt", "bee");
    tree.WriteFile(L"R\\ro.txt", "old");
    tree.SetAttributes(L"R\\ro.txt", FILE_ATTRIBUTE_READONLY);
    Add(Label(left, right));
    Add(L"+ ro.txt\t >> ro.txt");
    Add(L"+-b.txt\t >> ");
    host.answers = {kAnswerNo};
    ExecutionSummary s = Run();
    tree.SetAttributes(L"R\\ro.txt", FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(tree.ReadFile(L"R\\ro.txt"), "old");
    EXPECT_EQ(tree.ReadFile(L"R\\b.txt"), "bee");
    EXPECT_EQ(s.skipped, 1);
    EXPECT_EQ(s.errors, 0);
    EXPECT_TRUE(Reported(std::wstring(kNotOverwrittenReport) + right + L"\\ro.txt"));
    EXPECT_EQ(app.todo.Get(app.todo.Count() - 2), kExecDoneLine);
    EXPECT_EQ(app.todo.Get(app.todo.Count() - 1), std::wstring(kExecSkippedLine) + L"1");
    EXPECT_TRUE(host.status[1].starts_with(L"# EXEC done! Del. files: 0,  dirs 0,  Time: ")) << host.status[1];
    EXPECT_TRUE(host.status[1].ends_with(L",  Skipped: 1")) << host.status[1];
    EXPECT_EQ(host.LastColour(), PanelColour::Alert);
    EXPECT_EQ(host.pages.back(), Page::Report);
}

// A stick pulled before the first copy to it, or between two copies (the
// walk pumps messages after lines 0 and 16): the next copy to it reports the
// drive, not a copy error, and the walk ends there, whether the line copies
// a file the preview found missing or one to be checked first.
TEST_F(ExecuteTest, TargetDriveThatDisappearsEndsTheWalk) {
    constexpr int kFiles = 20;
    for (int i = 1; i <= kFiles; ++i) tree.WriteFile(L"L\\f" + std::to_wstring(i) + L".txt", "data");
    struct Case {
        int removedAtPump;
        const wchar_t* prefix;
        int copied;  // lines carried out before the drive went
        bool longForm = false;  // the target folder given as "\\?\R:\..."
    } cases[] = {{1, L"+-", 0}, {2, L"+-", 16}, {1, L"+ ", 0}, {2, L"+ ", 16}, {2, L"+-", 16, true}};
    for (int threads : {1, 4}) for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.removedAtPump << " " << c.prefix << " " << c.longForm << ", " << threads
                                        << " threads");
        TestTree stick(L"R:\\fendra-exec");
        app.options.CopyThreads = threads;
        app.todo.Clear();
        app.report.Clear();
        app.flags.BreakFlag = false;
        Add(Label(left, c.longForm ? L"\\\\?\\" + stick.Root() : stick.Root()));
        for (int i = 1; i <= kFiles; ++i) {
            const std::wstring name = L"f" + std::to_wstring(i) + L".txt";
            Add(c.prefix + name + L"\t >> " + (c.prefix[1] == L'-' ? L"" : name));
        }
        VanishingDrive drive(L'R');
        host.onProcessMessages = [&](int call) {
            if (call == c.removedAtPump) drive.Remove();
        };
        host.processMessagesCalls = 0;
        ExecutionSummary s = Run();
        ASSERT_TRUE(drive.gone());
        drive.Restore();
        EXPECT_TRUE(s.driveNotReady);
        std::vector<std::wstring> errorLines;
        for (const std::wstring& l : app.report.lines)
            if (l.starts_with(L"ERROR")) errorLines.push_back(l);
        EXPECT_EQ(errorLines, std::vector<std::wstring>{L"ERROR - Drive not ready now R:\\"});
        EXPECT_FALSE(app.flags.BreakFlag);
        EXPECT_NE(host.status[1], L" # Breaked #");
        EXPECT_EQ(s.errors, 1);
        EXPECT_TRUE(host.PromptTexts(ScriptedHost::Prompt::Choice).empty());
        for (int i = 1; i <= kFiles; ++i) {
            const bool copied = i <= c.copied;
            EXPECT_EQ(app.todo.GetState(i), copied ? LineState::Disabled : LineState::Enabled) << i;
            EXPECT_EQ(stick.Exists(L"f" + std::to_wstring(i) + L".txt"), copied) << i;
        }
        // Copies made ahead that could not be removed while the drive was
        // gone are settled by the next preview, as the one a single copy
        // leaves.
        RemoveLeftoverTemporaries(app.environment.TempFolder);
        EXPECT_TRUE(FilesMatching(stick.Root(), L"~fendra*.tmp").empty());
        EXPECT_TRUE(FilesMatching(app.environment.TempFolder, CopyJournalPatternForTesting()).empty());
    }
}

TEST_F(ExecuteTest, FullDiskReportsAndTheListGoesOn) {
    // Has to stand in the test body itself: both FAIL and GTEST_SKIP return from the function they
    // are used in.
    FENDRA_REQUIRE_SMALL_DRIVE();
    TestTree full(L"F:\\fendra-exec");
    tree.WriteFileOfSize(L"L\\big.bin", 6 * 1024 * 1024);
    tree.WriteFile(L"L\\small.txt", "small");
    // The old target has contents of its own, so the check can tell whether a copy that ran out of
    // space had already harmed it.
    full.WriteFile(L"big.bin", "kept");
    Add(Label(left, full.Root()));
    Add(L"+ big.bin\t >> big.bin");
    Add(L"+-small.txt\t >> ");
    host.answers = {kAnswerIgnore};
    ExecutionSummary s = Run();
    EXPECT_EQ(Choices().at(0).rfind(L"ERROR - Unable to write file: " + full.Path(L"big.bin"), 0), 0u);
    EXPECT_EQ(full.ReadFile(L"big.bin"), "kept");
    // Ignore skips only the large file; the small one after it is still copied.
    EXPECT_EQ(full.ReadFile(L"small.txt"), "small");
    EXPECT_EQ(s.errors, 1);

    // Abort keeps the old copy as well.
    app.todo.Clear();
    Add(Label(left, full.Root()));
    Add(L"+ big.bin\t >> big.bin");
    host.answers = {kAnswerAbort};
    Run();
    EXPECT_EQ(full.ReadFile(L"big.bin"), "kept");
}

// A disk that fills while new files are copied several at once ends as it
// does with one copy at a time: the same files copied, the same errors in
// the same order, nothing left of the copies made ahead for later lines.
TEST_F(ExecuteTest, ADiskThatFillsEndsAsWithOneCopyAtATime) {
    FENDRA_REQUIRE_SMALL_DRIVE();
    TestTree full(L"F:\\fendra-exec");
    ULARGE_INTEGER free{};
    ASSERT_TRUE(GetDiskFreeSpaceExW(full.Root().c_str(), &free, nullptr, nullptr));
    constexpr std::uint64_t kSize = 256 * 1024;
    const int files = static_cast<int>(free.QuadPart / kSize) + 8;
    auto name = [](int i) { return L"f" + std::to_wstring(i) + L".bin"; };
    for (int i = 0; i < files; ++i) tree.WriteFileOfSize(L"L\\" + name(i), kSize, static_cast<char>('a' + i % 26));
    struct Outcome {
        std::vector<bool> copied;
        std::vector<std::wstring> errors;
        int errorCount = 0;
    };
    auto runWith = [&](int threads) {
        app.todo.Clear();
        app.report.Clear();
        app.options.CopyThreads = threads;
        Add(Label(left, full.Root()));
        for (int i = 0; i < files; ++i) Add(L"+-" + name(i) + L"\t >> ");
        host.Reset();
        host.defaultAnswer = kAnswerIgnore;
        app.flags.QuietLevel = 1;
        const ExecutionSummary s = Run();
        Outcome out;
        out.errorCount = s.errors;
        for (const std::wstring& line : app.report.lines)
            if (line.starts_with(L"ERR")) out.errors.push_back(line);
        for (int i = 0; i < files; ++i) {
            out.copied.push_back(full.Exists(name(i)));
            if (out.copied.back()) EXPECT_EQ(full.ReadFile(name(i)).size(), kSize) << threads << " " << i;
        }
        EXPECT_TRUE(FilesMatching(full.Root(), L"~fendra*.tmp").empty()) << threads;
        for (int i = 0; i < files; ++i) DeleteFileW(full.Path(name(i)).c_str());
        return out;
    };
    const Outcome one = runWith(1), four = runWith(4);
    EXPECT_GT(one.errorCount, 0) << "the disk filled";
    EXPECT_TRUE(one.copied.front());
    EXPECT_EQ(four.copied, one.copied);
    EXPECT_EQ(four.errors, one.errors);
    EXPECT_EQ(four.errorCount, one.errorCount);
}

// A large file that would fit in its old copy's place but not beside it
// (a nearly full stick): the old copy stays, and the report says why the
// copy failed, with what was missing.
TEST_F(ExecuteTest, NoRoomForTheNewVersionBesideTheOldOneIsSaidSo) {
    FENDRA_REQUIRE_SMALL_DRIVE();
    TestTree full(L"F:\\fendra-room");
    ULARGE_INTEGER free{};
    ASSERT_TRUE(GetDiskFreeSpaceExW(L"F:\\", &free, nullptr, nullptr));
    const std::uint64_t size = free.QuadPart * 2 / 3;
    tree.WriteFileOfSize(L"L\\big.bin", size, 'n');
    full.WriteFileOfSize(L"big.bin", size, 'o');
    Add(Label(left, full.Root()));
    Add(L"+ big.bin\t >> big.bin");
    host.answers = {kAnswerIgnore};
    ExecutionSummary s = Run();
    EXPECT_EQ(s.errors, 1);
    EXPECT_TRUE(Reported(L"ERROR - Unable to write file: " + full.Path(L"big.bin")));
    bool said = false;
    for (const auto& l : app.report.lines)
        said = said || (l.starts_with(L"ERROR - No room for the new version beside the old one, which is kept (") &&
                        l.ends_with(L" bytes more needed): " + full.Path(L"big.bin")));
    EXPECT_TRUE(said) << testing::PrintToString(app.report.lines);
    EXPECT_EQ(full.ReadFile(L"big.bin"), std::string(size, 'o'));
    EXPECT_TRUE(FilesMatching(full.Root(), L"~fendra*.tmp").empty());
}

// A new file takes its source's time only once its data is on the disk:
// until its batch is flushed it stands older than its source, so that after
// a power cut in between the next run copies it again.
TEST_F(ExecuteTest, ANewFileHasItsSourcesTimeOnlyOnceItsDataIsOnTheDisk) {
    constexpr int kFiles = 40;
    Add(Label(left, right));
    for (int i = 0; i < kFiles; ++i) {
        const std::wstring name = L"n" + std::to_wstring(i) + L".txt";
        tree.WriteFile(L"L\\" + name, "new file " + std::to_string(i));
        tree.SetLocalWriteTime(L"L\\" + name, 2022, 1, 1, 0, 0, 0);
        Add(L"+-" + name + L"\t >> ");
    }
    const FILETIME sourceTime = tree.WriteTimeUtc(L"L\\n0.txt");
    auto sameTime = [](const FILETIME& a, const FILETIME& b) {
        return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
    };
    int seen = 0, withSourceTime = 0;
    host.onProcessMessages = [&](int) {
        WIN32_FIND_DATAW d;
        HANDLE h = FindFirstFileW((right + L"\\n*.txt").c_str(), &d);
        if (h == INVALID_HANDLE_VALUE) return;
        do {
            ++seen;
            withSourceTime += sameTime(d.ftLastWriteTime, sourceTime);
        } while (FindNextFileW(h, &d));
        FindClose(h);
    };
    ExecutionSummary s = Run();
    EXPECT_EQ(s.errors, 0);
    EXPECT_GT(seen, 0) << "the copies were looked at while the execution ran";
    EXPECT_EQ(withSourceTime, 0);
    for (int i = 0; i < kFiles; ++i) {
        const std::wstring name = L"R\\n" + std::to_wstring(i) + L".txt";
        EXPECT_EQ(tree.ReadFile(name), "new file " + std::to_string(i));
        EXPECT_TRUE(sameTime(tree.WriteTimeUtc(name), sourceTime)) << i;
    }
}

// A copy that fails its verification never takes the target's name: the
// good old version stays, and a new file is not made at all.
TEST_F(ExecuteTest, AFailedVerificationNeverReplacesTheTarget) {
    app.options.VerifyCopy = true;
    tree.WriteFileOfSize(L"L\\big.bin", 25 * 1024 * 1024, 'v');
    tree.SetLocalWriteTime(L"L\\big.bin", 2022, 1, 1, 0, 0, 0);
    tree.WriteFileOfSize(L"L\\new.bin", 12 * 1024 * 1024, 'n');
    tree.WriteFile(L"R\\big.bin", "the good old version");
    tree.SetLocalWriteTime(L"R\\big.bin", 2020, 1, 1, 0, 0, 0);
    Add(Label(left, right));
    Add(L"+-big.bin\t >> ");
    Add(L"+-new.bin\t >> ");
    // The source changes while it is copied (another program writes to it):
    // the copy no longer matches it.
    host.onProcessMessages = [&](int call) {
        if (host.status[1].rfind(L"Verify WAIT", 0) == 0) return;
        const char changed = static_cast<char>('A' + call % 26);
        for (const wchar_t* name : {L"L\\big.bin", L"L\\new.bin"}) {
            HANDLE h = CreateFileW(tree.Path(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
            DWORD written = 0;
            WriteFile(h, &changed, 1, &written, nullptr);
            CloseHandle(h);
        }
    };
    host.answers = {kAnswerIgnore, kAnswerIgnore};
    ExecutionSummary s = Run();
    EXPECT_TRUE(Reported(L"ERROR - Verify copy fails: " + right + L"\\big.bin"));
    EXPECT_TRUE(Reported(L"ERROR - Verify copy fails: " + right + L"\\new.bin"));
    EXPECT_EQ(s.errors, 2);
    EXPECT_EQ(tree.ReadFile(L"R\\big.bin"), "the good old version");
    EXPECT_FALSE(tree.Exists(L"R\\new.bin"));
    EXPECT_TRUE(FilesMatching(right, L"~fendra*.tmp").empty());
}

TEST_F(ExecuteTest, DeleteFileLines) {
    tree.WriteFile(L"R\\ro.txt", "ro");
    tree.SetAttributes(L"R\\ro.txt", FILE_ATTRIBUTE_READONLY);
    tree.WriteFile(L"L\\moved.txt", "secret");
    tree.WriteFile(L"R\\moved.txt", "secret");  // the move's copy is already there
    tree.SetWriteTimeUtc(L"R\\moved.txt", tree.WriteTimeUtc(L"L\\moved.txt"));
    Add(Label(left, right));
    Add(L"* ## delete file\t >> ro.txt");
    Add(L"* ## delete file\t >> vanished.txt");
    Add(L"*!## SHREAD SRC (move)\t >> " + left + L"\\moved.txt");
    host.answers = {kAnswerNo};
    ExecutionSummary s = Run();
    EXPECT_EQ(host.PromptTexts(ScriptedHost::Prompt::Question).at(0),
              L"Delete system/ hidden/ read-only file ?\r\n\r\n" + right + L"\\ro.txt");
    EXPECT_EQ(host.prompts[0].style, kStyleYesNoCancelExclamation);
    EXPECT_TRUE(tree.Exists(L"R\\ro.txt"));
    EXPECT_TRUE(Reported(L"ERROR - Unable to delete file: " + right + L"\\ro.txt"));
    EXPECT_EQ(app.todo.Get(2), L"* ## delete file\t >> vanished.txt");  // no mark, no report
    EXPECT_EQ(app.todo.GetState(2), LineState::Disabled);
    EXPECT_FALSE(tree.Exists(L"L\\moved.txt"));
    EXPECT_TRUE(Reported(L"  *delete F: " + left + L"\\moved.txt"));
    EXPECT_EQ(FilesMatching(left, L"$*.tmp").size(), 0u);
    EXPECT_EQ(s.errors, 1);
    EXPECT_EQ(s.deletedFiles, 1);

    // Cancel breaks off.
    app.todo.Clear();
    Add(Label(left, right));
    Add(L"* ## delete file\t >> ro.txt");
    host.answers = {kAnswerCancel};
    Run();
    EXPECT_TRUE(app.flags.BreakFlag);
    EXPECT_TRUE(tree.Exists(L"R\\ro.txt"));
    tree.SetAttributes(L"R\\ro.txt", FILE_ATTRIBUTE_NORMAL);
}

// A shred that renamed the file but could not overwrite it has not deleted it.
TEST_F(ExecuteTest, UnfinishedShredIsAFailure) {
    std::wstring path = tree.WriteFile(L"L\\busy.txt", "secret");
    tree.WriteFile(L"R\\busy.txt", "secret");  // the move's copy is already there
    tree.SetWriteTimeUtc(L"R\\busy.txt", tree.WriteTimeUtc(L"L\\busy.txt"));
    Add(Label(left, right));
    Add(L"*!## SHREAD SRC (move)\t >> " + path);
    // Sharing for delete lets the shred rename the file, but without sharing for write it cannot
    // be opened to be overwritten. This stops the shred exactly between the two steps.
    HeldFile held(path, FILE_SHARE_READ | FILE_SHARE_DELETE);
    ASSERT_TRUE(held.ok());
    ExecutionSummary s = Run();
    EXPECT_EQ(s.deletedFiles, 0);
    EXPECT_EQ(s.errors, 1);
    // The test does not know the new name beforehand, so it is looked up and then expected in the
    // message, which tells the user where the contents still are.
    auto leftOver = FilesMatching(left, L"$*.tmp");
    ASSERT_EQ(leftOver.size(), 1u);
    EXPECT_TRUE(Reported(L"ERROR - Unable to delete file: " + path + L" (left as " + left + L"\\" + leftOver[0] + L")"));
}

// A deletion or a folder that fails is reported, counted and passed over
// without a question: the item stays as it was, the line goes Disabled
// without its mark, and the rest of the list is carried out.
TEST_F(ExecuteTest, FailedDeletionsAndFoldersArePassedOver) {
    host.messagesExpected = true;
    struct Case {
        const char* what;
        const wchar_t* stuck;  // made to refuse renaming and deleting
        bool folder;
        std::wstring line;
        std::wstring reported;
    } cases[] = {
        {"recycling a file", L"R\\stuck.txt", false, L"* ## delete file\t >> stuck.txt",
         L"ERROR - Unable to delete file: " + right + L"\\stuck.txt"},
        // The move's copy is already on the right: the source may go.
        {"shredding a file", L"L\\stuck.txt", false, L"*!## SHREAD SRC (move)\t >> " + left + L"\\stuck.txt",
         L"ERROR - Unable to delete file: " + left + L"\\stuck.txt"},
        {"recycling a folder", L"R\\stuck", true, L"$ ## delete DIRECTORY\t >> " + right + L"\\stuck",
         L"ERROR - unable to del. Dir: " + right + L"\\stuck"},
        {"making a folder", L"R\\stuck", false, L"[-" + left + L"\\stuck\\sub\t >> " + right + L"\\stuck\\sub",
         L"ERROR create dir: " + right + L"\\stuck\\sub"},
    };
    app.options.DelNonEmptyDirsMirror = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.folder) {
            tree.MakeDir(c.stuck);
        } else {
            tree.WriteFile(c.stuck, "kept");
            tree.WriteFile(L"R\\stuck.txt", "kept");
            tree.SetWriteTimeUtc(L"R\\stuck.txt", tree.WriteTimeUtc(c.stuck));
        }
        tree.WriteFile(L"L\\next.txt", "next");
        DeleteFileW(tree.Path(L"R\\next.txt").c_str());
        app.todo.Clear();
        app.report.Clear();
        host.Reset();
        host.messagesExpected = true;
        Add(Label(left, right));
        const int line = Add(c.line);
        Add(L"+-next.txt\t >> ");
        ExecutionSummary s;
        {
            ImmutableFile immutable(tree.Path(c.stuck));
            ASSERT_TRUE(immutable.ok());
            s = Run();
            EXPECT_TRUE(tree.Exists(c.stuck));
        }
        EXPECT_TRUE(Reported(c.reported)) << testing::PrintToString(app.report.lines);
        EXPECT_EQ(s.errors, 1);
        EXPECT_EQ(s.deletedFiles + s.deletedDirs, 0);
        EXPECT_TRUE(Choices().empty());
        EXPECT_FALSE(app.flags.BreakFlag);
        EXPECT_EQ(app.todo.GetState(line), LineState::Disabled);
        EXPECT_EQ(app.todo.Get(line), c.line) << "no mark";
        EXPECT_EQ(tree.ReadFile(L"R\\next.txt"), "next");
        if (c.folder) {
            RemoveDirectoryW(tree.Path(c.stuck).c_str());
        } else {
            DeleteFileW(tree.Path(c.stuck).c_str());
            DeleteFileW(tree.Path(L"R\\stuck.txt").c_str());
        }
    }
}

TEST_F(ExecuteTest, DeleteDirectoryLines) {
    tree.WriteFile(L"R\\full\\f.txt", "f");
    Add(Label(left, right));
    Add(L"$ ## delete DIRECTORY\t >> " + right + L"\\full");
    // Without this option a folder that still has files in it is left alone.
    app.options.DelNonEmptyDirsMirror = false;
    ExecutionSummary s = Run();
    EXPECT_TRUE(tree.Exists(L"R\\full\\f.txt"));
    EXPECT_TRUE(Reported(L"ERROR - option not set to allow del.Dir: " + right + L"\\full"));
    EXPECT_EQ(app.todo.GetState(1), LineState::Disabled);
    // The line is disabled but not marked, so it does not pass for carried out. The refusal also
    // adds nothing to the error count.
    EXPECT_EQ(app.todo.Get(1)[1], L' ');
    EXPECT_EQ(s.errors, 0);
    EXPECT_EQ(host.LastColour(), PanelColour::Done);

    // The first run disabled the line, and a disabled line is passed over, so it has to be enabled
    // again.
    app.todo.SetState(1, LineState::Enabled);
    app.options.DelNonEmptyDirsMirror = true;
    s = Run();
    EXPECT_FALSE(tree.Exists(L"R\\full"));
    EXPECT_EQ(s.deletedDirs, 1);
}

// A folder that cannot be made is one error: the lines inside it are passed
// over (a move keeps its source), the rest of the list is carried out.
TEST_F(ExecuteTest, AFolderThatCannotBeMadeCostsOnlyItsOwnLines) {
    host.messagesExpected = true;
    tree.WriteFile(L"R\\file", "a file where a folder should go");
    tree.WriteFile(L"L\\x.txt", "x");
    tree.WriteFile(L"L\\file\\sub\\in.txt", "in");
    Add(Label(left, right));
    Add(L"[-" + left + L"\\file\\sub\t >> " + right + L"\\file\\sub");
    Add(Label(left + L"\\file\\sub", right + L"\\file\\sub"));
    Add(L"+-in.txt\t >> ");
    Add(L"*!## delete SRC (move)\t >> " + left + L"\\file\\sub\\in.txt");
    Add(Label(left, right));
    Add(L"+-x.txt\t >> ");
    ExecutionSummary s = Run();
    EXPECT_EQ(host.PromptTexts(ScriptedHost::Prompt::Error),
              std::vector<std::wstring>{L"ERROR create dir: " + right + L"\\file\\sub"});
    EXPECT_FALSE(app.flags.BreakFlag);
    EXPECT_EQ(tree.ReadFile(L"R\\file"), "a file where a folder should go");
    EXPECT_EQ(tree.ReadFile(L"L\\file\\sub\\in.txt"), "in") << "a move whose copy was not made keeps its source";
    EXPECT_EQ(tree.ReadFile(L"R\\x.txt"), "x");
    EXPECT_EQ(app.todo.GetState(3), LineState::Enabled) << "the line inside stays as it was";
    EXPECT_EQ(s.errors, 1);
    ASSERT_GE(app.report.lines.size(), 2u);
    EXPECT_EQ(app.report.lines[0], L"ERROR create dir: " + right + L"\\file\\sub");
    EXPECT_EQ(app.report.lines[1], L"  +copy: " + left + L"\\x.txt > " + right + L"\\x.txt");
}

TEST_F(ExecuteTest, BatchModeStartsAboveTheNewBlock) {
    tree.WriteFile(L"L\\a.txt", "a");
    tree.WriteFile(L"L\\b.txt", "b");
    Add(L"# == first - job one", LineState::Disabled);
    Add(Label(left, right), LineState::Disabled);
    Add(L"+-a.txt\t >> ", LineState::Disabled);  // done by an earlier line
    Add(L"# == second - job two", LineState::Disabled);
    Add(Label(left, right));
    Add(L"+-b.txt\t >> ");
    app.flags.StartTime = TickMilliseconds();
    ExecutionSummary s = Run(Origin::Program);
    EXPECT_TRUE(s.started);
    EXPECT_FALSE(tree.Exists(L"R\\a.txt"));
    EXPECT_TRUE(tree.Exists(L"R\\b.txt"));
    EXPECT_EQ(app.todo.Count(), 6);  // no "EXEC done" line in batch form
    EXPECT_EQ(host.status[0].rfind(L"6 Lines, Copy: 1, Bytes: 1, Time: 0:00, Esc=BREAK", 0), 0u) << host.status[0];
    EXPECT_EQ(host.progress.front(), 66);  // walk began at line 3 (index), the job header
    EXPECT_EQ(host.caption, L" Fendra - test.bal");
    EXPECT_TRUE(host.pauses.empty());  // only a click shows the idle frame first
}

TEST_F(ExecuteTest, JobHeaderSetsTheCaption) {
    struct CaptionHost : ScriptedHost {
        using ScriptedHost::ScriptedHost;
        std::vector<std::wstring> captions;
        void SetCaption(std::wstring_view text) override { captions.emplace_back(text); }
    } h{app};
    Add(L"# == D:\\x > E:\\y - /u job", LineState::Disabled);
    Add(L"# == no dash here", LineState::Disabled);
    ExecuteList(app, h, Origin::ManualPage);
    EXPECT_EQ(h.pauses, std::vector<unsigned>{128});
    ASSERT_GE(h.captions.size(), 3u);
    EXPECT_EQ(h.captions[0], L" Fendra - - /u job");
    EXPECT_EQ(h.captions[1], L" Fendra - # == no dash here");
}

TEST_F(ExecuteTest, LongPathsAndTrailingDotNamesAreExecuted) {
    std::wstring deep = right;
    while (deep.size() < 300) deep += L"\\a-rather-long-folder-name";
    tree.WriteFile(L"L\\f.txt", "f");
    std::wstring deepLeft = left;
    Add(Label(left, deep));
    // Several levels of the target are missing, and this one line has to create them all.
    Add(L"[-" + left + L"\t >> " + deep);
    Add(L"+-f.txt\t >> ");
    // A folder ending in a blank and one ending in a dot (a blank at the end
    // of a line would be trimmed as part of the line format).
    std::wstring odd = right + L"\\odd. \\sub.";
    Add(Label(left, odd));
    Add(L"[-" + left + L"\t >> " + odd);
    // The file name itself ends in a dot, so the target side has to keep it, too.
    Add(L"+ f.txt\t >> name ends.");
    ExecutionSummary s = Run();
    EXPECT_EQ(s.errors, 0);
    EXPECT_TRUE(PathExists(deep + L"\\f.txt"));
    EXPECT_TRUE(PathExists(L"\\\\?\\" + odd + L"\\name ends."));
    // This is the folder that would have appeared had the trailing dot and blank been dropped on
    // the way.
    EXPECT_FALSE(PathExists(right + L"\\odd"));
    // Removed in the long form for the same reason: the plain path would mean the folder "odd".
    RemoveTreeForTesting(L"\\\\?\\" + right + L"\\odd. ");
}

// The retry script names exactly its files, whatever their names: run by the
// command processor, it copies each source onto its own target and nothing
// else.
TEST_F(ExecuteTest, RetryScriptCopiesExactlyTheNamedFiles) {
    const wchar_t* names[] = {
        L"100% sure %PATH% & co.txt",
        L"r\x00E9sum\x00E9.txt",                    // accents, which the ANSI and OEM code pages place apart
        L"\x03A9-\x0444\x0430\x0439\x043B.txt",  // Greek and Cyrillic: in neither code page
    };
    for (const wchar_t* name : names) {
        SCOPED_TRACE(testing::Message() << (&name - names));
        TestTree t;
        t.WriteFile(std::wstring(L"src\\") + name, "exact");
        // Files a "?" wildcard or an expanded variable would also take.
        t.WriteFile(L"src\\X-abcd.txt", "decoy");
        t.WriteFile(L"src\\rXsumX.txt", "decoy");
        t.WriteFile(L"src\\100 sure  & co.txt", "decoy");
        t.MakeDir(L"dst");
        // Begin opens the script, AddCopy adds the pairs and Finish closes it with the path it
        // will have in the given folder. Encode turns the finished lines into the bytes for the
        // disk.
        RetryScript script;
        script.Begin();
        script.AddCopy(t.Path(std::wstring(L"src\\") + name), t.Path(std::wstring(L"dst\\") + name));
        std::wstring path = script.Finish(t.Root());
        std::string bytes = script.Encode();
        // The sources exist here, so the script can name all three kinds without switching the
        // code page.
        EXPECT_EQ(bytes.find("CHCP"), std::string::npos);
        EXPECT_EQ(bytes.rfind("PAUSE Try copy from DOS after you close FENDRA (Enter/ Ctrl-C)\r\n", 0), 0u);
        {
            // Written byte for byte as encoded, and closed at the end of the block, since the
            // handle shares with nobody and the command processor has to read the file next.
            HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            DWORD w = 0;
            WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &w, nullptr);
            CloseHandle(h);
        }
        // TRUE makes the handle opened with it inheritable; the child gets it only because
        // CreateProcessW is also told to pass handles on.
        SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
        // As standard input, NUL has nothing to read, so the PAUSE lines go on at once instead of
        // waiting for a key.
        HANDLE nul = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                                 OPEN_EXISTING, 0, nullptr);
        STARTUPINFOW si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = si.hStdOutput = si.hStdError = nul;
        PROCESS_INFORMATION pi{};
        // With /s the command processor strips just the outer pair of quotes, and the inner pair
        // keeps a path with blanks in one piece.
        std::wstring cmd = L"cmd.exe /s /c \"\"" + path + L"\"\"";
        ASSERT_TRUE(CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, t.Root().c_str(), &si, &pi));
        EXPECT_EQ(WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        CloseHandle(nul);
        EXPECT_EQ(t.ReadFile(std::wstring(L"dst\\") + name), "exact");
        // One file in all: neither a decoy nor a second copy under a changed name has arrived.
        EXPECT_EQ(FilesMatching(t.Path(L"dst"), L"*.txt").size(), 1u);
        EXPECT_FALSE(PathExists(path));  // the script deleted itself
    }

    // A name no short form can stand for (a target of another name in a
    // folder that is not there): only UTF-8 can say it.
    RetryScript script;
    script.Begin();
    script.AddCopy(L"C:\\nowhere\\\x03A9.txt", L"C:\\nowhere\\\x0444.txt");
    script.Finish(L"C:\\temp");
    std::string bytes = script.Encode();
    // The switch to code page 65001 has to come before the COPY line that depends on it. In UTF-8,
    // U+03A9 is the bytes CE A9 and U+0444 is D1 84.
    EXPECT_NE(bytes.find("\r\nCHCP 65001 >NUL\r\nCOPY \"C:\\nowhere\\\xCE\xA9.txt\"   \"C:\\nowhere\\\xD1\x84.txt\"\r\n"),
              std::string::npos);
}

}  // namespace

// The source of a move goes only when the target holds it: copied in this
// run, or already there from an earlier run or as a newer version.
TEST_F(ExecuteTest, MoveDeletesItsSourceOnlyWhenTheTargetHoldsIt) {
    // Three rules meet in the table. A copy line that was disabled without being done keeps the
    // source, even when the target is newer. A line marked '>' lets it go only while the target
    // still matches. With no copy line, a target of the same date or newer is enough.
    enum class Target { Missing, Older, Same, Newer, OtherSize };
    struct Case {
        const char* name;
        const wchar_t* copyLine;  // nullptr: the move line has no copy line of its own
        LineState copyState;
        Target target;
        bool sourceGoes;
    } cases[] = {
        {"copied now", L"+-a.txt\t >> ", LineState::Enabled, Target::Missing, true},
        {"copy disabled, no target", L"+-a.txt\t >> ", LineState::Disabled, Target::Missing, false},
        {"copy disabled, older target", L"+ a.txt\t >> a.txt", LineState::Disabled, Target::Older, false},
        {"copy disabled, newer target", L"+*a.txt\t >> a.txt", LineState::Disabled, Target::Newer, false},
        {"copied in an earlier run", L"+>a.txt\t >> ", LineState::Disabled, Target::Same, true},
        {"earlier run, target changed since", L"+>a.txt\t >> ", LineState::Disabled, Target::OtherSize, false},
        {"no copy line, newer target", nullptr, LineState::Enabled, Target::Newer, true},
        {"no copy line, same target", nullptr, LineState::Enabled, Target::Same, true},
        {"no copy line, older target", nullptr, LineState::Enabled, Target::Older, false},
        {"no copy line, no target", nullptr, LineState::Enabled, Target::Missing, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.todo.Clear();
        app.report.Clear();
        // The target folder starts empty for each case, or a copy left by the one before would
        // count as the target.
        RemoveTreeForTesting(right);
        tree.MakeDir(L"R");
        const std::wstring source = tree.WriteFile(L"L\\a.txt", "source");
        // A fixed date makes the targets clearly older, equal or newer. The source is written anew
        // because the case before may have deleted it.
        tree.SetLocalWriteTime(L"L\\a.txt", 2024, 5, 1, 12, 0, 0);
        switch (c.target) {
            case Target::Missing: break;
            case Target::Older:
                tree.WriteFile(L"R\\a.txt", "target");
                tree.SetLocalWriteTime(L"R\\a.txt", 2023, 5, 1, 12, 0, 0);
                break;
            case Target::Same:
            case Target::OtherSize:
                // Both get the source's write time. "source" has 6 bytes and "changed since" 13,
                // so only the size gives the change away.
                tree.WriteFile(L"R\\a.txt", c.target == Target::Same ? "source" : "changed since");
                tree.SetLocalWriteTime(L"R\\a.txt", 2024, 5, 1, 12, 0, 0);
                break;
            case Target::Newer:
                // 6 bytes like the source, so the date alone makes the difference.
                tree.WriteFile(L"R\\a.txt", "newer!");
                tree.SetLocalWriteTime(L"R\\a.txt", 2025, 5, 1, 12, 0, 0);
                break;
        }
        Add(Label(left, right));
        if (c.copyLine) Add(c.copyLine, c.copyState);
        // The index is 2 below a copy line and 1 without one, so it is kept for the checks.
        const int move = Add(L"*!## delete SRC (move)\t >> " + source);
        ExecutionSummary s = Run();

        EXPECT_EQ(!tree.Exists(L"L\\a.txt"), c.sourceGoes);
        EXPECT_EQ(app.todo.GetState(move), LineState::Disabled);
        if (c.sourceGoes) {
            EXPECT_EQ(s.errors, 0);
            EXPECT_EQ(s.deletedFiles, 1);
        } else {
            EXPECT_TRUE(Reported(L"ERROR - Source kept, its copy was not made: " + source));
            EXPECT_EQ(s.errors, 1);
            EXPECT_EQ(s.deletedFiles, 0);
            EXPECT_EQ(app.todo.Get(move)[1], L'!');  // not marked as carried out
        }
    }
}

// A name with no label above it must not act on the program's current folder.
TEST_F(ExecuteTest, LinesWithoutAFolderAreRefused) {
    tree.MakeDir(L"cwd\\emptydir");
    tree.WriteFile(L"cwd\\a.txt", "a");
    tree.WriteFile(L"cwd\\victim.txt", "keep me");
    wchar_t saved[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, saved);
    // From here on a bare name would resolve to files that really exist, so a line carried out by
    // mistake would leave a visible trace.
    ASSERT_TRUE(SetCurrentDirectoryW(tree.Path(L"cwd").c_str()));
    Add(L"+-a.txt\t >> ");
    Add(L"*!## delete SRC (move)\t >> a.txt");
    Add(L"* ## delete file\t >> victim.txt");
    Add(L"$ ## delete DIRECTORY\t >> emptydir");
    Add(L"[-made\t >> made");
    ExecutionSummary s = Run();
    // Put back before the checks: Windows keeps a process's current folder in use, and the tree
    // could not be removed with it still set.
    SetCurrentDirectoryW(saved);

    EXPECT_EQ(tree.ReadFile(L"cwd\\a.txt"), "a");
    EXPECT_EQ(tree.ReadFile(L"cwd\\victim.txt"), "keep me");
    EXPECT_TRUE(tree.Exists(L"cwd\\emptydir"));
    EXPECT_FALSE(tree.Exists(L"cwd\\made"));
    for (const wchar_t* name : {L"a.txt", L"victim.txt", L"emptydir", L"made"})
        EXPECT_TRUE(Reported(std::wstring(L"ERROR - No folder for this line, not carried out: ") + name)) << name;
    EXPECT_EQ(s.errors, 4);  // the move line went with its refused copy
    EXPECT_EQ(s.deletedFiles + s.deletedDirs, 0);
    // With no label the five lines start at index 0. None may carry the '>' mark.
    for (int i = 0; i < 5; ++i) EXPECT_NE(app.todo.Get(i)[1], L'>') << i;
    EXPECT_EQ(host.LastColour(), PanelColour::Alert);
}

// A move out of a drive root whose target already holds a newer version.
TEST_F(ExecuteTest, MoveOutOfADriveRoot) {
    ASSERT_TEST_DRIVE(L'T');
    for (const wchar_t* labelLeft : {L"T:", L"T:\\"}) {
        SCOPED_TRACE(labelLeft);
        app.todo.Clear();
        const std::wstring source = L"T:\\fendra-move-root.txt";
        std::ofstream("T:\\fendra-move-root.txt") << "old";
        ASSERT_NE(GetFileAttributesW(source.c_str()), INVALID_FILE_ATTRIBUTES);
        tree.WriteFile(L"R\\fendra-move-root.txt", "newer");
        tree.SetWriteTimeUtc(L"R\\fendra-move-root.txt", FILETIME{0, 0x02000000});  // far later than now
        Add(Label(labelLeft, right));
        Add(L"*!## delete SRC (move)\t >> " + source);
        ExecutionSummary s = Run();
        EXPECT_EQ(GetFileAttributesW(source.c_str()), INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(s.errors, 0);
        DeleteFileW(source.c_str());
    }
}
