#include "analysis/PickRegion.h"

#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <queue>
#include <utility>
#include <vector>
#include <string>

namespace polyfold {
namespace {

struct HingeCase {
    std::string name;
    double foldDegrees;
};

class HingedPair : public ::testing::TestWithParam<HingeCase> {};

// Face 0 in z = 0 and face 1 sharing its edge (0,0,0)-(2,0,0), turned up by
// the fold angle. The step from the seed 0 to face 1 costs
// ((dn / 3 + 0 + dn) * 10 + 0.2) * L with dn = 1 - cos(fold) and L the
// centroid distance (1/3) sqrt(2 + 2 cos(fold)). Face 1 is green when that
// cost is at most 2 sqrt(r), blue when at most 4 sqrt(r), outside beyond.
TEST_P(HingedPair, TheStepCostDecidesTheNeighboursLabel)
{
    const double fold = GetParam().foldDegrees * std::numbers::pi / 180.0;
    TriangleMesh mesh = testing::meshFrom(
        {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {1, static_cast<float>(-std::cos(fold)), static_cast<float>(std::sin(fold))}},
        {{0, 1, 2}, {0, 3, 1}});
    const double dn = 1.0 - std::cos(fold);
    const double cost = ((dn / 3.0 + dn) * 10.0 + 0.2) * std::sqrt(2.0 + 2.0 * std::cos(fold)) / 3.0;

    const struct {
        double r;
        int label;
    } radii[] = {{std::pow(cost / 2.0 * 1.001, 2), 1}, {std::pow(cost / 2.0 * 0.999, 2), 2},
                 {std::pow(cost / 4.0 * 1.001, 2), 2}, {std::pow(cost / 4.0 * 0.999, 2), -1}};
    for (const auto& c : radii) {
        growPickRegion(mesh, 0, c.r);
        ASSERT_EQ(mesh.regionLabels.size(), 2u);
        EXPECT_EQ(mesh.regionLabels[0], 0);
        EXPECT_EQ(mesh.regionLabels[1], c.label) << "r = " << c.r;
    }
}

INSTANTIATE_TEST_SUITE_P(Folds, HingedPair,
                         ::testing::Values(HingeCase{"flat", 0.0}, HingeCase{"gentle", 30.0},
                                           HingeCase{"rightAngle", 90.0}),
                         [](const auto& info) { return info.param.name; });

// The face of a grid whose centroid is nearest to p.
int faceNearest(const TriangleMesh& mesh, Vec3d p)
{
    int best = 0;
    for (int f = 1; f < mesh.faceCount; ++f)
        if (length(mesh.faceCentroid(f) - p) < length(mesh.faceCentroid(best) - p)) best = f;
    return best;
}

// Shortest centroid-path lengths from the seed over the face graph
// (Dijkstra), the reference the single-pass growth approximates.
std::vector<double> centroidPathLengths(const TriangleMesh& mesh, int seed)
{
    std::vector<double> path(mesh.faceCount, 1e30);
    using Entry = std::pair<double, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    path[seed] = 0.0;
    open.push({0.0, seed});
    while (!open.empty()) {
        const auto [d, f] = open.top();
        open.pop();
        if (d > path[f]) continue;
        for (int g : mesh.faceNeighbours[f]) {
            if (g < 0) continue;
            const double through = d + length(mesh.faceCentroid(g) - mesh.faceCentroid(f));
            if (through < path[g]) {
                path[g] = through;
                open.push({through, g});
            }
        }
    }
    return path;
}

// On flat ground a path of centroid length L costs 0.2 L, so with r = 0.5
// the inner ring ends at L = 2 sqrt(0.5) / 0.2 = 7.07 and the outer one at
// 14.14. The growth never finds a path shorter than the shortest, so no
// face beyond those lengths is coloured; without relaxation it may take a
// slightly longer one, so the rings may end a little (here under 1%) earlier.
TEST(PickRegion, OnAFlatSheetTheRingsEndAtTheirPathLengths)
{
    TriangleMesh sheet = testing::makeGrid(80, 80, 0.5);  // 40 x 40 units
    const int seed = faceNearest(sheet, {20.0, 20.0, 0.0});
    growPickRegion(sheet, seed, 0.5);
    const std::vector<double> path = centroidPathLengths(sheet, seed);
    const double inner = 2.0 * std::sqrt(0.5) / 0.2;
    const double outer = 2.0 * inner;
    double longestGreen = 0.0, shortestNotGreen = 1e30, longestBlue = 0.0, shortestOutside = 1e30;
    double farthestColoured = 0.0;
    for (int f = 0; f < sheet.faceCount; ++f) {
        const int label = sheet.regionLabels[f];
        EXPECT_EQ(label == 0, f == seed);
        if (label == 0 || label == 1) longestGreen = std::max(longestGreen, path[f]);
        else shortestNotGreen = std::min(shortestNotGreen, path[f]);
        if (label == 2) longestBlue = std::max(longestBlue, path[f]);
        if (label < 0) shortestOutside = std::min(shortestOutside, path[f]);
        if (label >= 0) farthestColoured = std::max(farthestColoured, length(sheet.faceCentroid(f) - sheet.faceCentroid(seed)));
    }
    EXPECT_LE(longestGreen, inner + 1e-6);
    EXPECT_GE(shortestNotGreen, inner * 0.99);
    EXPECT_LE(longestBlue, outer + 1e-6);
    EXPECT_GE(shortestOutside, outer * 0.99);
    EXPECT_LE(farthestColoured, outer + 1e-6);
}

// Distance over the surface from the fold line x = 20 of the folded sheet
// below, 0 on the near side.
double distancePastTheFold(Vec3d p) { return p.x > 20.0 || p.z > 0.0 ? std::hypot(p.x - 20.0, p.z) : 0.0; }

struct CreaseCase {
    std::string name;
    double foldDegrees;
    double farthestBeyond;  // how far past the fold line region faces may lie
};

class RegionAtACrease : public ::testing::TestWithParam<CreaseCase> {};

// A seed one unit before the fold line of a sheet folded by the given angle:
// on the flat sheet the region runs on past the line; a sharp crease stops it.
TEST_P(RegionAtACrease, StopsAlmostAtTheCrease)
{
    const CreaseCase& c = GetParam();
    TriangleMesh sheet = testing::makeFoldedGrid(80, 40, 0.5, c.foldDegrees);  // fold at x = 20
    const int seed = faceNearest(sheet, {19.0, 10.0, 0.0});
    growPickRegion(sheet, seed, 0.5);
    double farthestBeyond = 0.0;
    int nearSide = 0;
    for (int f = 0; f < sheet.faceCount; ++f) {
        if (sheet.regionLabels[f] < 0) continue;
        const double beyond = distancePastTheFold(sheet.faceCentroid(f));
        if (beyond > 0.0) farthestBeyond = std::max(farthestBeyond, beyond);
        else ++nearSide;
    }
    EXPECT_LE(farthestBeyond, c.farthestBeyond);
    EXPECT_GT(nearSide, 500);
}

INSTANTIATE_TEST_SUITE_P(Folds, RegionAtACrease,
                         ::testing::Values(CreaseCase{"rightAngle", 90.0, 0.0}, CreaseCase{"sixty", 60.0, 0.5}),
                         [](const auto& info) { return info.param.name; });

TEST(PickRegion, FlatSheetRunsOnPastTheFoldLine)
{
    TriangleMesh sheet = testing::makeFoldedGrid(80, 40, 0.5, 0.0);
    growPickRegion(sheet, faceNearest(sheet, {19.0, 10.0, 0.0}), 0.5);
    double farthestBeyond = 0.0;
    for (int f = 0; f < sheet.faceCount; ++f)
        if (sheet.regionLabels[f] >= 0)
            farthestBeyond = std::max(farthestBeyond, distancePastTheFold(sheet.faceCentroid(f)));
    EXPECT_GT(farthestBeyond, 10.0);
}

TEST(PickRegion, AnInvalidSeedLeavesEveryFaceOutside)
{
    TriangleMesh sheet = testing::makeGrid(3, 3, 1.0);
    sheet.faces[2] = {-1, -1, -1};
    for (int seed : {-1, 18, 2}) {
        sheet.regionLabels.assign(5, 9);  // sized for another mesh
        growPickRegion(sheet, seed, 0.5);
        ASSERT_EQ(sheet.regionLabels.size(), 18u);
        for (int label : sheet.regionLabels) EXPECT_EQ(label, -1) << seed;
    }
}

} // namespace
} // namespace polyfold
