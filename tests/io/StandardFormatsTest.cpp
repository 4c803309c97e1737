// Standard PLY (ascii and both binary byte orders, every numeric type, polygon
// faces, skipped elements and properties), OBJ index forms, OFF polygons and
// STL (ascii and binary) with corner welding.
#include "tests/io/IoTestHelpers.h"

#include <bit>
#include <cstring>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

// ------------------------------------------------------------------ PLY
struct TypedValue {
    std::string type;  // PLY type name
    double value;
};

// Packs one value of a PLY type, in either byte order.
std::string pack(const std::string& type, double v, bool big)
{
    std::string s;
    // The type of x, set by the cast at the call, decides how many bytes are appended. They are
    // copied in the host's own order and reversed for big, which presumes a little-endian host:
    // the short 2 is 02 00 in memory and goes out as 00 02 when big is set.
    auto bytes = [&](auto x) {
        char b[sizeof x];
        std::memcpy(b, &x, sizeof x);
        if (big) std::reverse(b, b + sizeof x);
        s.append(b, sizeof x);
    };
    // PLY has two spellings for each numeric type, and both lead to the same cast. The value
    // arrives as a double, which holds each 32-bit integer exactly. It must fit the target type,
    // because converting an out-of-range double to an integer is undefined.
    if (type == "char" || type == "int8") bytes(static_cast<std::int8_t>(v));
    else if (type == "uchar" || type == "uint8") bytes(static_cast<std::uint8_t>(v));
    else if (type == "short" || type == "int16") bytes(static_cast<std::int16_t>(v));
    else if (type == "ushort" || type == "uint16") bytes(static_cast<std::uint16_t>(v));
    else if (type == "int" || type == "int32") bytes(static_cast<std::int32_t>(v));
    else if (type == "uint" || type == "uint32") bytes(static_cast<std::uint32_t>(v));
    else if (type == "float" || type == "float32") bytes(static_cast<float>(v));
    else if (type == "double" || type == "float64") bytes(v);
    else ADD_FAILURE() << "unknown type " << type;
    // For an unknown type name the failure is recorded but not fatal, and an empty string is
    // returned, so the caller goes on with a file that lacks this value.
    return s;
}

// Eight types under two names each. The coordinates in makePly are whole numbers from 0 to 4 so
// that all of these types, char included, hold them exactly.
const char* kAllTypes[] = {"char",  "int8",   "uchar", "uint8",   "short",  "int16",  "ushort", "uint16",
                           "int",   "int32",  "uint",  "uint32",  "float",  "float32", "double", "float64"};

// A square (two triangles from one quad) and a pentagon fan, with extra
// vertex properties, an extra face property and an extra element around.
struct PlyCase {
    // Goes into the format line as it is. makePly compares it with ascii and binary_big_endian and
    // packs anything else as little-endian.
    std::string format;
    std::string coordType;
    std::string countType;
    std::string indexType;
};

