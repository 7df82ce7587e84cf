#include "system/unsettled_copies.h"

#include <utility>

#include "system/open_file.h"
#include "system/text_helpers.h"
#include "system/write_behind.h"

namespace {
constexpr long long kDay = 24LL * 3600 * 10'000'000;
}  // namespace

LARGE_INTEGER UnsettledTime(LARGE_INTEGER settled) {
    LARGE_INTEGER t = settled;
    t.QuadPart = settled.QuadPart > kDay ? settled.QuadPart - kDay : settled.QuadPart / 2;
    return t;
}

namespace {

void SettleBatch(UnsettledCopies::Batch& batch) {
    std::vector<FileStatus> flushed;
    flushed.reserve(batch.copies.size());
    for (UnsettledCopies::Copy& c : batch.copies) flushed.push_back(FlushToDisk(c.file.get()));
    for (std::size_t i = 0; i < batch.copies.size(); ++i) {
        UnsettledCopies::Copy& c = batch.copies[i];
        FileStatus status = flushed[i];
        if (status) {
            SetFileInformationByHandle(c.file.get(), FileBasicInfo, &c.settled, sizeof c.settled);
            status = CloseFile(c.file);
        }
        if (!status) {
            // A new file whose data did not reach the disk: it goes, so
            // that the next run copies it again.
            c.file.reset();
            (void)DeleteFilePlain(c.path);
            batch.failures.push_back({c.path, status});
            continue;
        }
        if (c.late != 0) (void)WriteAttributes(c.path, c.late);
    }
}

DWORD WINAPI SettleOnThread(void* batch) {
    SettleBatch(*static_cast<UnsettledCopies::Batch*>(batch));
    return 0;
}

}  // namespace

void UnsettledCopies::Add(UniqueFileHandle file, std::wstring path, const FILE_BASIC_INFO& settled,
                          DWORD lateAttributes) {
    held_.insert(UpperCase(path));
    copies_.push_back(Copy{std::move(file), std::move(path), settled, lateAttributes});
}

bool UnsettledCopies::Holds(std::wstring_view path) const {
    return !held_.empty() && held_.contains(UpperCase(path));
}

std::vector<UnsettledCopies::Failure> UnsettledCopies::Collect() {
    if (thread_) {
        WaitForSingleObject(thread_.get(), INFINITE);
        thread_.reset();
    }
    for (const Copy& c : flight_.copies) held_.erase(UpperCase(c.path));
    std::vector<Failure> failures = std::move(flight_.failures);
    flight_ = Batch{};
    return failures;
}

std::vector<UnsettledCopies::Failure> UnsettledCopies::SettleInBackground() {
    std::vector<Failure> failures = Collect();
    flight_.copies = std::move(copies_);
    copies_.clear();
    thread_.reset(CreateThread(nullptr, 64 * 1024, SettleOnThread, &flight_, STACK_SIZE_PARAM_IS_A_RESERVATION,
                               nullptr));
    // No thread to be had: settled here and now.
    if (!thread_) SettleBatch(flight_);
    return failures;
}

std::vector<UnsettledCopies::Failure> UnsettledCopies::Settle() {
    std::vector<Failure> failures = Collect();
    flight_.copies = std::move(copies_);
    copies_.clear();
    SettleBatch(flight_);
    for (Failure& f : Collect()) failures.push_back(std::move(f));
    return failures;
}
