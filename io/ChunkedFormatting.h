// Formatting many elements of a file on every core: the elements are cut
// into consecutive chunks, each chunk formats into a buffer of its own, and
// the buffers are appended to the output in order, so the bytes are those
// of one loop over the elements.
#pragma once

#include "io/FileAccess.h"
#include "mesh/ParallelChunks.h"
#include "mesh/UninitializedVector.h"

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
    std::vector<UninitializedVector<char>> parts(chunks.count);
    parallelForChunks(chunks, [&](std::size_t c, std::size_t begin, std::size_t end) {
        UninitializedVector<char>& part = parts[c];
        part.resize((end - begin) * maxBytes);
        char* p = part.data();
        for (std::size_t i = begin; i < end; ++i) p = format(i, p);
        part.resize(static_cast<std::size_t>(p - part.data()));
    });
    std::vector<std::size_t> offset(chunks.count + 1, 0);
    for (std::size_t c = 0; c < chunks.count; ++c) offset[c + 1] = offset[c] + parts[c].size();
    char* base = out.reserve(offset.back());
    parallelForChunks(Chunking{offset.back(), chunks.count}, [&](std::size_t c, std::size_t, std::size_t) {
        if (!parts[c].empty()) std::memcpy(base + offset[c], parts[c].data(), parts[c].size());
    });
    out.commit(base + offset.back());
}

} // namespace polyfold::io
