#include "system/write_behind.h"

namespace {

DWORD WINAPI FlushOnce(void* file) {
    // The last error belongs to this thread, so it travels back as the exit code.
    return FlushFileBuffers(static_cast<HANDLE>(file)) ? ERROR_SUCCESS : GetLastError();
}

}  // namespace

bool FlushNotSupportedHere(DWORD error) { return error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED; }

FileStatus FlushToDisk(HANDLE file) {
    if (FlushFileBuffers(file)) return {};
    const DWORD error = GetLastError();
    return {FlushNotSupportedHere(error) ? ERROR_SUCCESS : error};
}

WriteBehind::~WriteBehind() { (void)Finish(); }

void WriteBehind::Nudge(HANDLE file) {
    if (givenUp_) return;
    if (thread_) {
        if (WaitForSingleObject(thread_.get(), 0) == WAIT_TIMEOUT) return;
        Collect();
        if (givenUp_) return;
    }
    if (!file_) {
        file_.reset(ReOpenFile(file, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0));
        if (!file_) {
            givenUp_ = true;
            return;
        }
    }
    thread_.reset(CreateThread(nullptr, 64 * 1024, FlushOnce, file_.get(), STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    if (!thread_) givenUp_ = true;
}

void WriteBehind::Collect() {
    WaitForSingleObject(thread_.get(), INFINITE);
    DWORD result = ERROR_SUCCESS;
    if (!GetExitCodeThread(thread_.get(), &result)) result = GetLastError();
    thread_.reset();
    if (result == ERROR_SUCCESS) return;
    givenUp_ = true;
    if (!FlushNotSupportedHere(result) && error_ == ERROR_SUCCESS) error_ = result;
}

FileStatus WriteBehind::Finish() {
    // The thread must end before its file handle is closed.
    if (thread_) Collect();
    file_.reset();
    givenUp_ = true;
    return {error_};
}
