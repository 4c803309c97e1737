// Wavefront OBJ: "v x y z" and "f" lines with corners v, v/vt, v/vt/vn or
// v//vn, 1-based or negative (relative to the vertices read so far); polygons
// split into fans; every other line ignored.
#include "io/FileAccess.h"
#include "io/Formats.h"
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

} // namespace

TriangleMesh readObj(Bytes text, const Path& file, Warnings&)
{
    TextScanner in(text, file);
    in.enableHashComments(true);
    MeshBuilder out;
    std::vector<int> corners;
    long long faceNumber = 0;
    while (!in.atEnd()) {
        const std::string_view key = in.readWord();
        if (key == "v") {
            const long long i = static_cast<long long>(out.vertices.size());
            Vec3f v;
            static const char* axes[3] = {"x", "y", "z"};
            for (int k = 0; k < 3; ++k) {
                if (in.atLineEnd()) in.failAt(in.position(), "expected vertex " + std::to_string(i) + " " + axes[k] + " (a number), found the end of the line");
                v[k] = in.readFloat({"vertex", i, axes[k]});
            }
            out.vertices.push_back(v);
        } else if (key == "f") {
            corners.clear();
            const int n = static_cast<int>(out.vertices.size());
            while (!in.atLineEnd())
                corners.push_back(cornerIndex(in, faceNumber, static_cast<long long>(corners.size()), n));
            out.addPolygon(corners);
            ++faceNumber;
        }
        in.skipLine();
    }
    if (out.vertices.size() > static_cast<std::size_t>(INT_MAX) || out.faces.size() > static_cast<std::size_t>(INT_MAX))
        throw MeshFileError(file, displayName(file) + ": more than " + std::to_string(INT_MAX) + " vertices or triangles");
    return out.finish();
}

void writeObj(const TriangleMesh& mesh, const CompactNumbering& map, std::string& sink)
{
    OutputBuffer out(sink);
    writeTextVerticesAndFaces(mesh, map, out, {"v ", "f ", 1});
    out.finish();
}

} // namespace polyfold::io
