#include "system/phase_clock.h"

#include <cstdio>

namespace {

constexpr const char* kPhaseNames[] = {"start-up", "preview",   "listing", "open",  "read",     "write",
                                       "set-times", "close",    "display", "report", "shutdown"};
static_assert(std::size(kPhaseNames) == static_cast<std::size_t>(Phase::Count));

}  // namespace

void PhaseClock::Add(Phase phase, Clock::duration spent) {
    if (!enabled_) return;
    spent_[static_cast<int>(phase)] += spent;
    ++calls_[static_cast<int>(phase)];
}

void PhaseClock::StartUpEnds() {
    if (!enabled_ || startUpOver_) return;
    startUpOver_ = true;
    Add(Phase::StartUp, Clock::now() - started_);
}

void PhaseClock::ShutdownBegins() {
    if (enabled_ && closing_ == Clock::time_point{}) closing_ = Clock::now();
}

std::string PhaseClock::Text() const {
    auto spent = spent_;
    auto calls = calls_;
    if (closing_ != Clock::time_point{}) {
        spent[static_cast<int>(Phase::Shutdown)] += Clock::now() - closing_;
        ++calls[static_cast<int>(Phase::Shutdown)];
    }
    std::string text;
    for (int i = 0; i < static_cast<int>(Phase::Count); ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "%s %.4f %lld\n", kPhaseNames[i],
                      std::chrono::duration<double>(spent[i]).count(), calls[i]);
        text += line;
    }
    return text;
}
