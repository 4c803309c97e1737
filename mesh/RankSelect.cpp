// Radix selection (most significant digit first, as in Hoare's FIND with
// buckets for pivots): each pass counts the candidates per digit, keeps the
// bucket holding the rank, and the last few candidates are selected directly.
#include "mesh/RankSelect.h"

#include "mesh/ParallelChunks.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <vector>

namespace polyfold {

namespace {

template <typename T>
using BitsOf = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;

// Unsigned integers in the order of the values: positive values with the sign
// bit set, negative values with every bit flipped.
template <typename T>
BitsOf<T> orderedBits(T value)
{
    using U = BitsOf<T>;
    constexpr U sign = U{1} << (8 * sizeof(U) - 1);
    const U u = std::bit_cast<U>(value);
    return (u & sign) ? ~u : (u | sign);
}

template <typename T>
T fromOrderedBits(BitsOf<T> key)
{
    using U = BitsOf<T>;
    constexpr U sign = U{1} << (8 * sizeof(U) - 1);
    return std::bit_cast<T>((key & sign) ? (key ^ sign) : ~key);
}

// Below this many candidates they are gathered and selected directly.
constexpr std::size_t kDirect = 4096;
constexpr int kDigitBits = 11;
constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits;

// One rank being narrowed: the candidates are the values whose top `known`
// bits equal those of `prefix`; `rank` counts within them.
template <typename U>
struct Narrowing {
    static constexpr int totalBits = 8 * sizeof(U);
    U prefix = 0;
    int known = 0;
    std::size_t rank = 0;
    std::size_t candidates = 0;
    bool settled = false;  // a single key left, or few enough candidates
    std::vector<std::size_t> counts = std::vector<std::size_t>(kBuckets);

    bool holds(U key) const { return known == 0 || (key >> (totalBits - known)) == (prefix >> (totalBits - known)); }
    int width() const { return std::min(kDigitBits, totalBits - known); }
    int shift() const { return totalBits - known - width(); }
    U mask() const { return static_cast<U>((U{1} << width()) - 1); }
};

template <typename T>
T direct(std::vector<T>& candidates, std::size_t rank)
{
    std::nth_element(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(rank), candidates.end());
    return candidates[rank];
}

template <typename T>
void select(std::span<const T> values, std::span<const std::size_t> ranks, std::span<T> out)
{
    using U = BitsOf<T>;
    const std::size_t n = values.size();
    if (n <= kDirect) {
        std::vector<T> copy(values.begin(), values.end());
        for (std::size_t i = 0; i < ranks.size(); ++i) out[i] = direct(copy, ranks[i]);
        return;
    }
    const Chunking chunks = chunksFor(n);
    std::vector<Narrowing<U>> narrowing(ranks.size());
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        narrowing[i].rank = ranks[i];
        narrowing[i].candidates = n;
    }
    const auto open = [&] {
        std::vector<Narrowing<U>*> list;
        for (Narrowing<U>& s : narrowing)
            if (!s.settled) list.push_back(&s);
        return list;
    };
    for (std::vector<Narrowing<U>*> active = open(); !active.empty(); active = open()) {
        for (Narrowing<U>* s : active) std::fill(s->counts.begin(), s->counts.end(), 0);
        parallelForChunks(chunks, [&](std::size_t, std::size_t begin, std::size_t end) {
            std::vector<std::array<std::uint32_t, kBuckets>> local(active.size());
            for (std::size_t a = 0; a < active.size(); ++a) {
                const Narrowing<U>& s = *active[a];
                const int shift = s.shift();
                const U mask = s.mask();
                std::array<std::uint32_t, kBuckets>& count = local[a];
                count.fill(0);
                if (s.known == 0) {
                    for (std::size_t i = begin; i < end; ++i) ++count[orderedBits(values[i]) >> shift];
                } else {
                    const int drop = Narrowing<U>::totalBits - s.known;
                    const U top = s.prefix >> drop;
                    for (std::size_t i = begin; i < end; ++i) {
                        const U key = orderedBits(values[i]);
                        if ((key >> drop) == top) ++count[(key >> shift) & mask];
                    }
                }
                for (std::size_t b = 0; b < kBuckets; ++b)
                    if (count[b] != 0)
                        std::atomic_ref<std::size_t>(active[a]->counts[b]).fetch_add(count[b], std::memory_order_relaxed);
            }
        });
        for (Narrowing<U>* s : active) {
            const int shift = s->shift();
            std::size_t bucket = 0;
            while (s->rank >= s->counts[bucket]) s->rank -= s->counts[bucket++];
            s->prefix |= static_cast<U>(bucket) << shift;
            s->known += s->width();
            s->candidates = s->counts[bucket];
            s->settled = s->known == Narrowing<U>::totalBits || s->candidates <= kDirect;
        }
    }
    for (std::size_t r = 0; r < ranks.size(); ++r) {
        const Narrowing<U>& s = narrowing[r];
        if (s.known == Narrowing<U>::totalBits) {
            out[r] = fromOrderedBits<T>(s.prefix);
            continue;
        }
        std::vector<std::vector<T>> parts(chunks.count);
        parallelForChunks(chunks, [&](std::size_t c, std::size_t begin, std::size_t end) {
            std::vector<T> mine;  // moved to its slot at the end: no thread writes beside another
            for (std::size_t i = begin; i < end; ++i)
                if (s.holds(orderedBits(values[i]))) mine.push_back(values[i]);
            parts[c] = std::move(mine);
        });
        std::vector<T> candidates;
        joinInOrder(parts, candidates);
        out[r] = direct(candidates, s.rank);
    }
}

} // namespace

void valuesAtRanks(std::span<const double> values, std::span<const std::size_t> ranks, std::span<double> out)
{
    select(values, ranks, out);
}

void valuesAtRanks(std::span<const float> values, std::span<const std::size_t> ranks, std::span<float> out)
{
    select(values, ranks, out);
}

} // namespace polyfold
