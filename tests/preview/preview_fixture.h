// Shared pieces of the preview tests: a source and a target tree, the engine
// state with a scripted host, and the to-do list rendered as text.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "preview/walk.h"
#include "support/scripted_host.h"
#include "support/test_tree.h"
#include "state/app_state.h"
#include "state/block_writer.h"

class PreviewFixture : public ::testing::Test {
public:
    PreviewFixture() : ctx(app.job, app.options, app.flags, app.pass, app.todo, app.report, app.phases, app.display, host) {
        app.options.MakeReport = false;
    }

    // One line as "E text" / "D text" / "R text" (state, blank, text).
    static std::wstring Render(const ToDoList& list, int i) {
        wchar_t s = L'D';
        if (list.GetState(i) == LineState::Enabled) s = L'E';
        if (list.GetState(i) == LineState::Reverse) s = L'R';
        return std::wstring(1, s) + L" " + list.Get(i);
    }

    std::vector<std::wstring> Lines() const {
        std::vector<std::wstring> out;
        for (int i = 0; i < app.todo.Count(); ++i) out.push_back(Render(app.todo, i));
        return out;
    }

    // The lines without the directory labels.
    std::vector<std::wstring> LinesWithoutLabels() const {
        std::vector<std::wstring> out;
        for (int i = 0; i < app.todo.Count(); ++i) {
            if (!app.todo.Get(i).starts_with(L'=')) out.push_back(Render(app.todo, i));
        }
        return out;
    }

    // Left folders of the label lines, sorted (the walk order of sibling
    // folders is the file system's).
    std::vector<std::wstring> LabelledFolders() const {
        std::vector<std::wstring> out;
        for (int i = 0; i < app.todo.Count(); ++i) {
            const std::wstring& t = app.todo.Get(i);
            if (t.starts_with(L'=')) out.push_back(t.substr(2, t.find(L'\t') - 2));
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    bool HasLine(const std::wstring& rendered) const {
        auto lines = Lines();
        return std::find(lines.begin(), lines.end(), rendered) != lines.end();
    }

    void Walk() { WalkDirectory(ctx, src.Root(), dst.Root()); }

    TestTree src;
    TestTree dst;
    AppState app;
    ScriptedHost host{app};
    WalkContext ctx;
};

// A copy line as AddBlockLine writes it: TAB before the separator.
inline std::wstring CopyLine(const std::wstring& kind, const std::wstring& name, bool withRight = true) {
    return kind + name + L"\t >> " + (withRight ? name : std::wstring());
}
