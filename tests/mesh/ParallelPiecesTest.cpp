// The chunked loops, prefix sums, rank selection and line-graph filling give
// what their one-thread definitions give, on one thread and on several.
#include "mesh/KeySort.h"
#include "mesh/LineGraph.h"
#include "mesh/ParallelChunks.h"
#include "mesh/RankSelect.h"
#include "tests/support/ThreadSetting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <bit>
#include <cstdint>
#include <limits>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

// One thread gives the serial path; 3 does not divide the element counts used here evenly, and 8
// gives more threads than the smallest ranges have elements.
constexpr int kThreadCounts[] = {1, 3, 8};

TEST(ParallelChunks, ChunksCoverTheRangeInOrder)
{
    ThreadSetting restore;
    for (const int threads : kThreadCounts) {
        setThreadCount(threads);
        // Covers an empty range, one with very few elements and one large enough to be worth
        // splitting.
        for (const std::size_t n : {std::size_t{0}, std::size_t{5}, std::size_t{100000}}) {
            const Chunking chunks = chunksFor(n);
            std::vector<std::vector<std::size_t>> parts(chunks.count);
            parallelForChunks(chunks, [&](std::size_t c, std::size_t begin, std::size_t end) {
                // A chunk appends to its own list, so no lock is needed. Joining the lists by
                // chunk number must give 0 to n - 1; a gap, an overlap or chunks numbered out of
                // order would show.
                for (std::size_t i = begin; i < end; ++i) parts[c].push_back(i);
            });
            std::vector<std::size_t> joined;
            joinInOrder(parts, joined);
            std::vector<std::size_t> expected(n);
            std::iota(expected.begin(), expected.end(), std::size_t{0});
            EXPECT_EQ(joined, expected) << n << " elements, " << threads << " threads";
        }
    }
}

// A body that throws stops the loop; the exception reaches the caller on
// every thread count instead of ending the process.
TEST(ParallelChunks, AnExceptionOfABodyReachesTheCaller)
{
    ThreadSetting restore;
    for (const int threads : kThreadCounts) {
        setThreadCount(threads);
        // Chunk 0 exists however the range is split, so the throw does not depend on the thread
        // count. The exception must also arrive with its own type.
        EXPECT_THROW(parallelForChunks(chunksFor(100000),
                                       [](std::size_t c, std::size_t, std::size_t) {
                                           if (c == 0) throw std::runtime_error("chunk");
                                       }),
                     std::runtime_error);
        EXPECT_THROW(parallelForPieces(4,
                                       [](std::size_t p) {
                                           // The last piece throws, so on one thread the others
                                           // have already run by then.
                                           if (p == 3) throw std::runtime_error("piece");
                                       }),
                     std::runtime_error);
    }
}

TEST(ParallelChunks, ExclusivePrefixSumOfKnownCounts)
{
    ThreadSetting restore;
    for (const int threads : kThreadCounts) {
        setThreadCount(threads);
        std::vector<int> counts = {3, 0, 2, 5, 7};  // the last is the total's place
        // Each place receives the sum of the counts before it, and the last place the total: 3 + 0
        // + 2 + 5 = 10. The 7 stored there is overwritten and must not be added.
        exclusivePrefixSum(std::span<int>(counts));
        EXPECT_EQ(counts, (std::vector<int>{0, 3, 3, 5, 10}));
        const std::size_t n = 200000;
        std::vector<long long> large(n + 1);
        // The last place, large[n], stays 0 and receives the total, 599994 for this pattern. Sums
        // that start in the middle of the range need the total of what lies before them, which a
        // mistake at a chunk border would spoil.
        for (std::size_t i = 0; i < n; ++i) large[i] = static_cast<long long>(i % 7);
        std::vector<long long> expected(n + 1, 0);
        for (std::size_t i = 0; i < n; ++i) expected[i + 1] = expected[i] + large[i];
        exclusivePrefixSum(std::span<long long>(large));
        EXPECT_EQ(large, expected) << threads << " threads";
    }
}

