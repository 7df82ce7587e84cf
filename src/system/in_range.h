// Whether low <= value <= high; the drop handler tests drop points with it.
#pragma once

[[nodiscard]] constexpr bool InRange(int value, int low, int high) { return low <= value && value <= high; }
