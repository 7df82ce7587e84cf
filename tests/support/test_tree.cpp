/*
 * Gives a test a folder of its own and removes it with everything in it when the object goes out
 * of scope. The methods take paths relative to that root and turn them into full ones through
 * Path, making parent folders as files are written. Local times are converted to UTC first, and
 * all time changes end in SetTimesUtc. Setup steps that a test cannot do without throw, while a
 * missing file reads as empty.
 */
#include "support/test_tree.h"

#include <stdexcept>
#include <vector>

#include "support/test_places.h"

namespace {

std::wstring Parent(const std::wstring& path) {
    auto pos = path.find_last_of(L'\\');
    return pos == std::wstring::npos ? std::wstring() : path.substr(0, pos);
}

// Climbs until it meets a folder that exists or runs out of path, then creates downwards on the
// way back. Failures are not reported here; they show when a file is written into the missing
// folder.
void MakeDirs(const std::wstring& path) {
    if (path.empty() || GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return;
    MakeDirs(Parent(path));
    CreateDirectoryW(path.c_str(), nullptr);
}

// The first call returns the size with the terminating null, the second the length without it, so
// the resize drops the spare character. A path that cannot be resolved comes back unchanged.
std::wstring LongForm(const std::wstring& path) {
    DWORD n = GetLongPathNameW(path.c_str(), nullptr, 0);
    if (n == 0) return path;
    std::wstring out(n, L'\0');
    n = GetLongPathNameW(path.c_str(), out.data(), n);
    out.resize(n);
    return out;
}

}  // namespace

// Goes depth first, because RemoveDirectoryW takes only an empty folder. A path that does not
// exist is no error: the search finds nothing and the last two calls simply fail.
void RemoveTreeForTesting(const std::wstring& path) {
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((path + L"\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = fd.cFileName;
            if (name == L"." || name == L"..") continue;
            std::wstring child = path + L"\\" + name;
            // A read-only file or folder would refuse to be deleted, and tests do set such
            // attributes.
            SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTreeForTesting(child);
            else
                DeleteFileW(child.c_str());
        } while (FindNextFileW(h, &fd));
        // The search handle is closed before the folder is removed, since an open one can keep it
        // in place.
        FindClose(h);
    }
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryW(path.c_str());
}

TestTree::TestTree() {
    wchar_t temp[MAX_PATH + 1];
    DWORD n = GetTempPathW(MAX_PATH + 1, temp);
    std::wstring base(temp, n);
    if (!base.empty() && base.back() == L'\\') base.pop_back();
    base = LongForm(base);
    static unsigned counter = 0;
    // The process id keeps test programs running side by side apart, and the counter the trees
    // within one program. A folder left by an earlier process with the same id only moves on to
    // the next number; any other error ends the loop by throwing.
    for (;;) {
        std::wstring candidate = base + L"\\fendra-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                 std::to_wstring(++counter);
        if (CreateDirectoryW(candidate.c_str(), nullptr)) {
            root_ = candidate;
            break;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("cannot make a test folder");
    }
}

TestTree::TestTree(const std::wstring& root) : root_(root) {
    // Emptied first: only on a drive made for the tests.
    if (root_.size() >= 2 && root_[1] == L':') {
        // A constructor cannot use ASSERT, so it records the failure and throws. The throw comes
        // before the emptying below, and as the object was never completed its destructor does not
        // run either: nothing on the drive is touched.
        if (const std::string problem = TestDriveProblem(root_[0]); !problem.empty()) {
            ADD_FAILURE() << problem;
            throw std::runtime_error(problem);
        }
    }
    RemoveTreeForTesting(root_);
    MakeDirs(root_);
}

TestTree::~TestTree() { RemoveTreeForTesting(root_); }

std::wstring TestTree::Path(const std::wstring& relative) const {
    return relative.empty() ? root_ : root_ + L"\\" + relative;
}

void TestTree::MakeDir(const std::wstring& relative) const { MakeDirs(Path(relative)); }

std::wstring TestTree::WriteDatedFile(const std::wstring& relative, const std::string& content, int year,
                                      int month, int day) const {
    std::wstring path = WriteFile(relative, content);
    SetLocalWriteTime(relative, year, month, day, 0, 0, 0);
    return path;
}

std::wstring TestTree::WriteFile(const std::wstring& relative, const std::string& content) const {
    std::wstring path = Path(relative);
    MakeDirs(Parent(path));
    // CREATE_ALWAYS is refused on an existing read-only or hidden file, so its attributes are
    // cleared to let a test overwrite it.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot write a test file");
    DWORD written = 0;
    // The leading colons are needed, because inside the class the plain name means the member
    // function.
    if (!content.empty()) ::WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(h);
    return path;
}

std::wstring TestTree::WriteFileOfSize(const std::wstring& relative, std::uint64_t size, char fill) const {
    std::wstring path = Path(relative);
    MakeDirs(Parent(path));
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot write a test file");
    // One block of 1 MiB is written repeatedly, so a large file never has to fit in memory. A size
    // of 2.5 MiB takes two full blocks and one of 512 KiB; size 0 leaves an empty file.
    std::vector<char> block(1 << 20, fill);
    while (size > 0) {
        DWORD chunk = static_cast<DWORD>(size < block.size() ? size : block.size());
        DWORD written = 0;
        ::WriteFile(h, block.data(), chunk, &written, nullptr);
        size -= chunk;
    }
    CloseHandle(h);
    return path;
}

// A missing file and an empty one both give an empty string; Exists tells them apart. Sharing for
// writing lets a test read a file that another handle still has open, if that handle shares
// reading.
std::string TestTree::ReadFile(const std::wstring& relative) const {
    HANDLE h = CreateFileW(Path(relative).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return {};
    std::string out;
    char buf[65536];
    DWORD got = 0;
    while (::ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) out.append(buf, got);
    CloseHandle(h);
    return out;
}

bool TestTree::Exists(const std::wstring& relative) const {
    return GetFileAttributesW(Path(relative).c_str()) != INVALID_FILE_ATTRIBUTES;
}

namespace {

// LocalFileTimeToFileTime uses the daylight saving offset in force now, not the one of the given
// date, so the time reads back the same only through the matching FileTimeToLocalFileTime.
FILETIME LocalToUtc(int year, int month, int day, int hour, int minute, int second) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    st.wHour = static_cast<WORD>(hour);
    st.wMinute = static_cast<WORD>(minute);
    st.wSecond = static_cast<WORD>(second);
    FILETIME local, utc;
    SystemTimeToFileTime(&st, &local);
    LocalFileTimeToFileTime(&local, &utc);
    return utc;
}

// A null pointer leaves that time as it is, so each caller changes just one of the two.
// FILE_FLAG_BACKUP_SEMANTICS makes this work for folders as well as files.
void SetTimesUtc(const std::wstring& path, const FILETIME* accessed, const FILETIME* written) {
    HANDLE h = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open a test file for its time");
    SetFileTime(h, nullptr, accessed, written);
    CloseHandle(h);
}

}  // namespace

void TestTree::SetLocalWriteTime(const std::wstring& relative, int year, int month, int day, int hour, int minute,
                                 int second) const {
    SetWriteTimeUtc(relative, LocalToUtc(year, month, day, hour, minute, second));
}

void TestTree::SetLocalAccessTime(const std::wstring& relative, int year, int month, int day, int hour, int minute,
                                  int second) const {
    const FILETIME utc = LocalToUtc(year, month, day, hour, minute, second);
    SetTimesUtc(Path(relative), &utc, nullptr);
}

void TestTree::SetWriteTimeUtc(const std::wstring& relative, const FILETIME& time) const {
    SetTimesUtc(Path(relative), nullptr, &time);
}

// A file that cannot be read gives a time of zero, because data starts out cleared.
FILETIME TestTree::WriteTimeUtc(const std::wstring& relative) const {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(Path(relative).c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

void TestTree::SetAttributes(const std::wstring& relative, DWORD attributes) const {
    SetFileAttributesW(Path(relative).c_str(), attributes);
}

// Wine usually shows the Unix root as Z:, so with WINEPREFIX=/tmp/p the letter t gives
// Z:\tmp\p\dosdevices\t:. The letter is used in the case it was passed.
std::wstring WinePrefixDosDevicePath(wchar_t letter) {
    wchar_t buf[32768];
    DWORD n = GetEnvironmentVariableW(L"WINEPREFIX", buf, 32768);
    std::wstring prefix(buf, n);
    for (auto& c : prefix)
        if (c == L'/') c = L'\\';
    return L"Z:" + prefix + L"\\dosdevices\\" + std::wstring(1, letter) + L":";
}

// Relies on the test program lying one folder below the build folder: B\tests\x.exe is cut to
// B\tests and then to B. The name need not be a program; TestHomeProblem asks for the home folder
// this way.
std::wstring BuiltProgram(const std::wstring& fileName) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path = self;
    path.resize(path.find_last_of(L'\\'));  // ...\tests
    path.resize(path.find_last_of(L'\\'));  // the build folder
    return path + L"\\" + fileName;
}
