/*
 * Runs detectCreasesByAngle on generated meshes and compares the edges it links with edge sets
 * worked out from the geometry. An angle in degrees becomes a limit through limitFor, the detector
 * fills the mesh's ridge and ravine graphs and a separate crease graph, and lineGraphEdges turns
 * each graph back into an edge list. The parameterized test covers the angle rule itself; the
 * single tests cover graphs left over from earlier use, deleted faces, missing normals and
 * neighbours, and the call through Decimator.
 */
#include "simplify/AngleCreases.h"

#include "mesh/LineGraph.h"
#include "simplify/Decimator.h"
#include "tests/support/MeshEdges.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

EdgeList boxEdges(const TriangleMesh& mesh) { return boxEdgesOf(mesh, 1.0f); }

// Turns the angle between two faces, measured through the solid or the fold, into the dot product
// of their unit normals: flat is 180 degrees and gives 1, a right angle gives 0, and 165 degrees
// gives 0.966. An edge counts as a crease when its dot product lies below the limit.
float limitFor(int angleDegrees)
{
    return static_cast<float>(-std::cos(angleDegrees * 0.017453292519943278));
}

EdgeList none(const TriangleMesh&) { return {}; }

TriangleMesh strips(float slope, bool valleys)
{
    return makeFoldedStrips({.halfWidth = 2, .rows = 4, .slopes = {slope}, .valleys = valleys});
}

// The expected edges are functions of the mesh, not fixed lists, so a case does not depend on how
// its generator numbers the vertices.
struct AngleCase {
    std::string name;
    std::function<TriangleMesh()> make;
    int angle;
    // Expected ridge lines, which include the boundary edges of an open mesh as well as its convex
    // creases.
    std::function<EdgeList(const TriangleMesh&)> convex;
    std::function<EdgeList(const TriangleMesh&)> concave;
};

class AngleRule : public ::testing::TestWithParam<AngleCase> {};

TEST_P(AngleRule, LinksConvexCreasesAndBoundaryAsRidgesAndConcaveCreasesAsRavines)
{
    const AngleCase& c = GetParam();
    TriangleMesh mesh = c.make();
    std::vector<PairList> creaseGraph;
    detectCreasesByAngle(mesh, limitFor(c.angle), creaseGraph);

    ASSERT_EQ(mesh.ridgeLines.size(), static_cast<std::size_t>(mesh.vertexCount));
    ASSERT_EQ(mesh.ravineLines.size(), static_cast<std::size_t>(mesh.vertexCount));
    ASSERT_EQ(creaseGraph.size(), static_cast<std::size_t>(mesh.vertexCount));
    const EdgeList convex = c.convex(mesh);
    const EdgeList concave = c.concave(mesh);
    EXPECT_EQ(lineGraphEdges(mesh.ridgeLines), convex);
    EXPECT_EQ(lineGraphEdges(mesh.ravineLines), concave);
    EXPECT_EQ(lineGraphEdges(creaseGraph), unionOf(convex, concave));
}

const auto boundaryAndFolds = [](const TriangleMesh& m) { return unionOf(edgesOfOneFace(m), foldEdgesOf(m)); };

// The edges of makeTurnedPart's rings at the given (radius, height) profile
// points: both ends on the same circle.
EdgeList ringsAt(const TriangleMesh& mesh, std::initializer_list<ProfilePoint> corners)
{
    // Positions are stored as floats while the profile is given in doubles, hence the tolerance.
    auto on = [](Vec3f p, ProfilePoint q) {
        return std::abs(std::hypot(p.x, p.y) - q.radius) < 1e-4 && std::abs(p.z - q.height) < 1e-4;
    };
    // Both ends must match the same profile point. Testing them separately would also accept the
    // edges that run down the base side from (1.35, 0.4) to (1.35, 0.0), which are no creases.
    return faceEdgesWhere(mesh, [&](Vec3f a, Vec3f b) {
        for (const ProfilePoint& q : corners)
            if (on(a, q) && on(b, q)) return true;
        return false;
    });
}

// With 48 segments, neighbouring facets round a cylinder bend by 360 / 48 = 7.5 degrees. They meet
// at 172.5 degrees, above the 165 used below, so they give no crease.
TriangleMesh turnedPart() { return makeTurnedPart(48, 0.1); }

// Its convex corners: cone to base side, base side to bottom; concave: ball
// to neck (the neck's top at 2.65 - sqrt(0.55^2 - 0.3^2)), neck to ledge,
// cylinder to cone. The fillet bends by 9 degrees from ring to ring.
EdgeList turnedPartConvex(const TriangleMesh& m) { return ringsAt(m, {{1.35, 0.4}, {1.35, 0.0}}); }
EdgeList turnedPartConcave(const TriangleMesh& m)
{
    return ringsAt(m, {{0.3, 2.65 - std::sqrt(0.55 * 0.55 - 0.3 * 0.3)}, {0.3, 1.5}, {1.0, 0.6}});
}