// The header text and the loops further down describe the same layout twice. A property added,
// removed or moved in h needs the matching put call in the same place and with the same type, or
// each later value in a binary file is read from the wrong offset.
std::string makePly(const PlyCase& c)
{
    const bool ascii = c.format == "ascii";
    const bool big = c.format == "binary_big_endian";
    std::string h = "ply\nformat " + c.format + " 1.0\ncomment made by a test\nobj_info nothing\n";
    // The extras sit between the coordinates on purpose: a reader has to step over red to reach y
    // and over a whole list to reach z. As a list has no fixed size, the position of z follows
    // from the count stored in each record.
    h += "element vertex 6\nproperty " + c.coordType + " x\nproperty uchar red\nproperty " + c.coordType +
         " y\nproperty list uchar float extras\nproperty " + c.coordType + " z\nproperty double confidence\n";
    // An element with a list of its own stands between the vertices and the faces, so the faces
    // are found only by walking through its two records.
    h += "element material 2\nproperty float shine\nproperty list uchar int tags\n";
    h += "element face 3\nproperty uchar flags\nproperty list " + c.countType + " " + c.indexType +
         " vertex_indices\nproperty float quality\n";
    h += "element edge 1\nproperty int vertex1\nproperty int vertex2\nend_header\n";
    const double xyz[6][3] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 3, 1}, {3, 1, 4}};
    std::string d;
    // Text values are separated by a space; binary ones follow each other directly. Since v is a
    // double, a uchar of 200 is streamed as the digits 200 and not as one character. The stream's
    // default six digits are enough for the short values used here.
    auto put = [&](const std::string& type, double v) {
        if (ascii) {
            std::ostringstream o;
            o << v;
            d += o.str() + " ";
        } else {
            d += pack(type, v, big);
        }
    };
    // Closes a record with a line break in ascii. Binary records have no separator, and a stray
    // byte would shift all that follows.
    auto end = [&] {
        if (ascii) d += "\n";
    };
    for (int i = 0; i < 6; ++i) {
        put(c.coordType, xyz[i][0]);
        put("uchar", 200);
        put(c.coordType, xyz[i][1]);
        // The extras list: its count 2, then the two floats 0.5 and 7.
        put("uchar", 2);
        put("float", 0.5);
        put("float", 7);
        put(c.coordType, xyz[i][2]);
        put("double", 0.25);
        end();
    }
    for (int m = 0; m < 2; ++m) {
        put("float", 1.5);
        put("uchar", 1);
        put("int", 42);
        end();
    }
    // Polygons with four, three and five corners. The highest index is 5, so counts and indices
    // fit even the char types.
    const std::vector<std::vector<int>> faces = {{0, 1, 2, 3}, {1, 2, 4}, {0, 1, 2, 4, 5}};
    for (const auto& f : faces) {
        put("uchar", 9);
        // The count comes before the indices, each in the type the header declares for it.
        put(c.countType, static_cast<double>(f.size()));
        for (int v : f) put(c.indexType, v);
        put("float", 0.75);
        end();
    }
    put("int", 0);
    put("int", 1);
    end();
    return h + d;
}

void expectPlyCase(const TriangleMesh& m, const std::string& label)
{
    SCOPED_TRACE(label);
    // An ASSERT in a helper returns from the helper alone, so after a wrong count the caller's
    // loop still goes on to the next combination. The trace label tells which one failed.
    ASSERT_EQ(m.vertexCount, 6);
    EXPECT_EQ(m.vertices[2], (Vec3f{2, 2, 0}));
    EXPECT_EQ(m.vertices[4], (Vec3f{1, 3, 1}));
    // Each polygon is split into a fan around its first corner: 0 1 2 3 gives {0,1,2} and {0,2,3},
    // and 0 1 2 4 5 gives {0,1,2}, {0,2,4} and {0,4,5}. With the single triangle that makes 2 + 1
    // + 3 = 6 faces, in file order.
    const FaceArray fans = {{0, 1, 2}, {0, 2, 3}, {1, 2, 4}, {0, 1, 2}, {0, 2, 4}, {0, 4, 5}};
    EXPECT_EQ(m.faces, fans);
}

TEST(StandardPly, EveryCoordinateTypeInEveryEncoding)
{
    TempDir dir;
    for (const char* format : {"ascii", "binary_little_endian", "binary_big_endian"})
        for (const char* type : kAllTypes) {
            // The same name is used in all 3 x 16 = 48 rounds, so each file has to be parsed
            // before the next one is written.
            const auto p = dir.write("t.ply", makePly({format, type, "uchar", "int"}));
            expectPlyCase(parseMeshFile(p, "ply"), std::string(format) + " " + type);
        }
}

TEST(StandardPly, EveryListCountAndIndexType)
{
    TempDir dir;
    // With eight count types, eight index types and three encodings this makes 192 files. The
    // coordinate type stays float, as the test above varies it.
    const char* counts[] = {"uchar", "char", "ushort", "short", "uint", "int", "uint8", "int32"};
    const char* indices[] = {"int", "uint", "short", "ushort", "char", "uchar", "int32", "uint16"};
    for (const char* format : {"ascii", "binary_little_endian", "binary_big_endian"})
        for (const char* count : counts)
            for (const char* index : indices) {
                const auto p = dir.write("t.ply", makePly({format, "float", count, index}));
                expectPlyCase(parseMeshFile(p, "ply"), std::string(format) + " " + count + " " + index);
            }
}

