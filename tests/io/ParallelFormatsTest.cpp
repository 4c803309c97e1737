// Large files are read and written on every core: text read one record per
// line in chunks, binary records in place, text formatted per chunk. Each
// test reads or writes the same bytes on one thread and on several and
// expects the same mesh, the same warnings and the same error message: for
// files as the writers write them, for layouts that the line-per-record
// reading handles (CRLF, blank and comment lines, trailing blanks, ignored
// rest of a line) and for layouts and faults that make it give up (records
// spread over lines or sharing one, bad tokens, truncation), so the reading
// on one thread decides.
#include "io/FileAccess.h"
#include "io/LineRecords.h"
#include "io/MeshFileIO.h"
#include "mesh/Parallel.h"
#include "tests/support/MeshBytes.h"
#include "tests/support/MeshGenerators.h"
#include "tests/io/IoTestHelpers.h"
#include "tests/support/ThreadSetting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

constexpr int kSeveral[] = {3, 8};

// What reading a text gives: the mesh's bytes and warnings, or the error.
std::string outcome(const std::string& text, const char* extension)
{
    std::vector<std::string> warnings;
    try {
        const TriangleMesh mesh = parseMeshBytes(text, extension, std::string("mesh.") + extension, &warnings);
        std::string out = meshBytes(mesh);
        for (const std::string& w : warnings) out += "\nwarning: " + w;
        return out;
    } catch (const MeshFileError& error) {
        return std::string("error: ") + error.what();
    }
}

void expectSameOnThreadCounts(const std::string& text, const char* extension, const std::string& label)
{
    ThreadSetting restore;
    setThreadCount(1);
    const std::string expected = outcome(text, extension);
    for (const int threads : kSeveral) {
        setThreadCount(threads);
        const std::string got = outcome(text, extension);
        EXPECT_TRUE(got == expected) << label << " differs on " << threads << " threads"
                                     << (got.starts_with("error") ? ": " + got : "")
                                     << (expected.starts_with("error") ? "; one thread: " + expected : "");
    }
}

// A noisy grid of 14,641 vertices, large enough for every reader to cut its
// file into many chunks, with an unused vertex and a deleted face.
TriangleMesh largeMesh()
{
    TriangleMesh grid = makeGrid(120, 120, 0.01);
    addDeterministicNoise(grid, 0.003, 5);
    Vec3fArray vertices = grid.vertices;
    FaceArray faces = grid.faces;
    vertices.push_back({9.0f, 9.0f, 9.0f});
    faces.push_back({-1, -1, -1});
    return meshFrom(std::move(vertices), std::move(faces));
}

std::string encoded(const TriangleMesh& mesh, const char* extension)
{
    std::string out;
    encodeMesh(mesh, extension, out);
    return out;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t nl = text.find('\n', start);
        const std::size_t end = nl == std::string::npos ? text.size() : nl;
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The text with each line from `from` on replaced by edit(index, line): the
// text that stands for the line and its line break.
std::string editLines(const std::string& text, std::size_t from,
                      const std::function<std::string(std::size_t, const std::string&)>& edit)
{
    const std::vector<std::string> lines = linesOf(text);
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) out += i < from ? lines[i] + "\n" : edit(i, lines[i]);
    return out;
}

// An ascii PLY of the mesh: the ply2 body under a standard header.
std::string asciiPly(const TriangleMesh& mesh)
{
    const std::string body = encoded(mesh, "ply2");
    const std::vector<std::string> lines = linesOf(body);
    std::string out = "ply\nformat ascii 1.0\ncomment test\nelement vertex " + lines[0] +
                      "\nproperty float x\nproperty float y\nproperty float z\nelement face " + lines[1] +
                      "\nproperty list uchar int vertex_indices\nend_header\n";
    return out + body.substr(lines[0].size() + lines[1].size() + 2);
}

// The same with a normal per vertex, an edge element between vertices and
// faces, and every tenth face a quad: the general record path.
std::string asciiPlyWithMore(const TriangleMesh& mesh)
{
    const std::string body = encoded(mesh, "ply2");
    const std::vector<std::string> lines = linesOf(body);
    const int vertices = std::stoi(lines[0]);
    std::string out = "ply\nformat ascii 1.0\nelement vertex " + lines[0] +
                      "\nproperty float x\nproperty float y\nproperty float z\nproperty float nx\nproperty float "
                      "ny\nproperty float nz\nelement edge 3\nproperty int vertex1\nproperty int vertex2\n"
                      "element face " + lines[1] + "\nproperty uchar flag\nproperty list uchar int vertex_indices\n"
                      "end_header\n";
    for (int v = 0; v < vertices; ++v) out += lines[2 + v] + " 0 0 1\n";
    out += "0 1\n1 2\n2 0\n";
    for (std::size_t f = 2 + vertices; f < lines.size(); ++f) {
        const std::string& face = lines[f];
        out += (f % 10 == 0 ? "1 4" + face.substr(1) + " 0" : "0 " + face) + "\n";
    }
    return out;
}