// Arrays that send the selection through every path: few values, all equal,
// signed zeros, values clustered so that many digits are shared, and wide
// spreads of magnitudes.
template <typename T>
std::vector<std::pair<std::string, std::vector<T>>> selectionCases()
{
    // A fixed seed makes the arrays repeat from run to run. None of the cases may hold a NaN,
    // since std::sort cannot place one and the expected order would mean nothing.
    std::mt19937 random(5);
    std::vector<std::pair<std::string, std::vector<T>>> cases;
    cases.push_back({"few", {T(3), T(-1), T(2), T(-1), T(0)}});
    cases.push_back({"equal", std::vector<T>(50000, T(0.25))});
    std::vector<T> zeros;
    // Two thirds of the entries are zeros of either sign; the others run from -2 to 2, so the
    // zeros sit in the middle of the sorted order.
    for (int i = 0; i < 30000; ++i) zeros.push_back(i % 3 == 0 ? T(-0.0) : i % 3 == 1 ? T(0.0) : T(i % 5) - T(2));
    cases.push_back({"signedZeros", zeros});
    std::vector<T> clustered;
    // These values have the same sign and leading bits, and differ only further down.
    std::uniform_real_distribution<double> near(0.999, 1.0);
    for (int i = 0; i < 200000; ++i) clustered.push_back(static_cast<T>(near(random)));
    cases.push_back({"clusteredNearOne", clustered});
    std::vector<T> spread;
    // Here the exponent is normally distributed, not the value: magnitudes spread over many powers
    // of two, with alternating signs.
    std::normal_distribution<double> exponent(0.0, 10.0);
    for (int i = 0; i < 100000; ++i)
        spread.push_back(static_cast<T>((i % 2 ? -1.0 : 1.0) * std::pow(2.0, exponent(random))));
    spread.push_back(std::numeric_limits<T>::infinity());
    spread.push_back(-std::numeric_limits<T>::infinity());
    // The smallest positive value has to rank above zero and below the other positive numbers,
    // which fails if tiny numbers are flushed to zero.
    spread.push_back(std::numeric_limits<T>::denorm_min());
    cases.push_back({"spreadWithInfinities", spread});
    return cases;
}

// Sorts a copy with std::sort and takes the value at each zero-based rank as the expected answer.
// The comparison is by value, so -0.0 and 0.0 count as equal here; the bit test below covers their
// signs.
template <typename T>
void expectSelectionMatchesSorting()
{
    ThreadSetting restore;
    for (const auto& [name, values] : selectionCases<T>()) {
        std::vector<T> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = values.size();
        // Small arrays make ranks coincide: for the 5 values of "few" they are 0, 0, 2, 4, 4, so
        // repeated ranks are asked for too. The expected values are then -1, -1, 0, 3, 3.
        const std::vector<std::size_t> ranks = {0, n / 10, n / 2, n - n / 5, n - 1};
        for (const int threads : kThreadCounts) {
            setThreadCount(threads);
            std::vector<T> found(ranks.size());
            valuesAtRanks(std::span<const T>(values), ranks, found);
            for (std::size_t i = 0; i < ranks.size(); ++i)
                EXPECT_EQ(found[i], sorted[ranks[i]]) << name << " rank " << ranks[i] << ", " << threads << " threads";
        }
    }
}

TEST(RankSelect, DoublesMatchTheSortedOrder) { expectSelectionMatchesSorting<double>(); }

TEST(RankSelect, FloatsMatchTheSortedOrder) { expectSelectionMatchesSorting<float>(); }

TEST(RankSelect, ReturnsTheSameBitsOnEveryThreadCount)
{
    ThreadSetting restore;
    std::vector<double> values;
    // Half the values are 0.0 and half -0.0. They compare equal, so a comparison of doubles could
    // not tell which one was returned.
    for (int i = 0; i < 100000; ++i) values.push_back(i % 2 ? 0.0 : -0.0);
    std::vector<std::uint64_t> bits;
    for (const int threads : kThreadCounts) {
        setThreadCount(threads);
        const std::size_t ranks[] = {0, 50000, 99999};
        double found[3];
        valuesAtRanks(values, ranks, found);
        // Collects three results per thread count, those of one thread first.
        for (const double v : found) bits.push_back(std::bit_cast<std::uint64_t>(v));
    }
    // Index i % 3 is the same rank on one thread: entry 7 is compared with entry 1, both for rank
    // 50000. Which zero comes back is left open, as long as it does not change.
    for (std::size_t i = 3; i < bits.size(); ++i) EXPECT_EQ(bits[i], bits[i % 3]) << i;
}

