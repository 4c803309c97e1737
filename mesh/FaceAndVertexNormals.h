// Face and vertex normals of a mesh in one pass over its faces, bit for bit
// what computeFaceNormals followed by computeVertexNormals gives.
#pragma once

#include "mesh/Parallel.h"
#include "mesh/TriangleMesh.h"
#include "mesh/UnitVectors.h"

#include <vector>

namespace polyfold {

void computeFaceAndVertexNormals(TriangleMesh& mesh);

// The vector both normals of the face (a, b, c) are made from: (b - a) x
// (c - a), formed in double from float differences. The vertex normal sums of
// computeVertexNormals use (a - b) x (a - c), which equals it exactly up to
// the sign of zero components, and adding a zero of either sign leaves a sum
// unchanged (a sum that starts at +0 never becomes -0).
inline Vec3d faceCrossProduct(Vec3f a, Vec3f b, Vec3f c)
{
    return cross(differenceAsDouble(b, a), differenceAsDouble(c, a));
}

// mesh.vertexNormals[v] = the normalised sum of faceVector(face) over v's
// live faces, added in face order, as one loop over the faces adding each
// vector at its three corners. The threads share out the vertices in ranges:
// each reads every face and adds the vectors of the faces touching its range
// to its own vertices, so every sum keeps the face order. (On one thread the
// plain loop over the faces is faster; the callers use it then.)
// ownFace(f, vector) is called once per live face f, by the thread whose
// range holds the face's first corner.
template <typename FaceVector, typename OwnFace>
void setVertexNormalsFromFaces(TriangleMesh& mesh, FaceVector&& faceVector, OwnFace&& ownFace)
{
    // Written in place (a vertex normal is read by no face's vector); the
    // resize writes nothing, the ranges below write every entry.
    mesh.vertexNormals.resize(mesh.vertexCount);
    Vec3f* normals = mesh.vertexNormals.data();
    parallelForRanges(mesh.vertexCount, [&](std::size_t begin, std::size_t end) {
        const unsigned first = static_cast<unsigned>(begin);
        const unsigned span = static_cast<unsigned>(end - begin);
        std::vector<Vec3d> sum(span);
        const auto mine = [&](int v) { return static_cast<unsigned>(v) - first < span; };
        const int faceCount = mesh.faceCount;
        for (int f = 0; f < faceCount; ++f) {
            const Face& t = mesh.faces[f];
            if (t[0] < 0 || !(mine(t[0]) || mine(t[1]) || mine(t[2]))) continue;
            const Vec3d n = faceVector(t);
            if (mine(t[0])) ownFace(f, n);
            for (int v : t)
                if (mine(v)) sum[v - first] += n;
        }
        writeUnitFloats(sum.data(), span, normals + first);
    }, 1);
}

} // namespace polyfold
