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

struct FlushShare {
    UnsettledCopies::Batch* batch;
    std::vector<FileStatus>* flushed;
    std::size_t first, step;
};

void FlushEvery(const FlushShare& share) {
    for (std::size_t i = share.first; i < share.batch->copies.size(); i += share.step)
        (*share.flushed)[i] = FlushToDisk(share.batch->copies[i].file.get());
}

DWORD WINAPI FlushOnThread(void* share) {
    FlushEvery(*static_cast<FlushShare*>(share));
    return 0;
}

// Each copy's data to the disk, several at once where asked: a flush waits
// for the disk, which takes several at a time.
std::vector<FileStatus> FlushAll(UnsettledCopies::Batch& batch) {
    std::vector<FileStatus> flushed(batch.copies.size());
    const std::size_t helpers = static_cast<std::size_t>(batch.flushers - 1);
    std::vector<FlushShare> shares;
    shares.reserve(helpers);
    std::vector<UniqueKernelObject> threads;
    for (std::size_t t = 0; t < helpers && t + 1 < batch.copies.size(); ++t) {
        shares.push_back(FlushShare{&batch, &flushed, t + 1, helpers + 1});
        UniqueKernelObject thread(CreateThread(nullptr, 64 * 1024, FlushOnThread, &shares.back(),
                                               STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
        if (!thread) {
            shares.pop_back();
            break;
        }
        threads.push_back(std::move(thread));
    }
    // This thread takes the first share, and those of threads not to be had.
    const std::size_t step = shares.size() + 1;
    for (std::size_t i = 0; i < batch.copies.size(); ++i) {
        const bool mine = i % (helpers + 1) == 0 || i % (helpers + 1) >= step;
        if (mine) flushed[i] = FlushToDisk(batch.copies[i].file.get());
    }
    for (const UniqueKernelObject& thread : threads) WaitForSingleObject(thread.get(), INFINITE);
    return flushed;
}

void SettleBatch(UnsettledCopies::Batch& batch) {
    const std::vector<FileStatus> flushed = FlushAll(batch);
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
    flight_.flushers = flushers_;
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
    flight_.flushers = flushers_;
    copies_.clear();
    SettleBatch(flight_);
    for (Failure& f : Collect()) failures.push_back(std::move(f));
    return failures;
}
