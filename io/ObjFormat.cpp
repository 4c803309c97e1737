// Wavefront OBJ: "v x y z" and "f" lines with corners v, v/vt, v/vt/vn or
// v//vn, 1-based or negative (relative to the vertices read so far); polygons
// split into fans; every other line ignored.
#include "io/FileAccess.h"
#include "io/Formats.h"
#include "io/LineRecords.h"
#include "io/TextScanner.h"

#include <climits>

namespace polyfold::io {

namespace {

// A corner token "v[/vt[/vn]]": the vertex part as a 0-based index (-1 when 0
// or out of range, which makes the face deleted).
int cornerIndex(TextScanner& in, long long face, long long corner, int vertexCount)
{
    const char* start = in.position();
    const char* end = in.end();
    const char* p = start;
    bool negative = false;
    if (p != end && (*p == '-' || *p == '+')) negative = *p++ == '-';
    long long v = 0;
    const char* digits = p;
    for (; p != end && static_cast<unsigned>(*p - '0') < 10u; ++p)
        if (v < (1ll << 40)) v = v * 10 + (*p - '0');
    if (p == digits) in.failExpected(start, {"face", face, "corner"}, "a vertex index such as 7, 7/2, 7/2/5 or 7//5");
    // The texture and normal parts are not used: digits, signs and slashes.
    for (; p != end && !isSpace(*p); ++p)
        if (*p != '/' && *p != '-' && *p != '+' && static_cast<unsigned>(*p - '0') >= 10u)
            in.failExpected(start, {"face", face, "corner"}, "a vertex index such as 7, 7/2, 7/2/5 or 7//5");
    (void)corner;
    in.setPosition(p);
    long long index = negative ? vertexCount - v : v - 1;
    if (v == 0 || index < 0 || index > INT_MAX) return -1;
    return static_cast<int>(index);
}

enum class LineKind { Vertex, Face, Other };

// The line at the scanner's position: a vertex into `vertex`, a face (its
// fan into `out`, corners relative to the `vertexCount` vertices read so
// far), or anything else, ignored.
LineKind readLine(TextScanner& in, long long vertexIndex, long long faceNumber, int vertexCount, Vec3f& vertex,
                  MeshBuilder& out, std::vector<int>& corners)
{
    const std::string_view key = in.readWord();
    LineKind kind = LineKind::Other;
    if (key == "v") {
        static const char* axes[3] = {"x", "y", "z"};
        for (int k = 0; k < 3; ++k) {
            if (in.atLineEnd()) in.failAt(in.position(), "expected vertex " + std::to_string(vertexIndex) + " " + axes[k] + " (a number), found the end of the line");
            vertex[k] = in.readFloat({"vertex", vertexIndex, axes[k]});
        }
        kind = LineKind::Vertex;
    } else if (key == "f") {
        corners.clear();
        while (!in.atLineEnd())
            corners.push_back(cornerIndex(in, faceNumber, static_cast<long long>(corners.size()), vertexCount));
        out.addPolygon(corners);
        kind = LineKind::Face;
    }
    in.skipLine();
    return kind;
}

bool isVertexLine(std::string_view text, std::size_t start)
{
    return text[start] == 'v' && (start + 1 == text.size() || isSpace(text[start + 1]));
}

// Every line on every core (LineRecords.h), each chunk knowing from a first
// pass how many vertices come before it; false when that fails, `out` then
// untouched.
bool readInParallel(Bytes text, const Path& file, MeshBuilder& out)
{
    const std::vector<std::size_t> starts = recordLineStarts(text, 0, true);
    const Chunking chunks = chunksFor(starts.size());
    std::vector<std::size_t> firstVertex(chunks.count + 1, 0);
    parallelForChunks(chunks, [&](std::size_t c, std::size_t begin, std::size_t end) {
        std::size_t vertices = 0;
        for (std::size_t r = begin; r < end; ++r) vertices += isVertexLine(text, starts[r]);
        firstVertex[c] = vertices;
    });
    exclusivePrefixSum(std::span<std::size_t>(firstVertex));
    if (firstVertex[chunks.count] > static_cast<std::size_t>(INT_MAX)) return false;
    Vec3fArray vertices(firstVertex[chunks.count]);
    std::vector<MeshBuilder> faceParts(chunks.count);
    const bool parsed = parseInChunks(chunks, [&](std::size_t c, std::size_t begin, std::size_t end) {
        std::vector<int> corners;
        MeshBuilder faces;  // moved to its slot at the end: no thread writes beside another
        std::size_t vertexCount = firstVertex[c];
        for (std::size_t r = begin; r < end; ++r) {
            TextScanner line(lineFrom(text, starts[r]), file);
            line.enableHashComments(true);
            Vec3f v;
            if (readLine(line, static_cast<long long>(vertexCount), 0, static_cast<int>(vertexCount), v, faces,
                         corners) == LineKind::Vertex)
                vertices[vertexCount++] = v;
        }
        faceParts[c] = std::move(faces);
        return true;
    });
    if (!parsed) return false;
    out.join(std::move(vertices), faceParts);
    return true;
}

} // namespace

TriangleMesh readObj(Bytes text, const Path& file, Warnings&)
{
    MeshBuilder out;
    if (!(io::readInParallel(text.size()) && readInParallel(text, file, out))) {
        TextScanner in(text, file);
        in.enableHashComments(true);
        std::vector<int> corners;
        long long faceNumber = 0;
        while (!in.atEnd()) {
            Vec3f v;
            const long long n = static_cast<long long>(out.vertices.size());
            const LineKind kind = readLine(in, n, faceNumber, static_cast<int>(n), v, out, corners);
            if (kind == LineKind::Vertex) out.vertices.push_back(v);
            if (kind == LineKind::Face) ++faceNumber;
        }
    }
    if (out.vertices.size() > static_cast<std::size_t>(INT_MAX) || out.faces.size() > static_cast<std::size_t>(INT_MAX))
        throw MeshFileError(file, displayName(file) + ": more than " + std::to_string(INT_MAX) + " vertices or triangles");
    return out.finish();
}

void writeObj(const TriangleMesh& mesh, const CompactNumbering& map, OutputBuffer& out)
{
    writeTextVerticesAndFaces(mesh, map, out, {"v ", "f ", 1});
}

} // namespace polyfold::io
