// The least any Windows program must do to compare two trees: list every
// folder of both with the system's search. Prints entries seen and the time.
//   bare_walk.exe SOURCE TARGET
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Lists a folder to its end, then descends: one open search at a time.
unsigned long long Walk(const std::wstring& folder) {
    unsigned long long entries = 0;
    std::vector<std::wstring> subfolders;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileExW((folder + L"\\*.*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) return 0;
    do {
        const wchar_t* n = data.cFileName;
        if (n[0] == L'.' && (n[1] == 0 || (n[1] == L'.' && n[2] == 0))) continue;
        ++entries;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) subfolders.emplace_back(folder + L"\\" + n);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    for (const std::wstring& sub : subfolders) entries += Walk(sub);
    return entries;
}

}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 3) {
        std::fwprintf(stderr, L"usage: bare_walk SOURCE TARGET\n");
        return 2;
    }
    LARGE_INTEGER f, a, b;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&a);
    unsigned long long left = Walk(argv[1]);
    unsigned long long right = Walk(argv[2]);
    QueryPerformanceCounter(&b);
    std::wprintf(L"entries %llu %llu  in-process %.3f s\n", left, right,
                 static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(f.QuadPart));
    return 0;
}
