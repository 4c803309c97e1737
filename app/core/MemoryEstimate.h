// Commands whose output size follows from their settings refuse up front
// when it cannot fit, instead of running into the limit part way.
#pragma once

#include <cstdint>
#include <string>

namespace polyfold {

// Throws std::runtime_error naming `what`, the estimate and the memory
// available when `bytes` exceed it; does nothing when the memory available
// cannot be read.
void requireMemoryFor(const std::string& what, std::uint64_t bytes);

} // namespace polyfold
