// How every tool in the side-by-side benchmark is timed: each repetition
// starts from a copy of the input made outside the timed region, and the
// figure reported is the median. Header-only and standard C++17, so the peer
// programs compiled outside the project's build use the same code.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace polyfold::bench {

// Milliseconds of `repeat` runs of `operation` on fresh copies of `input`;
// `last` holds the mesh of the last run.
template <typename Mesh, typename Operation>
std::vector<double> timeOnFreshCopies(const Mesh& input, int repeat, Operation&& operation, Mesh& last)
{
    std::vector<double> ms;
    for (int r = 0; r < repeat; ++r) {
        last = input;
        const auto start = std::chrono::steady_clock::now();
        operation(last);
        const auto stop = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
    }
    return ms;
}

// The median of a non-empty list: the middle value, or the mean of the two middle values.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

} // namespace polyfold::bench
