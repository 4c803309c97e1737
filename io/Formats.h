// The format readers and writers behind MeshFileIO (internal to io/).
// A reader parses one whole file held in memory into a fresh mesh: vertex and
// face slots as in the file, nothing normalised, no connectivity. A writer
// appends the bytes of one file to a string: the faces and vertices that the
// numbering keeps, at the numbering's positions, which the caller has checked
// to be finite.
#pragma once

#include "mesh/TriangleMesh.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace polyfold::io {

using Bytes = std::string_view;
using Path = std::filesystem::path;

struct CompactNumbering;

// Notes about data a reader read past without using, "FILE:LINE: what".
using Warnings = std::vector<std::string>;

TriangleMesh readPly2(Bytes text, const Path& file, Warnings& warnings);
TriangleMesh readPlyR(Bytes text, const Path& file, Warnings& warnings);
TriangleMesh readLegacyPly(Bytes text, const Path& file, Warnings& warnings);
TriangleMesh readData(Bytes text, const Path& file, Warnings& warnings);
// A `.ply` file: standard PLY when its first line is "ply", else legacy.
TriangleMesh readPly(Bytes bytes, const Path& file, Warnings& warnings);
TriangleMesh readStandardPly(Bytes bytes, const Path& file, Warnings& warnings);
TriangleMesh readObj(Bytes text, const Path& file, Warnings& warnings);
TriangleMesh readOff(Bytes text, const Path& file, Warnings& warnings);
TriangleMesh readStl(Bytes bytes, const Path& file, Warnings& warnings);

class OutputBuffer;

void writePly2(const TriangleMesh& mesh, const CompactNumbering& map, OutputBuffer& out);
void writePlyR(const TriangleMesh& mesh, const CompactNumbering& map, OutputBuffer& out);
void writeObj(const TriangleMesh& mesh, const CompactNumbering& map, OutputBuffer& out);
void writeOff(const TriangleMesh& mesh, const CompactNumbering& map, OutputBuffer& out);
void writeBinaryPly(const TriangleMesh& mesh, const CompactNumbering& map, OutputBuffer& out);

// Collects vertices and polygons; polygons become triangle fans
// (v0, vi, vi+1), a polygon of fewer than three corners gives no triangle.
struct MeshBuilder {
    Vec3fArray vertices;
    FaceArray faces;

    void addPolygon(std::span<const int> corners)
    {
        for (std::size_t i = 1; i + 1 < corners.size(); ++i)
            faces.push_back({corners[0], corners[i], corners[i + 1]});
    }
    TriangleMesh finish();
    // Takes `read` as the vertices and the faces the parts collected, joined
    // in order (a reader's chunks, LineRecords.h).
    void join(Vec3fArray read, std::vector<MeshBuilder>& parts);
};

// What a writer writes: the live faces that buildConnectivity keeps (indices
// in range and pairwise distinct) and the vertices they use, renumbered in
// index order. With current connectivity these are exactly the live faces and
// the referenced vertices (non-empty ring); deriving them
// from the faces keeps the writer safe on a mesh whose rings are stale.
// `positions` are the coordinates written, one per vertex slot: the mesh's
// own, or its file coordinates (MeshFileIO::write).
struct CompactNumbering {
    UninitializedVector<int> newIndex;  // per vertex slot: new index, or -1 when unused
    UninitializedVector<char> keepFace;
    int usedVertices = 0;
    int liveFaces = 0;
    std::span<const Vec3f> positions;
    CompactNumbering(const TriangleMesh& mesh, std::span<const Vec3f> positions);
};

// Formatting helpers shared by the text writers: "%d" for integers, and for
// coordinates the shortest decimal that reads back as the same float.
char* putInt(char* p, long long v);
char* putShortest(char* p, float v);
constexpr std::size_t kMaxShortest = 32;  // "-1.1754944e-38" and the like need 15
std::string formatCoordinate(float v);     // the same text; "inf", "-inf" or "nan" for those

// How a line-per-element text format writes the compacted mesh: each used
// vertex as `vertexPrefix` and "x y z" (putShortest each), each kept face as
// `facePrefix` and its three new indices plus `indexBase`.
struct TextMeshLayout {
    std::string_view vertexPrefix;
    std::string_view facePrefix;
    int indexBase = 0;
};
void writeTextVerticesAndFaces(const TriangleMesh& mesh, const CompactNumbering& map, OutputBuffer& out,
                               const TextMeshLayout& layout);

} // namespace polyfold::io
