// How often a window shows what a running operation reports. An operation
// reports per file and per block, thousands of times a second; a person
// reads a status line a few times a second at most. A change is shown at
// once when nothing was shown for an interval, and otherwise held back and
// shown by a timer at the end of the interval, so that the last word of an
// operation always appears.
#pragma once

#include <chrono>

class DisplayPace {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kInterval{50};

    explicit DisplayPace(std::chrono::milliseconds interval = kInterval) : interval_(interval) {}

    // True when a change may be shown at `now`; it then counts as shown.
    bool Due(Clock::time_point now) {
        if (shownOnce_ && now - lastShown_ < interval_) return false;
        Shown(now);
        return true;
    }
    void Shown(Clock::time_point now) {
        shownOnce_ = true;
        lastShown_ = now;
    }

private:
    std::chrono::milliseconds interval_;
    bool shownOnce_ = false;
    Clock::time_point lastShown_{};
};
