/*
 * Builds small meshes from explicit face lists or shared generators and checks the tables derived
 * from them: vertex kinds, vertex and face rings, and the neighbour across each face edge. A mesh
 * comes back from meshFrom with these tables filled, so most tests read them straight away. The
 * rings depend on face orientation, so the order of the corners in each face literal matters as
 * much as which corners they are. The last test exercises the ring storage without a mesh.
 */
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <vector>

using namespace polyfold;
using polyfold::testing::meshFrom;

namespace {

// Copies one row into a vector, so that a whole ring can be compared with a literal in one
// expectation.
std::vector<int> ring(const RingTable& table, int v)
{
    const auto r = table[v];
    return {r.begin(), r.end()};
}

// One row of the kind table. The kinds list needs one entry per vertex, because the test indexes
// it up to vertexCount.
struct KindCase {
    const char* name;
    int vertexCount;
    FaceArray faces;
    std::vector<int> kinds;
    int liveFaces;
};

class VertexKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(VertexKinds, ClassifiesEveryVertex)
{
    const KindCase& c = GetParam();
    // All positions are zero: the expected kinds follow from the face indices alone.
    TriangleMesh m = meshFrom(Vec3fArray(c.vertexCount, Vec3f{}), c.faces);
    ASSERT_EQ(m.vertexKind.size(), c.kinds.size());
    for (int v = 0; v < c.vertexCount; ++v) EXPECT_EQ(static_cast<int>(m.vertexKind[v]), c.kinds[v]) << "vertex " << v;
    EXPECT_EQ(m.countLiveFaces(), c.liveFaces);
}

// Kind 0 is expected where the faces close around a vertex, 1 where they form a single open fan,
// and 2 otherwise, including vertices without a live face. In "bow tie" the two faces at vertex 0
// share no edge, giving 2 there and 1 at the outer corners. In "opposite orientation" both faces
// run from 0 to 1, so those two vertices get 2. Faces with a repeated or out-of-range index don't
// count as live.
INSTANTIATE_TEST_SUITE_P(
    Meshes, VertexKinds,
    ::testing::Values(
        KindCase{"triangle", 3, {{0, 1, 2}}, {1, 1, 1}, 1},
        KindCase{"tetrahedron", 4, {{0, 1, 3}, {0, 2, 1}, {0, 3, 2}, {1, 2, 3}}, {0, 0, 0, 0}, 4},
        KindCase{"repeated index", 10, {{4, 4, 7}, {0, 1, 2}}, {1, 1, 1, 2, 2, 2, 2, 2, 2, 2}, 1},
        KindCase{"index out of range", 10, {{0, 1, 99}}, std::vector<int>(10, 2), 0},
        KindCase{"negative index", 3, {{0, -5, 1}}, {2, 2, 2}, 0},
        KindCase{"bow tie", 5, {{0, 1, 2}, {0, 3, 4}}, {2, 1, 1, 1, 1}, 2},
        KindCase{"opposite orientation", 4, {{0, 1, 2}, {0, 1, 3}}, {2, 2, 1, 1}, 2},
        KindCase{"isolated vertex", 4, {{0, 1, 2}}, {1, 1, 1, 2}, 1},
        // Closed fan around 0 with one face missing: an open fan, so boundary.
        KindCase{"fan with a hole", 7,
                 {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 5}, {0, 5, 6}},
                 {1, 1, 1, 1, 1, 1, 1}, 5},
        // Three faces on edge 0-1: the same directed edge twice.
        KindCase{"three faces on an edge", 5, {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}}, {2, 2, 1, 1, 1}, 3}),
    [](const auto& info) {
        std::string n = info.param.name;
        // GoogleTest allows no spaces in parameter names, so "bow tie" becomes "bow_tie".
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(Connectivity, SingleTriangleRingsAndNoNeighbours)
{
    TriangleMesh m = polyfold::testing::makeSingleTriangle();
    EXPECT_EQ(ring(m.vertexRing, 0), (std::vector<int>{1, 2}));
    // A ring follows the face's own orientation: in (0, 1, 2) the corners after 1 are 2, then 0.
    EXPECT_EQ(ring(m.vertexRing, 1), (std::vector<int>{2, 0}));
    EXPECT_EQ(ring(m.vertexRing, 2), (std::vector<int>{0, 1}));
    EXPECT_EQ(ring(m.faceRing, 0), (std::vector<int>{0}));
    // Slot k stands for the edge from corner k to corner k + 1, and -1 marks an edge with no face
    // across it.
    EXPECT_EQ(m.faceNeighbours[0], (std::array<int, 3>{-1, -1, -1}));
}

TEST(Connectivity, TetrahedronHasThreeNeighboursPerFaceAcrossEachEdge)
{
    TriangleMesh m = polyfold::testing::makeTetrahedron();
    for (int f = 0; f < 4; ++f)
        for (int k = 0; k < 3; ++k) {
            const int g = m.faceNeighbours[f][k];
            // Stops the test here if a neighbour is absent, because g indexes the face array
            // below.
            ASSERT_GE(g, 0);
            ASSERT_NE(g, f);
            // g holds the edge (corner k, corner k+1) of f reversed.
            const int a = m.faces[f][k], b = m.faces[f][(k + 1) % 3];
            bool found = false;
            for (int j = 0; j < 3; ++j)
                found |= m.faces[g][j] == b && m.faces[g][(j + 1) % 3] == a;
            EXPECT_TRUE(found) << "face " << f << " edge " << k;
        }
    for (int v = 0; v < 4; ++v) EXPECT_EQ(m.vertexRingSize(v), 3);
}

// The ring may start at any hexagon corner, since the check is cyclic. Corners 1 to 6 are shifted
// to 0 to 5 before the modulo: after corner 6 comes 1, and (6 - 1 + 1) % 6 equals 1 - 1.
TEST(Connectivity, InteriorFanIsCounterClockwise)
{
    TriangleMesh m = polyfold::testing::makeHexagonFan();
    ASSERT_EQ(m.vertexKind[0], VertexKind::Interior);
    const std::vector<int> r = ring(m.vertexRing, 0);
    ASSERT_EQ(r.size(), 6u);
    // Consecutive ring entries are consecutive hexagon corners, turning CCW.
    for (int i = 0; i < 6; ++i) EXPECT_EQ((r[(i + 1) % 6] - 1), (r[i] - 1 + 1) % 6);
}

TEST(Connectivity, BoundaryRingStartsAtOpenEdge)
{
    // Fan 0: faces (0,1,2), (0,2,3): ring 1, 2, 3 and face ring 0, 1 whatever the face order.
    TriangleMesh m = meshFrom(Vec3fArray(4, Vec3f{}), {{0, 2, 3}, {0, 1, 2}});
    EXPECT_EQ(m.vertexKind[0], VertexKind::Boundary);
    EXPECT_EQ(ring(m.vertexRing, 0), (std::vector<int>{1, 2, 3}));
    // The faces are passed in reverse, so (0, 1, 2) has index 1. It still comes first, because its
    // edge 0-1 is the open one where the fan begins.
    EXPECT_EQ(ring(m.faceRing, 0), (std::vector<int>{1, 0}));
    EXPECT_EQ(m.faceNeighbours[1][2], 0);  // edge 2-0 of face 1 is edge 0-2 of face 0
    EXPECT_EQ(m.faceNeighbours[0][0], 1);
    EXPECT_EQ(m.faceNeighbours[1][0], -1);
}

TEST(Connectivity, BowTieKeepsPairsAndDeletedFacesAreSkipped)
{
    TriangleMesh m = meshFrom(Vec3fArray(10, Vec3f{}), {{0, 1, 2}, {0, 3, 4}, {4, 4, 7}});
    // Neither corner has a predecessor; the last one found starts the list.
    EXPECT_EQ(ring(m.vertexRing, 0), (std::vector<int>{3, 4, 1, 2}));
    EXPECT_EQ(ring(m.faceRing, 0), (std::vector<int>{1, 0}));
    // A face with a repeated index keeps its slot but has all its corners set to -1, so the
    // indices of other faces don't shift.
    EXPECT_EQ(m.faces[2], (Face{-1, -1, -1}));
    // Vertex 7 occurs only in the dropped face, so it has no ring and isn't among the five used
    // vertices.
    EXPECT_EQ(m.vertexRingSize(7), 0);
    EXPECT_EQ(m.countUsedVertices(), 5);
}

// Neighbours must run along their shared edge in opposite directions. Both faces here go from 0 to
// 1, so neither sees the other.
TEST(Connectivity, OppositeOrientationFacesAreNotNeighbours)
{
    TriangleMesh m = meshFrom(Vec3fArray(4, Vec3f{}), {{0, 1, 2}, {0, 1, 3}});
    EXPECT_EQ(m.faceNeighbours[0], (std::array<int, 3>{-1, -1, -1}));
    EXPECT_EQ(m.faceNeighbours[1], (std::array<int, 3>{-1, -1, -1}));
}

TEST(Connectivity, RebuildAfterDeletingAllFacesLeavesNothingUsed)
{
    TriangleMesh m = polyfold::testing::makeTetrahedron();
    for (Face& f : m.faces) f = {-1, -1, -1};
    // Writing to the faces directly updates no table, hence the explicit rebuild.
    m.buildConnectivity();
    EXPECT_EQ(m.countLiveFaces(), 0);
    EXPECT_EQ(m.countUsedVertices(), 0);
}

TEST(RingTable, AssignGrowsOutOfPlaceAndShrinksInPlace)
{
    RingTable t;
    t.reset(2);
    const int a[] = {1, 2};
    const int b[] = {3, 4, 5};
    t.assign(0, a);
    t.assign(1, b);
    const int longer[] = {7, 8, 9, 10};
    t.assign(0, longer);
    EXPECT_EQ(ring(t, 0), (std::vector<int>{7, 8, 9, 10}));
    // Row 0 has grown from two entries to four, and row 1 must not be overwritten by the extra
    // ones.
    EXPECT_EQ(ring(t, 1), (std::vector<int>{3, 4, 5}));
    const int shorter[] = {6};
    t.assign(1, shorter);
    EXPECT_EQ(ring(t, 1), (std::vector<int>{6}));
    EXPECT_EQ(ring(t, 0), (std::vector<int>{7, 8, 9, 10}));
}

} // namespace
