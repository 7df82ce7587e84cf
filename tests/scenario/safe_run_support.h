// Shared pieces of the tests that preview and then execute jobs on real
// trees: a source and a target folder made for the test, the whole tree read
// back as a map, and two guards that need nothing of the engine: every line
// that acts names only paths inside the test's own folder before anything is
// executed, and a sentinel folder beside each tree is unchanged after every
// execution.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "exec/execute.h"
#include "preview/preview_run.h"
#include "support/scripted_host.h"
#include "support/test_tree.h"
#include "support/wine_files.h"
#include "system/paths.h"
#include "system/text_helpers.h"
#include "state/app_state.h"
#include "todo/todo_list.h"
#include "state/clear_list.h"

namespace safe_run {

// One file or folder of a tree as the test sees it.
struct Item {
    bool folder = false;
    std::string content;
    std::uint64_t writeTime = 0;  // UTC, 100 ns units
    bool operator==(const Item&) const = default;
};
using Tree = std::map<std::wstring, Item>;  // by path relative to the root

inline std::uint64_t Ticks(const FILETIME& t) { return (std::uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

inline std::string ReadWhole(const std::wstring& path) {
    std::string out;
    HANDLE h = CreateFileW(ExtendedPath(path, 0).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return "<unreadable>";
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0) out.append(buffer, got);
    CloseHandle(h);
    return out;
}

// Every file and folder below root (names with trailing blanks included).
inline void ReadTree(const std::wstring& root, const std::wstring& relative, Tree& out) {
    std::wstring folder = relative.empty() ? root : root + L"\\" + relative;
    WIN32_FIND_DATAW d;
    HANDLE h = FindFirstFileW((ExtendedPath(folder, 0) + L"\\*").c_str(), &d);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        std::wstring name = d.cFileName;
        if (name == L"." || name == L"..") continue;
        std::wstring rel = relative.empty() ? name : relative + L"\\" + name;
        Item item;
        item.folder = (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (!item.folder) {
            item.content = ReadWhole(root + L"\\" + rel);
            item.writeTime = Ticks(d.ftLastWriteTime);
        }
        out[rel] = item;
        if (item.folder && !(d.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) ReadTree(root, rel, out);
    } while (FindNextFileW(h, &d));
    FindClose(h);
}

inline Tree ReadTree(const std::wstring& root) {
    Tree t;
    ReadTree(root, L"", t);
    return t;
}

// Writes a file with content and a UTC write time, below root; names may end
// in a blank.
inline void PutFile(const std::wstring& root, const std::wstring& relative, const std::string& content,
                    std::uint64_t writeTime) {
    std::wstring path = root + L"\\" + relative;
    (void)CreateDirectoryPath(path.substr(0, path.rfind(L'\\')));
    HANDLE h = CreateFileW(ExtendedPath(path, 0).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << testing::PrintToString(path);
    DWORD written = 0;
    WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    FILETIME t{static_cast<DWORD>(writeTime), static_cast<DWORD>(writeTime >> 32)};
    SetFileTime(h, nullptr, nullptr, &t);
    CloseHandle(h);
}

// 2020-06-15 12:00:00 UTC plus a number of hours.
inline std::uint64_t At(int hours) {
    SYSTEMTIME noon{2020, 6, 0, 15, 12, 0, 0, 0};
    FILETIME t{};
    SystemTimeToFileTime(&noon, &t);
    return Ticks(t) + std::uint64_t(std::int64_t(hours) * 36000000000LL);
}

// Whether a part of a to-do line, as written, names a path: a drive's
// ":\\" or a share's leading "\\\\". Read here from the text alone.
inline bool NamesAPath(std::wstring_view part) {
    return part.find(L":\\") != std::wstring_view::npos || part.starts_with(L"\\\\");
}

// The two parts of a to-do line as written (around the first " >>"), with
// the TAB and the blanks before the separator taken away.
inline std::pair<std::wstring, std::wstring> PartsOfLine(const std::wstring& line) {
    const std::size_t at = line.find(L" >>");
    if (at == std::wstring::npos || line.size() < 2) return {};
    std::wstring left = line.substr(2, at - 2);
    while (!left.empty() && (left.back() == L'\t' || left.back() == L' ')) left.pop_back();
    std::wstring right = line.size() > at + 4 ? line.substr(at + 4) : std::wstring();
    return {left, right};
}

// A source ("src") and a target ("dst") folder in a fresh folder, and a
// sentinel folder beside each; the engine runs unattended and answers "go"
// wherever a job asks before it deletes.
class SafeRunTest : public ::testing::Test {
protected:
    SafeRunTest() {
        source = tree.Path(L"src");
        target = tree.Path(L"dst");
        tree.MakeDir(L"src");
        tree.MakeDir(L"dst");
        for (const std::wstring& side : {L"beside-src", L"beside-dst"}) {
            sentinels.push_back(tree.Path(side));
            PutFile(sentinels.back(), L"keep.txt", "a file beside the trees", 132000000000000000ULL);
            PutFile(sentinels.back(), L"inner\\deep.txt", "a file deeper beside the trees", 132000000000000000ULL);
            sentinelTrees.push_back(ReadTree(sentinels.back()));
        }
        app.options.MakeReport = true;
        app.environment.TempFolder = tree.Root();
        app.environment.DefaultBatchFile = L"test.bal";
        app.flags.QuietLevel = 2;
        host.defaultAnswer = kAnswerOk;
    }
    ~SafeRunTest() override { ExpectSentinelsUnchanged(); }

    void SetJob(CopyMode mode) {
        app.job = JobSettings{};
        app.job.Mode = mode;
        app.job.Subdirs = true;
        app.job.Bidirectional = mode == CopyMode::Synchronize;
        app.display.leftPaneFolder = source;
        app.display.rightPaneFolder = target;
    }

    // Every line that would act names only paths inside the test's own
    // folder on the side it writes or deletes: its right part and its label's,
    // or for a line in Reverse state (copied the other way) their left parts.
    // Read from the lines' text, not with the engine's own path functions, so
    // that a fault in the engine cannot defeat the check.
    void ExpectDeletionsInsideTheTest() {
        const std::wstring inside = UpperCase(tree.Root()) + L"\\";
        auto expectInside = [&](std::wstring part, int i, const std::wstring& line) {
            ASSERT_EQ(part.find(L"\\.."), std::wstring::npos) << "line " << i << ": " << testing::PrintToString(line);
            if (!NamesAPath(part)) {
                ASSERT_EQ(part.find(L'\\'), std::wstring::npos) << "line " << i << ": " << testing::PrintToString(line);
                ASSERT_NE(part, L"..") << "line " << i << ": " << testing::PrintToString(line);
                return;
            }
            if (part.starts_with(L"\\\\?\\")) part.erase(0, 4);  // the long form of the same path
            ASSERT_TRUE(UpperCase(part).starts_with(inside) || UpperCase(part) + L"\\" == inside)
                << "line " << i << " aims outside the test: " << testing::PrintToString(line);
        };
        std::wstring label;
        for (int i = 0; i < app.todo.Count(); ++i) {
            const std::wstring line = app.todo.Get(i);
            const wchar_t type = line.empty() ? L'\0' : line[0];
            if (type == L'=') label = line;
            const bool acts = type == L'+' || type == L'*' || type == L'$' || type == L'[';
            if (!acts || app.todo.GetState(i) == LineState::Disabled) continue;
            const bool reverse = app.todo.GetState(i) == LineState::Reverse;
            const auto [left, right] = PartsOfLine(line);
            const auto [labelLeft, labelRight] = PartsOfLine(label);
            for (const std::wstring& part : reverse ? std::vector{left, labelLeft} : std::vector{right, labelRight}) {
                expectInside(part, i, line);
                if (HasFatalFailure()) return;
            }
        }
    }

    // What the sentinels hold now is what they must keep (after a test put
    // the far end of a link there).
    void RememberSentinels() {
        for (std::size_t i = 0; i < sentinels.size(); ++i) sentinelTrees[i] = ReadTree(sentinels[i]);
    }

    // Nothing beside the trees changed.
    void ExpectSentinelsUnchanged() {
        for (std::size_t i = 0; i < sentinels.size(); ++i)
            EXPECT_EQ(ReadTree(sentinels[i]), sentinelTrees[i]) << "changed beside the trees: "
                                                                << testing::PrintToString(sentinels[i]);
    }

    // A manual preview, the check above, then the execution of the list.
    ExecutionSummary PreviewAndExecute() {
        RunPreview(app, host, Origin::ManualPage);
        ExpectDeletionsInsideTheTest();
        if (HasFatalFailure()) return {};
        ExecutionSummary s = ExecuteList(app, host, Origin::ManualPage);
        ExpectSentinelsUnchanged();
        return s;
    }

    std::vector<std::wstring> ListLines() const {
        std::vector<std::wstring> out;
        for (int i = 0; i < app.todo.Count(); ++i) out.push_back(app.todo.Get(i));
        return out;
    }
    bool ListHolds(std::wstring_view text) const {
        for (const auto& l : ListLines())
            if (l.find(text) != std::wstring::npos) return true;
        return false;
    }
    // Lines that would change something, in a list made by a preview.
    int ActionLines() const {
        int n = 0;
        for (int i = 0; i < app.todo.Count(); ++i) {
            wchar_t t = LineType(app.todo.Get(i));
            if (app.todo.GetState(i) != LineState::Disabled && t != kTypeLabel && t != kTypeComment) ++n;
        }
        return n;
    }

    TestTree tree;
    std::wstring source, target;
    // Folders beside the source and the target that no job may change.
    std::vector<std::wstring> sentinels;
    std::vector<Tree> sentinelTrees;
    AppState app;
    ScriptedHost host{app};
};

}  // namespace safe_run
