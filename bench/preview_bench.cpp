// Benchmark driver for the preview engine, with a host that shows nothing.
//   preview_bench.exe preview SOURCE TARGET [MODE-LETTER]
//       one batch-form preview of SOURCE into TARGET (default mode "u");
//       prints lines, copy count and the time of the preview itself
//   preview_bench.exe memory LINES
//       fills a to-do list with LINES lines as a preview writes them (a label
//       for every 20 file lines) and prints the memory per line beyond the
//       characters of the texts
#include <windows.h>
#include <psapi.h>
#include <shellapi.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <new>
#include <string>

#include "bench_host.h"
#include "preview/preview_run.h"
#include "state/app_state.h"
#include "state/block_writer.h"
#include "state/clear_list.h"

// Live bytes handed out by operator new, to tell the list's own heap use from
// whatever else the process holds.
namespace {
std::atomic<long long> gLiveBytes{0};
}

void* operator new(std::size_t n) {
    void* p = std::malloc(n + 16);
    if (!p) throw std::bad_alloc();
    *static_cast<std::size_t*>(p) = n;
    gLiveBytes += static_cast<long long>(n);
    return static_cast<char*>(p) + 16;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    char* base = static_cast<char*>(p) - 16;
    gLiveBytes -= static_cast<long long>(*reinterpret_cast<std::size_t*>(base));
    std::free(base);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

double Seconds(LARGE_INTEGER a, LARGE_INTEGER b) {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(f.QuadPart);
}

int RunPreview(const std::wstring& source, const std::wstring& target, wchar_t letter) {
    AppState app;
    BenchHost host;
    app.job.SourceDir = source;
    app.job.TargetDir = target;
    std::wstring_view letters = kCopyModeLetters;
    std::size_t mode = letters.find(letter);
    app.job.Mode = static_cast<CopyMode>(mode == std::wstring_view::npos ? 0 : mode);
    app.job.Bidirectional = app.job.Mode == CopyMode::Synchronize;
    app.flags.QuietLevel = 2;
    LARGE_INTEGER a, b;
    QueryPerformanceCounter(&a);
    RunPreview(app, host, Origin::Program);
    QueryPerformanceCounter(&b);
    std::wprintf(L"lines %d  copy %d  in-process %.3f s\n", app.todo.Count(), app.pass.previewTotals.CopyCount,
                 Seconds(a, b));
    return app.flags.BreakFlag ? 1 : 0;
}

std::size_t WorkingSet() {
    PROCESS_MEMORY_COUNTERS_EX pmc{};
    pmc.cb = sizeof pmc;
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pmc), sizeof pmc);
    return pmc.WorkingSetSize;
}

int RunMemory(long long lines) {
    AppState app;
    const std::size_t setBefore = WorkingSet();
    const long long heapBefore = gLiveBytes;
    long long textChars = 0;
    long long made = 0;
    const BlockWriter writer{app.todo, app.report, app.job, app.options, app.pass};
    for (long long block = 0; made < lines; ++block) {
        wchar_t left[96], right[96];
        std::swprintf(left, 96, L"C:\\Users\\someone\\Documents\\Projects\\d%03lld\\f%05lld", block / 100, block);
        std::swprintf(right, 96, L"E:\\Backup\\Documents\\Projects\\d%03lld\\f%05lld", block / 100, block);
        DirectoryBlock dir(left, right, 1, app.pass.previewTotals);
        for (int f = 0; f < 20 && made < lines; ++f) {
            wchar_t line[64];
            std::swprintf(line, 64, L"+-report-%06lld.docx >> ", block * 20 + f);
            dir.CurrentFileSize = 1000;
            AddBlockLine(writer, dir, line, LineState::Enabled);
            ++made;
        }
    }
    for (int i = 0; i < app.todo.Count(); ++i) textChars += static_cast<long long>(app.todo.Get(i).size());
    const long long heap = gLiveBytes - heapBefore;
    const long long set = static_cast<long long>(WorkingSet()) - static_cast<long long>(setBefore);
    const long long textBytes = textChars * 2;
    const double count = static_cast<double>(app.todo.Count());
    std::wprintf(L"list lines %d (incl. labels)  text %.1f MB\n", app.todo.Count(), textBytes / 1e6);
    std::wprintf(L"heap beyond text: %.1f bytes/line   working set beyond text: %.1f bytes/line\n",
                 static_cast<double>(heap - textBytes) / count, static_cast<double>(set - textBytes) / count);
    return 0;
}

}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::wstring what = argc > 1 ? argv[1] : L"";
    if (what == L"preview" && argc >= 4) return RunPreview(argv[2], argv[3], argc >= 5 ? argv[4][0] : L'u');
    if (what == L"memory" && argc >= 3) return RunMemory(std::wcstoll(argv[2], nullptr, 10));
    std::fwprintf(stderr, L"usage: preview_bench preview SOURCE TARGET [MODE] | memory LINES\n");
    return 2;
}