// Keys spread wide and crowded into few, more keys than items and fewer:
// every grouping keeps each key's items in the order they were emitted.
TEST(KeySort, GroupsByKeyInEmittedOrder)
{
    ThreadSetting restore;
    std::mt19937 random(9);
    // 150000 items are emitted in all. With 1 key they share a single group, while with 300000
    // keys at least half the groups are empty.
    for (const std::size_t keyCount : {std::size_t{1}, std::size_t{7}, std::size_t{5000}, std::size_t{300000}}) {
        std::uniform_int_distribution<std::size_t> key(0, keyCount - 1);
        std::vector<std::size_t> keys(100000);
        for (std::size_t& k : keys) k = key(random);
        // Element i emits item 2i at key keys[i] and, for odd i, item 2i + 1 at key 0.
        std::vector<std::vector<int>> expected(keyCount);
        // Appending in element order gives the reference. When keys[3] is 0, element 3 puts 6 and
        // then 7 into group 0, so the order within one element counts as well.
        for (std::size_t i = 0; i < keys.size(); ++i) {
            expected[keys[i]].push_back(static_cast<int>(2 * i));
            if (i % 2) expected[0].push_back(static_cast<int>(2 * i + 1));
        }
        for (const int threads : kThreadCounts) {
            setThreadCount(threads);
            UninitializedVector<int> starts, items;
            sortByKey<int>(
                keys.size(), keyCount,
                [&](std::size_t i, auto&& sink) {
                    // The emitter reads just the keys and its index and writes through sink, so it
                    // has no state that calls on different threads could disturb.
                    sink(keys[i], static_cast<int>(2 * i));
                    if (i % 2) sink(std::size_t{0}, static_cast<int>(2 * i + 1));
                },
                starts, items);
            // Group k lies in items from starts[k] up to starts[k + 1]. The extra entry closes the
            // last group, so the size must be right before the loop reads it.
            ASSERT_EQ(starts.size(), keyCount + 1);
            // One flag for all groups stops at the first difference and reports once, instead of
            // up to 300000 times.
            bool same = starts[0] == 0;
            for (std::size_t k = 0; k < keyCount && same; ++k)
                same = std::vector<int>(items.begin() + starts[k], items.begin() + starts[k + 1]) == expected[k];
            EXPECT_TRUE(same) << keyCount << " keys, " << threads << " threads";
        }
    }
}

TEST(LineGraphFilling, GivesTheListsOfLinkingInTurn)
{
    ThreadSetting restore;
    // Repeated links, a loop, both directions, and enough vertices for
    // several threads.
    std::vector<Link> links = {{3, 1}, {0, 4}, {1, 3}, {2, 2}, {4, 0}, {1, 0}};
    std::mt19937 random(2);
    std::uniform_int_distribution<int> vertex(0, 49999);
    // Both ends are drawn from 0 to 49999, matching the n vertices below, so no link points
    // outside the graph.
    for (int i = 0; i < 60000; ++i) links.emplace_back(vertex(random), vertex(random));
    const int n = 50000;
    std::vector<PairList> expected;
    resetLineGraph(expected, n);
    // The reference adds the links one after another, which fixes the order within each list; the
    // parallel filling has to give that same order, not just the same set.
    for (const auto& [u, w] : links) linkInGraph(expected, u, w);
    for (const int threads : kThreadCounts) {
        setThreadCount(threads);
        std::vector<PairList> fresh;
        setLineGraph(fresh, n, links);
        EXPECT_TRUE(fresh == expected) << threads << " threads";
        std::vector<PairList> reused(n);
        reused[7].append(9, -1);  // contents from before are replaced
        setLineGraph(reused, n, links);
        EXPECT_TRUE(reused == expected) << threads << " threads, reused lists";
        const LinkAdjacency adjacency(n, links);
        // Vertices 0 to 4 carry the links written out above, and 49999 is the last valid index,
        // where an off-by-one at the end would show.
        for (const int v : {0, 1, 2, 3, 4, 49999}) {
            std::vector<int> listed;
            // The adjacency lists neighbours alone, so just the first number of each pair is
            // compared, in order.
            for (const IntPair& p : expected[v]) listed.push_back(p.first);
            const std::span<const int> of = adjacency.of(v);
            EXPECT_EQ(std::vector<int>(of.begin(), of.end()), listed) << v;
        }
        EXPECT_TRUE(adjacency.contains(2, 2));
        // The link was given as (1, 0) and is asked for from the other end, so links must count in
        // both directions.
        EXPECT_TRUE(adjacency.contains(0, 1));
        // Holds as long as no random link joins 2 and 3; another seed or more links could change
        // that.
        EXPECT_FALSE(adjacency.contains(2, 3));
    }
}

} // namespace