TEST(StandardPly, PlainBinaryFastPathBothEndians)
{
    TempDir dir;
    for (bool big : {false, true}) {
        // Here a vertex is three floats and nothing else, 12 bytes each. The index list is called
        // vertex_index, where makePly writes vertex_indices; both names have to be recognised.
        std::string s = std::string("ply\nformat binary_") + (big ? "big" : "little") +
                        "_endian 1.0\nelement vertex 4\nproperty float x\nproperty float y\nproperty float z\n"
                        "element face 2\nproperty list uchar int vertex_index\nend_header\n";
        // 1.5 and -2.25 are exact in binary, so the comparisons below need no tolerance.
        const float v[4][3] = {{0, 0, 0}, {1.5f, 0, 0}, {0, 1, 0}, {0, 0, -2.25f}};
        for (const auto& q : v)
            for (float x : q) s += pack("float", x, big);
        s += pack("uchar", 3, big) + pack("int", 0, big) + pack("int", 1, big) + pack("int", 2, big);
        // A quad whose last corner is -7. Its fan gives {0,2,3}, which is valid, and {0,3,-7},
        // whose bad corner is stored as -1.
        s += pack("uchar", 4, big) + pack("int", 0, big) + pack("int", 2, big) + pack("int", 3, big) +
             pack("int", -7, big);
        const TriangleMesh m = parseMeshFile(dir.write("b.ply", s), "ply");
        ASSERT_EQ(m.vertexCount, 4);
        EXPECT_EQ(m.vertices[1], (Vec3f{1.5f, 0, 0}));
        EXPECT_EQ(m.vertices[3], (Vec3f{0, 0, -2.25f}));
        EXPECT_EQ(m.faces, (FaceArray{{0, 1, 2}, {0, 2, 3}, {0, 3, -1}}));
        // The invalid index makes that triangle deleted on a full read.
        EXPECT_EQ(readMesh(dir / "b.ply").countLiveFaces(), 2);
    }
}

TEST(StandardPly, IndicesBeyondIntBecomeDeletedFaces)
{
    TempDir dir;
    std::string s = "ply\nformat binary_little_endian 1.0\nelement vertex 3\nproperty float x\n"
                    "property float y\nproperty float z\nelement face 1\n"
                    "property list uchar uint vertex_indices\nend_header\n";
    // Nine floats for three vertices: number 3 is the x of the second one and number 7 the y of
    // the third, giving (0,0,0), (1,0,0) and (0,1,0).
    for (int i = 0; i < 9; ++i) s += pack("float", i == 3 || i == 7 ? 1.0 : 0.0, false);
    // 4294967295 is the largest 32-bit unsigned value and has no place in an int. The parser has
    // to turn it into -1 and keep the face, so that the face count still matches the file.
    s += pack("uchar", 3, false) + pack("uint", 0, false) + pack("uint", 4294967295.0, false) +
         pack("uint", 2, false);
    const TriangleMesh m = parseMeshFile(dir.write("u.ply", s), "ply");
    EXPECT_EQ(m.faces, (FaceArray{{0, -1, 2}}));
}

TEST(StandardPly, PointsOnlyAndHeaderOnly)
{
    TempDir dir;
    // The lines end in CR LF, so the carriage return must not become part of a keyword or type
    // name. No face element is declared at all, and readMesh still has to succeed.
    const TriangleMesh pts = readMesh(dir.write(
        "p.ply", "ply\r\nformat ascii 1.0\r\nelement vertex 2\r\nproperty float x\r\nproperty float y\r\n"
                 "property float z\r\nend_header\r\n1 2 3\r\n4 5 6\r\n"));
    EXPECT_EQ(pts.vertexCount, 2);
    EXPECT_EQ(pts.faceCount, 0);
    // Neither vertices nor faces: the steps readMesh takes after parsing must cope with an empty
    // mesh.
    const TriangleMesh none = readMesh(dir.write("n.ply", "ply\nformat ascii 1.0\nend_header\n"));
    EXPECT_EQ(none.vertexCount, 0);
}

