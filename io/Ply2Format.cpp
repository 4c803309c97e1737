// The headerless text formats: ply2, plyR, legacy ply, data.
#include "io/FileAccess.h"
#include "io/Formats.h"
#include "io/LineRecords.h"
#include "io/TextScanner.h"

#include <optional>

namespace polyfold::io {

namespace {

// A vertex record of ply2 (x y z) or of legacy ply (five reals stored as x,
// z, y with the last two discarded), and a face record "n a b c" (n read and
// ignored: faces are triangles).
template <bool kLegacy>
Vec3f readVertexRecord(TextScanner& in, int i)
{
    // Both branches must consume exactly kValues numbers, as readPly2Body sizes the records by
    // that count: three for ply2 and data, five for legacy ply.
    if constexpr (kLegacy) {
        const float a = in.readFloat({"vertex", i, "value 1"});
        const float b = in.readFloat({"vertex", i, "value 2"});
        const float c = in.readFloat({"vertex", i, "value 3"});
        // The last two values are dropped but still have to be read. Otherwise the serial loop
        // would take value 4 as the first number of the next vertex.
        in.readFloat({"vertex", i, "value 4"});
        in.readFloat({"vertex", i, "value 5"});
        // Swaps the second and third stored values: a record "1 2 3 4 5" becomes the point (1, 3,
        // 2).
        return {a, c, b};
    } else {
        const float x = in.readFloat({"vertex", i, "x"});
        const float y = in.readFloat({"vertex", i, "y"});
        const float z = in.readFloat({"vertex", i, "z"});
        return {x, y, z};
    }
}

// Takes exactly four numbers, whatever the first one says. The 8 bytes per face in readPly2Body
// come from this: four values of at least one digit and one separator each.
Face readFaceRecord(TextScanner& in, int i)
{
    in.readFloat({"face", i, "vertex count"});
    const int a = in.readIndex({"face", i, "index 1"});
    const int b = in.readIndex({"face", i, "index 2"});
    const int c = in.readIndex({"face", i, "index 3"});
    return {a, b, c};
}

// The v vertex and f face records from the scanner's position, one per line,
// on every core (LineRecords.h); leaves the scanner after the last record.
// Empty when the records do not stand one per line.
template <bool kLegacy>
std::optional<TriangleMesh> readRecordsInParallel(TextScanner& in, Bytes text, int v, int f)
{
    // Widened before adding, because two large int counts can have a sum above INT_MAX.
    const std::size_t records = static_cast<std::size_t>(v) + static_cast<std::size_t>(f);
    const std::vector<std::size_t> starts =
        recordLineStarts(text, static_cast<std::size_t>(in.position() - text.data()), false);
    // Fewer lines than records means that some records share a line. More lines are fine: they are
    // the mark lists of plyR or trailing data, which the callers deal with. The zero test also
    // protects starts[records - 1] below.
    if (records == 0 || starts.size() < records) return std::nullopt;
    TriangleMesh mesh;
    mesh.vertexCount = v;
    // Both arrays get their full size first, so each record is written into its own slot and the
    // chunks need no lock or later merge.
    mesh.vertices.resize(static_cast<std::size_t>(v));
    mesh.faceCount = f;
    mesh.faces.resize(static_cast<std::size_t>(f));
    // Records are numbered through vertices and then faces, so one chunk may hold both kinds. With
    // v = 4 and f = 2, records 0 to 3 are vertices and records 4 and 5 are faces 0 and 1.
    const bool parsed = parseInChunks(chunksFor(records), [&](std::size_t, std::size_t begin, std::size_t end) {
        for (std::size_t r = begin; r < end; ++r) {
            TextScanner line(lineFrom(text, starts[r]), in.file());
            if (r < static_cast<std::size_t>(v))
                mesh.vertices[r] = readVertexRecord<kLegacy>(line, static_cast<int>(r));
            else
                mesh.faces[r - v] = readFaceRecord(line, static_cast<int>(r - v));
            if (!line.atEnd()) return false;  // more on the line: the records run on
        }
        return true;
    });
    if (!parsed) return std::nullopt;
    // The line scanners above did not move `in`. It is put at the end of the last record's line so
    // that the caller can go on to the mark counts or the check for trailing data.
    in.setPosition(lineFrom(text, starts[records - 1]).data() + lineFrom(text, starts[records - 1]).size());
    return mesh;
}

// Items 1-4 of ply2 (and of legacy ply).
template <bool kLegacy>
TriangleMesh readPly2Body(TextScanner& in, Bytes text)
{
    constexpr int kValues = kLegacy ? 5 : 3;
    // Passes the least number of bytes a record can take, two per value: 6 for ply2 and 10 for
    // legacy ply. The face count also gets the bytes the vertices already claim, computed in 64
    // bits since v * 10 can exceed an int.
    const int v = in.readCount({"vertex count"}, 2 * kValues);
    const int f = in.readCount({"face count"}, 8, std::uint64_t(v) * 2 * kValues);
    if (readInParallel(text.size())) {
        const char* afterCounts = in.position();
        // An empty result is not an error. The serial loops below then start again from the first
        // record and do not depend on where the lines break.
        if (std::optional<TriangleMesh> mesh = readRecordsInParallel<kLegacy>(in, text, v, f)) return std::move(*mesh);
        in.setPosition(afterCounts);
    }
    TriangleMesh mesh;
    mesh.setVertexCount(v);
    mesh.setFaceCount(f);
    for (int i = 0; i < v; ++i) mesh.vertices[i] = readVertexRecord<kLegacy>(in, i);
    for (int i = 0; i < f; ++i) mesh.faces[i] = readFaceRecord(in, i);
    return mesh;
}

// The caller must size `marks` to the vertex count first, since its size is the range test. A
// vertex listed twice just gets its mark set again.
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
    // atEnd has stepped over blanks, so this is the first extra word. It is saved because readWord
    // in the message moves the scanner on.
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
    // Two 64-bit integers take at most 20 characters each, sign included, and the newlines two
    // more: 42 of the 64 reserved.
    char* p = out.reserve(64);
    p = putInt(p, a);
    *p++ = '\n';
    p = putInt(p, b);
    *p++ = '\n';
    out.commit(p);
}

void writePly2Body(const TriangleMesh& mesh, const CompactNumbering& map, OutputBuffer& out)
{
    // The counts are those of the compacted mesh, not of mesh.vertexCount, because the numbering
    // in `map` decides which elements are written.
    writeCounts(out, map.usedVertices, map.liveFaces);
    writeTextVerticesAndFaces(mesh, map, out, {"", "3 ", 0});
}

// Flagged vertex slots (referenced or not) of a mark array, as new indices.
std::vector<int> markedIndices(const std::vector<int>& marks, const CompactNumbering& map)
{
    std::vector<int> out;
    // A mesh without marks has an empty array, so the loop does not run and writePlyR writes a
    // count of 0.
    const std::size_t n = std::min(marks.size(), map.newIndex.size());
    for (std::size_t v = 0; v < n; ++v)
        if (marks[v] != 0) out.push_back(map.newIndex[v]);
    return out;
}

} // namespace

