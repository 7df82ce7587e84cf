// Shared pieces of the tests that preview and then execute jobs on real
// trees: a source and a target folder made for the test, the whole tree read
// back as a map, and a guard that every deleting line aims inside the test's
// own folder before anything is executed.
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
#include "system/paths.h"
#include "system/text_helpers.h"
#include "state/app_state.h"
#include "todo/todo_list.h"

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

// A source ("src") and a target ("dst") folder in a fresh folder; the engine
// runs unattended and answers "go" wherever a job asks before it deletes.
class SafeRunTest : public ::testing::Test {
protected:
    SafeRunTest() {
        source = tree.Path(L"src");
        target = tree.Path(L"dst");
        tree.MakeDir(L"src");
        tree.MakeDir(L"dst");
        app.options.MakeReport = true;
        app.run.TempFolder = tree.Root();
        app.run.DefaultBatchFile = L"test.bal";
        app.run.QuietLevel = 2;
        host.defaultAnswer = kAnswerOk;
    }

    void SetJob(CopyMode mode) {
        app.job = JobSettings{};
        app.job.Mode = mode;
        app.job.Subdirs = true;
        app.job.Bidirectional = mode == CopyMode::Synchronize;
        host.panes[0] = source;
        host.panes[1] = target;
    }

    // Every deleting line of the list must name a path inside the test's own
    // folder: a fault in the engine must not be able to reach other data.
    void ExpectDeletionsInsideTheTest() {
        const std::wstring inside = UpperCase(tree.Root()) + L"\\";
        for (int i = 0; i < app.todo.Count(); ++i) {
            const std::wstring line = app.todo.Get(i);
            if (app.todo.GetState(i) == LineState::Disabled) continue;
            if (LineType(line) != kTypeDeleteFile && LineType(line) != kTypeDeleteDir && LineType(line) != kTypeCopy)
                continue;
            std::wstring path = getDirR(app, line, i);
            if (path.starts_with(L"\\\\?\\")) path.erase(0, 4);  // the long form of the same path
            ASSERT_TRUE(UpperCase(path).starts_with(inside) && path.find(L"\\..") == std::wstring::npos)
                << "line " << i << " aims outside the test: " << testing::PrintToString(line);
        }
    }

    // A manual preview, the check above, then the execution of the list.
    ExecutionSummary PreviewAndExecute() {
        MakeListButton1Click(app, host, Sender::Button);
        ExpectDeletionsInsideTheTest();
        if (HasFatalFailure()) return {};
        return ExecListButton1Click(app, host, ExecSender::ManualExecuteButton);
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
    AppState app;
    ScriptedHost host;
};

}  // namespace safe_run
