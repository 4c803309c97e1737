// Loops whose pieces each produce a part of an ordered result: [0, n) is cut
// into numbered consecutive chunks, each chunk writes its own slot, and the
// slots are joined in chunk order afterwards. The result is the one a single
// loop over [0, n) gives, whatever the number of chunks or threads.
#pragma once

#include "mesh/Parallel.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

namespace polyfold {

// [0, n) in `count` consecutive chunks; chunk c is [begin(c), end(c)).
struct Chunking {
    std::size_t n = 0;
    std::size_t count = 1;
    std::size_t begin(std::size_t c) const { return n * c / count; }
    std::size_t end(std::size_t c) const { return n * (c + 1) / count; }
};

// piecesPerThread chunks per thread the loop would get (one chunk when it
// runs on one thread), at most one per element. `weight` as for parallelFor.
inline Chunking chunksFor(std::size_t n, std::size_t weight = 1)
{
    const int threads = threadsFor(n * weight);
    return {n, threads <= 1 ? std::size_t{1}
                            : std::min<std::size_t>({static_cast<std::size_t>(threads) * piecesPerThread, mostTasks,
                                                     std::max<std::size_t>(n, 1)})};
}

// body(c, begin, end) for every chunk, each on one thread; an exception a
// body raises stops the loop and is raised again on the calling thread.
// `weight`: what one element costs, as for parallelFor.
template <typename Body>
void parallelForChunks(const Chunking& chunks, Body&& body, std::size_t weight = 1)
{
    const int threads = threadsFor(chunks.n * weight);
    if (chunks.count <= 1 || threads <= 1) {
        for (std::size_t c = 0; c < chunks.count; ++c) body(c, chunks.begin(c), chunks.end(c));
        return;
    }
    struct Loop {
        Body& body;
        const Chunking& chunks;
        LoopFailure failure;
    } loop{body, chunks, {}};
    runTasks(threads, static_cast<std::uint32_t>(chunks.count), [](void* context, std::uint32_t c) {
        Loop& l = *static_cast<Loop*>(context);
        l.failure.run([&] { l.body(std::size_t{c}, l.chunks.begin(c), l.chunks.end(c)); });
    }, &loop);
    loop.failure.rethrow();
}

// body(p) for p in [0, pieces), for a few pieces that are each a large job:
// a thread per piece, up to threadCount(); exceptions as above.
template <typename Body>
void parallelForPieces(std::size_t pieces, Body&& body)
{
    const int threads = static_cast<int>(std::min<std::size_t>(pieces, static_cast<std::size_t>(threadCount())));
    if (threads <= 1) {
        for (std::size_t p = 0; p < pieces; ++p) body(p);
        return;
    }
    struct Loop {
        Body& body;
        LoopFailure failure;
    } loop{body, {}};
    runTasks(threads, static_cast<std::uint32_t>(pieces), [](void* context, std::uint32_t p) {
        Loop& l = *static_cast<Loop*>(context);
        l.failure.run([&] { l.body(std::size_t{p}); });
    }, &loop);
    loop.failure.rethrow();
}

// out becomes a copy of `in`, its elements copied on every core (so its new
// pages are first touched by the threads that fill them).
template <typename Array>
void copyInParallel(Array& out, const Array& in)
{
    using T = typename Array::value_type;
    static_assert(std::is_trivially_copyable_v<T>);
    out.resize(in.size());
    const Chunking chunks = chunksFor(in.size());
    parallelForChunks(chunks, [&](std::size_t, std::size_t begin, std::size_t end) {
        if (end > begin) std::memcpy(out.data() + begin, in.data() + begin, (end - begin) * sizeof(T));
    });
}

// The parts joined in order into one array, copied on every core.
template <typename Out, typename Part>
void joinInOrder(const std::vector<Part>& parts, Out& out)
{
    std::vector<std::size_t> offset(parts.size() + 1, 0);
    for (std::size_t c = 0; c < parts.size(); ++c) offset[c + 1] = offset[c] + parts[c].size();
    out.resize(offset.back());
    using T = typename Out::value_type;
    static_assert(std::is_trivially_copyable_v<T>);
    T* target = out.data();
    parallelForChunks(Chunking{offset.back(), parts.size()}, [&](std::size_t c, std::size_t, std::size_t) {
        if (!parts[c].empty()) std::memcpy(target + offset[c], parts[c].data(), parts[c].size() * sizeof(T));
    });
}

// How many i in [0, n) satisfy test(i), counted per chunk on every core.
template <typename Test>
int countInChunks(std::size_t n, Test&& test)
{
    const Chunking chunks = chunksFor(n);
    std::vector<int> counts(chunks.count, 0);
    parallelForChunks(chunks, [&](std::size_t c, std::size_t begin, std::size_t end) {
        int count = 0;
        for (std::size_t i = begin; i < end; ++i) count += test(i) ? 1 : 0;
        counts[c] = count;
    });
    int total = 0;
    for (const int count : counts) total += count;
    return total;
}

// counts[i] becomes the sum of the original counts[0, i), for an array whose
// last entry is the total's place (its own value is not read).
template <typename Int>
void exclusivePrefixSum(std::span<Int> counts)
{
    if (counts.empty()) return;
    const std::size_t n = counts.size() - 1;
    const Chunking chunks = chunksFor(n);
    std::vector<Int> chunkSum(chunks.count + 1, 0);
    parallelForChunks(chunks, [&](std::size_t c, std::size_t begin, std::size_t end) {
        Int sum = 0;
        for (std::size_t i = begin; i < end; ++i) sum += counts[i];
        chunkSum[c + 1] = sum;
    });
    for (std::size_t c = 0; c < chunks.count; ++c) chunkSum[c + 1] += chunkSum[c];
    parallelForChunks(chunks, [&](std::size_t c, std::size_t begin, std::size_t end) {
        Int sum = chunkSum[c];
        for (std::size_t i = begin; i < end; ++i) {
            const Int v = counts[i];
            counts[i] = sum;
            sum += v;
        }
    });
    counts[n] = chunkSum[chunks.count];
}

} // namespace polyfold
