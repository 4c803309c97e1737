// The part of a triangle mesh that edge collapses read and write, laid out
// for them: a collapse lands anywhere on the mesh, so every vertex and face it
// touches is a cache miss, and each is made as few lines as can be. Per
// vertex one record (quadric, position, kind) and one block of lists (vertex
// ring, face ring, incident edges); per face one record (corners, normal).
// Loaded from a TriangleMesh and stored back into it on every core.
#pragma once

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
        VertexKind kind;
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

    std::span<const int> ring(int v) const { return {block(v) + 1, static_cast<std::size_t>(slots_[v].ringLength)}; }
    std::span<const int> fan(int v) const
    {
        const Slot& s = slots_[v];
        return {block(v) + 1 + s.ringLength, static_cast<std::size_t>(s.fanLength)};
    }
    std::span<const int> edges(int v) const
    {
        const Slot& s = slots_[v];
        return {block(v) + 1 + s.ringLength + s.fanLength, static_cast<std::size_t>(s.edgeCount)};
    }
    std::span<int> mutableRing(int v) { return {block(v) + 1, static_cast<std::size_t>(slots_[v].ringLength)}; }
    int ringSize(int v) const { return slots_[v].ringLength; }

    // Replace v's two rings, keeping its edges, or its edges, keeping its
    // rings. The spans may point into any block, v's own included.
    void setRings(int v, std::span<const int> ring, std::span<const int> fan);
    void setEdges(int v, std::span<const int> edges);

    // Request the cache lines of v's lists, or of its vertex ring (reading
    // where they are).
    void prefetchLists(int v) const;
    void prefetchRing(int v) const;

private:
    // Where v's block starts in the pool and the lengths of its lists. The
    // block is [room, ring..., fan..., edges...], room counting every int of it.
    struct Slot {
        int offset;
        int ringLength;
        int fanLength;
        int edgeCount;
    };

    const int* block(int v) const { return pool_.data() + slots_[v].offset; }
    int* block(int v) { return pool_.data() + slots_[v].offset; }
    void rewrite(int v, std::span<const int> ring, std::span<const int> fan, std::span<const int> edges);

    UninitializedVector<Vertex> vertices_;
    UninitializedVector<FaceRecord> faces_;
    UninitializedVector<Slot> slots_;
    UninitializedVector<int> pool_;
    std::vector<int> scratch_;
};

} // namespace polyfold
