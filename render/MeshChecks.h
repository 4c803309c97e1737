// Checks that the arrays a drawing operation reads exist for this mesh, so
// that no operation reads an absent array or one sized for another mesh.
#pragma once

#include "mesh/TriangleMesh.h"

namespace polyfold::detail {

template <typename Array>
bool sizedFor(const Array& array, int count)
{
    return count >= 0 && array.size() == static_cast<std::size_t>(count);
}

// Vertex and face slots agree with their counts.
inline bool hasGeometry(const TriangleMesh& mesh)
{
    return sizedFor(mesh.vertices, mesh.vertexCount) && sizedFor(mesh.faces, mesh.faceCount);
}

// A live face whose corners are all vertex slots.
inline bool isDrawable(const Face& f, int vertexCount)
{
    return f[0] >= 0 && f[1] >= 0 && f[2] >= 0 && f[0] < vertexCount && f[1] < vertexCount && f[2] < vertexCount;
}

inline bool isDrawableFace(const TriangleMesh& mesh, int face)
{
    return face >= 0 && face < mesh.faceCount && isDrawable(mesh.faces[face], mesh.vertexCount);
}

// Calls visit(face, k, a, b) for edge k (corner k to corner k + 1) of every
// drawable face, in face and edge order.
template <typename Visit>
void forEachFaceEdge(const TriangleMesh& mesh, Visit visit)
{
    for (int f = 0; f < mesh.faceCount; ++f) {
        const Face& face = mesh.faces[f];
        if (!isDrawable(face, mesh.vertexCount)) continue;
        for (int k = 0; k < 3; ++k) visit(f, k, face[k], face[(k + 1) % 3]);
    }
}

} // namespace polyfold::detail
