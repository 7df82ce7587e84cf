#include <windows.h>
#include <shellapi.h>

#include "tidings/tidings.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Any argument at all (Fendra passes "/@") makes the check silent.
    int argc = 0;
    if (LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc)) LocalFree(argv);
    RunTidings(argc > 1);
    return 0;
}
