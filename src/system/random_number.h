// The one source of random numbers, for names that must not meet a file
// already there: temporary copies, shred and recycle names, retry scripts.
#pragma once

#include <cstdint>

[[nodiscard]] std::uint32_t RandomNumber();
// A number from `low` to `high`, both included.
[[nodiscard]] int RandomNumberBetween(int low, int high);
