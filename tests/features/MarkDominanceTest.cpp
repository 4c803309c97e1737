/*
 * Checks how keepDominantMarks settles vertices that carry both a ridge and a ravine mark. Each
 * case gives a whole hexagon fan one pair of curvatures and sets both marks everywhere, so a mark
 * that is missing afterwards was removed by the call. The expectation is the same at the rim and
 * at the centre.
 */
#include "features/MarkDominance.h"

#include "tests/features/FeatureFixtures.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <string>

namespace polyfold {
namespace {

struct DominanceCase {
    std::string name;
    double maxCurvature;
    double minCurvature;
    bool ridgeKept;
    bool ravineKept;
};

class Dominance : public ::testing::TestWithParam<DominanceCase> {};

TEST_P(Dominance, KeepsTheMarkOfTheLargerMagnitude)
{
    const DominanceCase& c = GetParam();
    TriangleMesh mesh = testing::makeHexagonFan();
    testing::setFeatureInputs(mesh, c.maxCurvature, c.minCurvature);
    mesh.ridgeMark.assign(mesh.vertexCount, 1);
    mesh.ravineMark.assign(mesh.vertexCount, 1);
    keepDominantMarks(mesh);
    for (int v = 0; v < mesh.vertexCount; ++v) {
        EXPECT_EQ(mesh.ridgeMark[v], c.ridgeKept ? 1 : 0) << v;
        EXPECT_EQ(mesh.ravineMark[v], c.ravineKept ? 1 : 0) << v;
    }
}

// Magnitudes decide, not signs: with -1 and -3 the ravine wins because 3 exceeds 1, although the
// maximal curvature is the larger signed value. A tie such as 2 and -2 removes neither mark.
INSTANTIATE_TEST_SUITE_P(Features, Dominance,
                         ::testing::Values(DominanceCase{"ravineDominates", 1.0, -3.0, false, true},
                                           DominanceCase{"ridgeDominates", 3.0, -1.0, true, false},
                                           DominanceCase{"equalMagnitudes", 2.0, -2.0, true, true},
                                           DominanceCase{"bothNegative", -1.0, -3.0, false, true}),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace polyfold
