#include "subdivision/Subdivider.h"
#include "tests/subdivision/SubdivisionTestHelpers.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace polyfold {
namespace {

using testing::expectNear;
using testing::newVertexOn;
using testing::position;

void subdivideButterfly(TriangleMesh& mesh)
{
    Subdivider subdivider;
    subdivider.setMesh(&mesh);
    subdivider.subdivideButterfly();
}

// A patch where vertex 0 (e) is interior with valence K and its neighbour
// vertex 1 (r) is interior with valence L; every other vertex lies on the
// boundary. e's ring is r, q_1 .. q_{K-1} (vertices 2 .. K); r's ring is
// e, q_{K-1}, x_1 .. x_{L-3}, q_1. Heights are uneven so that every weight
// shows in the result.
TriangleMesh irregularPair(int valenceE, int valenceR)
{
    Vec3fArray p = {{0, 0, 0}, {1, 0, 0.3f}};
    for (int i = 1; i < valenceE; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / valenceE;
        p.push_back({static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)),
                     static_cast<float>(0.1 * i * i - 0.2)});
    }
    const int qFirst = 2, qLast = valenceE;
    FaceArray f;
    f.push_back({0, 1, qFirst});
    for (int i = 1; i + 1 < valenceE; ++i) f.push_back({0, 1 + i, 2 + i});
    f.push_back({0, qLast, 1});
    int previous = qLast;
    for (int i = 1; i <= valenceR - 3; ++i) {
        const double angle = -0.8 * std::numbers::pi + 1.6 * std::numbers::pi * i / (valenceR - 2);
        p.push_back({static_cast<float>(1.0 + 1.5 * std::cos(angle)),
                     static_cast<float>(-1.5 * std::sin(angle)), static_cast<float>(0.05 * i - 0.4 * (i % 2))});
        const int x = static_cast<int>(p.size()) - 1;
        f.push_back({1, previous, x});
        previous = x;
    }
    f.push_back({1, previous, qFirst});
    return testing::meshFrom(std::move(p), std::move(f));
}

// Stencil of an irregular end e against its neighbour r: 3/4 e plus the
// published weights on e's ring, starting at r.
Vec3d irregularStencil(const TriangleMesh& mesh, int e, int r)
{
    const std::span<const int> ring = mesh.vertexRing[e];
    const int k = static_cast<int>(ring.size());
    int j = 0;
    while (ring[j] != r) ++j;
    std::vector<double> w(k);
    if (k == 3) {
        w = {5.0 / 12, -1.0 / 12, -1.0 / 12};
    } else if (k == 4) {
        w = {3.0 / 8, 0.0, -1.0 / 8, 0.0};
    } else {
        for (int i = 0; i < k; ++i)
            w[i] = (0.25 + std::cos(2 * std::numbers::pi * i / k) + 0.5 * std::cos(4 * std::numbers::pi * i / k)) / k;
    }
    Vec3d sum = position(mesh, e) * 0.75;
    for (int i = 0; i < k; ++i) sum += position(mesh, ring[(j + i) % k]) * w[i];
    return sum;
}

struct PairCase {
    int valenceE;
    int valenceR;
};

class IrregularEdge : public ::testing::TestWithParam<PairCase> {};

TEST_P(IrregularEdge, UsesTheStencilOfEachIrregularEnd)
{
    const PairCase c = GetParam();
    TriangleMesh mesh = irregularPair(c.valenceE, c.valenceR);
    ASSERT_EQ(mesh.vertexKind[0], VertexKind::Interior);
    ASSERT_EQ(mesh.vertexKind[1], VertexKind::Interior);
    ASSERT_EQ(mesh.vertexRingSize(0), c.valenceE);
    ASSERT_EQ(mesh.vertexRingSize(1), c.valenceR);
    const TriangleMesh before = mesh;
    const int edgePoint = newVertexOn(testing::refinedEdges(mesh), mesh.vertexCount, 0, 1);
    subdivideButterfly(mesh);

    Vec3d expected;
    if (c.valenceE == 6 && c.valenceR == 6) {
        // e, r; c, d = q_1, q_5; wings q_2, q_4 (e's side) and x_1, x_3 (r's side).
        auto p = [&](int v) { return position(before, v); };
        expected = ((p(0) + p(1)) * 8.0 + (p(2) + p(6)) * 2.0 - (p(3) + p(5) + p(7) + p(9))) * 0.0625;
    } else if (c.valenceR == 6) {
        expected = irregularStencil(before, 0, 1);
    } else {
        expected = (irregularStencil(before, 0, 1) + irregularStencil(before, 1, 0)) * 0.5;
    }
    expectNear(position(mesh, edgePoint), expected, 1e-6);
    EXPECT_EQ(mesh.vertices[0], before.vertices[0]);
}

