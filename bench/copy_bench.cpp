// Copies a folder tree, for the copy benchmark:
//   copy_bench fendra <source> <target>   preview and execute an Update job
//   copy_bench win32  <source> <target>   a bare loop of CopyFileW, the floor
//                                         for a Windows program
// Prints the elapsed milliseconds and the number of files copied.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

#include "bench_host.h"
#include "exec/execute.h"
#include "preview/preview_run.h"
#include "state/app_state.h"
#include "todo/todo_list.h"
#include "state/clear_list.h"

namespace {

long long CopyTreeWin32(const std::wstring& source, const std::wstring& target) {
    CreateDirectoryW(target.c_str(), nullptr);
    long long files = 0;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileExW((source + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                   FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) return 0;
    do {
        std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            files += CopyTreeWin32(source + L"\\" + name, target + L"\\" + name);
        else if (CopyFileW((source + L"\\" + name).c_str(), (target + L"\\" + name).c_str(), FALSE))
            ++files;
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return files;
}

}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc != 4) {
        std::fwprintf(stderr, L"usage: copy_bench fendra|win32 <source> <target>\n");
        return 2;
    }
    std::wstring mode = argv[1], source = argv[2], target = argv[3];
    ULONGLONG start = GetTickCount64();
    long long files = 0;
    int errors = 0;
    if (mode == L"win32") {
        files = CopyTreeWin32(source, target);
    } else {
        AppState app;
        BenchHost host;
        app.display.leftPaneFolder = source;
        app.display.rightPaneFolder = target;
        app.environment.TempFolder = L"C:\\windows\\temp";
        app.job.SourceDir = source;
        app.job.TargetDir = target;
        app.job.Mode = CopyMode::Update;
        RunPreview(app, host, Origin::ManualPage);
        std::fwprintf(stderr, L"preview %llu ms, %d lines\n", GetTickCount64() - start, app.todo.Count());
        ULONGLONG e0 = GetTickCount64();
        ExecutionSummary summary = ExecuteList(app, host, Origin::ManualPage);
        std::fwprintf(stderr, L"exec %llu ms\n", GetTickCount64() - e0);
        files = app.pass.execTotals.CopiedFiles;
        errors = summary.errors;
    }
    std::wprintf(L"%llu ms, %lld files, %d errors\n", GetTickCount64() - start, files, errors);
    return errors == 0 ? 0 : 1;
}
