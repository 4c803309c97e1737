// Every real mesh of ../shared/data reads with its known counts (skipped when
// the folder is absent), and the bundled samples read with theirs.
#include "tests/io/IoTestHelpers.h"
#include "tests/support/TestData.h"

using namespace polyfold;
using namespace polyfold::testing;

namespace {

// The two vertex numbers part when a file lists vertices that belong to no face: vertexSlots is
// compared with the length of the vertex array, usedVertices with what the faces refer to. The
// face number is held against both the total and the live count, so a file with a single deleted
// face would fail.
struct SharedCase {
    const char* file;
    int vertexSlots;
    int usedVertices;
    int faces;
};

// From shared/data/README.md: used vertices / faces after reading; the
// dragon-200k files list 43 vertices no face uses; pig.stl is counted after
// welding its corners.
const SharedCase kShared[] = {
    {"fandisk.off", 6475, 6475, 12946},          {"fandisk.ply2", 6475, 6475, 12946},
    {"armadillo.off", 26002, 26002, 52000},      {"armadillo.ply2", 26002, 26002, 52000},
    {"bunny-closed.off", 37706, 37706, 75408},   {"bunny-closed.ply2", 37706, 37706, 75408},
    {"elephant.off", 2775, 2775, 5558},          {"mech-holes-shark.off", 5246, 5246, 10192},
    {"three-peaks.off", 1907, 1907, 3671},       {"three-peaks.ply2", 1907, 1907, 3671},
    {"nefertiti-small.off", 299, 299, 562},      {"nefertiti-small.ply2", 299, 299, 562},
    {"pig.stl", 8642, 8642, 16848},              {"bunny-small.off", 1839, 1839, 3674},
    {"teapot.off", 792, 792, 992},               {"teapot.ply2", 792, 792, 992},
    {"snowden.off", 54559, 54559, 109259},       {"snowden.ply2", 54559, 54559, 109259},
    {"dragon-200k.ply", 100250, 100207, 202520}, {"dragon-200k.ply2", 100250, 100207, 202520},
    {"dragon-870k.ply", 437645, 437645, 871414},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SharedCase. Without it a failing case would be printed as raw bytes instead of its file name.
void PrintTo(const SharedCase& c, std::ostream* os) { *os << c.file; }

class SharedData : public ::testing::TestWithParam<SharedCase> {};

TEST_P(SharedData, ReadsWithKnownCounts)
{
    const SharedCase& c = GetParam();
    // The macro brings path into scope for the lines below, so it can't be moved into an inner
    // block.
    POLYFOLD_REQUIRE_SHARED(path, c.file);
    const TriangleMesh mesh = readMesh(path);
    EXPECT_EQ(mesh.vertexCount, c.vertexSlots);
    EXPECT_EQ(mesh.countUsedVertices(), c.usedVertices);
    EXPECT_EQ(mesh.faceCount, c.faces);
    EXPECT_EQ(mesh.countLiveFaces(), c.faces);
    // Normalised: largest extent 20 around the origin.
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    // The box takes in all vertex slots, also those no face uses. The first vertex replaces the
    // 1e9 start values, as normalised coordinates are far smaller.
    for (const Vec3f& v : mesh.vertices)
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], v[k]);
            hi[k] = std::max(hi[k], v[k]);
        }
    // The longest of the three sides counts: a model of 20 x 8 x 5 passes whichever axis is the
    // long one.
    EXPECT_NEAR(std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]}), 20.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Files, SharedData, ::testing::ValuesIn(kShared),
                         [](const ::testing::TestParamInfo<SharedCase>& info) {
                             // GoogleTest accepts letters, digits and underscores in a test name,
                             // so fandisk.off becomes fandisk_off. The extension stays in the name
                             // because it keeps the copies of one model apart; duplicate names are
                             // rejected.
                             std::string name = info.param.file;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(SharedData, OffAndPly2CopiesAgree)
{
    POLYFOLD_REQUIRE_SHARED(off, "fandisk.off");
    POLYFOLD_REQUIRE_SHARED(ply2, "fandisk.ply2");
    // parseMeshFile takes the format as an argument and returns coordinates as the file states
    // them, so the two copies are compared before the scaling of a full read.
    const TriangleMesh a = parseMeshFile(off, "off");
    const TriangleMesh b = parseMeshFile(ply2, "ply2");
    // Face arrays are compared as they stand, so the copies must agree in face order and in the
    // first corner of each face, not just in shape.
    EXPECT_EQ(a.faces, b.faces);
    // This one is an ASSERT because the loop below indexes both vertex arrays with the same v.
    ASSERT_EQ(a.vertexCount, b.vertexCount);
    for (int v = 0; v < a.vertexCount; ++v)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(a.vertices[v][k], b.vertices[v][k], 6e-7);
}

TEST(SharedData, AsciiPlyAndPly2CopiesAgree)
{
    POLYFOLD_REQUIRE_SHARED(ply, "dragon-200k.ply");
    POLYFOLD_REQUIRE_SHARED(ply2, "dragon-200k.ply2");
    const TriangleMesh a = parseMeshFile(ply, "ply");
    const TriangleMesh b = parseMeshFile(ply2, "ply2");
    // This pair is held together by connectivity alone; its vertex and face counts are covered by
    // the table above.
    EXPECT_EQ(a.faces, b.faces);
}

struct SampleCase {
    const char* file;
    int vertices;
    int faces;
    int boundaryVertices;
};

// The numbers can be checked by hand. A closed triangle mesh has V - F/2 = 2 for a sphere-like
// shape (icosphere: 642 - 640) and 0 for a torus (1152 - 1152). The grid has 21 x 21 = 441
// vertices, 2 x 20 x 20 = 800 triangles and 4 x 20 = 80 vertices on its rim.
const SampleCase kSamples[] = {
    {"icosphere.ply2", 642, 1280, 0},   {"torus.ply2", 1152, 2304, 0},  {"grid.ply2", 441, 800, 80},
    {"block.ply2", 602, 1200, 0},       {"noisy-icosphere.ply2", 642, 1280, 0},
    {"turned-part.ply2", 3314, 6624, 0},
};

void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.file; }

class Samples : public ::testing::TestWithParam<SampleCase> {};

TEST_P(Samples, ReadWithKnownCounts)
{
    const SampleCase& c = GetParam();
    const std::filesystem::path p = samplesDir() / c.file;
    // A sample that is absent fails the test, unlike a shared mesh, which is skipped.
    ASSERT_TRUE(std::filesystem::exists(p)) << p << " (run polyfold-make-samples)";
    EXPECT_LT(std::filesystem::file_size(p), 200u * 1024u);
    const TriangleMesh mesh = readMesh(p);
    EXPECT_EQ(mesh.countUsedVertices(), c.vertices);
    EXPECT_EQ(mesh.countLiveFaces(), c.faces);
    int boundary = 0, nonManifold = 0;
    // Each comparison adds 0 or 1. A closed sample must therefore end with a boundary sum of 0,
    // and the open grid with 80.
    for (VertexKind k : mesh.vertexKind) {
        boundary += k == VertexKind::Boundary;
        nonManifold += k == VertexKind::NonManifold;
    }
    EXPECT_EQ(boundary, c.boundaryVertices);
    EXPECT_EQ(nonManifold, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, Samples, ::testing::ValuesIn(kSamples),
                         [](const ::testing::TestParamInfo<SampleCase>& info) {
                             std::string name = info.param.file;
                             // The cast matters: std::isalnum is undefined for a negative char.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

} // namespace
