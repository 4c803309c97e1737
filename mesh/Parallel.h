// Loops over mesh elements spread over threads (OpenMP). Each element is
// computed by exactly one thread with the same arithmetic as a sequential
// loop, so results do not depend on the thread count; loops whose elements
// write to shared sums stay sequential. Bodies must not throw.
#pragma once

#include <cstddef>

#include <omp.h>

namespace polyfold {

// The threads parallel loops may use: POLYFOLD_THREADS when it is a positive
// integer (read on first use), otherwise every processor the process may run on.
int threadCount();
// Replaces the setting for the rest of the process (tests, benchmarks); n >= 1.
void setThreadCount(int n);

// Threads for a loop of n elements: one per `minimumShare` elements, at
// least one and at most threadCount(), so small loops run without the cost of
// starting a team.
int threadsFor(std::size_t n);

// body(i) for i in [0, n).
template <typename Body>
void parallelFor(std::size_t n, Body&& body)
{
    const int threads = threadsFor(n);
    if (threads <= 1) {
        for (std::size_t i = 0; i < n; ++i) body(i);
        return;
    }
    const long long count = static_cast<long long>(n);
#pragma omp parallel for schedule(static) num_threads(threads)
    for (long long i = 0; i < count; ++i) body(static_cast<std::size_t>(i));
}

// body(begin, end) once per thread over consecutive ranges covering [0, n),
// for loops that keep scratch space per range.
template <typename Body>
void parallelForRanges(std::size_t n, Body&& body)
{
    const int threads = threadsFor(n);
    if (threads <= 1) {
        body(std::size_t{0}, n);
        return;
    }
#pragma omp parallel num_threads(threads)
    {
        const std::size_t t = static_cast<std::size_t>(omp_get_thread_num());
        const std::size_t team = static_cast<std::size_t>(omp_get_num_threads());
        body(n * t / team, n * (t + 1) / team);
    }
}

} // namespace polyfold
