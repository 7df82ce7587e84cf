// The one millisecond clock of the program: elapsed times of operations,
// deadlines of prompts and waits. It counts from the start of the system and
// never jumps when the user or the network sets the wall clock.
#pragma once

#include <cstdint>

[[nodiscard]] std::uint64_t TickMilliseconds();
