/*
 * Owns the journal and the unflushed copies through pointers, and replaces both in a fixed order
 * on assignment.
 */
#include "system/copies_in_flight.h"

#include "system/copy_journal.h"
#include "system/unsettled_copies.h"

CopiesInFlight::CopiesInFlight()
    : journal_(std::make_unique<CopyJournal>()), unsettled_(std::make_unique<UnsettledCopies>()) {}
// Defined here, where both pointed-to types are complete, as unique_ptr needs for deletion.
CopiesInFlight::~CopiesInFlight() = default;
CopiesInFlight::CopiesInFlight(CopiesInFlight&&) noexcept = default;

CopiesInFlight& CopiesInFlight::operator=(CopiesInFlight&& other) noexcept {
    if (this == &other) return *this;
    // The copies go to the disk before their journal is closed.
    unsettled_ = std::move(other.unsettled_);
    journal_ = std::move(other.journal_);
    // Journal() and Unsettled() dereference without a check.
    other.journal_ = std::make_unique<CopyJournal>();
    other.unsettled_ = std::make_unique<UnsettledCopies>();
    return *this;
}
