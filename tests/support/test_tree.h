// A fresh, uniquely named folder under %TEMP% for one test, removed again in
// the destructor (read-only attributes cleared first). Paths are long-form.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

class TestTree {
public:
    TestTree();
    // A tree rooted at an existing folder (for example a test drive); the
    // folder is made if missing and emptied at the start and the end. On a
    // test drive letter only when the drive's label says it is the test
    // drive: else the test fails here, before anything is emptied.
    explicit TestTree(const std::wstring& root);
    TestTree(const TestTree&) = delete;
    TestTree& operator=(const TestTree&) = delete;
    ~TestTree();

    [[nodiscard]] const std::wstring& Root() const { return root_; }
    // Root + "\" + relative path.
    [[nodiscard]] std::wstring Path(const std::wstring& relative) const;

    void MakeDir(const std::wstring& relative) const;
    // Writes a file (parents made as needed); returns its full path.
    std::wstring WriteFile(const std::wstring& relative, const std::string& content) const;
    // Writes a file dated at local midnight of the day, as most scenarios need.
    std::wstring WriteDatedFile(const std::wstring& relative, const std::string& content, int year, int month,
                                int day) const;
    std::wstring WriteFileOfSize(const std::wstring& relative, std::uint64_t size, char fill = 'x') const;
    [[nodiscard]] std::string ReadFile(const std::wstring& relative) const;
    [[nodiscard]] bool Exists(const std::wstring& relative) const;
    // Sets the last-write time from a local time (year, month, ... second).
    void SetLocalWriteTime(const std::wstring& relative, int year, int month, int day, int hour, int minute,
                           int second) const;
    void SetLocalAccessTime(const std::wstring& relative, int year, int month, int day, int hour, int minute,
                            int second) const;
    void SetWriteTimeUtc(const std::wstring& relative, const FILETIME& time) const;
    [[nodiscard]] FILETIME WriteTimeUtc(const std::wstring& relative) const;
    void SetAttributes(const std::wstring& relative, DWORD attributes) const;

private:
    std::wstring root_;
};

// Removes a folder tree, clearing read-only attributes first. Quiet on failure.
void RemoveTreeForTesting(const std::wstring& path);

// Windows path of a test drive's folder on the Linux side is not needed by
// most tests; those that must remove or restore a drive link use these.
std::wstring WinePrefixDosDevicePath(wchar_t letter);  // "Z:\...\dosdevices\x:" form of the link

// A program of this build by its file name: the test executables live in
// <build folder>\tests, the programs in the build folder itself.
std::wstring BuiltProgram(const std::wstring& fileName = L"fendra.exe");