// An OBJ whose vertices come in two blocks, each followed by the faces it
// completes, those of the first block given relative to the vertices before.
std::string interleavedObj(const TriangleMesh& mesh)
{
    const std::vector<std::string> lines = linesOf(encoded(mesh, "obj"));
    std::vector<std::string> vertices, faces;
    for (const std::string& l : lines) (l[0] == 'v' ? vertices : faces).push_back(l);
    const std::size_t half = vertices.size() / 2;
    std::string first, second;
    for (const std::string& face : faces) {
        int corner[3];
        std::sscanf(face.c_str(), "f %d %d %d", &corner[0], &corner[1], &corner[2]);
        if (std::max({corner[0], corner[1], corner[2]}) <= static_cast<int>(half)) {
            first += "f";
            for (const int c : corner) first += " " + std::to_string(c - static_cast<int>(half) - 1) + "/1/1";
            first += "\n";
        } else {
            second += face + "\n";
        }
    }
    std::string out = "# two blocks\no grid\n";
    for (std::size_t v = 0; v < half; ++v) out += vertices[v] + "\n";
    out += first + "vn 0 0 1\n";
    for (std::size_t v = half; v < vertices.size(); ++v) out += vertices[v] + "\n";
    return out + second;
}

// The naive answer of recordLineStarts: every line's first non-blank
// character, for lines that have one (and, with comments, not '#').
std::vector<std::size_t> lineStartsOneByOne(const std::string& text, std::size_t from, bool hashComments)
{
    std::vector<std::size_t> starts;
    std::size_t line = from;
    while (line < text.size()) {
        std::size_t p = line;
        while (p < text.size() && text[p] != '\n' && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
        const std::size_t nl = text.find('\n', line);
        const std::size_t end = nl == std::string::npos ? text.size() : nl;
        if (p < end && !(hashComments && text[p] == '#')) starts.push_back(p);
        line = end + 1;
    }
    return starts;
}

// Lines of every kind, some far longer than a chunk, others shorter than the
// gaps between chunk edges, with the first record line starting mid-line.
TEST(LineRecords, StartsAreEachLinesFirstTokenWhereverTheChunksEnd)
{
    std::string text = "header 1 2";
    const char* pieces[] = {"\n  a 1", "\n", "\n\t\r", "\n# c", "\n   #x y", "\nb # c", "\r\n c\r", "\n\v\fd"};
    for (int i = 0; i < 40000; ++i) {
        text += pieces[i % 8];
        if (i % 9000 == 0) text += std::string(100000, 'z');
    }
    ThreadSetting restore;
    for (const bool comments : {false, true})
        for (const std::size_t from : {std::size_t{0}, std::size_t{6}, std::size_t{1000}}) {
            const std::vector<std::size_t> expected = lineStartsOneByOne(text, from, comments);
            for (const int threads : {1, 3, 8}) {
                setThreadCount(threads);
                EXPECT_EQ(io::recordLineStarts(text, from, comments), expected)
                    << threads << " threads, from " << from << (comments ? ", comments" : "");
            }
        }
}

// A file of many pieces comes back whole, byte for byte, however many
// threads read it; so does one of just under two pieces.
TEST(ParallelReading, WholeFilesComeBackByteForByte)
{
    TempDir dir;
    ThreadSetting restore;
    for (const std::size_t size : {std::size_t{9} << 20, (std::size_t{4} << 20) - 1}) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
        const std::filesystem::path file = dir.write("big.bin", bytes);
        for (const int threads : {1, 3, 8}) {
            setThreadCount(threads);
            const io::FileBytes read = io::readWholeFile(file);
            EXPECT_TRUE(read.view() == bytes) << size << " bytes, " << threads << " threads";
            EXPECT_EQ(read.view().data()[size], '\0');
        }
    }
}

struct Layout {
    std::string name;
    std::function<std::string(const std::string&)> apply;
};

