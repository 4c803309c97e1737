// Write then read gives the same faces and exactly the same coordinates, for
// every written format, at every scale; deleted faces and unreferenced
// vertices never reach a file and the numbering is compacted in order.
#include "mesh/FileCoordinates.h"
#include "tests/io/IoTestHelpers.h"
#include "tests/support/MeshGenerators.h"

#include <cmath>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

// Wraps the extension in a type of its own, so that PrintTo below can be chosen for it.
struct Written {
    const char* extension;
};

void PrintTo(const Written& w, std::ostream* os) { *os << w.extension; }

class RoundTrip : public ::testing::TestWithParam<Written> {};

// The assertions on the counts come first because the loop indexes both vertex arrays up to
// a.vertexCount. A failed assertion leaves only this helper; the calling test goes on.
void expectSameGeometry(const TriangleMesh& a, const TriangleMesh& b)
{
    ASSERT_EQ(a.vertexCount, b.vertexCount);
    ASSERT_EQ(a.faceCount, b.faceCount);
    EXPECT_EQ(a.faces, b.faces);
    int moved = 0;
    // Counts the differences so that a large mesh gives one message instead of thousands.
    for (int v = 0; v < a.vertexCount; ++v) moved += !(a.vertices[v] == b.vertices[v]);
    EXPECT_EQ(moved, 0) << "vertices whose coordinates changed";
}

// Works on its own copy. Rounding from the scaling happens here, before writing, so the later
// comparison is still between exact floats.
TriangleMesh scaled(TriangleMesh mesh, float scale, Vec3f offset)
{
    for (Vec3f& p : mesh.vertices) p = p * scale + offset;
    return mesh;
}

TEST_P(RoundTrip, GeneratedMeshes)
{
    const Written w = GetParam();
    TempDir dir;
    TriangleMesh noisy = makeIcosphere(3.0, 2);
    addDeterministicNoise(noisy, 0.05, 7);
    // The cases differ mainly in scale. Around 4.5e6 neighbouring floats are 0.5 apart, so the
    // georeferenced torus needs texts such as 4500012.5, while the tiny sphere leads to negative
    // exponents.
    const std::pair<const char*, TriangleMesh> meshes[] = {
        {"icosphere", makeIcosphere(1.0, 2)}, {"torus", makeTorus(2.0, 0.5, 12, 8)},
        {"grid", makeGrid(5, 4, 0.3)},        {"block", makeBlock(2.0, 3)},
        {"noisy", std::move(noisy)},          {"far", makeUVSphere(1000.0, 6, 9)},
        {"tiny", scaled(makeIcosphere(1.0, 2), 1e-7f, {})},
        {"headInMetres", scaled(makeIcosphere(1.0, 3), 0.0085f, {0.3f, -0.01f, 1.2f})},
        {"georeferenced", scaled(makeTorus(2.0, 0.5, 12, 8), 40.0f, {4.5e6f, 5.4e6f, 250.0f})}};
    for (const auto& [name, mesh] : meshes) {
        SCOPED_TRACE(name);
        const auto p = dir / (std::string(name) + "." + w.extension);
        writeMesh(mesh, p);
        // Compares the parsed file first, because readMesh normalises the coordinates and they
        // would no longer equal those written.
        const TriangleMesh back = parseMeshFile(p, w.extension);
        expectSameGeometry(mesh, back);
        // And the whole read (normalised, connectivity) agrees in counts.
        const TriangleMesh read = readMesh(p);
        EXPECT_EQ(read.countLiveFaces(), mesh.countLiveFaces());
        EXPECT_EQ(read.countUsedVertices(), mesh.countUsedVertices());
    }
}

TEST_P(RoundTrip, CompactsDeletedFacesAndUnusedVertices)
{
    const Written w = GetParam();
    TempDir dir;
    // Vertex 1 unused, face 1 deleted, face 3 invalid (repeated index).
    TriangleMesh mesh = meshFrom({{0, 0, 0}, {9, 9, 9}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}},
                                 {{0, 2, 3}, {0, 1, 2}, {2, 4, 3}, {4, 4, 3}});
    mesh.faces[1] = {-1, -1, -1};
    mesh.buildConnectivity();
    writeMesh(mesh, dir / (std::string("c.") + w.extension));
    const TriangleMesh back = parseMeshFile(dir / (std::string("c.") + w.extension), w.extension);
    EXPECT_EQ(back.vertexCount, 4);
    EXPECT_EQ(back.faces, (FaceArray{{0, 1, 2}, {1, 3, 2}}));
    EXPECT_EQ(back.vertices[1], (Vec3f{1, 0, 0}));
    EXPECT_EQ(back.vertices[3], (Vec3f{1, 1, 0}));
}

TEST_P(RoundTrip, StaleConnectivityStillWritesTheLiveFaces)
{
    // The writer derives used vertices from the faces, so a mesh without
    // rings (or with stale ones) is written as buildConnectivity would see it.
    const Written w = GetParam();
    TempDir dir;
    TriangleMesh mesh;
    mesh.setVertexCount(4);
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}};
    mesh.setFaceCount(2);
    mesh.faces = {{0, 1, 2}, {0, 1, 7}};
    const auto p = dir / (std::string("s.") + w.extension);
    writeMesh(mesh, p);
    const TriangleMesh back = parseMeshFile(p, w.extension);
    EXPECT_EQ(back.vertexCount, 3);
    EXPECT_EQ(back.faces, (FaceArray{{0, 1, 2}}));
}

