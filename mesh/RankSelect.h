// The element of a given rank in the ascending order of an array, found
// without reordering it: a radix selection over the bits of the values, each
// pass counting on every core. The value is the one std::nth_element puts at
// that rank (equal values, such as -0 and +0, compare equal), whatever the
// thread count. Values must not be NaN.
#pragma once

#include <cstddef>
#include <span>

namespace polyfold {

// out[i] = the value of rank ranks[i]; every rank < values.size(). The ranks
// share the passes over the values.
void valuesAtRanks(std::span<const double> values, std::span<const std::size_t> ranks, std::span<double> out);
void valuesAtRanks(std::span<const float> values, std::span<const std::size_t> ranks, std::span<float> out);

} // namespace polyfold
