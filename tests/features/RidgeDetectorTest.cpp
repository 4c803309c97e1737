#include "features/RidgeDetector.h"

#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <cmath>

namespace polyfold {
namespace {

TEST(RidgeDetector, WithoutAMeshEveryOperationIsRefused)
{
    RidgeDetector detector;
    EXPECT_THROW(detector.detectExtrema(), MissingPrecondition);
    EXPECT_THROW(detector.thresholdConstant(1.0f), MissingPrecondition);
    EXPECT_THROW(detector.thresholdByHistogram({}), MissingPrecondition);
    EXPECT_THROW(detector.threshold({}), MissingPrecondition);
    EXPECT_THROW(detector.keepDominant(), MissingPrecondition);
    EXPECT_THROW(detector.fillGaps(), MissingPrecondition);
    EXPECT_THROW(detector.buildLines(), MissingPrecondition);
    EXPECT_THROW(detector.connectLines({}), MissingPrecondition);
    EXPECT_THROW(detector.detectCreasesByHistogram(0.9f, 0.8f), MissingPrecondition);
}

// The crest circle of makeRoundedCrest: the whole pipeline with the default
// parameters turns it into one line along the circle, every crest vertex
// linked to its neighbours on the circle and to nothing else.
TEST(RidgeDetector, CrestCircleBecomesOneLine)
{
    constexpr int slices = 120;
    TriangleMesh mesh = testing::makeRoundedCrest(0.5, slices);
    RidgeDetector detector;
    detector.setMesh(&mesh);
    detector.detectExtrema();
    const WeakThresholds weak = detector.threshold({});
    detector.keepDominant();
    detector.fillGaps();
    detector.buildLines();
    detector.connectLines({200.0f, weak});

    const int first = 1 + testing::kRoundedCrestRing * slices;
    auto onCrest = [&](int v) { return v >= first && v < first + slices; };
    int links = 0;
    for (int v = 0; v < mesh.vertexCount; ++v) {
        EXPECT_EQ(mesh.ridgeMark[v], onCrest(v) ? 1 : 0) << v;
        for (const IntPair& entry : mesh.ridgeLines[v]) {
            EXPECT_TRUE(onCrest(v) && onCrest(entry.first)) << v << " " << entry.first;
            const int step = std::abs(v - entry.first);
            EXPECT_TRUE(step == 1 || step == slices - 1) << v << " " << entry.first;
            ++links;
        }
    }
    EXPECT_EQ(links, 2 * (slices - 1));  // a tree: the circle without one edge
}

} // namespace
} // namespace polyfold
