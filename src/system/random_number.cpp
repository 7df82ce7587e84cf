#include "system/random_number.h"

#include <windows.h>

#include <mutex>
#include <random>

#include "system/tick_clock.h"

namespace {

// Seeded once per process from the system's entropy and the clock (either
// alone may be weak); drawn from under a lock, as copies may run on threads.
struct Source {
    std::mutex lock;
    std::mt19937 generator{std::random_device{}() ^ static_cast<unsigned>(TickMilliseconds())};
};

Source& TheSource() {
    static Source source;
    return source;
}

}  // namespace

std::uint32_t RandomNumber() {
    Source& source = TheSource();
    std::lock_guard guard(source.lock);
    return source.generator();
}

int RandomNumberBetween(int low, int high) {
    Source& source = TheSource();
    std::lock_guard guard(source.lock);
    return std::uniform_int_distribution<int>(low, high)(source.generator);
}
