/*
 * Packs the kind, vertex ring, face ring and edge list of each vertex into a block of one shared
 * int pool, lets them be edited there and unpacks them again. load sizes the blocks by a prefix
 * sum and fills them in parallel. setRings and setEdges rewrite a block in place while its room
 * lasts; otherwise reserve moves it to the pool's end and updates offset_, so pointers and spans
 * into the pool must not be kept across these calls. store writes the rings back as compact tables
 * and drops the edge lists.
 */
#include "simplify/CollapseMesh.h"

#include "mesh/Parallel.h"
#include "mesh/ParallelChunks.h"
#include "mesh/Prefetch.h"

#include <algorithm>
#include <cstring>

namespace polyfold {

namespace {

// Starts of per-element lists from their lengths: starts[e] for e in
// [0, n], with starts[n] the total.
template <typename Length>
RingTable::Items startsOf(std::size_t n, Length length)
{
    RingTable::Items starts(n + 1);
    parallelFor(n, [&](std::size_t e) { starts[e] = length(e); });
    // The loop leaves the last slot unset; an exclusive sum counts it nowhere and puts the total
    // there. Lengths 3, 0, 2 give starts 0, 3, 3, 5.
    exclusivePrefixSum(std::span<int>(starts));
    return starts;
}

} // namespace

// A quarter more than the lists need, so that a kept vertex usually takes
// its grown lists in place.
int CollapseMesh::roomFor(std::size_t items) { return static_cast<int>(kHeader + items + items / 4); }

// Needs one normal per face and both rings in the mesh; the callers in Decimator check for
// connectivity and compute the normals first when their number differs from faceCount.
void CollapseMesh::load(const TriangleMesh& mesh, std::span<const int> edgeStarts, std::span<const int> edgeItems)
{
    const std::size_t n = static_cast<std::size_t>(mesh.vertexCount);
    const std::size_t faceCount = mesh.faces.size();
    vertices_.resize(n);
    parallelFor(n, [&](std::size_t v) { vertices_[v].position = mesh.vertices[v]; });
    faces_.resize(faceCount);
    parallelFor(faceCount, [&](std::size_t f) { faces_[f] = {mesh.faces[f], mesh.faceNormals[f]}; });

    const auto edgesOf = [&](std::size_t v) {
        return edgeStarts.empty() ? std::span<const int>{}
                                  : edgeItems.subspan(edgeStarts[v], edgeStarts[v + 1] - edgeStarts[v]);
    };
    const RingTable::Items offsets = startsOf(n, [&](std::size_t v) {
        const int i = static_cast<int>(v);
        return roomFor(mesh.vertexRing.count(i) + mesh.faceRing.count(i) + edgesOf(v).size());
    });
    offset_.resize(n);
    pool_.clear();
    // Half as much again is reserved for blocks that outgrow their room and are appended, so that
    // the first of them do not reallocate the whole pool.
    pool_.reserve(static_cast<std::size_t>(offsets[n]) * 3 / 2);
    pool_.resize(static_cast<std::size_t>(offsets[n]));
    parallelFor(n, [&](std::size_t v) {
        const int i = static_cast<int>(v);
        const std::span<const int> ring = mesh.vertexRing[i], fan = mesh.faceRing[i], edges = edgesOf(v);
        offset_[v] = offsets[v];
        int* out = pool_.data() + offsets[v];
        // The gap between two starts is the block's room, spare quarter included: 18 entries take
        // 5 + 18 + 4 = 27 ints.
        out[kRoom] = offsets[v + 1] - offsets[v];
        out[kKind] = static_cast<int>(mesh.vertexKind[v]);
        out[kRingLength] = static_cast<int>(ring.size());
        out[kFanLength] = static_cast<int>(fan.size());
        out[kEdgeCount] = static_cast<int>(edges.size());
        out = std::copy(ring.begin(), ring.end(), out + kHeader);
        out = std::copy(fan.begin(), fan.end(), out);
        std::copy(edges.begin(), edges.end(), out);
    });
}

void CollapseMesh::store(TriangleMesh& mesh) const
{
    const std::size_t n = vertices_.size();
    parallelFor(n, [&](std::size_t v) {
        mesh.vertices[v] = vertices_[v].position;
        mesh.vertexKind[v] = kind(static_cast<int>(v));
    });
    // Faces keep their indices, so a deleted one goes back with its corners of -1.
    parallelFor(faces_.size(), [&](std::size_t f) {
        mesh.faces[f] = faces_[f].corners;
        mesh.faceNormals[f] = faces_[f].normal;
    });
    const auto table = [&](auto list) {
        // Only the lengths in use count here, so spare room and abandoned blocks stay behind, and
        // a vertex merged away gets an empty list.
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
    offset_ = {};
    pool_ = {};
}

int* CollapseMesh::reserve(int v, std::size_t items)
{
    if (static_cast<int>(kHeader + items) <= block(v)[kRoom]) return block(v);
    const int* old = block(v);
    // Taken before the resize, which may move the pool and leave old dangling; the copy below
    // therefore finds the source through offset_ again.
    const std::size_t used = kHeader + old[kRingLength] + old[kFanLength] + old[kEdgeCount];
    const std::size_t at = pool_.size();
    const int room = roomFor(items);
    pool_.resize(at + room);
    std::copy_n(pool_.data() + offset_[v], used, pool_.data() + at);
    // The former block is not reused: its ints stay in the pool until the next load or release.
    offset_[v] = static_cast<int>(at);
    int* b = block(v);
    b[kRoom] = room;
    return b;
}

void CollapseMesh::setRings(int v, std::span<const int> ring, std::span<const int> fan)
{
    const int edgeCount = block(v)[kEdgeCount];
    int* b = reserve(v, ring.size() + fan.size() + edgeCount);
    int* lists = b + kHeader;
    // The edges move first, while the header still holds the old lengths that locate them; a
    // longer ring or fan would otherwise overwrite them. Source and target can overlap, hence
    // memmove.
    std::memmove(lists + ring.size() + fan.size(), lists + b[kRingLength] + b[kFanLength], edgeCount * sizeof(int));
    std::copy(fan.begin(), fan.end(), std::copy(ring.begin(), ring.end(), lists));
    b[kRingLength] = static_cast<int>(ring.size());
    b[kFanLength] = static_cast<int>(fan.size());
}

void CollapseMesh::setEdges(int v, std::span<const int> edges)
{
    int* b = reserve(v, block(v)[kRingLength] + block(v)[kFanLength] + edges.size());
    // The edges come last in the block, so replacing them shifts nothing else.
    std::copy(edges.begin(), edges.end(), b + kHeader + b[kRingLength] + b[kFanLength]);
    b[kEdgeCount] = static_cast<int>(edges.size());
}

// Without reading the block: its first two lines hold the lists of a
// vertex of valence 6, the first one its ring.
void CollapseMesh::prefetchLists(int v) const
{
    const int* b = block(v);
    prefetch(b);
    prefetchAfter(b, 64);
}

void CollapseMesh::prefetchRing(int v) const { prefetch(block(v)); }

} // namespace polyfold
