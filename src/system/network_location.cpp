#include "system/network_location.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "system/host.h"
#include "system/path_text.h"
#include "system/paths.h"
#include "system/special_folders.h"
#include "system/text_helpers.h"

namespace {

constexpr wchar_t kOnThisComputer[] = L"LAN location is on this computer: ";
constexpr wchar_t kContinue[] = L"Continue ?";
constexpr wchar_t kWaitText[] = L"WAIT..test LAN location: ";
constexpr wchar_t kNotReady[] = L"LAN location not ready or denied: ";

// Asks IsDirectory on a helper thread, so that a server that does not answer
// cannot freeze the window: the caller pumps messages while it waits, and
// gives up on a break or at the deadline, if there is one. An abandoned query finishes (or
// dies with the process) on its own; it only touches its shared state.
std::optional<bool> IsDirectoryBounded(const std::wstring& path, Host& host, const bool& breakFlag,
                                       std::optional<std::chrono::steady_clock::time_point> deadline) {
    struct Shared {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<bool> result;
    };
    auto shared = std::make_shared<Shared>();
    try {
        std::thread([shared, path] {
            const bool isDirectory = IsDirectory(path);
            std::lock_guard lock(shared->mutex);
            shared->result = isDirectory;
            shared->done.notify_one();
        }).detach();
    } catch (const std::system_error&) {
        return IsDirectory(path);  // no thread to spare: ask directly, unbounded
    }

    for (;;) {
        {
            std::unique_lock lock(shared->mutex);
            auto slice = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
            if (deadline) slice = std::min(*deadline, slice);
            if (shared->done.wait_until(lock, slice, [&] { return shared->result.has_value(); })) {
                return shared->result;
            }
        }
        if (deadline && std::chrono::steady_clock::now() >= *deadline) return std::nullopt;
        host.ProcessMessages();
        if (breakFlag) return std::nullopt;
    }
}

}  // namespace

std::wstring ShareOfUncPath(std::wstring_view path) {
    const std::wstring p = AddTrailingBackslash(path);
    int seen = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (p[i] == L'\\' && ++seen == 4) return p.substr(0, i);
    }
    return {};
}

bool IsOnComputer(std::wstring_view path, std::wstring_view computer) {
    // A plain prefix test, as users know it: PC also matches \\PC2\... An
    // unknown computer name must not make every share "this computer".
    return !computer.empty() && StartsWithNoCase(path, L"\\\\" + std::wstring(computer));
}

NetworkLocationState TestNetworkLocation(std::wstring_view path, Host& host, bool& breakFlag, unsigned timeoutMs,
                                         bool* timedOut, std::wstring_view unattendedNote) {
    const auto policed = [unattendedNote](Question question) {
        if (!unattendedNote.empty()) question.ClosesUnattendedWith(kAnswerCancel).NamedInNoteAs(unattendedNote);
        return question;
    };
    if (timedOut) *timedOut = false;
    if (path.size() < 2 || path[0] != L'\\' || path[1] != L'\\') return NotNetwork;

    if (IsOnComputer(path, ComputerName())) {
        std::wstring question = kOnThisComputer;
        question += L"\r\n\r\n";
        question += path;
        question += L"\r\n\r\n";
        question += kContinue;
        if (host.Ask(policed(QuestionBox(question, kStyleOkCancelExclamation))) != kAnswerOk) {
            breakFlag = true;
            return Unreachable;
        }
    }

    host.ShowWait(std::wstring(kWaitText) + std::wstring(path));
    std::optional<std::chrono::steady_clock::time_point> deadline;
    if (timeoutMs != kNetworkTestNoTimeout) {
        deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    }
    NetworkLocationState result = Unreachable;
    const std::optional<bool> folder = IsDirectoryBounded(std::wstring(path), host, breakFlag, deadline);
    if (folder.value_or(false)) {
        result = Reachable;
    } else {
        const std::wstring share = ShareOfUncPath(path);
        // A break or a timeout on the folder itself leaves the share untested.
        const std::optional<bool> shareFolder =
            folder.has_value() && !share.empty() ? IsDirectoryBounded(share, host, breakFlag, deadline)
                                                 : std::optional<bool>(false);
        const bool outOfTime = !breakFlag && (!folder.has_value() || !shareFolder.has_value());
        if (timedOut) *timedOut = outOfTime;
        if (shareFolder.value_or(false)) {
            result = ShareOnly;
        } else if (!breakFlag && !(outOfTime && timedOut)) {
            host.Ask(policed(InfoBox(std::wstring(kNotReady) + share)));
        }
    }
    host.CloseWait();
    return result;
}
