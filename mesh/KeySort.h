// Items grouped by an integer key on every core, each group in the order the
// items were emitted: a stable counting sort. The elements that emit the
// items are cut into chunks; each chunk sorts its items into blocks of keys,
// then each block is counted and placed by one thread. No two threads count
// or place into the same memory, so nothing is atomic, and the result is
// that of one loop over the elements, for any number of threads.
#pragma once

#include "mesh/ParallelChunks.h"
#include "mesh/UninitializedVector.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace polyfold {

// emit(i, sink) calls sink(key, item) for the items of element i in [0,
// elements), keys in [0, keyCount) with keyCount < 2^31. Afterwards the items
// of key k are items[starts[k], starts[k + 1]), in the order emitted.
template <typename Item, typename Emit>
void sortByKey(std::size_t elements, std::size_t keyCount, Emit&& emit, UninitializedVector<int>& starts,
               UninitializedVector<Item>& items)
{
    starts.resize(keyCount + 1);
    const Chunking chunks = chunksFor(elements);
    if (chunks.count <= 1) {
        for (std::size_t k = 0; k <= keyCount; ++k) starts[k] = 0;
        for (std::size_t i = 0; i < elements; ++i) emit(i, [&](std::size_t key, const Item&) { ++starts[key]; });
        int at = 0;
        for (std::size_t k = 0; k <= keyCount; ++k) {
            const int n = starts[k];
            starts[k] = at;
            at += n;
        }
        items.resize(static_cast<std::size_t>(at));
        std::vector<int> next(starts.begin(), starts.end() - 1);
        for (std::size_t i = 0; i < elements; ++i)
            emit(i, [&](std::size_t key, const Item& item) { items[static_cast<std::size_t>(next[key]++)] = item; });
        return;
    }
    // Blocks of 2^shift keys, about as many as there are chunks.
    const int shift = static_cast<int>(std::bit_width(keyCount / chunks.count));
    const std::size_t blocks = (keyCount >> shift) + 1;
    // counts[c * blocks + b]: the items chunk c emits into block b, then
    // where the first of them goes in the block-ordered list.
    std::vector<std::size_t> counts(chunks.count * blocks, 0);
    parallelForChunks(chunks, [&](std::size_t c, std::size_t begin, std::size_t end) {
        std::size_t* mine = counts.data() + c * blocks;
        for (std::size_t i = begin; i < end; ++i) emit(i, [&](std::size_t key, const Item&) { ++mine[key >> shift]; });
    });
    std::vector<std::size_t> blockStart(blocks + 1, 0);
    std::size_t total = 0;
    for (std::size_t b = 0; b < blocks; ++b) {
        blockStart[b] = total;
        for (std::size_t c = 0; c < chunks.count; ++c) {
            const std::size_t n = counts[c * blocks + b];
            counts[c * blocks + b] = total;
            total += n;
        }
    }
    blockStart[blocks] = total;
    struct Keyed {
        std::uint32_t key;
        Item item;
    };
    UninitializedVector<Keyed> byBlock(total);
    parallelForChunks(chunks, [&](std::size_t c, std::size_t begin, std::size_t end) {
        std::size_t* next = counts.data() + c * blocks;
        for (std::size_t i = begin; i < end; ++i)
            emit(i, [&](std::size_t key, const Item& item) {
                byBlock[next[key >> shift]++] = {static_cast<std::uint32_t>(key), item};
            });
    });
    items.resize(total);
    parallelForPieces(blocks, [&](std::size_t b) {
        const std::size_t first = b << shift, last = std::min(keyCount, (b + 1) << shift);
        for (std::size_t k = first; k < last; ++k) starts[k] = 0;
        for (std::size_t i = blockStart[b]; i < blockStart[b + 1]; ++i) ++starts[byBlock[i].key];
        int at = static_cast<int>(blockStart[b]);
        for (std::size_t k = first; k < last; ++k) {
            const int n = starts[k];
            starts[k] = at;
            at += n;
        }
        // Each key's next place, in a copy so that starts stays.
        std::vector<int> next(starts.begin() + static_cast<std::ptrdiff_t>(first),
                              starts.begin() + static_cast<std::ptrdiff_t>(last));
        for (std::size_t i = blockStart[b]; i < blockStart[b + 1]; ++i)
            items[static_cast<std::size_t>(next[byBlock[i].key - first]++)] = byBlock[i].item;
    });
    starts[keyCount] = static_cast<int>(total);
}

} // namespace polyfold
