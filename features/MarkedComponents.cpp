// Concurrent union-find (Anderson and Woll 1991) that always hangs the root
// with the larger index below the smaller one, so each component ends with
// its lowest vertex as root whatever order the threads link in.
#include "features/MarkedComponents.h"

#include "mesh/KeySort.h"
#include "mesh/ParallelChunks.h"
#include "mesh/UninitializedVector.h"

#include <atomic>
#include <utility>

namespace polyfold {

namespace {

// Parent links, each at most its element's index; a root links to itself.
// join and root may run on several threads at once.
class ConcurrentForest {
public:
    explicit ConcurrentForest(std::size_t n) : parent_(n) {}

    // Before any join: the element's parent (itself for a set of its own).
    void set(std::size_t v, int p) { parent_[v] = p; }
    int parent(std::size_t v) const { return parent_[v]; }

    // The root of v, halving the path on the way (an element may point at
    // any of its ancestors).
    int root(int v)
    {
        while (true) {
            int p = link(v).load(std::memory_order_relaxed);
            if (p == v) return v;
            const int grand = link(p).load(std::memory_order_relaxed);
            if (grand != p) link(v).compare_exchange_weak(p, grand, std::memory_order_relaxed);
            v = grand;
        }
    }

    // Points v straight at its root (once every join is done) and returns it.
    int flatten(int v)
    {
        const int r = root(v);
        link(v).store(r, std::memory_order_relaxed);
        return r;
    }

    void join(int a, int b)
    {
        while (true) {
            a = root(a);
            b = root(b);
            if (a == b) return;
            if (a > b) std::swap(a, b);
            int expected = b;
            if (link(b).compare_exchange_strong(expected, a, std::memory_order_relaxed)) return;
        }
    }

private:
    std::atomic_ref<int> link(int v) { return std::atomic_ref<int>(parent_[static_cast<std::size_t>(v)]); }

    UninitializedVector<int> parent_;
};

} // namespace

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
    // Each chunk points its vertices straight at their roots (no root changes
    // any more) and counts its roots and members; roots are then numbered in
    // index order and the other vertices take their root's number.
    const Chunking chunks = chunksFor(n);
    std::vector<int> first(chunks.count + 1, 0);
    std::vector<std::size_t> members(chunks.count, 0);
    parallelForChunks(chunks, [&](std::size_t c, std::size_t begin, std::size_t end) {
        int roots = 0;
        std::size_t marked = 0;
        for (std::size_t v = begin; v < end; ++v) {
            if (!marks[v]) continue;
            ++marked;
            roots += forest.flatten(static_cast<int>(v)) == static_cast<int>(v);
        }
        first[c] = roots;
        members[c] = marked;
    });
    exclusivePrefixSum(std::span<int>(first));
    MarkedComponents out;
    out.count = first[chunks.count];
    for (const std::size_t m : members) out.members += m;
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
