#include "simplify/CollapseMesh.h"

#include "mesh/Parallel.h"
#include "mesh/ParallelChunks.h"
#include "simplify/Prefetch.h"

#include <algorithm>

namespace polyfold {

namespace {

// A block's room: a quarter more than its lists, so that a kept vertex
// usually takes its grown lists in place.
int roomFor(std::size_t items) { return static_cast<int>(1 + items + items / 4); }

// Starts of per-element lists from their lengths: starts[e] for e in [0, n], with starts[n] the total.
template <typename Length>
RingTable::Items startsOf(std::size_t n, Length length)
{
    RingTable::Items starts(n + 1);
    parallelFor(n, [&](std::size_t e) { starts[e] = length(e); });
    exclusivePrefixSum(std::span<int>(starts));
    return starts;
}

} // namespace

void CollapseMesh::load(const TriangleMesh& mesh, std::span<const int> edgeStarts, std::span<const int> edgeItems)
{
    const std::size_t n = static_cast<std::size_t>(mesh.vertexCount);
    const std::size_t faceCount = mesh.faces.size();
    vertices_.resize(n);
    parallelFor(n, [&](std::size_t v) {
        vertices_[v].position = mesh.vertices[v];
        vertices_[v].kind = mesh.vertexKind[v];
    });
    faces_.resize(faceCount);
    parallelFor(faceCount, [&](std::size_t f) { faces_[f] = {mesh.faces[f], mesh.faceNormals[f]}; });

    const auto edgeCount = [&](std::size_t v) { return edgeStarts.empty() ? 0 : edgeStarts[v + 1] - edgeStarts[v]; };
    const auto listLength = [&](std::size_t v) {
        const int i = static_cast<int>(v);
        return mesh.vertexRing.count(i) + mesh.faceRing.count(i) + edgeCount(v);
    };
    const RingTable::Items offsets = startsOf(n, [&](std::size_t v) { return roomFor(listLength(v)); });
    slots_.resize(n);
    pool_.clear();
    pool_.reserve(static_cast<std::size_t>(offsets[n]) * 3 / 2);
    pool_.resize(static_cast<std::size_t>(offsets[n]));
    parallelFor(n, [&](std::size_t v) {
        const int i = static_cast<int>(v);
        const std::span<const int> ring = mesh.vertexRing[i], fan = mesh.faceRing[i];
        const std::span<const int> edges =
            edgeStarts.empty() ? std::span<const int>{} : edgeItems.subspan(edgeStarts[v], edgeCount(v));
        slots_[v] = {offsets[v], static_cast<int>(ring.size()), static_cast<int>(fan.size()),
                     static_cast<int>(edges.size())};
        int* out = pool_.data() + offsets[v];
        *out++ = offsets[v + 1] - offsets[v];
        out = std::copy(ring.begin(), ring.end(), out);
        out = std::copy(fan.begin(), fan.end(), out);
        std::copy(edges.begin(), edges.end(), out);
    });
}

void CollapseMesh::store(TriangleMesh& mesh) const
{
    const std::size_t n = vertices_.size();
    parallelFor(n, [&](std::size_t v) {
        mesh.vertices[v] = vertices_[v].position;
        mesh.vertexKind[v] = vertices_[v].kind;
    });
    parallelFor(faces_.size(), [&](std::size_t f) {
        mesh.faces[f] = faces_[f].corners;
        mesh.faceNormals[f] = faces_[f].normal;
    });
    const auto table = [&](auto list) {
        RingTable::Items starts = startsOf(n, [&](std::size_t v) { return static_cast<int>(list(v).size()); });
        RingTable::Items items(static_cast<std::size_t>(starts[n]));
        parallelFor(n, [&](std::size_t v) {
            const std::span<const int> l = list(v);
            std::copy(l.begin(), l.end(), items.data() + starts[v]);
        });
        RingTable rings;
        rings.fillInOrder(std::move(starts), std::move(items));
        return rings;
    };
    mesh.vertexRing = table([&](std::size_t v) { return ring(static_cast<int>(v)); });
    mesh.faceRing = table([&](std::size_t v) { return fan(static_cast<int>(v)); });
}

void CollapseMesh::release()
{
    vertices_ = {};
    faces_ = {};
    slots_ = {};
    pool_ = {};
    scratch_ = {};
}

void CollapseMesh::setRings(int v, std::span<const int> ring, std::span<const int> fan)
{
    rewrite(v, ring, fan, edges(v));
}

void CollapseMesh::setEdges(int v, std::span<const int> edges) { rewrite(v, ring(v), fan(v), edges); }

// The lists go through scratch_ first: they may lie in the block they are
// written to, and a block that outgrows its room moves to the pool's end.
void CollapseMesh::rewrite(int v, std::span<const int> ring, std::span<const int> fan, std::span<const int> edges)
{
    scratch_.assign(ring.begin(), ring.end());
    scratch_.insert(scratch_.end(), fan.begin(), fan.end());
    scratch_.insert(scratch_.end(), edges.begin(), edges.end());
    Slot& s = slots_[v];
    if (static_cast<int>(1 + scratch_.size()) > pool_[s.offset]) {
        s.offset = static_cast<int>(pool_.size());
        const int room = roomFor(scratch_.size());
        pool_.resize(pool_.size() + room);
        pool_[s.offset] = room;
    }
    std::copy(scratch_.begin(), scratch_.end(), pool_.data() + s.offset + 1);
    s.ringLength = static_cast<int>(ring.size());
    s.fanLength = static_cast<int>(fan.size());
    s.edgeCount = static_cast<int>(edges.size());
}

namespace {

void prefetchInts(const int* first, const int* last)
{
    for (const int* p = first; p < last; p += 16) prefetch(p);
    prefetch(last);
}

} // namespace

void CollapseMesh::prefetchLists(int v) const
{
    const Slot& s = slots_[v];
    prefetchInts(block(v), block(v) + s.ringLength + s.fanLength + s.edgeCount);
}

void CollapseMesh::prefetchRing(int v) const { prefetchInts(block(v), block(v) + slots_[v].ringLength); }

} // namespace polyfold
