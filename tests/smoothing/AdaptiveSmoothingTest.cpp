#include "smoothing/AdaptiveSmoothing.h"
#include "smoothing/LaplacianFlow.h"
#include "smoothing/VertexMeetFaces.h"
#include "tests/smoothing/SmoothingFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

constexpr double degrees = 180.0 / std::numbers::pi;

AdaptiveSmoothingOptions weightOptions(int outer, int averaging, float meetAtVertex, NormalIntegration integration)
{
    AdaptiveSmoothingOptions o;
    o.outerIterations = outer;
    o.averagingIterations = averaging;
    o.meetAtVertex = meetAtVertex;
    o.integration = integration;
    return o;
}

MedianAdaptiveSmoothingOptions medianOptions(int outer, int averaging, NormalIntegration integration)
{
    MedianAdaptiveSmoothingOptions o;
    o.outerIterations = outer;
    o.averagingIterations = averaging;
    o.integration = integration;
    return o;
}

TEST(AdaptiveSmoothing, BelowOneOuterIterationNothingHappens)
{
    const TriangleMesh noisy = makeNoisyBlock(2.0, 4, 0.05, 3);
    for (int outer : {0, -2}) {
        TriangleMesh weighted = noisy, median = noisy;
        adaptiveSmoothing(weighted, weightOptions(outer, 1, 0.5f, {}));
        medianAdaptiveSmoothing(median, medianOptions(outer, 1, {}));
        for (const TriangleMesh* m : {&weighted, &median}) {
            EXPECT_EQ(m->vertices, noisy.vertices);
            EXPECT_EQ(m->faceNormals, noisy.faceNormals);
            EXPECT_TRUE(m->vertexMeetFaces.absent());
        }
    }
}

TEST(AdaptiveSmoothing, MeshWithoutFaceNeighboursIsLeftAlone)
{
    TriangleMesh mesh = makeNoisyBlock(2.0, 4, 0.05, 3);
    mesh.faceNeighbours.clear();
    const Vec3fArray before = mesh.vertices;
    adaptiveSmoothing(mesh, {});
    medianAdaptiveSmoothing(mesh, {});
    EXPECT_EQ(mesh.vertices, before);
}

TEST(AdaptiveSmoothing, FlatRegionKeepsItsNormalsAndDistanceErrorMovesNothing)
{
    const TriangleMesh flat = makeJitteredFlatGrid();
    const NormalIntegration distance{IntegrationError::Distance, 10, 0.5f, 1};
    TriangleMesh weighted = flat, median = flat;
    adaptiveSmoothing(weighted, weightOptions(3, 2, 0.5f, distance));
    medianAdaptiveSmoothing(median, medianOptions(3, 2, distance));
    for (const TriangleMesh* m : {&weighted, &median}) {
        EXPECT_EQ(m->vertices, flat.vertices);
        EXPECT_EQ(m->faceNormals, flat.faceNormals);
    }
}

// One outer iteration is: normals from the geometry, the averaging stage,
// the integration stage; the filtered normals stay in the mesh.
TEST(AdaptiveSmoothing, OuterIterationRunsTheStagesInOrder)
{
    const TriangleMesh noisy = makeNoisyBlock(2.0, 4, 0.05, 3);
    const NormalWeighting weighting{};
    const NormalIntegration integration{IntegrationError::Derivative, 3, 0.1f, 2};

    TriangleMesh run = noisy, byHand = noisy;
    byHand.faceNormals.assign(byHand.faceCount, Vec3f{});  // the run must recompute them
    run.faceNormals = byHand.faceNormals;
    adaptiveSmoothing(run, weightOptions(1, 2, 0.5f, integration));
    byHand.computeFaceNormals();
    averageFaceNormalsWithVertexMeet(byHand, weighting, 0.5f);
    averageFaceNormalsWithVertexMeet(byHand, weighting, 0.5f);
    integrateFaceNormals(byHand, integration);
    EXPECT_EQ(run.vertices, byHand.vertices);
    EXPECT_EQ(run.faceNormals, byHand.faceNormals);
    EXPECT_FALSE(run.vertexMeetFaces.absent());

    TriangleMesh geometry = run;
    geometry.computeFaceNormals();
    EXPECT_NE(run.faceNormals, geometry.faceNormals);
}

TEST(AdaptiveSmoothing, MeetAtVertexZeroUsesTheEdgeNeighboursOnly)
{
    const TriangleMesh noisy = makeNoisyBlock(2.0, 4, 0.05, 3);
    const NormalIntegration none{IntegrationError::Distance, 0, 0.1f, 1};
    TriangleMesh edges = noisy, meet = noisy, byHand = noisy;
    adaptiveSmoothing(edges, weightOptions(1, 1, 0.0f, none));
    adaptiveSmoothing(meet, weightOptions(1, 1, 0.5f, none));
    averageFaceNormals(byHand, {});
    EXPECT_EQ(edges.faceNormals, byHand.faceNormals);
    EXPECT_NE(meet.faceNormals, byHand.faceNormals);
}