// Layouts of a text whose records start at line `from`; hashComments for
// the formats that read '#' comments.
std::vector<Layout> layouts(std::size_t from, bool hashComments)
{
    std::vector<Layout> out = {
        {"as written", [](const std::string& t) { return t; }},
        {"CRLF",
         [](const std::string& t) {
             std::string out;
             for (const char c : t) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
             return out;
         }},
        {"blank lines and trailing blanks",
         [from](const std::string& t) {
             return editLines(t, from, [](std::size_t i, const std::string& l) {
                 return (i % 7 == 0 ? std::string(" \t\n\n") : std::string()) + l + " \t\n";
             });
         }},
        {"two records on one line",
         [from](const std::string& t) {
             return editLines(t, from, [](std::size_t i, const std::string& l) { return l + (i % 5 == 0 ? " " : "\n"); });
         }},
        {"a record spread over two lines",
         [from](const std::string& t) {
             return editLines(t, from, [](std::size_t i, const std::string& l) {
                 const std::size_t space = l.rfind(' ');
                 if (i != 2000 || space == std::string::npos) return l + "\n";
                 return l.substr(0, space) + "\n" + l.substr(space + 1) + "\n";
             });
         }},
        {"a bad token near the end",
         [](const std::string& t) {
             std::string out = t;
             out[out.size() - 3] = 'x';
             return out;
         }},
        {"a bad token in the middle",
         [](const std::string& t) {
             std::string out = t;
             const std::size_t at = out.find(' ', out.size() / 2);
             out.insert(at + 1, "y");
             return out;
         }},
        {"two faces on one line, as many lines after the records",
         [from](const std::string& t) {
             const std::size_t joined = linesOf(t).size() - 50;
             std::string out = editLines(t, from, [joined](std::size_t i, const std::string& l) {
                 return l + (i == joined ? " " : "\n");
             });
             return out + "3 0 1 2\n3 0 1 2\n";
         }},
        {"truncated", [](const std::string& t) { return t.substr(0, t.size() * 2 / 3); }},
        {"data after the counts", [](const std::string& t) { return t + "17 18\n"; }},
    };
    if (hashComments)
        out.push_back({"comment lines and comments after records", [from](const std::string& t) {
                           return editLines(t, from, [](std::size_t i, const std::string& l) {
                               return (i % 4 == 0 ? std::string("# note\n   #\n") : std::string()) + l +
                                      (i % 3 == 0 ? " # after\n" : "\n");
                           });
                       }});
    return out;
}

struct TextCase {
    const char* name;
    const char* extension;
    std::function<std::string(const TriangleMesh&)> text;
    std::size_t firstRecordLine;
    bool hashComments;
};

TEST(ParallelReading, TextFormatsGiveTheBytesOfOneThreadInEveryLayout)
{
    const TriangleMesh mesh = largeMesh();
    const TextCase cases[] = {
        {"ply2", "ply2", [](const TriangleMesh& m) { return encoded(m, "ply2"); }, 2, false},
        {"plyR", "plyR", [](const TriangleMesh& m) { return encoded(m, "plyR"); }, 2, false},
        {"ascii ply", "ply", asciiPly, 10, false},
        {"ascii ply with more", "ply", asciiPlyWithMore, 16, false},
        {"off", "off", [](const TriangleMesh& m) { return encoded(m, "off"); }, 2, true},
        {"obj", "obj", [](const TriangleMesh& m) { return encoded(m, "obj"); }, 0, true},
        {"obj in blocks", "obj", interleavedObj, 2, true},
        {"data",
         "data",
         [](const TriangleMesh& m) {
             const std::vector<std::string> lines = linesOf(encoded(m, "ply2"));
             std::string out = lines[0] + "\n";
             for (int v = 0; v < std::stoi(lines[0]); ++v) out += lines[2 + v] + "\n";
             return out;
         },
         1, false},
    };
    for (const TextCase& c : cases) {
        const std::string text = c.text(mesh);
        for (const Layout& layout : layouts(c.firstRecordLine, c.hashComments))
            expectSameOnThreadCounts(layout.apply(text), c.extension, std::string(c.name) + ", " + layout.name);
    }
}

// What the writers write on several threads reads back on several threads
// as the same file.
TEST(ParallelReading, WrittenFilesReadBackOnSeveralThreads)
{
    const TriangleMesh mesh = largeMesh();
    ThreadSetting restore;
    setThreadCount(8);
    for (const char* extension : {"ply2", "obj", "off", "ply"}) {
        const TriangleMesh back = parseMeshBytes(encoded(mesh, extension), extension, "mesh");
        EXPECT_EQ(back.vertexCount, mesh.vertexCount - 1) << extension;  // the unused vertex is left out
        EXPECT_EQ(back.faceCount, mesh.faceCount - 1) << extension;
        EXPECT_EQ(encoded(back, extension), encoded(mesh, extension)) << extension;
    }
}

