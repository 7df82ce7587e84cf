#include "system/whole_file.h"

#include <windows.h>

#include <algorithm>

#include "system/open_file.h"
#include "system/paths.h"
#include "system/write_behind.h"

namespace {

// A write that failed without an error code still failed.
FileStatus WriteFailure() {
    const DWORD error = GetLastError();
    return {error ? error : static_cast<std::uint32_t>(ERROR_WRITE_FAULT)};
}

FileStatus WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return WriteFailure();
        bytes.remove_prefix(written);
    }
    // A file system that cannot flush writes as it pleases; refusing the save
    // there would lose the person's batch file or report for nothing.
    return FlushToDisk(file);
}

}  // namespace

FileStatus ReadWholeFile(std::wstring_view path, std::string& bytes, std::uint64_t limit) {
    bytes.clear();
    UniqueFileHandle file;
    if (FileStatus opened = OpenPath(path, {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE}, file); !opened.ok())
        return opened;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) return {GetLastError()};
    if (static_cast<std::uint64_t>(size.QuadPart) > limit) return {ERROR_FILE_TOO_LARGE};
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        if (!ReadFile(file.get(), bytes.data() + done, chunk, &got, nullptr)) {
            const DWORD error = GetLastError();
            bytes.clear();
            return {error};
        }
        if (got == 0) break;  // the file became shorter meanwhile
        done += got;
    }
    bytes.resize(done);
    return {};
}

FileStatus WriteFileSafely(std::wstring_view path, std::string_view bytes) {
    const std::wstring temporary = std::wstring(path) + L".$$$";
    {
        UniqueFileHandle file;
        if (FileStatus opened = OpenPath(temporary, {GENERIC_WRITE, 0, CREATE_ALWAYS}, file); !opened.ok())
            return opened;
        if (FileStatus written = WriteAll(file.get(), bytes); !written.ok()) {
            file.reset();
            (void)DeleteFilePlain(temporary);
            return written;
        }
        if (FileStatus closed = CloseFile(file); !closed.ok()) {
            (void)DeleteFilePlain(temporary);
            return closed;
        }
    }
    if (FileStatus moved = MovePath(temporary, path, ReplaceExisting::Yes); !moved.ok()) {
        (void)DeleteFilePlain(temporary);
        return moved;
    }
    return {};
}
