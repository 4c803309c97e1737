#include "features/MarkedComponents.h"

#include "features/ConcurrentForest.h"
#include "mesh/KeySort.h"
#include "mesh/ParallelChunks.h"

namespace polyfold {

MarkedComponents markedComponents(const TriangleMesh& mesh, std::span<const int> marks)
{
    const std::size_t n = marks.size();
    ConcurrentForest forest(n);
    parallelFor(n, [&](std::size_t v) { forest.set(v, marks[v] ? static_cast<int>(v) : -1); });
    parallelFor(n, [&](std::size_t v) {
        if (!marks[v]) return;
        const int u = static_cast<int>(v);
        for (const int w : mesh.vertexRing[u])
            if (w != u && marks[w]) forest.join(u, w);
    });
    parallelFor(n, [&](std::size_t v) {
        if (marks[v]) forest.flatten(static_cast<int>(v));
    });
    // Every marked vertex now links to its root. Roots are numbered in
    // index order, then the other vertices take their root's number.
    const Chunking chunks = chunksFor(n);
    std::vector<int> first(chunks.count + 1, 0);
    parallelForChunks(chunks, [&](std::size_t c, std::size_t begin, std::size_t end) {
        int roots = 0;
        for (std::size_t v = begin; v < end; ++v) roots += forest.parent(v) == static_cast<int>(v);
        first[c] = roots;
    });
    exclusivePrefixSum(std::span<int>(first));
    MarkedComponents out;
    out.count = first[chunks.count];
    out.members = static_cast<std::size_t>(countInChunks(n, [&](std::size_t v) { return marks[v] != 0; }));
    out.of.resize(n);
    parallelForChunks(chunks, [&](std::size_t c, std::size_t begin, std::size_t end) {
        int next = first[c];
        for (std::size_t v = begin; v < end; ++v) out.of[v] = forest.parent(v) == static_cast<int>(v) ? next++ : -1;
    });
    parallelFor(n, [&](std::size_t v) {
        const int root = forest.parent(v);
        if (root >= 0 && root != static_cast<int>(v)) out.of[v] = out.of[root];
    });
    return out;
}

ComponentMembers componentMembers(const MarkedComponents& components)
{
    ComponentMembers out;
    sortByKey<int>(
        components.of.size(), static_cast<std::size_t>(components.count),
        [&](std::size_t v, auto&& sink) {
            if (components.of[v] >= 0) sink(static_cast<std::size_t>(components.of[v]), static_cast<int>(v));
        },
        out.start, out.members);
    return out;
}

} // namespace polyfold