TriangleMesh readPly2(Bytes text, const Path& file, Warnings& warnings)
{
    TextScanner in(text, file);
    TriangleMesh mesh = readPly2Body<false>(in, text);
    warnAboutTrailingData(in, declaredElements(mesh), warnings);
    return mesh;
}

TriangleMesh readLegacyPly(Bytes text, const Path& file, Warnings& warnings)
{
    TextScanner in(text, file);
    TriangleMesh mesh = readPly2Body<true>(in, text);
    warnAboutTrailingData(in, declaredElements(mesh), warnings);
    return mesh;
}

TriangleMesh readPlyR(Bytes text, const Path& file, Warnings& warnings)
{
    // The body is that of ply2. After it come both mark counts and then both lists, ridges first,
    // the order in which writePlyR writes them.
    TextScanner in(text, file);
    TriangleMesh mesh = readPly2Body<false>(in, text);
    // Sized before readMarks runs, which would skip every index of an empty array.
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
    if (readInParallel(text.size())) {
        const char* afterCount = in.position();
        // Points are read as a ply2 body with no faces. A count of zero also comes back empty, and
        // the serial path below then returns a mesh without points.
        if (std::optional<TriangleMesh> mesh = readRecordsInParallel<false>(in, text, v, 0)) {
            warnAboutTrailingData(in, counted(v, "point", "points"), warnings);
            return std::move(*mesh);
        }
        in.setPosition(afterCount);
    }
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

void writePly2(const TriangleMesh& mesh, const CompactNumbering& map, OutputBuffer& out)
{
    writePly2Body(mesh, map, out);
}

void writePlyR(const TriangleMesh& mesh, const CompactNumbering& map, OutputBuffer& out)
{
    writePly2Body(mesh, map, out);
    const std::vector<int> ridges = markedIndices(mesh.ridgeMark, map);
    const std::vector<int> ravines = markedIndices(mesh.ravineMark, map);
    writeCounts(out, static_cast<long long>(ridges.size()), static_cast<long long>(ravines.size()));
    for (const std::vector<int>* list : {&ridges, &ravines})
        for (int v : *list) {
            // An int takes at most 11 characters with its sign, and the newline one more.
            char* p = out.reserve(16);
            p = putInt(p, v);
            *p++ = '\n';
            out.commit(p);
        }
}

} // namespace polyfold::io