// Angles are picked on both sides of a fold. The cube's normals have dot product 0, below the
// limit 0.174 for 100 degrees but above -0.174 for 80. The slope 1/2 fold has 0.6, between the
// limits 0.5 for 120 and 0.643 for 130. At 180 the limit is 1, which flat face diagonals equal but
// do not fall below, so the comparison has to be strict.
INSTANTIATE_TEST_SUITE_P(
    Meshes, AngleRule,
    ::testing::Values(
        // 12 triangles: the cube edges meet at 90 degrees, the face diagonals are flat.
        AngleCase{"Cube165", [] { return makeBlock(2.0, 1); }, 165, boxEdges, none},
        AngleCase{"Cube180", [] { return makeBlock(2.0, 1); }, 180, boxEdges, none},
        AngleCase{"Cube0", [] { return makeBlock(2.0, 1); }, 0, none, none},
        AngleCase{"FinerCube100", [] { return makeBlock(2.0, 3); }, 100, boxEdges, none},
        AngleCase{"FinerCube80", [] { return makeBlock(2.0, 3); }, 80, none, none},
        // An open flat sheet: only its boundary, whatever the angle.
        AngleCase{"Grid165", [] { return makeGrid(3, 3, 1.0); }, 165, edgesOfOneFace, none},
        AngleCase{"Grid180", [] { return makeGrid(3, 3, 1.0); }, 180, edgesOfOneFace, none},
        AngleCase{"Grid0", [] { return makeGrid(3, 3, 1.0); }, 0, edgesOfOneFace, none},
        // Slope 1 folds at 90 degrees; slope 1/2 folds at 180 - 2 atan(1/2) = 126.87 degrees.
        AngleCase{"Ridge", [] { return strips(1.0f, false); }, 165, boundaryAndFolds, none},
        AngleCase{"Valley", [] { return strips(1.0f, true); }, 165, edgesOfOneFace, foldEdgesOf},
        AngleCase{"ShallowValley130", [] { return strips(0.5f, true); }, 130, edgesOfOneFace, foldEdgesOf},
        AngleCase{"ShallowValley120", [] { return strips(0.5f, true); }, 120, edgesOfOneFace, none},
        // Five profile corners of 48 edges each; nothing on the curved pieces.
        AngleCase{"TurnedPart165", turnedPart, 165, turnedPartConvex, turnedPartConcave}),
    [](const auto& info) { return info.param.name; });

TEST(AngleRule, ReplacesEarlierLinesAndSkipsDeletedFaces)
{
    TriangleMesh mesh = makeBlock(2.0, 1);
    std::vector<PairList> creaseGraph;
    // Seeds a ravine that a cube cannot have and a crease graph of the wrong size; the call must
    // clear the first and resize the second.
    resetLineGraph(mesh.ravineLines, mesh.vertexCount);
    linkInGraph(mesh.ravineLines, 0, 1);
    creaseGraph.resize(3);
    detectCreasesByAngle(mesh, limitFor(165), creaseGraph);
    EXPECT_TRUE(lineGraphEdges(mesh.ravineLines).empty());
    EXPECT_EQ(creaseGraph.size(), static_cast<std::size_t>(mesh.vertexCount));

    // A deleted face is skipped: its three edges become the boundary of a hole.
    mesh.faces[0] = {-1, -1, -1};
    mesh.buildConnectivity();
    mesh.buildFaceNeighbours();
    // Angle 0 gives the limit -1, and no dot product of unit normals falls below it. Only edges
    // with a single face can remain, which are the three around the deleted face.
    detectCreasesByAngle(mesh, limitFor(0), creaseGraph);
    EXPECT_EQ(lineGraphEdges(mesh.ridgeLines).size(), 3u);
    EXPECT_EQ(lineGraphEdges(mesh.ridgeLines), edgesOfOneFace(mesh));
}

TEST(AngleRule, DecimatorKeepsTheCreasesOfItsMesh)
{
    Decimator decimator;
    EXPECT_THROW(decimator.detectCreasesByAngle(limitFor(165)), MissingPrecondition);
    EXPECT_TRUE(decimator.creaseGraph.empty());

    TriangleMesh mesh = makeBlock(2.0, 1);
    // Makes sure the expected set is not empty, since two empty lists would also compare equal
    // below.
    ASSERT_EQ(boxEdges(mesh).size(), 12u);
    decimator.setMesh(&mesh);
    decimator.detectCreasesByAngle(limitFor(165));
    EXPECT_EQ(lineGraphEdges(decimator.creaseGraph), boxEdges(mesh));
    EXPECT_EQ(lineGraphEdges(mesh.ridgeLines), boxEdges(mesh));
}

TEST(AngleRule, ComputesMissingFaceNormalsAndNeighbours)
{
    TriangleMesh mesh = makeBlock(2.0, 1);
    mesh.faceNormals.clear();
    mesh.faceNeighbours.clear();
    std::vector<PairList> creaseGraph;
    detectCreasesByAngle(mesh, limitFor(165), creaseGraph);
    EXPECT_EQ(lineGraphEdges(mesh.ridgeLines), boxEdges(mesh));
}

} // namespace
