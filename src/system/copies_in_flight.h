// What a process keeps about its copies in flight: the journal of its
// temporary files and the new copies not yet flushed. Held by the state
// through this header, which needs no system headers.
#pragma once

#include <memory>

class CopyJournal;
class UnsettledCopies;

class CopiesInFlight {
public:
    CopiesInFlight();
    ~CopiesInFlight();
    CopiesInFlight(CopiesInFlight&&) noexcept;
    // A state made afresh settles and closes what the old one held first.
    CopiesInFlight& operator=(CopiesInFlight&&) noexcept;

    [[nodiscard]] CopyJournal& Journal() { return *journal_; }
    [[nodiscard]] UnsettledCopies& Unsettled() { return *unsettled_; }

private:
    std::unique_ptr<CopyJournal> journal_;
    std::unique_ptr<UnsettledCopies> unsettled_;
};
