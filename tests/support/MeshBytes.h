// Every array of a mesh as one byte string, for tests that demand bit-identical
// results (equal strings: equal positions, faces, connectivity and attributes).
#pragma once

#include "mesh/TriangleMesh.h"

#include <string>
#include <vector>

namespace polyfold::testing {

// The element count goes first so that array boundaries matter: {1}, {2, 3} and {1, 2}, {3} give
// different strings. Elements are compared as raw bytes, so 0.0f and -0.0f differ while NaNs with
// equal bits match.
template <typename T, typename Allocator>
void appendBytes(std::string& out, const std::vector<T, Allocator>& values)
{
    const std::size_t n = values.size();
    out.append(reinterpret_cast<const char*>(&n), sizeof n);
    out.append(reinterpret_cast<const char*>(values.data()), n * sizeof(T));
}

// Writes the ring count, then each ring with its own length, so moving an entry from one ring to
// the next changes the string.
inline void appendBytes(std::string& out, const RingTable& rings)
{
    const int n = rings.elementCount();
    out.append(reinterpret_cast<const char*>(&n), sizeof n);
    for (int e = 0; e < n; ++e) {
        const std::span<const int> ring = rings[e];
        const std::size_t length = ring.size();
        out.append(reinterpret_cast<const char*>(&length), sizeof length);
        out.append(reinterpret_cast<const char*>(ring.data()), length * sizeof(int));
    }
}

// Overload resolution prefers this to the template for a vector of PairList. The template would
// copy the bytes of the list objects themselves instead of walking the pairs in them.
inline void appendBytes(std::string& out, const std::vector<PairList>& graph)
{
    const std::size_t n = graph.size();
    out.append(reinterpret_cast<const char*>(&n), sizeof n);
    for (const PairList& list : graph) {
        const int length = list.size();
        out.append(reinterpret_cast<const char*>(&length), sizeof length);
        for (const IntPair& p : list) out.append(reinterpret_cast<const char*>(&p), sizeof p);
    }
}

// The order of the calls is part of the format, so only strings from the same build of this
// function are comparable. An array not appended here can differ without any test noticing.
inline std::string meshBytes(const TriangleMesh& m)
{
    std::string out;
    appendBytes(out, m.vertices);
    appendBytes(out, m.faces);
    appendBytes(out, m.vertexRing);
    appendBytes(out, m.faceRing);
    appendBytes(out, m.faceNeighbours);
    appendBytes(out, m.vertexKind);
    appendBytes(out, m.vertexNormals);
    appendBytes(out, m.faceNormals);
    appendBytes(out, m.maxCurvature);
    appendBytes(out, m.minCurvature);
    appendBytes(out, m.maxDirection);
    appendBytes(out, m.minDirection);
    appendBytes(out, m.ridgeDirection);
    appendBytes(out, m.ravineDirection);
    appendBytes(out, m.edgeCurvature);
    appendBytes(out, m.faceCentroids);
    appendBytes(out, m.vertexMeetFaces);
    appendBytes(out, m.ridgeMark);
    appendBytes(out, m.ravineMark);
    appendBytes(out, m.ridgeLines);
    appendBytes(out, m.ravineLines);
    return out;
}

} // namespace polyfold::testing
