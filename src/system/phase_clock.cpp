/*
 * Sums time and calls per phase and prints them as text. Scope and AddSince feed Add; Text works
 * on copies, to which it adds the shutdown still running and the uncovered rest, so calling it
 * leaves the sums unchanged.
 */
#include "system/phase_clock.h"

#include <cstdio>

namespace {

// Indexed by the value of Phase, so the order must follow the enum; the assertion checks only the
// count.
constexpr const char* kPhaseNames[] = {"start-up", "preview",   "listing", "open",  "read",     "write",
                                       "set-times", "close",    "display", "report", "shutdown", "other"};
static_assert(std::size(kPhaseNames) == static_cast<std::size_t>(Phase::Count));

}  // namespace

void PhaseClock::Add(Phase phase, Clock::duration spent, bool outermost) {
    if (!enabled_) return;
    spent_[static_cast<int>(phase)] += spent;
    ++calls_[static_cast<int>(phase)];
    // A display of 2 s inside a preview of 5 s adds 5 s here, not 7.
    if (outermost) covered_ += spent;
}

void PhaseClock::StartUpEnds() {
    if (!enabled_ || startUpOver_) return;
    startUpOver_ = true;
    Add(Phase::StartUp, Clock::now() - started_);
}

void PhaseClock::ShutdownBegins() {
    // A zero time point means not closing yet, so the first call counts and later ones change
    // nothing.
    if (enabled_ && closing_ == Clock::time_point{}) closing_ = Clock::now();
}

std::string PhaseClock::Text() const {
    const Clock::time_point now = Clock::now();
    auto spent = spent_;
    auto calls = calls_;
    Clock::duration covered = covered_;
    if (closing_ != Clock::time_point{}) {
        spent[static_cast<int>(Phase::Shutdown)] += now - closing_;
        ++calls[static_cast<int>(Phase::Shutdown)];
        covered += now - closing_;
    }
    const Clock::duration whole = now - started_;
    // With 10 s in all and 8 s covered, 2 s remain; the result never goes below zero.
    spent[static_cast<int>(Phase::Other)] = whole > covered ? whole - covered : Clock::duration{};
    calls[static_cast<int>(Phase::Other)] = 1;
    std::string text;
    for (int i = 0; i < static_cast<int>(Phase::Count); ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "%s %.4f %lld\n", kPhaseNames[i],
                      std::chrono::duration<double>(spent[i]).count(), calls[i]);
        text += line;
    }
    char line[96];
    std::snprintf(line, sizeof line, "loading %.4f 1\nwhole %.4f 1\n", std::chrono::duration<double>(loading_).count(),
                  std::chrono::duration<double>(whole).count());
    return text + line;
}
