/*
 * Checks how ridge and ravine marks are thinned by curvature strength and which weak thresholds
 * are handed back. Meshes start with both marks on every vertex, so the tests observe removals
 * only. The constant and sign-only rules run on a fan of uniform curvature, where all vertices
 * must agree. The histogram rule runs on a grid whose curvature rises with the vertex index, so
 * the picked ranks and the surviving vertices can be worked out by hand.
 */
#include "features/MarkThresholds.h"

#include "tests/features/FeatureFixtures.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace polyfold {
namespace {

// --- constant threshold ----------------------------------------------------------

struct ConstantCase {
    std::string name;
    ThresholdRule rule;
    double maxCurvature;
    double minCurvature;
    bool ridgeKept;
    bool ravineKept;
};

class ConstantThreshold : public ::testing::TestWithParam<ConstantCase> {};

// Every vertex of a hexagon fan carries the case's curvatures and both marks.
TEST_P(ConstantThreshold, KeepsMarksBeyondTheConstantOnly)
{
    const ConstantCase& c = GetParam();
    TriangleMesh mesh = testing::makeHexagonFan();
    testing::setFeatureInputs(mesh, c.maxCurvature, c.minCurvature);
    mesh.ridgeMark.assign(mesh.vertexCount, 1);
    mesh.ravineMark.assign(mesh.vertexCount, 1);

    ThresholdOptions options;
    options.rule = c.rule;
    // Set for the None cases as well, which shows that this rule ignores the constant: a maximal
    // curvature of 0.1 keeps its ridge mark and the weak thresholds stay 0.
    options.constant = 2.0f;
    const WeakThresholds weak = applyThresholdRule(mesh, options);
    const double expectedWeak = c.rule == ThresholdRule::Constant ? 2.0 : 0.0;
    EXPECT_EQ(weak.ridge, expectedWeak);
    EXPECT_EQ(weak.ravine, expectedWeak);  // +T for ravines too
    for (int v = 0; v < mesh.vertexCount; ++v) {  // boundary vertices included
        EXPECT_EQ(mesh.ridgeMark[v], c.ridgeKept ? 1 : 0) << v;
        EXPECT_EQ(mesh.ravineMark[v], c.ravineKept ? 1 : 0) << v;
    }
}

// Both comparisons are strict: 2.5 and -2.5 pass a constant of 2, while exactly 2 and -2 fail.
// Under None the bound is zero, so a curvature of 0 loses both marks.
INSTANTIATE_TEST_SUITE_P(
    Features, ConstantThreshold,
    ::testing::Values(ConstantCase{"constantAbove", ThresholdRule::Constant, 2.5, -2.5, true, true},
                      ConstantCase{"constantAtThreshold", ThresholdRule::Constant, 2.0, -2.0, false, false},
                      ConstantCase{"constantBetween", ThresholdRule::Constant, 1.9, -1.0, false, false},
                      ConstantCase{"constantMixed", ThresholdRule::Constant, 3.0, -0.5, true, false},
                      ConstantCase{"noneSigns", ThresholdRule::None, 0.1, -0.1, true, true},
                      ConstantCase{"noneZero", ThresholdRule::None, 0.0, 0.0, false, false},
                      ConstantCase{"noneWrongSigns", ThresholdRule::None, -0.5, 0.5, false, false}),
    [](const auto& info) { return info.param.name; });

// --- histogram threshold ------------------------------------------------------------

// A 4 x 4 grid: 25 vertices, of which 6, 7, 8, 11, 12, 13, 16, 17, 18 are
// interior. maxCurvature v - 2 gives the positive values P = 1 .. 22 and
// minCurvature 2 - v the negative values R = -22 .. -1 (ascending), so the
// picks are P[trunc(21 f)] = trunc(21 f) + 1 and R[trunc(21 (1 - f))] =
// trunc(21 (1 - f)) - 22.
TriangleMesh rampGrid()
{
    TriangleMesh mesh = testing::makeGrid(4, 4, 1.0);
    testing::setFeatureInputs(mesh, 0.0, 0.0);
    for (int v = 0; v < mesh.vertexCount; ++v) {
        // Vertices 0 to 2 give no positive value here and no negative one below, so 22 values
        // remain on each side and the last rank is 21. Boundary vertices count towards these
        // values: the largest, 22, belongs to corner vertex 24.
        mesh.maxCurvature[v] = v - 2;
        mesh.minCurvature[v] = 2 - v;
    }
    mesh.ridgeMark.assign(mesh.vertexCount, 1);
    mesh.ravineMark.assign(mesh.vertexCount, 1);
    return mesh;
}

const std::set<int> kInterior = {6, 7, 8, 11, 12, 13, 16, 17, 18};

struct HistogramCase {
    std::string name;
    HistogramFractions fractions;
    std::set<int> interiorRidges;   // interior vertices keeping their ridge mark
    std::set<int> interiorRavines;
    WeakThresholds weak;
};

class HistogramThreshold : public ::testing::TestWithParam<HistogramCase> {};

TEST_P(HistogramThreshold, KeepsInteriorMarksAboveTheStrongPick)
{
    const HistogramCase& c = GetParam();
    TriangleMesh mesh = rampGrid();
    const WeakThresholds weak = thresholdMarksByHistogram(mesh, c.fractions);
    EXPECT_EQ(weak.ridge, c.weak.ridge);
    EXPECT_EQ(weak.ravine, c.weak.ravine);
    for (int v = 0; v < mesh.vertexCount; ++v) {
        const bool interior = kInterior.count(v) > 0;
        // The histogram rule leaves boundary marks alone whatever their curvature, unlike the
        // constant rule, so a boundary vertex is expected to keep the mark it started with.
        EXPECT_EQ(mesh.ridgeMark[v], !interior || c.interiorRidges.count(v) ? 1 : 0) << v;
        EXPECT_EQ(mesh.ravineMark[v], !interior || c.interiorRavines.count(v) ? 1 : 0) << v;
    }
}

// With the defaults a ridge needs v - 2 > 13, so vertex 16 (14) stays and 13 (11) goes. A ravine
// needs 2 - v < -14, so vertex 16, exactly at -14, is dropped and 17 is the first to stay.
INSTANTIATE_TEST_SUITE_P(
    Features, HistogramThreshold,
    ::testing::Values(
        // Strong picks P[12] = 13 and R[8] = -14; weak picks P[6] = 7 and R[14] = -8.
        HistogramCase{"defaults", {0.6f, 0.3f}, {16, 17, 18}, {17, 18}, {7.0, -8.0}},
        // Strong picks P[21] = 22 and R[0] = -22: nothing lies beyond them.
        HistogramCase{"strongOne", {1.0f, 0.0f}, {}, {}, {1.0, -1.0}},
        // Strong picks P[0] = 1 and R[21] = -1.
        HistogramCase{"strongZero", {0.0f, 1.0f}, {6, 7, 8, 11, 12, 13, 16, 17, 18},
                      {6, 7, 8, 11, 12, 13, 16, 17, 18}, {22.0, -22.0}}),
    [](const auto& info) { return info.param.name; });

TEST(HistogramThreshold, WithoutCurvatureOfTheRightSignNoMarkSurvives)
{
    TriangleMesh mesh = rampGrid();
    // Vertex 2 becomes zero, which does not count as positive, so there is nothing to pick from.
    // The infinite threshold that results is one no finite curvature can exceed, and the ravine
    // side is still picked as usual.
    for (double& k : mesh.maxCurvature) k = -std::fabs(k);  // no positive maximal curvature
    const WeakThresholds weak = thresholdMarksByHistogram(mesh, {});
    EXPECT_EQ(weak.ridge, INFINITY);
    EXPECT_EQ(weak.ravine, -8.0);
    for (int v : kInterior) {
        EXPECT_EQ(mesh.ridgeMark[v], 0) << v;
        EXPECT_EQ(mesh.ravineMark[v], v == 17 || v == 18 ? 1 : 0) << v;
    }

    // The first call has already cleared marks and the ridge curvatures were negated, so the
    // mirrored check starts from a fresh grid.
    mesh = rampGrid();
    for (double& k : mesh.minCurvature) k = std::fabs(k);  // no negative minimal curvature
    EXPECT_EQ(thresholdMarksByHistogram(mesh, {}).ravine, -INFINITY);
    for (int v : kInterior) EXPECT_EQ(mesh.ravineMark[v], 0) << v;
}

TEST(HistogramThreshold, RuleHandsOverTheWeakPicks)
{
    TriangleMesh mesh = rampGrid();
    ThresholdOptions options;  // Histogram, 0.6 and 0.3
    const WeakThresholds weak = applyThresholdRule(mesh, options);
    EXPECT_EQ(weak.ridge, 7.0);
    EXPECT_EQ(weak.ravine, -8.0);
    // Vertices 13 and 16, with curvatures 11 and 14, lie on either side of the strong pick 13,
    // which shows that the rule also thins the marks and does not just return the weak picks.
    EXPECT_EQ(mesh.ridgeMark[13], 0);
    EXPECT_EQ(mesh.ridgeMark[16], 1);
}

} // namespace
} // namespace polyfold