// Formats with stated counts read an empty mesh back; an OBJ file without
// vertex lines is not told apart from a file that is no mesh, so it is refused.
TEST_P(RoundTrip, EmptyMesh)
{
    const Written w = GetParam();
    TempDir dir;
    const auto p = dir / (std::string("e.") + w.extension);
    writeMesh(TriangleMesh{}, p);
    // Compared through string_view, since == on two const char* would compare addresses.
    if (std::string_view(w.extension) == "obj") {
        EXPECT_NE(errorOf([&] { readMesh(p); }).find(": no vertices found"), std::string::npos);
        return;
    }
    const TriangleMesh back = readMesh(p);
    EXPECT_EQ(back.vertexCount, 0);
    EXPECT_EQ(back.faceCount, 0);
}

// What the document does: read (normalised), then write the file coordinates
// (mesh/FileCoordinates.h). A mesh no command touched is written with the
// file's own floats, at every scale, and a second cycle gives the same bytes.
TEST_P(RoundTrip, OpenSaveOpenSaveKeepsTheFileValuesAndBytes)
{
    const Written w = GetParam();
    TempDir dir;
    const std::pair<const char*, TriangleMesh> meshes[] = {
        {"unit", meshFrom({{1e-7f, 0.017f, 3}, {0, 0, 0}, {1, 0, 0}, {0, 1, 1e-7f}},
                          {{0, 1, 2}, {0, 2, 3}, {0, 3, 1}, {1, 3, 2}})},
        {"tiny", scaled(makeIcosphere(1.0, 2), 1e-7f, {})},
        {"millionOffset", scaled(makeTorus(2.0, 0.5, 12, 8), 1.0f, {1e6f, -1e6f, 1e6f})},
        {"nearlyCollinear", meshFrom({{0, 0, 0}, {1, 1e-6f, 0}, {2, 0, 1e-6f}, {3, 3e-6f, 0}},
                                     {{0, 1, 2}, {1, 3, 2}})}};
    for (const auto& [name, mesh] : meshes) {
        SCOPED_TRACE(name);
        const auto original = dir / (std::string(name) + "-0." + w.extension);
        writeMesh(mesh, original);
        std::string saved[2];
        auto from = original;
        for (int cycle = 0; cycle < 2; ++cycle) {
            const TriangleMesh opened = readMesh(from);
            const auto to = dir / (std::string(name) + "-" + std::to_string(cycle + 1) + "." + w.extension);
            MeshFileIO io;
            io.setFile(to);
            io.write(opened, fileCoordinates(opened));
            saved[cycle] = readFileText(to);
            from = to;
        }
        EXPECT_EQ(saved[0], saved[1]) << "a second open and save changed the bytes";
        expectSameGeometry(mesh, parseMeshFile(from, w.extension));
    }
}

// Runs each RoundTrip test once per format; a further written format needs only an entry here, if
// it can keep coordinates exactly.
INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip,
                         ::testing::Values(Written{"ply2"}, Written{"plyR"}, Written{"obj"}, Written{"off"},
                                           Written{"ply"}),
                         [](const ::testing::TestParamInfo<Written>& info) { return std::string(info.param.extension); });

TEST(WrittenLayout, TextFormatsAreExact)
{
    TempDir dir;
    // The values are picked for their text: 1e7 is shorter in scientific form, and -0.0 must keep
    // its sign.
    const TriangleMesh mesh = meshFrom({{-0.5f, 1.25f, 3}, {1e7f, 0, -0.0f}, {0, 1, 0}}, {{0, 1, 2}});
    // Shared by ply2 and off, which write the same vertex lines; obj puts "v " before each and
    // counts its face indices from 1.
    const std::string vertices = "-0.5 1.25 3\n1e+07 0 -0\n0 1 0\n";
    writeMesh(mesh, dir / "m.ply2");
    EXPECT_EQ(readFileText(dir / "m.ply2"), "3\n1\n" + vertices + "3 0 1 2\n");
    writeMesh(mesh, dir / "m.off");
    EXPECT_EQ(readFileText(dir / "m.off"), "OFF\n3 1 0\n" + vertices + "3 0 1 2\n");
    writeMesh(mesh, dir / "m.obj");
    EXPECT_EQ(readFileText(dir / "m.obj"),
              "v -0.5 1.25 3\nv 1e+07 0 -0\nv 0 1 0\nf 1 2 3\n");
}

TEST(WrittenLayout, BinaryPlyHeaderAndRecords)
{
    TempDir dir;
    writeMesh(makeSingleTriangle(), dir / "t.ply");
    const std::string bytes = readFileText(dir / "t.ply");
    const std::string header = "ply\nformat binary_little_endian 1.0\ncomment written by Polyfold\n"
                               "element vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
                               "element face 1\nproperty list uchar int vertex_indices\nend_header\n";
    // Must hold before the checks below, which find the records by the header's length.
    ASSERT_EQ(bytes.substr(0, header.size()), header);
    // Three vertices of 12 bytes, then one face of 1 + 3 * 4 = 13 bytes, with no padding between
    // the records.
    EXPECT_EQ(bytes.size(), header.size() + 3 * 12 + 13);
    // Byte 36 after the header follows the three vertices and holds the face's corner count.
    EXPECT_EQ(bytes[header.size() + 36], '\3');
}

TEST(WrittenLayout, LargeMeshIsWrittenWhole)
{
    TempDir dir;
    // Bytes lost or repeated where one output block ends and the next begins would not show in the
    // small meshes above.
    const TriangleMesh mesh = makeUVSphere(1.0, 200, 400);  // ~160k faces, several output blocks
    writeMesh(mesh, dir / "big.ply2");
    const TriangleMesh back = parseMeshFile(dir / "big.ply2", "ply2");
    expectSameGeometry(mesh, back);
}

} // namespace
