// Loops over mesh elements spread over threads (OpenMP). Each element is
// computed by exactly one thread with the same arithmetic as a sequential
// loop, so results do not depend on the thread count; loops whose elements
// write to shared sums stay sequential. Bodies must not throw.
#pragma once

#include <algorithm>
#include <cstddef>

#include <omp.h>

namespace polyfold {

// The threads parallel loops may use: POLYFOLD_THREADS when it is a positive
// integer (read on first use), otherwise every processor the process may run on.
int threadCount();
// Replaces the setting for the rest of the process (tests, benchmarks); n >= 1.
void setThreadCount(int n);

// Threads for a loop of n elements: one per `minimumShare` elements, at
// least one and at most threadCount() (and `most` when it is positive), so
// small loops run without the cost of starting a team.
int threadsFor(std::size_t n, int most = 0);

// Ends the waiting of the loops' threads for more work. Without a wait
// policy in the environment, OpenMP keeps them spinning for milliseconds
// after each loop, which takes the processors from other threads of the
// process (the software rasteriser's, right after a frame's loops); the
// next loop starts them again. Not to be called from inside a loop.
void releaseWaitingThreads();

// Pieces a loop is cut into per thread: threads take the next piece when they
// finish one, so a thread the system pauses holds up little of the loop.
inline constexpr int piecesPerThread = 8;

// body(i) for i in [0, n), on at most `mostThreads` threads when it is
// positive (loops that share the processors with other threads of the
// process: a team waits for its slowest thread).
template <typename Body>
void parallelFor(std::size_t n, Body&& body, int mostThreads = 0)
{
    const int threads = threadsFor(n, mostThreads);
    if (threads <= 1) {
        for (std::size_t i = 0; i < n; ++i) body(i);
        return;
    }
    const long long count = static_cast<long long>(n);
    const long long piece = std::max<long long>(1, count / (static_cast<long long>(threads) * piecesPerThread));
#pragma omp parallel for schedule(dynamic, piece) num_threads(threads)
    for (long long i = 0; i < count; ++i) body(static_cast<std::size_t>(i));
}

// body(begin, end) over consecutive ranges covering [0, n), each range on one
// thread: `pieces` ranges per thread (one for loops whose cost per range does
// not shrink with its length), for loops that keep scratch space per range.
template <typename Body>
void parallelForRanges(std::size_t n, Body&& body, int pieces = piecesPerThread)
{
    const int threads = threadsFor(n);
    if (threads <= 1) {
        body(std::size_t{0}, n);
        return;
    }
    const long long ranges = static_cast<long long>(threads) * pieces;
#pragma omp parallel for schedule(dynamic, 1) num_threads(threads)
    for (long long r = 0; r < ranges; ++r)
        body(n * static_cast<std::size_t>(r) / static_cast<std::size_t>(ranges),
             n * static_cast<std::size_t>(r + 1) / static_cast<std::size_t>(ranges));
}

} // namespace polyfold
