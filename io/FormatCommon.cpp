#include "io/Formats.h"

#include "io/FileAccess.h"

#include <algorithm>

#include <charconv>

namespace polyfold::io {

TriangleMesh MeshBuilder::finish() { return TriangleMesh::fromSlots(std::move(vertices), std::move(faces)); }

CompactNumbering::CompactNumbering(const TriangleMesh& mesh, std::span<const Vec3f> positions)
    : newIndex(static_cast<std::size_t>(mesh.vertexCount), -1),
      keepFace(mesh.faces.size(), 0),
      positions(positions)
{
    const int n = mesh.vertexCount;
    for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
        const Face& t = mesh.faces[f];
        const bool valid = t[0] >= 0 && t[0] < n && t[1] >= 0 && t[1] < n && t[2] >= 0 && t[2] < n &&
                           t[0] != t[1] && t[1] != t[2] && t[2] != t[0];
        if (!valid) continue;
        keepFace[f] = 1;
        ++liveFaces;
        for (int k = 0; k < 3; ++k) newIndex[t[k]] = 0;
    }
    for (int& v : newIndex)
        if (v == 0) v = usedVertices++;
}

char* putInt(char* p, long long v)
{
    return std::to_chars(p, p + 24, v).ptr;
}

char* putShortest(char* p, float v)
{
    return std::to_chars(p, p + kMaxShortest, v).ptr;
}

std::string formatCoordinate(float v)
{
    char buffer[kMaxShortest];
    return {buffer, putShortest(buffer, v)};
}

void writeTextVerticesAndFaces(const TriangleMesh& mesh, const CompactNumbering& map, OutputBuffer& out,
                               const TextMeshLayout& layout)
{
    for (int v = 0; v < mesh.vertexCount; ++v) {
        if (map.newIndex[v] < 0) continue;
        char* p = out.reserve(layout.vertexPrefix.size() + 3 * kMaxShortest + 3);
        p = std::copy(layout.vertexPrefix.begin(), layout.vertexPrefix.end(), p);
        for (int k = 0; k < 3; ++k) {
            p = putShortest(p, map.positions[v][k]);
            *p++ = k < 2 ? ' ' : '\n';
        }
        out.commit(p);
    }
    for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
        if (!map.keepFace[f]) continue;
        char* p = out.reserve(layout.facePrefix.size() + 48);
        p = std::copy(layout.facePrefix.begin(), layout.facePrefix.end(), p);
        for (int k = 0; k < 3; ++k) {
            p = putInt(p, map.newIndex[mesh.faces[f][k]] + layout.indexBase);
            *p++ = k < 2 ? ' ' : '\n';
        }
        out.commit(p);
    }
}

} // namespace polyfold::io
