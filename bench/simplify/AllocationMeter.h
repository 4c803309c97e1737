// Live and peak heap bytes of this process, counted by replacing the global
// operator new and delete (benchmark executables only).
#pragma once

#include <cstddef>

namespace polyfold::bench {

std::size_t liveHeapBytes();
std::size_t peakHeapBytes();
// Restarts the peak at the current live count.
void resetHeapPeak();

} // namespace polyfold::bench