TEST(AdaptiveSmoothing, MedianModeRunsTheMedianStage)
{
    const TriangleMesh noisy = makeNoisyBlock(2.0, 4, 0.05, 3);
    const NormalIntegration integration{IntegrationError::Distance, 2, 0.3f, 1};
    MedianAdaptiveSmoothingOptions options = medianOptions(2, 1, integration);
    options.selection = {false, NormalDifference::Curvature};
    TriangleMesh run = noisy, byHand = noisy;
    medianAdaptiveSmoothing(run, options);
    for (int outer = 0; outer < 2; ++outer) {
        byHand.computeFaceNormals();
        medianFaceNormals(byHand, options.selection);
        integrateFaceNormals(byHand, integration);
    }
    EXPECT_EQ(run.vertices, byHand.vertices);
    EXPECT_EQ(run.faceNormals, byHand.faceNormals);
}

// ---- a noisy block: creases kept, sides flattened ------------------------

// Clean block with side 2 and 16 x 16 squares per side; noise of 0.03 along
// the vertex normals (a quarter of the grid spacing) tilts the faces by 14
// degrees on average.
struct BlockScene {
    TriangleMesh clean = makeBlock(2.0, 16);
    TriangleMesh noisy = makeNoisyBlock(2.0, 16, 0.03, 5);
};

struct BlockMeasure {
    double creaseAngle;  // mean angle between the normals across a crease away from the corners
    double sideTilt;     // mean angle of a face from its clean side normal
};

// True when the clean face lies within 0.3 of one of the block's corners.
// Most candidates of a face at a corner lie on the two other sides, so the
// median may hand it another side's normal there; creases are measured apart
// from the corners.
bool nearCorner(const TriangleMesh& clean, int f)
{
    const Vec3d c = clean.faceCentroid(f);
    for (int k = 0; k < 3; ++k)
        if (std::abs(std::abs(c[k]) - 1.0) > 0.3) return false;
    return true;
}

BlockMeasure measure(TriangleMesh mesh, const TriangleMesh& clean)
{
    mesh.computeFaceNormals();
    BlockMeasure m{0.0, 0.0};
    int creases = 0;
    for (int f = 0; f < clean.faceCount; ++f)
        for (int g : clean.faceNeighbours[f]) {
            if (g < f || dot(clean.faceNormals[f], clean.faceNormals[g]) > 0.5f) continue;
            if (nearCorner(clean, f) || nearCorner(clean, g)) continue;
            m.creaseAngle += normalAngle(mesh.faceNormals[f], mesh.faceNormals[g]);
            ++creases;
        }
    m.creaseAngle *= degrees / creases;
    for (int f = 0; f < mesh.faceCount; ++f) m.sideTilt += normalAngle(mesh.faceNormals[f], clean.faceNormals[f]);
    m.sideTilt *= degrees / mesh.faceCount;
    return m;
}

TEST(AdaptiveSmoothing, NoisyBlockKeepsItsCreasesWhereLaplacianRoundsThem)
{
    const BlockScene scene;
    const BlockMeasure noisy = measure(scene.noisy, scene.clean);  // 89.8 degrees, tilt 13.9
    ASSERT_NEAR(noisy.creaseAngle, 90.0, 1.0);
    ASSERT_GT(noisy.sideTilt, 12.0);

    // Laplacian flow, 10 iterations of step 0.5: creases rounded to 24.7 degrees.
    TriangleMesh laplacian = scene.noisy;
    laplacianFlow(laplacian, 10, 0.5f);
    EXPECT_LT(measure(laplacian, scene.clean).creaseAngle, 40.0);

    // Weight-function mode with threshold 10 (a neighbour across the crease
    // weighs exp(-10 (pi/2)^2) ~ 2e-11): 90.1 degrees, tilt 1.5.
    AdaptiveSmoothingOptions sharp;
    sharp.weighting.threshold = 10.0f;
    TriangleMesh weighted = scene.noisy;
    adaptiveSmoothing(weighted, sharp);
    const BlockMeasure w = measure(weighted, scene.clean);
    EXPECT_NEAR(w.creaseAngle, 90.0, 2.0);
    EXPECT_LT(w.sideTilt, 3.0);

    // The dialog's defaults (weighted median): 86.9 degrees, tilt 3.2.
    TriangleMesh median = scene.noisy;
    medianAdaptiveSmoothing(median, {});
    const BlockMeasure md = measure(median, scene.clean);
    EXPECT_NEAR(md.creaseAngle, 90.0, 5.0);
    EXPECT_LT(md.sideTilt, 5.0);

    // Threshold 1 lets a crease neighbour weigh exp(-(pi/2)^2) ~ 0.085: the
    // creases soften to 75.9 degrees, still far from the Laplacian's.
    TriangleMesh soft = scene.noisy;
    adaptiveSmoothing(soft, {});
    const double softAngle = measure(soft, scene.clean).creaseAngle;
    EXPECT_GT(softAngle, 70.0);
    EXPECT_LT(softAngle, 80.0);
}

} // namespace