INSTANTIATE_TEST_SUITE_P(Valences, IrregularEdge,
                         ::testing::Values(PairCase{3, 6}, PairCase{4, 6}, PairCase{5, 6},
                                           PairCase{7, 6}, PairCase{6, 6}, PairCase{5, 4},
                                           PairCase{3, 7}));

TEST(ButterflySubdivision, ValenceThreeNextToValenceSixHasTheWeightsOfTwelfths)
{
    TriangleMesh mesh = irregularPair(3, 6);
    const TriangleMesh before = mesh;
    const int edgePoint = newVertexOn(testing::refinedEdges(mesh), mesh.vertexCount, 0, 1);
    subdivideButterfly(mesh);
    auto p = [&](int v) { return position(before, v); };
    expectNear(position(mesh, edgePoint), p(1) * (5.0 / 12) - (p(2) + p(3)) * (1.0 / 12) + p(0) * 0.75, 1e-6);
}

TEST(ButterflySubdivision, FlatRegularGridStaysPlanarWithMidpointsInside)
{
    TriangleMesh mesh = testing::makeGrid(8, 8, 0.5);
    const TriangleMesh before = mesh;
    const std::vector<RefinedEdge> edges = testing::refinedEdges(mesh);
    subdivideButterfly(mesh);

    for (const Vec3f& v : mesh.vertices) EXPECT_EQ(v.z, 0.0f);
    int interiorEdges = 0;
    for (int i = 0; i < static_cast<int>(edges.size()); ++i) {
        const RefinedEdge& e = edges[i];
        if (before.vertexKind[e.a] != VertexKind::Interior || before.vertexKind[e.b] != VertexKind::Interior) continue;
        ++interiorEdges;
        expectNear(position(mesh, before.vertexCount + i),
                   (position(before, e.a) + position(before, e.b)) * 0.5, 1e-5);
    }
    EXPECT_GT(interiorEdges, 100);
}

// Boundary edge: (9 (a + b) - (a' + b')) / 16 with a', b' the other boundary
// neighbours; edges touching a boundary vertex from inside take the midpoint.
TEST(ButterflySubdivision, OpenMeshKeepsBoundaryRules)
{
    struct Case {
        const char* name;
        TriangleMesh mesh;
        int a, b, aOther, bOther;
    };
    Case cases[] = {
        {"single triangle", testing::makeSingleTriangle(), 0, 1, 2, 2},
        {"hexagon rim", testing::makeHexagonFan(), 1, 2, 6, 3},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TriangleMesh before = c.mesh;
        const std::vector<RefinedEdge> edges = testing::refinedEdges(before);
        subdivideButterfly(c.mesh);
        auto p = [&](int v) { return position(before, v); };
        expectNear(position(c.mesh, newVertexOn(edges, before.vertexCount, c.a, c.b)),
                   ((p(c.a) + p(c.b)) * 9.0 - p(c.aOther) - p(c.bOther)) * 0.0625, 1e-6);
    }
    TriangleMesh fan = testing::makeHexagonFan();
    const std::vector<RefinedEdge> edges = testing::refinedEdges(fan);
    subdivideButterfly(fan);
    expectNear(position(fan, newVertexOn(edges, 7, 0, 3)), position(fan, 3) * 0.5, 1e-6);
}

// Two faces glued along all three edges: every vertex is interior with two
// neighbours, where no irregular stencil exists; the midpoint is used.
TEST(ButterflySubdivision, ValenceTwoFallsBackToTheMidpoint)
{
    TriangleMesh mesh = testing::meshFrom({{0, 0, 0}, {4, 0, 0}, {0, 2, 1}}, {{0, 1, 2}, {0, 2, 1}});
    ASSERT_EQ(mesh.vertexKind[0], VertexKind::Interior);
    const TriangleMesh before = mesh;
    const std::vector<RefinedEdge> edges = testing::refinedEdges(mesh);
    subdivideButterfly(mesh);
    ASSERT_EQ(mesh.vertexCount, 6);
    for (int i = 0; i < 3; ++i)
        expectNear(position(mesh, 3 + i), (position(before, edges[i].a) + position(before, edges[i].b)) * 0.5, 1e-6);
}

} // namespace
} // namespace polyfold