TEST(StandardPly, LegacyWhenTheFirstLineIsNotPly)
{
    TempDir dir;
    // The first line holds a number instead of the word ply, so the text is read as a vertex
    // count, a face count and rows of five numbers per vertex. The third row, 0 1 0 0 0, must come
    // out as (0,0,1): the second number of such a row lands in z.
    const TriangleMesh m = parseMeshFile(dir.write("l.ply", "  3\n1\n0 0 0 0 0\n1 0 0 0 0\n0 1 0 0 0\n3 0 1 2\n"), "ply");
    EXPECT_EQ(m.vertices[2], (Vec3f{0, 0, 1}));
}

// ------------------------------------------------------------------ OBJ
TEST(Obj, IndexFormsAndIgnoredLines)
{
    TempDir dir;
    // The values after the third coordinate of a v line are dropped. Negative indices count back
    // from the vertices read so far: at f -4 -3 -2 there are four, so it means 0 1 2, while f -1 1
    // 2 comes after the fifth and starts at slot 4. A later v line must not change what an earlier
    // face refers to.
    const std::string obj = "# a comment\nmtllib x.mtl\no thing\n"
                            "v 0 0 0\nv 1 0 0 1.0\nv 1 1 0 0.5 0.5 0.5\nv 0 1 0\n"
                            "vt 0 0\nvt 1 0\nvn 0 0 1\ng group\nusemtl red\ns off\n"
                            "f 1 2 3\n"
                            "f 1/1 2/2 3/1\n"
                            "f 1/1/1 2/2/1 3/1/1\n"
                            "f 1//1 3//1 4//1   # trailing comment\n"
                            "f -4 -3 -2\n"
                            "f 1/2/1 2/1/1 3/2/1 4/1/1\n"
                            "l 1 2\np 3\n"
                            "v 5 5 5\n"
                            "f -1 1 2\n"
                            "f 0 1 2\n"
                            "f 1 2\n";
    const TriangleMesh m = parseMeshFile(dir.write("o.obj", obj), "obj");
    ASSERT_EQ(m.vertexCount, 5);
    EXPECT_EQ(m.vertices[1], (Vec3f{1, 0, 0}));
    EXPECT_EQ(m.vertices[4], (Vec3f{5, 5, 5}));
    // Nine triangles come from the ten f lines: the quad gives two, and f 1 2 gives none because
    // it has too few corners. OBJ counts from 1, so the 0 in f 0 1 2 is invalid and becomes -1.
    const FaceArray expected = {{0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {0, 2, 3}, {0, 1, 2},
                                        {0, 1, 2}, {0, 2, 3}, {4, 0, 1}, {-1, 0, 1}};
    EXPECT_EQ(m.faces, expected);
    // The full read drops the one face with a -1 corner from the live count: 9 - 1 = 8.
    EXPECT_EQ(readMesh(dir / "o.obj").countLiveFaces(), 8);
}

TEST(Obj, CrLfLinesAndTabs)
{
    TempDir dir;
    // A tab separates v from its first number, and the last index is followed by a carriage
    // return, which must not spoil the 3.
    const TriangleMesh m = parseMeshFile(dir.write("c.obj", "v\t0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nf 1 2 3\r\n"), "obj");
    EXPECT_EQ(m.faces, (FaceArray{{0, 1, 2}}));
}

// ------------------------------------------------------------------ OFF
TEST(Off, PolygonsCommentsAndColours)
{
    TempDir dir;
    // The counts 6 3 0 promise six vertices and three faces, so the blank line and the comments
    // between them must not be counted as rows. The 255 0 0 after the quad is a colour and must
    // not be taken for further corners.
    const std::string off = "OFF\n# a comment line\n6 3 0\n"
                            "0 0 0\n1 0 0\n1 1 0  # corner\n0 1 0\n\n2 2 0\n3 2 1\n"
                            "4 0 1 2 3 255 0 0\n"
                            "3 1 4 2\n"
                            "5 0 1 4 5 3\n";
    const TriangleMesh m = parseMeshFile(dir.write("p.off", off), "off");
    ASSERT_EQ(m.vertexCount, 6);
    EXPECT_EQ(m.vertices[5], (Vec3f{3, 2, 1}));
    // The pentagon 0 1 4 5 3 becomes {0,1,4}, {0,4,5} and {0,5,3}, again a fan around its first
    // corner.
    const FaceArray expected = {{0, 1, 2}, {0, 2, 3}, {1, 4, 2}, {0, 1, 4}, {0, 4, 5}, {0, 5, 3}};
    EXPECT_EQ(m.faces, expected);
}

TEST(Off, HeaderIsOptionalAndVariantsAreRead)
{
    TempDir dir;
    const TriangleMesh bare = parseMeshFile(dir.write("b.off", "3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"), "off");
    EXPECT_EQ(bare.faces, (FaceArray{{0, 1, 2}}));
    // Here the counts share the line with the keyword, so a reader can't simply throw the first
    // line away.
    const TriangleMesh same = parseMeshFile(dir.write("s.off", "OFF 3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"), "off");
    EXPECT_EQ(same.faces, (FaceArray{{0, 1, 2}}));
    // COFF puts four colour values after each position, seven numbers per row.
    const TriangleMesh coloured = parseMeshFile(
        dir.write("c.off", "COFF\n3 1 0\n0 0 0 1 0 0 1\n1 0 0 0 1 0 1\n0 1 0 0 0 1 1\n3 0 1 2\n"), "off");
    EXPECT_EQ(coloured.vertices[1], (Vec3f{1, 0, 0}));
    EXPECT_EQ(coloured.faces, (FaceArray{{0, 1, 2}}));
    // NOFF puts a normal after each position. Read as bare triples, the third vertex would be
    // (1,0,0) and not (0,1,0).
    const TriangleMesh normals = parseMeshFile(
        dir.write("n.off", "NOFF\n3 1 0\n0 0 0 0 0 1\n1 0 0 0 0 1\n0 1 0 0 0 1\n3 0 1 2\n"), "off");
    EXPECT_EQ(normals.vertices[2], (Vec3f{0, 1, 0}));
}

// ------------------------------------------------------------------ STL
std::string binaryStl(const std::vector<std::array<Vec3f, 3>>& triangles, const std::string& header)
{
    // Lays out a binary STL: 80 bytes of header, a 4-byte triangle count, then 50 bytes per
    // triangle (12 for the normal, 36 for three corners, 2 of attributes). A reader can check the
    // format by size because the length is always 84 + 50 x triangles.
    std::string s = header;
    // Pads a short header and cuts a long one, so the count starts at byte 80 for any text passed
    // in.
    s.resize(80, ' ');
    s += pack("uint", static_cast<double>(triangles.size()), false);
    for (const auto& t : triangles) {
        for (int k = 0; k < 3; ++k) s += pack("float", 0.0, false);
        for (const Vec3f& p : t)
            for (int k = 0; k < 3; ++k) s += pack("float", p[k], false);
        // The length is given explicitly, because a plain literal would end at its first zero
        // byte.
        s += std::string(2, '\0');
    }
    return s;
}

TEST(Stl, AsciiCornersAreWelded)
{
    TempDir dir;
    const std::string stl = "solid square\n"
                            "  facet normal 0 0 1\n    outer loop\n      vertex 0 0 0\n      vertex 1 0 0\n"
                            "      vertex 1 1 0\n    endloop\n  endfacet\n"
                            "  facet normal 0 0 1\n    outer loop\n      vertex 0 0 0\n      vertex 1 1 0\n"
                            "      vertex 0 1 -0\n    endloop\n  endfacet\n"
                            "endsolid square\n";
    // Slots are numbered in the order in which new positions appear. The first facet creates 0, 1
    // and 2; the second finds (0,0,0) and (1,1,0) again as 0 and 2 and adds slot 3.
    const TriangleMesh m = parseMeshFile(dir.write("a.stl", stl), "stl");
    ASSERT_EQ(m.vertexCount, 4);
    EXPECT_EQ(m.faces, (FaceArray{{0, 1, 2}, {0, 2, 3}}));
    const TriangleMesh full = readMesh(dir / "a.stl");
    // Two triangles in a plane have no inner vertex, so all four corners lie on the outline.
    EXPECT_EQ(full.vertexKind, (std::vector<VertexKind>{VertexKind::Boundary, VertexKind::Boundary, VertexKind::Boundary, VertexKind::Boundary}));
    // Entry 2 belongs to the edge of face 0 that runs between vertices 2 and 0. Face 1, {0,2,3},
    // is its neighbour there only because the corners were welded; as loose triangles the two
    // would share no vertex.
    EXPECT_EQ(full.faceNeighbours[0][2], 1);  // the shared diagonal is an edge
}

TEST(Stl, BinaryDetectedBySizeEvenWithASolidHeader)
{
    TempDir dir;
    // The second triangle starts at -0.0, which has other bits than 0 but equals it, so welding
    // must treat both as one position.
    const std::vector<std::array<Vec3f, 3>> tris = {
        {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}},
        {{{-0.0f, 0, 0}, {1, 1, 0}, {0, 1, 0}}},
        {{{1, 0, 0}, {2, 0, 0}, {1, 1, 0}}}};
    // The header begins with solid, as an ascii file would. The size settles it: 84 + 3 x 50 = 234
    // bytes is what a count of three requires.
    const TriangleMesh m = parseMeshFile(dir.write("b.stl", binaryStl(tris, "solid but binary")), "stl");
    ASSERT_EQ(m.vertexCount, 5);
    // The nine corners fall on five positions. The third triangle adds (2,0,0) as slot 4 and finds
    // its other two corners in slots 1 and 2.
    EXPECT_EQ(m.faces, (FaceArray{{0, 1, 2}, {0, 2, 3}, {1, 4, 2}}));
    EXPECT_EQ(readMesh(dir / "b.stl").countUsedVertices(), 5);
}

