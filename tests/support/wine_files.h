// Test helpers that reach past Windows into the Linux side that Wine runs on:
// Linux paths, Linux programs, and files made to refuse writing (chattr +i,
// which holds for root too, where the read-only attribute does not).
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

// The Linux path of a Windows path, from Wine's own export.
inline std::string UnixPath(const std::wstring& path) {
    using Fn = char*(CDECL*)(LPCWSTR);
    auto fn = reinterpret_cast<Fn>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name"));
    if (!fn) return {};
    char* p = fn(path.c_str());
    if (!p) return {};
    std::string out = p;
    HeapFree(GetProcessHeap(), 0, p);
    return out;
}

// Whether the tests run under Wine (which some measured Wine limits decide).
inline bool RunsUnderWine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// A bound for what a helper takes under a loaded Wine: far beyond what it
// needs, only so that a hang ends as a failure.
constexpr DWORD kHelperBoundMs = 120000;

// Runs a Linux program (Wine starts native binaries) and waits for it to end;
// its exit code is not reported, so callers poll for its effect.
inline void RunUnixProgram(std::wstring commandLine) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        // Wine may start a Linux program without filling in the process
        // information: closing what stands there could close one of this
        // program's own handles (its output, for one). Only handles that
        // are the started process's own are waited on and closed.
        if (pi.dwProcessId != 0 && GetProcessId(pi.hProcess) == pi.dwProcessId) {
            WaitForSingleObject(pi.hProcess, kHelperBoundMs);
            CloseHandle(pi.hProcess);
        }
        if (pi.dwThreadId != 0 && GetThreadId(pi.hThread) == pi.dwThreadId) CloseHandle(pi.hThread);
    }
}

// Waits for `pred` to hold; false when it does not within the bound.
template <typename Pred>
bool PollFor(Pred pred, int milliseconds = static_cast<int>(kHelperBoundMs)) {
    for (int waited = 0; waited < milliseconds; waited += 20) {
        if (pred()) return true;
        Sleep(20);
    }
    return pred();
}

// Whether a file or folder can be opened for writing right now.
inline bool WritableNow(const std::wstring& path) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

// Whether a folder takes a new entry right now (a folder opens for writing
// even when it refuses changes).
inline bool FolderChangeableNow(const std::wstring& folder) {
    const std::wstring probe = folder + L"\\probe-" + std::to_wstring(GetCurrentProcessId());
    HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

// A file or folder the system refuses to write, rename or delete (access
// denied), also for root; changeable again when the object goes.
class ImmutableFile {
public:
    explicit ImmutableFile(std::wstring path) : path_(std::move(path)) {
        const DWORD attributes = GetFileAttributesW(path_.c_str());
        folder_ = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
        Chattr(L"+i");
        ok_ = PollFor([&] { return !ChangeableNow(); });
    }
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;
    ~ImmutableFile() {
        Chattr(L"-i");
        PollFor([&] { return ChangeableNow(); });
    }
    [[nodiscard]] bool ok() const { return ok_; }

private:
    void Chattr(const wchar_t* flag) {
        std::string unix = UnixPath(path_);
        RunUnixProgram(L"Z:\\usr\\bin\\chattr " + std::wstring(flag) + L" \"" + std::wstring(unix.begin(), unix.end()) +
                       L"\"");
    }
    bool ChangeableNow() const { return folder_ ? FolderChangeableNow(path_) : WritableNow(path_); }
    std::wstring path_;
    bool folder_ = false;
    bool ok_ = false;
};

// Linux links made under the test folders: Wine follows them as Windows
// follows a symbolic link (and does not mark a link to a file at all).
inline std::wstring WideFromUtf8(const std::string& text) {
    if (text.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

// The long form of a drive path, which keeps names that end in a blank or a dot.
inline std::wstring LongFormForTesting(const std::wstring& path) {
    return path.size() > 2 && path[1] == L':' ? L"\\\\?\\" + path : path;
}

// The Linux path of a Windows path whose last component need not exist yet.
inline std::wstring UnixPathOfNew(const std::wstring& path) {
    const std::size_t slash = path.rfind(L'\\');
    return WideFromUtf8(UnixPath(LongFormForTesting(path.substr(0, slash)))) + L"/" + path.substr(slash + 1);
}

// A symbolic link at `link` to `farEnd` (both Windows paths); true once Wine
// sees it.
inline bool MakeSymbolicLink(const std::wstring& farEnd, const std::wstring& link) {
    RunUnixProgram(L"Z:\\bin\\ln -s \"" + WideFromUtf8(UnixPath(LongFormForTesting(farEnd))) + L"\" \"" +
                   UnixPathOfNew(link) + L"\"");
    return PollFor([&] { return GetFileAttributesW(LongFormForTesting(link).c_str()) != INVALID_FILE_ATTRIBUTES; });
}

// A second name `link` for the existing file `existing`.
inline bool MakeHardLink(const std::wstring& existing, const std::wstring& link) {
    RunUnixProgram(L"Z:\\bin\\ln \"" + WideFromUtf8(UnixPath(LongFormForTesting(existing))) + L"\" \"" +
                   UnixPathOfNew(link) + L"\"");
    return PollFor([&] { return GetFileAttributesW(LongFormForTesting(link).c_str()) != INVALID_FILE_ATTRIBUTES; });
}

// Removes the link itself (Wine would remove what it leads to); quiet when
// it is gone.
inline void RemoveLinkForTesting(const std::wstring& link) {
    RunUnixProgram(L"Z:\\bin\\rm -f \"" + UnixPathOfNew(link) + L"\"");
}

// The links a test made, removed as links when it ends, before its folders
// go (removing a folder tree would otherwise reach through them).
class MadeLinks {
public:
    MadeLinks() = default;
    MadeLinks(const MadeLinks&) = delete;
    MadeLinks& operator=(const MadeLinks&) = delete;
    ~MadeLinks() {
        for (const std::wstring& link : links_) RemoveLinkForTesting(link);
    }
    bool Symbolic(const std::wstring& farEnd, const std::wstring& link) {
        links_.push_back(link);
        return MakeSymbolicLink(farEnd, link);
    }

private:
    std::vector<std::wstring> links_;
};
