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
    Other,     // everything between the phases above, from start-up to the end
    Count
};

class PhaseClock {
public:
    using Clock = std::chrono::steady_clock;

    // Starts the clock of the start-up phase; loading is the time the
    // process took to reach its first line (DLLs, the system's set-up),
    // alreadyStarted the time since then that belongs to the start-up.
    void Enable(Clock::duration loading = {}, Clock::duration alreadyStarted = {}) {
        enabled_ = true;
        started_ = Clock::now() - alreadyStarted;
        loading_ = loading;
    }
    [[nodiscard]] bool Enabled() const { return enabled_; }
    // outermost: the time is not part of another phase's (only outermost
    // times are taken off the "other" phase).
    void Add(Phase phase, Clock::duration spent, bool outermost = true);
    // For a phase that ends elsewhere than its scope: Start() now, and
    // AddSince() with what Start() gave at its end.
    [[nodiscard]] Clock::time_point Start() const { return enabled_ ? Clock::now() : Clock::time_point{}; }
    void AddSince(Phase phase, Clock::time_point start) {
        if (enabled_) Add(phase, Clock::now() - start, depth_ == 0);
    }
    // The first operation begins: the start-up phase ends (once).
    void StartUpEnds();
    // The program was asked to close; the shutdown phase runs until Text().
    void ShutdownBegins();
    // One line per phase: name, seconds, calls; then the process's loading
    // and the whole run.
    [[nodiscard]] std::string Text() const;

    // Adds the time from its making to its end to a phase.
    class Scope {
    public:
        Scope(PhaseClock& clock, Phase phase)
            : clock_(clock.enabled_ ? &clock : nullptr),
              phase_(phase),
              outermost_(clock_ && clock_->depth_++ == 0),
              start_(clock_ ? Clock::now() : Clock::time_point{}) {}
        ~Scope() {
            if (!clock_) return;
            --clock_->depth_;
            clock_->Add(phase_, Clock::now() - start_, outermost_);
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        PhaseClock* clock_;
        Phase phase_;
        bool outermost_;
        Clock::time_point start_;
    };

private:
    bool enabled_ = false;
    bool startUpOver_ = false;
    int depth_ = 0;  // phases open now
    Clock::time_point started_{}, closing_{};
    Clock::duration loading_{}, covered_{};
    std::array<Clock::duration, static_cast<int>(Phase::Count)> spent_{};
    std::array<long long, static_cast<int>(Phase::Count)> calls_{};
};
