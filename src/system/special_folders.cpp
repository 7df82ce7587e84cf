/*
 * Wraps Windows queries for folders, names and the version so that callers get plain texts and
 * numbers instead of error codes. The shell folders share one helper, and the queries whose length
 * is not known beforehand go through GrowingQuery, each with a lambda that puts the buffer and
 * size in that API's order. The version is fetched by one function and mapped to a code by another
 * that makes no system call.
 */
#include "system/special_folders.h"

#include <windows.h>
#include <shlobj.h>

#include "system/growing_query.h"

namespace {

std::wstring KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR raw = nullptr;
    // The flag skips the check that the folder exists, so a path can come back for a folder that
    // is not there.
    const HRESULT hr = SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &raw);
    std::wstring path = (SUCCEEDED(hr) && raw != nullptr && raw[0] != 0) ? std::wstring(raw) : std::wstring(L"?");
    // The shell allocates the text and leaves freeing it to the caller; null is accepted here, so
    // the failure path needs no branch.
    CoTaskMemFree(raw);
    return path;
}

}  // namespace

std::wstring MyDocumentsFolder() { return KnownFolder(FOLDERID_Documents); }
std::wstring UserProfileFolder() { return KnownFolder(FOLDERID_Profile); }
std::wstring DesktopFolder() { return KnownFolder(FOLDERID_Desktop); }

std::wstring ProgramFilesFolder() {
    std::wstring value = GrowingQuery(
        [](wchar_t* buffer, DWORD size) { return GetEnvironmentVariableW(L"ProgramFiles", buffer, size); });
    return value.size() <= 1 ? std::wstring(L"?") : value;
}

std::wstring WindowsFolder() {
    std::wstring value =
        GrowingQuery([](wchar_t* buffer, DWORD size) { return GetWindowsDirectoryW(buffer, size); });
    return value.empty() ? std::wstring(L"?") : value;
}

std::wstring RunningProgramPath() {
    return GrowingQuery([](wchar_t* buffer, DWORD size) { return GetModuleFileNameW(nullptr, buffer, size); });
}

std::wstring SystemTempPath() {
    return GrowingQuery([](wchar_t* buffer, DWORD size) { return GetTempPathW(size, buffer); });
}

std::wstring ComputerName() {
    wchar_t name[256] = {};
    DWORD size = static_cast<DWORD>(std::size(name));
    // The size goes in as the buffer's capacity and comes back as the length without the
    // terminator.
    if (!GetComputerNameW(name, &size)) return {};
    return std::wstring(name, size);
}

int WindowsVersionCodeFor(unsigned platform, unsigned major, unsigned minor, std::wstring_view servicePack) {
    if (platform == kPlatformWindows9x) {
        if (major != 4) return 0;
        switch (minor) {
            case 0: return kWindows95;
            // Second Edition shows only in the service-pack text: " A" has an A at index 1 and
            // gives kWindows98SE.
            case 10: return servicePack.size() >= 2 && servicePack[1] == L'A' ? kWindows98SE : kWindows98;
            case 90: return kWindowsME;
            default: return 0;
        }
    }
    if (platform != kPlatformWindowsNT) return 0;
    if (major <= 4) return kWindowsNT4;
    if (major == 5) {
        if (minor == 0) return kWindows2000;
        if (minor == 1) return kWindowsXP;
        return 0;
    }
    if (major == 6 && minor == 0) return kWindowsVista;
    if (major == 6 && minor == 1) return kWindows7;
    if (major == 6 && minor == 2) return kWindows8;
    // Every later NT version ends here, such as 6.3 and 10.0.
    return kWindowsLater;
}

int WindowsVersionCode() {
    // GetVersionEx reports what the manifest's compatibility section allows;
    // RtlGetVersion reports the real version.
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOEXW*);
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    auto rtlGetVersion =
        ntdll ? reinterpret_cast<RtlGetVersionFn>(GetProcAddress(ntdll, "RtlGetVersion")) : nullptr;
    OSVERSIONINFOEXW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    if (rtlGetVersion != nullptr) {
        // Zero is success for this call, while GetVersionExW below returns zero on failure.
        if (rtlGetVersion(&info) != 0) return 0;
    } else if (!GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info))) {
        return 0;
    }
    return WindowsVersionCodeFor(info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion, info.szCSDVersion);
}
