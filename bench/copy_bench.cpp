// Copies a folder tree, for the copy benchmark:
//   copy_bench fendra <source> <target>   preview and execute an Update job
//   copy_bench win32  <source> <target>   a bare loop of CopyFileW, the floor
//                                         for a Windows program
//   copy_bench win32x<N> <source> <target>  the same loop on N threads, the
//                                         floor for copying several at once
// Prints the elapsed milliseconds and the number of files copied.
#include <windows.h>
#include <shellapi.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench_host.h"
#include "exec/execute.h"
#include "preview/preview_run.h"
#include "state/app_state.h"
#include "todo/todo_list.h"
#include "state/clear_list.h"

namespace {

// Returns how many files CopyFileW accepted. A failed copy lowers the count and is not reported,
// and a folder that can't be listed adds 0. The recursion runs inside the listing loop, so one
// search handle stays open for each level of depth.
long long CopyTreeWin32(const std::wstring& source, const std::wstring& target) {
    // The folder has to exist before files are copied into it. The result is ignored because the
    // call also fails when the folder is already there. Only the last part of the path is created,
    // so the parent of the top target must exist.
    CreateDirectoryW(target.c_str(), nullptr);
    long long files = 0;
    WIN32_FIND_DATAW data;
    // FindExInfoBasic leaves out the short 8.3 names, and the large fetch asks for more entries
    // per query.
    HANDLE find = FindFirstFileExW((source + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                   FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) return 0;
    do {
        std::wstring name = data.cFileName;
        // Following these two entries would list the same folder or its parent again without end.
        // In a do loop, continue still evaluates the condition, so the search moves on.
        if (name == L"." || name == L"..") continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            files += CopyTreeWin32(source + L"\\" + name, target + L"\\" + name);
        else if (CopyFileW((source + L"\\" + name).c_str(), (target + L"\\" + name).c_str(), FALSE))
            ++files;
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return files;
}

// The folders are made first, then N threads take the files in turn.
long long CopyTreeWin32Threads(const std::wstring& source, const std::wstring& target, int threads) {
    // Pairs of source and target path. The list is complete before the first thread starts and is
    // only read afterwards, so it needs no lock.
    std::vector<std::pair<std::wstring, std::wstring>> files;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const std::wstring&, const std::wstring&)> collect = [&](const std::wstring& from,
                                                                                const std::wstring& to) {
        CreateDirectoryW(to.c_str(), nullptr);
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileExW((from + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                       FIND_FIRST_EX_LARGE_FETCH);
        if (find == INVALID_HANDLE_VALUE) return;
        do {
            std::wstring name = data.cFileName;
            if (name == L"." || name == L"..") continue;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                collect(from + L"\\" + name, to + L"\\" + name);
            else
                files.emplace_back(from + L"\\" + name, to + L"\\" + name);
        } while (FindNextFileW(find, &data));
        FindClose(find);
    };
    collect(source, target);
    // Index of the next file to copy, shared by the threads.
    std::atomic<std::size_t> next = 0;
    std::atomic<long long> copied = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            // The atomic next++ gives each index to exactly one thread. Each thread ends on its
            // first index past the list: with 10 files and 4 threads, next stops at 14.
            for (std::size_t i; (i = next++) < files.size();)
                if (CopyFileW(files[i].first.c_str(), files[i].second.c_str(), FALSE)) ++copied;
        });
    // The threads use locals of this function by reference, and the count is final only once all
    // of them have ended.
    for (std::thread& worker : workers) worker.join();
    return copied;
}

}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    // The program name counts too, so three arguments make 4.
    if (argc != 4) {
        std::fwprintf(stderr, L"usage: copy_bench fendra|win32|win32x<threads> <source> <target>\n");
        return 2;
    }
    std::wstring mode = argv[1], source = argv[2], target = argv[3];
    ULONGLONG start = GetTickCount64();
    long long files = 0;
    int errors = 0;
    if (mode == L"win32") {
        files = CopyTreeWin32(source, target);
    } else if (mode.starts_with(L"win32x")) {
        // substr(6) drops "win32x", so "win32x8" runs 8 threads.
        files = CopyTreeWin32Threads(source, target, std::stoi(mode.substr(6)));
    } else {
        AppState app;
        BenchHost host;
        app.display.leftPaneFolder = source;
        app.display.rightPaneFolder = target;
        app.environment.TempFolder = L"C:\\windows\\temp";
        app.job.SourceDir = source;
        app.job.TargetDir = target;
        app.job.Mode = CopyMode::Update;
        // The preview must come first: it fills the to-do list in app, and ExecuteList is given
        // that same app.
        RunPreview(app, host, Origin::ManualPage);
        std::fwprintf(stderr, L"preview %llu ms, %d lines\n", GetTickCount64() - start, app.todo.Count());
        ULONGLONG e0 = GetTickCount64();
        ExecutionSummary summary = ExecuteList(app, host, Origin::ManualPage);
        std::fwprintf(stderr, L"exec %llu ms\n", GetTickCount64() - e0);
        files = app.pass.execTotals.CopiedFiles;
        errors = summary.errors;
    }
    std::wprintf(L"%llu ms, %lld files, %d errors\n", GetTickCount64() - start, files, errors);
    // The two win32 modes leave errors at 0, so they end with 0 even when some copies failed;
    // compare the file counts to notice that.
    return errors == 0 ? 0 : 1;
}
