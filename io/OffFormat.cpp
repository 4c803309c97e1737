// Object File Format (Geomview): an optional "OFF" header (also COFF, NOFF,
// CNOFF, STOFF and their combinations: extra per-vertex values are ignored),
// "V F E", V vertex records, F polygon records "n i1 .. in"; '#' comments.
// Records are line-oriented: each vertex and face starts on a new line, and
// whatever follows its numbers on that line (colours) is ignored.
#include "io/FileAccess.h"
#include "io/Formats.h"
#include "io/LineRecords.h"
#include "io/TextScanner.h"

#include <climits>

namespace polyfold::io {

namespace {

bool isOffHeader(std::string_view w)
{
    if (w.size() < 3 || w.substr(w.size() - 3) != "OFF") return false;
    std::string_view prefix = w.substr(0, w.size() - 3);
    if (prefix.starts_with("ST")) prefix.remove_prefix(2);
    if (prefix.starts_with("C")) prefix.remove_prefix(1);
    if (prefix.starts_with("N")) prefix.remove_prefix(1);
    return prefix.empty();
}

// A vertex record: x y z, the rest of its line ignored.
Vec3f readVertexRecord(TextScanner& in, int i)
{
    Vec3f p;
    p.x = in.readFloat({"vertex", i, "x"});
    p.y = in.readFloat({"vertex", i, "y"});
    p.z = in.readFloat({"vertex", i, "z"});
    in.skipLine();
    return p;
}

// A face record "n i1 .. in", the rest of its line ignored; its fan goes to `out`.
void readFaceRecord(TextScanner& in, int i, MeshBuilder& out, std::vector<int>& corners)
{
    in.atEnd();
    const char* at = in.position();
    const int n = in.readInt({"face", i, "vertex count"});
    if (n < 0) in.failAt(at, "face " + std::to_string(i) + " vertex count must not be negative, found " + std::to_string(n));
    if (static_cast<std::uint64_t>(n) * 2 > in.remaining() + 1)
        in.failAt(at, "face " + std::to_string(i) + " vertex count " + std::to_string(n) +
                          " is larger than the rest of the file could hold");
    if (n == 3) {
        const int a = in.readIndex({"face", i, "index 1"});
        const int b = in.readIndex({"face", i, "index 2"});
        const int c = in.readIndex({"face", i, "index 3"});
        out.faces.push_back({a, b, c});
    } else {
        corners.clear();
        for (int k = 0; k < n; ++k) corners.push_back(in.readIndex({"face", i, "index"}));
        out.addPolygon(corners);
    }
    in.skipLine();
}

// The records from the scanner's position, each on a line of its own (with
// only blank and comment lines between them), on every core (LineRecords.h);
// false when they do not stand so, `out` then untouched.
bool readRecordsInParallel(const TextScanner& in, Bytes text, int v, int f, MeshBuilder& out)
{
    const std::size_t records = static_cast<std::size_t>(v) + static_cast<std::size_t>(f);
    const std::vector<std::size_t> starts =
        recordLineStarts(text, static_cast<std::size_t>(in.position() - text.data()), true);
    if (records == 0 || starts.size() < records) return false;
    Vec3fArray vertices(static_cast<std::size_t>(v));
    const Chunking chunks = chunksFor(records);
    std::vector<MeshBuilder> faceParts(chunks.count);
    const bool parsed = parseInChunks(chunks, [&](std::size_t c, std::size_t begin, std::size_t end) {
        std::vector<int> corners;
        MeshBuilder faces;  // moved to its slot at the end: no thread writes beside another
        for (std::size_t r = begin; r < end; ++r) {
            TextScanner line(lineFrom(text, starts[r]), in.file());
            line.enableHashComments(true);
            if (r < static_cast<std::size_t>(v)) vertices[r] = readVertexRecord(line, static_cast<int>(r));
            else readFaceRecord(line, static_cast<int>(r - v), faces, corners);
        }
        faceParts[c] = std::move(faces);
        return true;
    });
    if (!parsed) return false;
    out.join(std::move(vertices), faceParts);
    return true;
}

} // namespace

TriangleMesh readOff(Bytes text, const Path& file, Warnings&)
{
    TextScanner in(text, file);
    in.enableHashComments(true);
    if (in.atEnd()) in.failEnd({"vertex count"}, "an integer");
    const char* first = in.position();
    const std::string_view w = in.readWord();
    if (w.ends_with("OFF")) {
        if (!isOffHeader(w))
            in.failAt(first, "unsupported OFF variant '" + std::string(w.substr(0, 40)) +
                                 "' (only 3-D text OFF is read)");
        if (!in.atLineEnd()) {
            const char* word = in.position();
            if (in.readWord() == "BINARY") in.failAt(word, "binary OFF is not supported");
            in.setPosition(word);
        }
    } else if (static_cast<unsigned>(*first - '0') < 10u || *first == '-' || *first == '+') {
        in.setPosition(first);  // no header: the counts come first
    } else {
        in.failAt(first, "expected 'OFF' or the vertex count, found '" + std::string(w.substr(0, 40)) + "'");
    }
    const int v = in.readCount({"vertex count"}, 6);
    const int f = in.readCount({"face count"}, 2, std::uint64_t(v) * 6);
    in.skipLine();  // the edge count and anything else on the line
    MeshBuilder out;
    if (!(readInParallel(text.size()) && readRecordsInParallel(in, text, v, f, out))) {
        out.vertices.assign(static_cast<std::size_t>(v), Vec3f{});
        out.faces.reserve(static_cast<std::size_t>(f));
        std::vector<int> corners;
        for (int i = 0; i < v; ++i) out.vertices[static_cast<std::size_t>(i)] = readVertexRecord(in, i);
        for (int i = 0; i < f; ++i) readFaceRecord(in, i, out, corners);
    }
    if (out.faces.size() > static_cast<std::size_t>(INT_MAX))
        throw MeshFileError(file, displayName(file) + ": more than " + std::to_string(INT_MAX) + " triangles");
    return out.finish();
}

void writeOff(const TriangleMesh& mesh, const CompactNumbering& map, OutputBuffer& out)
{
    out.append("OFF\n" + std::to_string(map.usedVertices) + " " + std::to_string(map.liveFaces) + " 0\n");
    writeTextVerticesAndFaces(mesh, map, out, {"", "3 ", 0});
}

} // namespace polyfold::io
