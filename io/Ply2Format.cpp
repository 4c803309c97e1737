// The headerless text formats: ply2, plyR, legacy ply, data.
#include "io/FileAccess.h"
#include "io/Formats.h"
#include "io/TextScanner.h"

namespace polyfold::io {

namespace {

// Items 1-4 of ply2 (and of legacy ply, whose vertex records hold five reals
// stored as x, z, y with the last two discarded).
template <bool kLegacy>
TriangleMesh readPly2Body(TextScanner& in)
{
    constexpr int kValues = kLegacy ? 5 : 3;
    const int v = in.readCount({"vertex count"}, 2 * kValues);
    const int f = in.readCount({"face count"}, 8, std::uint64_t(v) * 2 * kValues);
    TriangleMesh mesh;
    mesh.setVertexCount(v);
    mesh.setFaceCount(f);
    for (int i = 0; i < v; ++i) {
        if constexpr (kLegacy) {
            const float a = in.readFloat({"vertex", i, "value 1"});
            const float b = in.readFloat({"vertex", i, "value 2"});
            const float c = in.readFloat({"vertex", i, "value 3"});
            in.readFloat({"vertex", i, "value 4"});
            in.readFloat({"vertex", i, "value 5"});
            mesh.setVertex(i, a, c, b);
        } else {
            const float x = in.readFloat({"vertex", i, "x"});
            const float y = in.readFloat({"vertex", i, "y"});
            const float z = in.readFloat({"vertex", i, "z"});
            mesh.setVertex(i, x, y, z);
        }
    }
    for (int i = 0; i < f; ++i) {
        in.readFloat({"face", i, "vertex count"});  // read and ignored: faces are triangles
        const int a = in.readIndex({"face", i, "index 1"});
        const int b = in.readIndex({"face", i, "index 2"});
        const int c = in.readIndex({"face", i, "index 3"});
        mesh.setFace(i, a, b, c);
    }
    return mesh;
}

void readMarks(TextScanner& in, int count, const char* what, std::vector<int>& marks)
{
    const int n = static_cast<int>(marks.size());
    for (int i = 0; i < count; ++i) {
        const int v = in.readIndex({what, i});
        if (v >= 0 && v < n) marks[v] = 1;  // indices outside 0 .. V-1 are skipped
    }
}

// A headerless file ends where its counts say; anything after that is read
// past with a warning (a plyR file opened as ply2 leaves its mark lists).
void warnAboutTrailingData(TextScanner& in, const std::string& declared, Warnings& warnings)
{
    if (in.atEnd()) return;
    const char* at = in.position();
    warnings.push_back(displayName(in.file()) + ":" + std::to_string(in.lineAt(at)) +
                       ": data after the " + declared + " that the file declares was ignored (from '" +
                       std::string(in.readWord().substr(0, 40)) + "' on)");
}

std::string counted(int n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string declaredElements(const TriangleMesh& mesh)
{
    return counted(mesh.vertexCount, "vertex", "vertices") + " and " + counted(mesh.faceCount, "face", "faces");
}

void writeCounts(OutputBuffer& out, long long a, long long b)
{
    char* p = out.reserve(64);
    p = putInt(p, a);
    *p++ = '\n';
    p = putInt(p, b);
    *p++ = '\n';
    out.commit(p);
}

void writePly2Body(const TriangleMesh& mesh, const CompactNumbering& map, OutputBuffer& out)
{
    writeCounts(out, map.usedVertices, map.liveFaces);
    writeTextVerticesAndFaces(mesh, map, out, {"", "3 ", 0});
}

// Flagged vertex slots (referenced or not) of a mark array, as new indices.
std::vector<int> markedIndices(const std::vector<int>& marks, const CompactNumbering& map)
{
    std::vector<int> out;
    const std::size_t n = std::min(marks.size(), map.newIndex.size());
    for (std::size_t v = 0; v < n; ++v)
        if (marks[v] != 0) out.push_back(map.newIndex[v]);
    return out;
}

} // namespace

TriangleMesh readPly2(Bytes text, const Path& file, Warnings& warnings)
{
    TextScanner in(text, file);
    TriangleMesh mesh = readPly2Body<false>(in);
    warnAboutTrailingData(in, declaredElements(mesh), warnings);
    return mesh;
}

TriangleMesh readLegacyPly(Bytes text, const Path& file, Warnings& warnings)
{
    TextScanner in(text, file);
    TriangleMesh mesh = readPly2Body<true>(in);
    warnAboutTrailingData(in, declaredElements(mesh), warnings);
    return mesh;
}

TriangleMesh readPlyR(Bytes text, const Path& file, Warnings& warnings)
{
    TextScanner in(text, file);
    TriangleMesh mesh = readPly2Body<false>(in);
    mesh.ridgeMark.assign(static_cast<std::size_t>(mesh.vertexCount), 0);
    mesh.ravineMark.assign(static_cast<std::size_t>(mesh.vertexCount), 0);
    const int r = in.readCount({"ridge mark count"}, 2);
    const int s = in.readCount({"ravine mark count"}, 2, std::uint64_t(r) * 2);
    readMarks(in, r, "ridge-marked vertex", mesh.ridgeMark);
    readMarks(in, s, "ravine-marked vertex", mesh.ravineMark);
    mesh.markComputed(Attribute::FeatureMarks);
    warnAboutTrailingData(in, declaredElements(mesh) + ", " + counted(r, "ridge mark", "ridge marks") + " and " +
                                  counted(s, "ravine mark", "ravine marks"),
                          warnings);
    return mesh;
}

TriangleMesh readData(Bytes text, const Path& file, Warnings& warnings)
{
    TextScanner in(text, file);
    const int v = in.readCount({"point count"}, 6);
    TriangleMesh mesh;
    mesh.setVertexCount(v);
    for (int i = 0; i < v; ++i) {
        const float x = in.readFloat({"point", i, "x"});
        const float y = in.readFloat({"point", i, "y"});
        const float z = in.readFloat({"point", i, "z"});
        mesh.setVertex(i, x, y, z);
    }
    warnAboutTrailingData(in, counted(v, "point", "points"), warnings);
    return mesh;
}

void writePly2(const TriangleMesh& mesh, const CompactNumbering& map, std::string& sink)
{
    OutputBuffer out(sink);
    writePly2Body(mesh, map, out);
    out.finish();
}

void writePlyR(const TriangleMesh& mesh, const CompactNumbering& map, std::string& sink)
{
    OutputBuffer out(sink);
    writePly2Body(mesh, map, out);
    const std::vector<int> ridges = markedIndices(mesh.ridgeMark, map);
    const std::vector<int> ravines = markedIndices(mesh.ravineMark, map);
    writeCounts(out, static_cast<long long>(ridges.size()), static_cast<long long>(ravines.size()));
    for (const std::vector<int>* list : {&ridges, &ravines})
        for (int v : *list) {
            char* p = out.reserve(16);
            p = putInt(p, v);
            *p++ = '\n';
            out.commit(p);
        }
    out.finish();
}

} // namespace polyfold::io
