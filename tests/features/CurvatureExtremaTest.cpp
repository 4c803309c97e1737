#include "features/CurvatureExtrema.h"

#include "tests/features/FeatureFixtures.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace polyfold {
namespace {

// --- a rounded circular crest -------------------------------------------------

constexpr int kSlices = 120;

TriangleMesh makeRing(double amplitude) { return testing::makeRoundedCrest(amplitude, kSlices); }

// Ring of a vertex of makeRoundedCrest; the centre counts as ring -1.
int ringOf(int v) { return v == 0 ? -1 : (v - 1) / kSlices; }
int crestVertex(int j) { return 1 + testing::kRoundedCrestRing * kSlices + j; }

struct CrestCase {
    std::string name;
    double amplitude;
    bool ridge;  // which family the circle belongs to
};

class RoundedCrest : public ::testing::TestWithParam<CrestCase> {};

TEST_P(RoundedCrest, MarksTheCircleAndNothingTwoRingsAway)
{
    const CrestCase& c = GetParam();
    TriangleMesh mesh = makeRing(c.amplitude);
    detectCurvatureExtrema(mesh);  // computes the curvature itself
    ASSERT_EQ(static_cast<int>(mesh.maxCurvature.size()), mesh.vertexCount);
    const std::vector<int>& own = c.ridge ? mesh.ridgeMark : mesh.ravineMark;
    const std::vector<int>& other = c.ridge ? mesh.ravineMark : mesh.ridgeMark;
    for (int v = 0; v < mesh.vertexCount; ++v) {
        const int offset = std::abs(ringOf(v) - testing::kRoundedCrestRing);
        if (offset == 0) {
            EXPECT_EQ(own[v], 1) << v;
            EXPECT_EQ(other[v], 0) << v;
        } else if (offset >= 2 && offset <= 8) {
            EXPECT_EQ(own[v], 0) << v << " at " << offset << " rings from the circle";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Features, RoundedCrest,
                         ::testing::Values(CrestCase{"crest", 0.5, true}, CrestCase{"trough", -0.5, false}),
                         [](const auto& info) { return info.param.name; });

// --- the extremality test on a hand-set hexagon fan -----------------------------

// The flat hexagon fan (centre 0, ring vertex i at angle 60 (i - 1) degrees,
// radius 1) with maxDirection x and minDirection y at the centre. The section
// along x meets the ring at vertices 1 and 4 (h = 1); the section along y
// meets the edges (2, 3) and (5, 6) in their midpoints (h = sqrt 3 / 2).
//
// Ridge cases: maxCurvature 1 + slope * y on the ring, 0 minCurvature. The
// x-section samples are 1; the derivative of maxCurvature along y is slope, so
// the centre is a ridge vertex when K0 > 1 + slope^2 / (2 K0).
// Ravine cases: minCurvature -1 + slope * x on the ring, 0 maxCurvature. The
// y-section samples are -1; the derivative along x is slope, so the centre is
// a ravine vertex when k0 < -1 - 0.75 slope^2 / (2 |k0|).
struct ExtremumCase {
    std::string name;
    bool ridge;
    double center;  // the centre's own curvature of the family
    double slope;
    bool marked;
};

class HexagonExtremum : public ::testing::TestWithParam<ExtremumCase> {};

TEST_P(HexagonExtremum, CentreMarkFollowsTheCorrectedComparison)
{
    const ExtremumCase& c = GetParam();
    TriangleMesh mesh = testing::makeHexagonFan();
    testing::setFeatureInputs(mesh, 0.0, 0.0);
    DoubleArray& family = c.ridge ? mesh.maxCurvature : mesh.minCurvature;
    for (int v = 1; v <= 6; ++v) {
        const Vec3f p = mesh.vertices[v];
        family[v] = c.ridge ? 1.0 + c.slope * p.y : -1.0 + c.slope * p.x;
    }
    family[0] = c.center;

    detectCurvatureExtrema(mesh);
    EXPECT_EQ((c.ridge ? mesh.ridgeMark : mesh.ravineMark)[0], c.marked ? 1 : 0);
    EXPECT_EQ((c.ridge ? mesh.ravineMark : mesh.ridgeMark)[0], 0);
    for (int v = 1; v <= 6; ++v) {  // boundary vertices are never marked
        EXPECT_EQ(mesh.ridgeMark[v], 0);
        EXPECT_EQ(mesh.ravineMark[v], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Features, HexagonExtremum,
    ::testing::Values(ExtremumCase{"ridgeEqualToSamples", true, 1.0, 0.0, false},
                      ExtremumCase{"ridgeAboveSamples", true, 1.5, 0.0, true},
                      ExtremumCase{"ridgeBelowCorrection", true, 1.9, 2.0, false},
                      ExtremumCase{"ridgeAboveCorrection", true, 2.1, 2.0, true},
                      ExtremumCase{"ravineEqualToSamples", false, -1.0, 0.0, false},
                      ExtremumCase{"ravineBelowSamples", false, -1.5, 0.0, true},
                      ExtremumCase{"ravineAboveCorrection", false, -1.8, 2.0, false},
                      ExtremumCase{"ravineBelowCorrection", false, -1.85, 2.0, true}),
    [](const auto& info) { return info.param.name; });

TEST(CurvatureExtrema, EqualPrincipalCurvaturesAreNeverMarked)
{
    TriangleMesh mesh = testing::makeHexagonFan();
    testing::setFeatureInputs(mesh, 0.0, 0.0);
    mesh.maxCurvature[0] = mesh.minCurvature[0] = 1.0;  // an umbilic above a flat ring
    detectCurvatureExtrema(mesh);
    EXPECT_EQ(mesh.ridgeMark[0], 0);
    EXPECT_EQ(mesh.ravineMark[0], 0);
}

TEST(CurvatureExtrema, SectionWithoutCrossingsGivesNoMark)
{
    // A normal lying in the ring's plane: the section through maxDirection is
    // that plane itself, so no ring edge crosses it.
    TriangleMesh mesh = testing::makeHexagonFan();
    testing::setFeatureInputs(mesh, 1.0, 0.0);
    mesh.maxCurvature[0] = 5.0;
    mesh.minCurvature[0] = -5.0;
    mesh.vertexNormals[0] = {1, 0, 0};
    mesh.maxDirection[0] = {0, 1, 0};
    mesh.minDirection[0] = {0, 0, 1};
    detectCurvatureExtrema(mesh);
    EXPECT_EQ(mesh.ridgeMark[0], 0);
    EXPECT_EQ(mesh.ravineMark[0], 0);
}

TEST(CurvatureExtrema, CurvatureSizedForAnotherMeshIsRecomputed)
{
    TriangleMesh mesh = makeRing(0.5);
    testing::setFeatureInputs(mesh, 0.0, 0.0);
    mesh.maxCurvature.pop_back();
    detectCurvatureExtrema(mesh);
    ASSERT_EQ(static_cast<int>(mesh.maxCurvature.size()), mesh.vertexCount);
    EXPECT_NEAR(mesh.maxCurvature[crestVertex(0)], 2 * 0.5 / 0.49, 0.2);
    EXPECT_EQ(static_cast<int>(mesh.ridgeMark.size()), mesh.vertexCount);
    EXPECT_EQ(mesh.ridgeMark[crestVertex(0)], 1);
}

} // namespace
} // namespace polyfold