// A binary PLY written by hand: little-endian floats, uchar counts and int
// indices, with every `quadEvery`-th face record a quad (0: none).
std::string binaryPly(const TriangleMesh& mesh, int quadEvery, float replaceLastX = 0.0f)
{
    std::string records;
    auto put = [&](const auto& value) { records.append(reinterpret_cast<const char*>(&value), sizeof value); };
    for (int v = 0; v < mesh.vertexCount; ++v) {
        Vec3f p = mesh.vertices[v];
        if (replaceLastX != 0.0f && v == mesh.vertexCount - 1) p.x = replaceLastX;
        put(p.x);
        put(p.y);
        put(p.z);
    }
    int faces = 0;
    for (int f = 0; f < mesh.faceCount; ++f) {
        const Face& t = mesh.faces[f];
        if (t[0] < 0) continue;
        const bool quad = quadEvery > 0 && f % quadEvery == 0;
        put(static_cast<unsigned char>(quad ? 4 : 3));
        for (const int c : t) put(c);
        if (quad) put(t[0]);
        ++faces;
    }
    return "ply\nformat binary_little_endian 1.0\nelement vertex " + std::to_string(mesh.vertexCount) +
           "\nproperty float x\nproperty float y\nproperty float z\nelement face " + std::to_string(faces) +
           "\nproperty list uchar int vertex_indices\nend_header\n" + records;
}

// The binary records are read in place on one thread too, so the readings
// are also held against the mesh the file was made from.
TEST(ParallelReading, BinaryPlyGivesTheMeshItHoldsOnEveryThreadCount)
{
    const TriangleMesh mesh = largeMesh();
    ThreadSetting restore;
    for (const int quadEvery : {0, 997}) {
        FaceArray expected;
        for (int f = 0; f < mesh.faceCount; ++f) {
            const Face& t = mesh.faces[f];
            if (t[0] < 0) continue;
            expected.push_back(t);
            if (quadEvery > 0 && f % quadEvery == 0) expected.push_back({t[0], t[2], t[0]});
        }
        for (const int threads : {1, 3, 8}) {
            setThreadCount(threads);
            const TriangleMesh read = parseMeshBytes(binaryPly(mesh, quadEvery), "ply", "mesh.ply");
            EXPECT_TRUE(read.vertices == mesh.vertices) << quadEvery << ", " << threads << " threads";
            EXPECT_TRUE(read.faces == expected) << quadEvery << ", " << threads << " threads";
        }
    }
}

TEST(ParallelReading, BinaryPlyGivesTheBytesOfOneThread)
{
    const TriangleMesh mesh = largeMesh();
    const std::string triangles = binaryPly(mesh, 0);
    expectSameOnThreadCounts(triangles, "ply", "triangles");
    expectSameOnThreadCounts(binaryPly(mesh, 997), "ply", "some quads");
    expectSameOnThreadCounts(binaryPly(mesh, 0, std::bit_cast<float>(0x7f800000u)), "ply", "an infinite coordinate");
    expectSameOnThreadCounts(triangles.substr(0, triangles.size() - 5), "ply", "truncated faces");
    expectSameOnThreadCounts(encoded(mesh, "ply"), "ply", "as written");
}

// The binary writer puts its records in place on one thread too: its bytes
// are held against a file written record by record here.
TEST(ParallelWriting, BinaryPlyHoldsEveryRecordInOrder)
{
    TriangleMesh mesh = makeGrid(120, 120, 0.01);
    addDeterministicNoise(mesh, 0.003, 5);
    std::string expected = binaryPly(mesh, 0);
    expected.insert(expected.find("element vertex"), "comment written by Polyfold\n");
    ThreadSetting restore;
    for (const int threads : {1, 3, 8}) {
        setThreadCount(threads);
        EXPECT_TRUE(encoded(mesh, "ply") == expected) << threads << " threads";
    }
}

TEST(ParallelWriting, EveryFormatWritesTheBytesOfOneThread)
{
    TriangleMesh mesh = largeMesh();
    mesh.faces[100] = {0, 0, 1};               // repeated index: left out
    mesh.faces[200] = {1, 2, mesh.vertexCount};  // out of range: left out
    mesh.ridgeMark.assign(static_cast<std::size_t>(mesh.vertexCount), 0);
    mesh.ravineMark.assign(static_cast<std::size_t>(mesh.vertexCount), 0);
    for (int v = 0; v < mesh.vertexCount; v += 37) mesh.ridgeMark[v] = 1;
    ThreadSetting restore;
    for (const std::string_view extension : MeshFileIO::supportedWriteExtensions()) {
        const std::string e(extension);
        setThreadCount(1);
        const std::string expected = encoded(mesh, e.c_str());
        for (const int threads : kSeveral) {
            setThreadCount(threads);
            EXPECT_TRUE(encoded(mesh, e.c_str()) == expected) << e << " differs on " << threads << " threads";
        }
    }
}

} // namespace
