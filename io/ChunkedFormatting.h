// Formatting many elements of a file on every core: the elements are cut
// into consecutive chunks, each chunk formats into a buffer of its own, and
// the buffers are appended to the output in order, so the bytes are those
// of one loop over the elements.
#pragma once

#include "io/FileAccess.h"
#include "mesh/ParallelChunks.h"

#include <cstring>
#include <vector>

namespace polyfold::io {

// format(i, p) writes the bytes of element i (at most maxBytes, none for an
// element that is left out) at p and returns their end.
template <typename Format>
void appendFormatted(OutputBuffer& out, std::size_t count, std::size_t maxBytes, Format&& format)
{
    const Chunking chunks = chunksFor(count);
    if (chunks.count <= 1) {
        for (std::size_t i = 0; i < count; ++i) out.commit(format(i, out.reserve(maxBytes)));
        return;
    }
    // Chunk c formats into its own stretch of one scratch block and records
    // its length.
    FileBytes scratch(count * maxBytes);
    std::vector<std::size_t> length(chunks.count + 1, 0);
    parallelForChunks(chunks, [&](std::size_t c, std::size_t begin, std::size_t end) {
        char* const first = scratch.data() + begin * maxBytes;
        char* p = first;
        for (std::size_t i = begin; i < end; ++i) p = format(i, p);
        length[c] = static_cast<std::size_t>(p - first);
    });
    std::vector<std::size_t> offset(length);
    exclusivePrefixSum(std::span<std::size_t>(offset));
    char* base = out.reserve(offset.back());
    parallelForChunks(Chunking{offset.back(), chunks.count}, [&](std::size_t c, std::size_t, std::size_t) {
        if (length[c] != 0) std::memcpy(base + offset[c], scratch.data() + chunks.begin(c) * maxBytes, length[c]);
    });
    out.commit(base + offset.back());
}

// The same for records of recordBytes each, of the elements i with keep(i):
// each chunk counts its kept elements, and from the counts before it knows
// where its records go, so format(i, p) writes them in place.
template <typename Keep, typename Format>
void appendRecords(OutputBuffer& out, std::size_t count, std::size_t recordBytes, Keep&& keep, Format&& format)
{
    const Chunking chunks = chunksFor(count);
    std::vector<std::size_t> first(chunks.count + 1, 0);
    parallelForChunks(chunks, [&](std::size_t c, std::size_t begin, std::size_t end) {
        std::size_t kept = 0;
        for (std::size_t i = begin; i < end; ++i) kept += keep(i) ? 1 : 0;
        first[c] = kept;
    });
    exclusivePrefixSum(std::span<std::size_t>(first));
    const std::size_t total = first[chunks.count] * recordBytes;
    char* base = out.reserve(total);
    parallelForChunks(chunks, [&](std::size_t c, std::size_t begin, std::size_t end) {
        char* p = base + first[c] * recordBytes;
        for (std::size_t i = begin; i < end; ++i)
            if (keep(i)) p = format(i, p);
    });
    out.commit(base + total);
}

} // namespace polyfold::io
