// One level of refinement of the attached mesh: every live triangle is split
// into four by a new vertex on each edge; the schemes differ only in where the
// vertices go. The mesh object is rebuilt in place.
#pragma once

#include "mesh/TriangleMesh.h"

#include <array>
#include <cstdint>
#include <vector>

namespace polyfold {

// The endpoints of the edge a new vertex sits on, seen from the face f that
// numbered it: a = corner k, b = corner k+1, c = the third corner; g is the
// live face across the edge (-1 if none) and d its corner opposite the edge.
struct RefinedEdge {
    int a = -1;
    int b = -1;
    int c = -1;
    int g = -1;
    int d = -1;
};

class Subdivider {
public:
    virtual ~Subdivider() = default;

    TriangleMesh* mesh = nullptr;  // not owned
    int newVertexCount = 0;
    int newFaceCount = 0;
    FaceArray newFaces;              // handed to the mesh by installRefinement
    Vec3fArray newVertices;          // likewise; every entry written by the scheme
    // Per old face and edge k (corner k to corner k+1): index of the new
    // vertex on that edge, -1 where there is none.
    UninitializedVector<std::array<int, 3>> edgeVertex;
    // Per old face and edge k: the entry of the same edge in the live face
    // across (faceNeighbours), -1 unless that face names this one back there
    // and the two share the edge's new vertex.
    UninitializedVector<std::array<std::int8_t, 3>> edgeAcross;
    // Per new vertex (index - old vertex count): 3 f + k of the face edge
    // that numbered it.
    UninitializedVector<int> edgeSource;

    void setMesh(TriangleMesh* target) { mesh = target; }

    void subdivideLoop();
    void subdivideButterfly();
    void subdivideLinear();
    void subdivideNormalAveraging();

    // Numbers the new vertices, builds the refined faces and sizes
    // newVertices (contents left to the scheme). The mesh keeps only its
    // positions, faces and connectivity from here on.
    void buildRefinement();
    // Replaces the mesh's contents by the refined arrays and rebuilds its
    // connectivity and normals; the bounding box and fileScale survive. The
    // connectivity is derived from the old mesh's rings where they allow it
    // (the same result as the generic builder, faster); edgeVertex,
    // edgeAcross and edgeSource are used up.
    void installRefinement();

    // Edge of new vertex `vertex` (at least the old vertex count), read from
    // the old mesh between buildRefinement and installRefinement.
    RefinedEdge refinedEdge(int vertex) const;

private:
    int oldVertexCount() const { return mesh->vertexCount; }
    void numberEdgesInOrder(bool allLive);
    bool numberEdgesInParallel(bool allLive);
    // Face f numbers edge k `number` and the live face g across holds it as
    // its edge kg (-1 if it does not).
    void linkAcross(int f, int k, int g, int kg, int number);
    void copyOldVertices();
    void placeMidpoints();
};

} // namespace polyfold
