#include "render/ContourGeometry.h"
#include "render/ViewCamera.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <map>

namespace polyfold {
namespace {

using testing::makeGrid;
using testing::makeIcosphere;
using testing::meshFrom;

// Joins segment end points that coincide (within `tolerance`) and counts the
// connected components and the points not shared by exactly two segments.
struct LoopCheck {
    int components = 0;
    int looseEnds = 0;
};

LoopCheck checkLoops(const std::vector<Segment>& segments, float tolerance)
{
    std::vector<Vec3f> points;
    auto idOf = [&](Vec3f p) {
        for (std::size_t i = 0; i < points.size(); ++i)
            if (length(points[i] - p) < tolerance) return static_cast<int>(i);
        points.push_back(p);
        return static_cast<int>(points.size()) - 1;
    };
    std::vector<std::array<int, 2>> edges;
    for (const Segment& s : segments) edges.push_back({idOf(s.start), idOf(s.end)});
    std::vector<int> degree(points.size(), 0), parent(points.size());
    for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = static_cast<int>(i);
    auto root = [&](int i) {
        while (parent[i] != i) i = parent[i];
        return i;
    };
    for (auto [a, b] : edges) {
        ++degree[a];
        ++degree[b];
        parent[root(a)] = root(b);
    }
    LoopCheck check;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (root(static_cast<int>(i)) == static_cast<int>(i)) ++check.components;
        if (degree[i] != 2) ++check.looseEnds;
    }
    return check;
}

TEST(ContourGeometry, SphereContourIsOneClosedLoopOnTheTangentCircle)
{
    TriangleMesh sphere = makeIcosphere(1.0, 3);
    sphere.normalize();
    sphere.computeFaceNormals();
    sphere.computeVertexNormals();
    const ViewCamera camera;
    const Vec3d eye = camera.toModelCoordinates(camera.eye);
    const std::vector<float> viewTerm = facingTerms(sphere, eye);
    const std::vector<Segment> contour = contourSegments(sphere, viewTerm);
    ASSERT_FALSE(contour.empty());
    const LoopCheck loops = checkLoops(contour, 1e-4f);
    EXPECT_EQ(loops.components, 1);
    EXPECT_EQ(loops.looseEnds, 0);
    // Every contour point lies where the line of sight grazes the sphere of radius 10.
    for (const Segment& s : contour) {
        const Vec3d p = static_cast<Vec3d>(s.start);
        EXPECT_NEAR(dot(normalized(p), normalized(p - eye)), 0.0, 0.08);
    }
}

TEST(ContourGeometry, FlatRegionFacingTheEyeHasNoContour)
{
    TriangleMesh grid = makeGrid(4, 4, 1.0);
    grid.normalize();
    grid.computeVertexNormals();
    const std::vector<float> viewTerm = facingTerms(grid, {0, 0, 50});
    for (float v : viewTerm) EXPECT_LT(v, 0.0f);
    EXPECT_TRUE(contourSegments(grid, viewTerm).empty());
}

TEST(ContourGeometry, CrossingPointsDivideEdgesByTheTermsWeights)
{
    const TriangleMesh t = meshFrom({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, {{0, 1, 2}});
    const std::vector<Segment> s = contourSegments(t, std::vector<float>{-1.0f, 3.0f, 1.0f});
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].start, (Vec3f{1, 0, 0}));  // edge 0-1: a quarter of the way
    EXPECT_EQ(s[0].end, (Vec3f{0, 2, 0}));    // edge 2-0, found last
}

TEST(ContourGeometry, EdgeWithBothTermsZeroHoldsNoCrossing)
{
    const TriangleMesh t = meshFrom({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, {{0, 1, 2}});
    EXPECT_TRUE(contourSegments(t, std::vector<float>{0.0f, 0.0f, 0.0f}).empty());
    // Two zero corners: their edge is skipped, the two other edges cross at those corners.
    const std::vector<Segment> s = contourSegments(t, std::vector<float>{0.0f, 0.0f, 2.0f});
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].start, (Vec3f{4, 0, 0}));
    EXPECT_EQ(s[0].end, (Vec3f{0, 0, 0}));
}

