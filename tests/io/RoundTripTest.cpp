// Write then read gives the same faces and the same coordinates within the
// printed precision, for every written format; deleted faces and unreferenced
// vertices never reach a file and the numbering is compacted in order.
#include "tests/io/IoTestHelpers.h"
#include "tests/support/MeshGenerators.h"

#include <cmath>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

struct Written {
    const char* extension;
    double tolerance;  // six decimals print to within 5e-7, plus float rounding
};

void PrintTo(const Written& w, std::ostream* os) { *os << w.extension; }

class RoundTrip : public ::testing::TestWithParam<Written> {};

void expectSameGeometry(const TriangleMesh& a, const TriangleMesh& b, double tolerance)
{
    ASSERT_EQ(a.vertexCount, b.vertexCount);
    ASSERT_EQ(a.faceCount, b.faceCount);
    EXPECT_EQ(a.faces, b.faces);
    double worst = 0;
    for (int v = 0; v < a.vertexCount; ++v)
        for (int k = 0; k < 3; ++k) worst = std::max(worst, std::fabs(double(a.vertices[v][k]) - b.vertices[v][k]));
    EXPECT_LE(worst, tolerance);
}

TEST_P(RoundTrip, GeneratedMeshes)
{
    const Written w = GetParam();
    TempDir dir;
    TriangleMesh noisy = makeIcosphere(3.0, 2);
    addDeterministicNoise(noisy, 0.05, 7);
    const std::pair<const char*, TriangleMesh> meshes[] = {
        {"icosphere", makeIcosphere(1.0, 2)}, {"torus", makeTorus(2.0, 0.5, 12, 8)},
        {"grid", makeGrid(5, 4, 0.3)},        {"block", makeBlock(2.0, 3)},
        {"noisy", std::move(noisy)},          {"far", makeUVSphere(1000.0, 6, 9)}};
    for (const auto& [name, mesh] : meshes) {
        SCOPED_TRACE(name);
        const auto p = dir / (std::string(name) + "." + w.extension);
        writeMesh(mesh, p);
        const TriangleMesh back = parseMeshFile(p, w.extension);
        expectSameGeometry(mesh, back, w.tolerance * (std::string(name) == "far" ? 1000.0 : 1.0));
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
    EXPECT_EQ(back.faces, (std::vector<Face>{{0, 1, 2}, {1, 3, 2}}));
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
    EXPECT_EQ(back.faces, (std::vector<Face>{{0, 1, 2}}));
}

// Formats with stated counts read an empty mesh back; an OBJ file without
// vertex lines is not told apart from a file that is no mesh, so it is refused.
TEST_P(RoundTrip, EmptyMesh)
{
    const Written w = GetParam();
    TempDir dir;
    const auto p = dir / (std::string("e.") + w.extension);
    writeMesh(TriangleMesh{}, p);
    if (std::string_view(w.extension) == "obj") {
        EXPECT_NE(errorOf([&] { readMesh(p); }).find(": no vertices found"), std::string::npos);
        return;
    }
    const TriangleMesh back = readMesh(p);
    EXPECT_EQ(back.vertexCount, 0);
    EXPECT_EQ(back.faceCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip,
                         ::testing::Values(Written{"ply2", 6e-7}, Written{"plyR", 6e-7}, Written{"obj", 6e-7},
                                           Written{"off", 6e-7}, Written{"ply", 0.0}),
                         [](const ::testing::TestParamInfo<Written>& info) { return std::string(info.param.extension); });

TEST(WrittenLayout, TextFormatsAreExact)
{
    TempDir dir;
    const TriangleMesh mesh = meshFrom({{-0.5f, 1.25f, 3}, {1e7f, 0, -0.0f}, {0, 1, 0}}, {{0, 1, 2}});
    const std::string vertices = "-0.500000 1.250000 3.000000\n10000000.000000 0.000000 -0.000000\n"
                                 "0.000000 1.000000 0.000000\n";
    writeMesh(mesh, dir / "m.ply2");
    EXPECT_EQ(readFileText(dir / "m.ply2"), "3\n1\n" + vertices + "3 0 1 2\n");
    writeMesh(mesh, dir / "m.off");
    EXPECT_EQ(readFileText(dir / "m.off"), "OFF\n3 1 0\n" + vertices + "3 0 1 2\n");
    writeMesh(mesh, dir / "m.obj");
    EXPECT_EQ(readFileText(dir / "m.obj"),
              "v -0.500000 1.250000 3.000000\nv 10000000.000000 0.000000 -0.000000\n"
              "v 0.000000 1.000000 0.000000\nf 1 2 3\n");
}

TEST(WrittenLayout, BinaryPlyHeaderAndRecords)
{
    TempDir dir;
    writeMesh(makeSingleTriangle(), dir / "t.ply");
    const std::string bytes = readFileText(dir / "t.ply");
    const std::string header = "ply\nformat binary_little_endian 1.0\ncomment written by Polyfold\n"
                               "element vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
                               "element face 1\nproperty list uchar int vertex_indices\nend_header\n";
    ASSERT_EQ(bytes.substr(0, header.size()), header);
    EXPECT_EQ(bytes.size(), header.size() + 3 * 12 + 13);
    EXPECT_EQ(bytes[header.size() + 36], '\3');
}

TEST(WrittenLayout, LargeMeshIsWrittenWhole)
{
    TempDir dir;
    const TriangleMesh mesh = makeUVSphere(1.0, 200, 400);  // ~160k faces, several output blocks
    writeMesh(mesh, dir / "big.ply2");
    const TriangleMesh back = parseMeshFile(dir / "big.ply2", "ply2");
    expectSameGeometry(mesh, back, 6e-7);
}

} // namespace