TEST(Stl, ManyCornersWeldInLinearTime)
{
    TempDir dir;
    // A 300 x 300 grid as separate triangles: 180k triangles, 90601 vertices.
    std::vector<std::array<Vec3f, 3>> tris;
    // The grid has 540000 corners to weld. A search that compared each with all vertices found so
    // far would take billions of steps, so the test would run for very long though it sets no time
    // limit.
    const int n = 300;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // Neighbouring cells compute a shared corner from the same whole numbers, so its
            // floats are identical and exact welding joins them.
            const Vec3f a{float(j), float(i), 0}, b{float(j + 1), float(i), 0}, c{float(j + 1), float(i + 1), 0},
                d{float(j), float(i + 1), 0};
            tris.push_back({a, b, c});
            tris.push_back({a, c, d});
        }
    const TriangleMesh m = parseMeshFile(dir.write("g.stl", binaryStl(tris, "grid")), "stl");
    EXPECT_EQ(m.vertexCount, (n + 1) * (n + 1));
    EXPECT_EQ(m.faceCount, 2 * n * n);
}

TEST(Stl, BinaryNonFiniteCornerIsAnError)
{
    TempDir dir;
    // The NaN is the y of the third corner. The message counts records from 0 but corners from 1,
    // and byte offset 84 is where record 0 begins, just after the header and the count.
    const auto p = dir.write("n.stl", binaryStl({{{{0, 0, 0}, {1, 0, 0}, {0, std::nanf(""), 0}}}}, "x"));
    const std::string message = errorOf([&] { readMesh(p); });
    EXPECT_NE(message.find(p.string() + ": triangle record 0 (byte offset 84): corner 3 is not a finite point"),
              std::string::npos)
        << message;
}

TEST(Stl, SeveralSolidsInOneAsciiFile)
{
    TempDir dir;
    const std::string facet = "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\n";
    // Both solids hold the same facet. Their corners are welded across the solids into three
    // vertices, but the repeated triangle is kept, so two faces remain.
    const TriangleMesh m = parseMeshFile(dir.write("s.stl", "solid a\n" + facet + "endsolid a\nsolid b\n" + facet + "endsolid b\n"), "stl");
    EXPECT_EQ(m.vertexCount, 3);
    EXPECT_EQ(m.faceCount, 2);
}

} // namespace