TEST(ContourGeometry, ViewTermOfAnotherMeshSizeGivesNothing)
{
    const TriangleMesh t = meshFrom({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, {{0, 1, 2}});
    EXPECT_TRUE(contourSegments(t, std::vector<float>{-1.0f, 1.0f}).empty());
}

std::vector<StrokeSample> strokeOf(int samples)
{
    std::vector<StrokeSample> s;
    for (int j = 0; j < samples; ++j) s.push_back({0, 0.1 * j, 0.0});
    return s;
}

TEST(ContourGeometry, StrokesLeaveOutTheirLastTwoSamples)
{
    TriangleMesh t = meshFrom({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, {{0, 1, 2}});
    const struct {
        int samples;
        std::size_t segments;
    } cases[] = {{0, 0}, {1, 0}, {3, 0}, {4, 1}, {6, 3}};
    for (const auto& c : cases) {
        t.maxStrokes = {strokeOf(c.samples)};
        const std::vector<Segment> s = strokeSegments(t, StrokeFamily::Maximum);
        EXPECT_EQ(s.size(), c.segments) << c.samples << " samples";
        if (!s.empty()) {
            EXPECT_EQ(s[0].start, (Vec3f{0, 0, 0}));
            EXPECT_EQ(s[0].end, (Vec3f{1, 0, 0}));
        }
    }
    EXPECT_TRUE(strokeSegments(t, StrokeFamily::Minimum).empty());
}

TEST(ContourGeometry, StrokeSamplesOnMissingFacesAreLeftOut)
{
    TriangleMesh t = meshFrom({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, {{0, 1, 2}});
    std::vector<StrokeSample> s = strokeOf(6);
    s[2].face = 7;  // a face of some other mesh
    t.minStrokes = {s};
    EXPECT_EQ(strokeSegments(t, StrokeFamily::Minimum).size(), 1u);  // only 0-1; 1-2 and 2-3 dropped
}

// A flat square seen from above with the light straight above its middle, so
// that lightTerm = -1 / sqrt(1 + (r / h)^2) at distance r from the middle.
class Hatching : public ::testing::Test {
protected:
    void SetUp() override
    {
        mesh = makeGrid(2, 2, 5.0);  // 10 x 10, corners at 0 and 10
        mesh.computeFaceNormals();
        mesh.computeVertexNormals();
        mesh.maxCurvature.assign(mesh.vertexCount, 1.0);
        mesh.minCurvature.assign(mesh.vertexCount, 0.5);
        mesh.strokeMask.assign(mesh.faceCount, 1);
        rule.lightInModel = {5, 5, 1};
    }

    // One stroke of six samples at the first corner of face f (so four drawn
    // points, three candidate segments), seeded at `seed`.
    void setStroke(StrokeSample seed, int face)
    {
        mesh.strokeSeeds = {seed};
        mesh.maxStrokes = {std::vector<StrokeSample>(6, StrokeSample{face, 0.0, 0.0})};
        mesh.minStrokes = mesh.maxStrokes;
    }

    TriangleMesh mesh;
    HatchingRule rule;
};

TEST_F(Hatching, BrightSeedDropsBothFamilies)
{
    // The light straight above the seed: lightTerm -1 there.
    rule.lightInModel = static_cast<Vec3d>(mesh.vertices[mesh.faces[0][0]]) + Vec3d{0, 0, 1};
    setStroke({0, 0.0, 0.0}, 3);
    const auto segments = hatchingSegments(mesh, rule);
    ASSERT_TRUE(segments);
    EXPECT_TRUE(segments->empty());
}

TEST_F(Hatching, SeedInShadowKeepsMaximumWhereItDominates)
{
    rule.lightInModel = {5, 5, -1};  // below the sheet: everything faces away
    setStroke({0, 0.3, 0.3}, 0);
    auto segments = hatchingSegments(mesh, rule);
    ASSERT_TRUE(segments);
    EXPECT_EQ(segments->size(), 6u);  // l > 0 keeps both families

    rule.lightInModel = {5, 5, 0.5};  // far corners lit at a grazing angle: -0.5 < l < 0
    setStroke({0, 0.0, 0.0}, 0);  // a corner of the sheet, about 7 from the middle
    segments = hatchingSegments(mesh, rule);
    ASSERT_TRUE(segments);
    // |k2| = 0.5 <= |k1| = 1: maximum family kept, minimum family dropped.
    EXPECT_EQ(segments->size(), 3u);

    mesh.strokeMask.assign(mesh.faceCount, 0);
    segments = hatchingSegments(mesh, rule);
    EXPECT_TRUE(segments->empty());
}

TEST_F(Hatching, MismatchedDataIsReported)
{
    setStroke({0, 0.0, 0.0}, 0);
    mesh.strokeMask.pop_back();
    EXPECT_FALSE(hatchingSegments(mesh, rule));
}

} // namespace
} // namespace polyfold
