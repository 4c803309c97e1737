// Loops over mesh elements spread over threads (mesh/ThreadPool). Each element is
// computed by exactly one thread with the same arithmetic as a sequential
// loop, so results do not depend on the thread count; loops whose elements
// write to shared sums stay sequential. An exception a body raises (running out
// of memory, say) stops the loop and is raised again on the calling thread.
#pragma once

#include "mesh/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>

namespace polyfold {

// The most threads parallel loops may use, read on first use:
// POLYFOLD_THREADS when it is set, else OMP_NUM_THREADS (its first value)
// when that is set; with neither, every processor the process may run on,
// and the setting follows the machine's load: a loop leaves out the
// processors that other processes keep busy at the time (never more than
// half of them). A value that is
// not a positive integer is passed over with a warning on standard error
// naming it and what is used instead.
int threadCount();
bool threadCountFollowsLoad();
// Replace the setting for the rest of the process (tests, benchmarks), with
// exactly n threads or at most n following the load; n >= 1.
void setThreadCount(int n);
void followLoadWith(int n);

// Threads for a loop of n elements: one per `minimumShare` elements, at
// least one and at most threadCount() (less the busy processors when the
// setting follows the load), so small loops run without the cost of
// starting a team.
int threadsFor(std::size_t n);

// Pieces a loop is cut into per thread: threads take the next piece when they
// finish one, so a thread the system pauses holds up little of the loop.
inline constexpr int piecesPerThread = 8;

// The first exception a loop's pieces raise, kept until every piece has
// stopped and then raised again on the calling thread; the pieces that had
// not started are skipped.
class LoopFailure {
public:
    template <typename Piece>
    void run(Piece&& piece) noexcept
    {
        if (failed_.test(std::memory_order_relaxed)) return;
        try {
            piece();
        } catch (...) {
            if (!failed_.test_and_set()) error_ = std::current_exception();
        }
    }
    void rethrow() const
    {
        if (error_) std::rethrow_exception(error_);
    }

private:
    std::atomic_flag failed_;
    std::exception_ptr error_;
};

// body(i) for i in [0, n). `weight`: what one element costs, in elements of
// a plain loop over the vertices, for loops whose elements are long walks.
template <typename Body>
void parallelFor(std::size_t n, Body&& body, std::size_t weight = 1)
{
    const int threads = threadsFor(n * weight);
    if (threads <= 1) {
        for (std::size_t i = 0; i < n; ++i) body(i);
        return;
    }
    struct Loop {
        Body& body;
        std::size_t n;
        std::size_t piece;
        LoopFailure failure;
    } loop{body, n, std::max<std::size_t>(1, n / (static_cast<std::size_t>(threads) * piecesPerThread)), {}};
    const auto pieces = static_cast<std::uint32_t>((n + loop.piece - 1) / loop.piece);
    runTasks(threads, pieces, [](void* context, std::uint32_t k) {
        Loop& l = *static_cast<Loop*>(context);
        l.failure.run([&] {
            const std::size_t end = std::min(l.n, (k + 1) * l.piece);
            for (std::size_t i = k * l.piece; i < end; ++i) l.body(i);
        });
    }, &loop);
    loop.failure.rethrow();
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
    struct Loop {
        Body& body;
        std::size_t n;
        std::size_t ranges;
        LoopFailure failure;
    } loop{body, n, std::min<std::size_t>(static_cast<std::size_t>(threads) * std::max(pieces, 1), mostTasks), {}};
    runTasks(threads, static_cast<std::uint32_t>(loop.ranges), [](void* context, std::uint32_t r) {
        Loop& l = *static_cast<Loop*>(context);
        l.failure.run([&] { l.body(l.n * r / l.ranges, l.n * (r + 1) / l.ranges); });
    }, &loop);
    loop.failure.rethrow();
}

} // namespace polyfold
