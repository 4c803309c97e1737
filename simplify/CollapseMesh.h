// The part of a triangle mesh that edge collapses read and write, laid out
// for them: a collapse lands anywhere on the mesh, so every vertex and face it
// touches is a cache miss, and each is made as few lines as can be. Per
// vertex one record (quadric, position) and one block (kind, vertex ring,
// face ring, incident edges); per face one record (corners, normal). Loaded
// from a TriangleMesh and stored back into it on every core.
#pragma once

#include "mesh/Prefetch.h"
#include "mesh/TriangleMesh.h"
#include "simplify/Quadric.h"

#include <span>

namespace polyfold {

class CollapseMesh {
public:
    // Everything the cost of an edge reads of an end, in two cache lines.
    struct alignas(32) Vertex {
        Quadric quadric;
        Vec3f position;
    };
    struct alignas(32) FaceRecord {
        Face corners;  // -1 three times once deleted
        Vec3f normal;
    };

    // Copies the positions, kinds, rings, faces and face normals of `mesh`,
    // and as vertex v's edge list edgeItems[edgeStarts[v], edgeStarts[v + 1])
    // (no edges when edgeStarts is empty). Quadrics are left unwritten.
    void load(const TriangleMesh& mesh, std::span<const int> edgeStarts, std::span<const int> edgeItems);
    // Writes the positions, faces, face normals, kinds and both rings back.
    void store(TriangleMesh& mesh) const;
    void release();

    Vertex& vertex(int v) { return vertices_[v]; }
    const Vertex& vertex(int v) const { return vertices_[v]; }
    FaceRecord& face(int f) { return faces_[f]; }
    const FaceRecord& face(int f) const { return faces_[f]; }

    VertexKind kind(int v) const { return static_cast<VertexKind>(block(v)[kKind]); }
    void setKind(int v, VertexKind kind) { block(v)[kKind] = static_cast<int>(kind); }
    int ringSize(int v) const { return block(v)[kRingLength]; }
    std::span<const int> ring(int v) const { return list(v, 0, block(v)[kRingLength]); }
    std::span<const int> fan(int v) const { return list(v, block(v)[kRingLength], block(v)[kFanLength]); }
    std::span<const int> edges(int v) const
    {
        const int* b = block(v);
        return list(v, b[kRingLength] + b[kFanLength], b[kEdgeCount]);
    }
    std::span<int> mutableRing(int v) { return {block(v) + kHeader, static_cast<std::size_t>(block(v)[kRingLength])}; }

    // Replace v's two rings, keeping its edges, or its edges, keeping its
    // rings. The new lists must not lie in the pool (scratch arrays do not).
    void setRings(int v, std::span<const int> ring, std::span<const int> fan);
    void setEdges(int v, std::span<const int> edges);

    // Request the cache lines of v's lists, or of its vertex ring (reading
    // where they are).
    void prefetchLists(int v) const;
    void prefetchRing(int v) const;
    // Requests where v's lists are, ahead of the two above.
    void prefetchPlace(int v) const { prefetch(&offset_[v]); }

private:
    // A block: its room in ints (header included), v's kind, the lengths of
    // its three lists, then the lists one after the other.
    static constexpr int kRoom = 0, kKind = 1, kRingLength = 2, kFanLength = 3, kEdgeCount = 4, kHeader = 5;

    const int* block(int v) const { return pool_.data() + offset_[v]; }
    int* block(int v) { return pool_.data() + offset_[v]; }
    std::span<const int> list(int v, int start, int length) const
    {
        return {block(v) + kHeader + start, static_cast<std::size_t>(length)};
    }
    // The room of a block for `items` list entries.
    static int roomFor(std::size_t items);
    // v's block with room for `items` list entries: moved with its lists to
    // the pool's end when it is too small.
    int* reserve(int v, std::size_t items);

    UninitializedVector<Vertex> vertices_;
    UninitializedVector<FaceRecord> faces_;
    UninitializedVector<int> offset_;  // per vertex: where its block starts in pool_
    UninitializedVector<int> pool_;
};

} // namespace polyfold
