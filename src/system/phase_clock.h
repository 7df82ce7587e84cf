// Where the time of a run goes: seconds and calls per phase, summed over the
// process. Off unless the benchmarks ask for it (FENDRA_PHASE_LOG names the
// file that gets the figures when the program ends); when off, a measurement
// costs one test of a flag and nothing the user sees changes.
#pragma once

#include <array>
#include <chrono>
#include <string>

enum class Phase : int {
    StartUp,   // program start until the first operation
    Preview,   // whole previews (their display calls included)
    Listing,   // reading folders within the previews
    Open,      // opening source and temporary target
    Read,
    Write,
    SetTimes,  // dates and attributes of the copies
    Close,     // flush, close and rename into place
    Display,   // status texts, progress bar, wait window, message pumping
    Report,    // report file and usage log
    Shutdown,  // close request until the program ends
    Count
};

class PhaseClock {
public:
    using Clock = std::chrono::steady_clock;

    // Starts the clock of the start-up phase.
    void Enable() {
        enabled_ = true;
        started_ = Clock::now();
    }
    [[nodiscard]] bool Enabled() const { return enabled_; }
    void Add(Phase phase, Clock::duration spent);
    // For a phase that ends elsewhere than its scope: Start() now, and
    // AddSince() with what Start() gave at its end.
    [[nodiscard]] Clock::time_point Start() const { return enabled_ ? Clock::now() : Clock::time_point{}; }
    void AddSince(Phase phase, Clock::time_point start) {
        if (enabled_) Add(phase, Clock::now() - start);
    }
    // The first operation begins: the start-up phase ends (once).
    void StartUpEnds();
    // The program was asked to close; the shutdown phase runs until Text().
    void ShutdownBegins();
    // One line per phase: name, seconds, calls.
    [[nodiscard]] std::string Text() const;

    // Adds the time from its making to its end to a phase.
    class Scope {
    public:
        Scope(PhaseClock& clock, Phase phase)
            : clock_(clock.enabled_ ? &clock : nullptr), phase_(phase), start_(clock_ ? Clock::now() : Clock::time_point{}) {}
        ~Scope() {
            if (clock_) clock_->Add(phase_, Clock::now() - start_);
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        PhaseClock* clock_;
        Phase phase_;
        Clock::time_point start_;
    };

private:
    bool enabled_ = false;
    bool startUpOver_ = false;
    Clock::time_point started_{}, closing_{};
    std::array<Clock::duration, static_cast<int>(Phase::Count)> spent_{};
    std::array<long long, static_cast<int>(Phase::Count)> calls_{};
};
