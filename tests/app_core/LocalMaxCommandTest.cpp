// The "Local Max" command through the document: the pipeline's choices,
// pre-smoothing on a kept copy of the positions, Cancel, and the ridge-edge
// smoothing.
#include "app/core/MenuTree.h"
#include "curvature/Curvature.h"
#include "mesh/LineGraph.h"
#include "tests/app_core/DocumentFakes.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

constexpr int kSlices = 120;

int crestVertex(int j) { return 1 + kRoundedCrestRing * kSlices + j; }
bool onCrest(int v) { return v >= crestVertex(0) && v < crestVertex(kSlices); }

// The crest circle's edges (neighbours on the circle) of a line graph: all
// of them when every link of `graph` joins two crest vertices next to each
// other, -1 otherwise.
int crestLinks(const std::vector<PairList>& graph)
{
    int links = 0;
    for (const auto& [u, w] : lineGraphEdges(graph)) {
        const int step = w - u;
        if (!onCrest(u) || !onCrest(w) || (step != 1 && step != kSlices - 1)) return -1;
        ++links;
    }
    return links;
}

// Nested smoothing runs without animation and with few iterations.
struct LocalMaxRun : CommandRun {
    explicit LocalMaxRun(TriangleMesh mesh) : CommandRun(std::move(mesh), "Ridge Dialog", CommandId::LocalMax)
    {
        fx.doc.parameters<SmoothingDialog>().animateFlow = 0;
        fx.doc.parameters<SmoothingDialog>().iteration = 5;
        fx.doc.parameters<TensorSmoothDialog>().animateFlow = 0;
    }
};

TEST(LocalMaxCommand, EdgeVisualisationTurnsTheCrestIntoOneLine)
{
    LocalMaxRun r(makeRoundedCrest(0.5, kSlices));
    r.run({{"(5) Visualization", "Edge"}});
    EXPECT_EQ(r.fx.dialogs.shownTitles, (std::vector<std::string>{"Ridge Dialog", "Tensor Smooth"}));
    EXPECT_EQ(r.fx.doc.displayMode(), DisplayMode::LineGraphs);
    EXPECT_EQ(crestLinks(r.mesh().ridgeLines), kSlices - 1);  // a tree: the circle without one edge
    for (int v = 0; v < r.mesh().vertexCount; ++v) EXPECT_EQ(r.mesh().ridgeMark[v], onCrest(v) ? 1 : 0) << v;
    EXPECT_FALSE(r.fx.doc.undoCopy());
}

TEST(LocalMaxCommand, VertexVisualisationShowsMarksOrDirections)
{
    LocalMaxRun r(makeRoundedCrest(0.5, kSlices));
    r.run({{"(2) Curvature Tensor", "0"}});
    EXPECT_EQ(r.fx.dialogs.shownTitles, std::vector<std::string>{"Ridge Dialog"});
    EXPECT_EQ(r.fx.doc.displayMode(), DisplayMode::RidgePoints);
    EXPECT_TRUE(r.mesh().ridgeLines.empty());
    for (int j = 0; j < kSlices; ++j) EXPECT_EQ(r.mesh().ridgeMark[crestVertex(j)], 1) << j;

    // Along the crest the ridge direction is the circle's tangent.
    r.run({{"Ridge direction", "1"}});
    EXPECT_EQ(r.fx.doc.displayMode(), DisplayMode::RidgeGlyphs);
    ASSERT_EQ(static_cast<int>(r.mesh().ridgeDirection.size()), r.mesh().vertexCount);
    for (int j = 0; j < kSlices; ++j) {
        const Vec3d p = static_cast<Vec3d>(r.mesh().vertices[crestVertex(j)]);
        const Vec3d tangent = normalized(Vec3d{-p.y, p.x, 0.0});
        EXPECT_GT(std::fabs(dot(r.mesh().ridgeDirection[crestVertex(j)], tangent)), 0.99) << j;
    }
}

TEST(LocalMaxCommand, CancelChangesNothing)
{
    LocalMaxRun r(makeRoundedCrest(0.5, kSlices));
    r.fx.dialogs.answers = {false};
    r.run({});
    EXPECT_TRUE(r.mesh().ridgeMark.empty());
    EXPECT_TRUE(r.mesh().maxCurvature.empty());
    EXPECT_EQ(r.fx.view.redraws, 0);
    EXPECT_EQ(r.fx.doc.displayMode(), DisplayMode::FlatShading);
}

// Pre-smoothing: the command must give the marks and lines of "Shape"
// followed by "Local Max" without pre-smoothing, shown on the positions from
// before the command, which Undo brings back as they are. The smoothed
// copy's curvature is not the shown mesh's and is not kept as current.
struct PreSmoothingCase {
    std::string name;
    std::string visualization;
};

class LocalMaxPreSmoothing : public ::testing::TestWithParam<PreSmoothingCase> {};

TEST_P(LocalMaxPreSmoothing, ResultsOfTheSmoothedMeshOnTheOriginalPositions)
{
    TriangleMesh noisy = makeRoundedCrest(0.5, kSlices);
    addDeterministicNoise(noisy, 0.01, 5);
    const FieldAssignments choices = {{"(5) Visualization", GetParam().visualization},
                                      {"(2) Curvature Tensor", "0"}};

    LocalMaxRun separate(noisy);
    separate.fx.doc.runCommand(CommandId::Shape);
    separate.run(choices);

    LocalMaxRun r(noisy);
    FieldAssignments withSmoothing = choices;
    withSmoothing.push_back({"(1) Pre-Smoothing", "Common"});
    r.run(withSmoothing);

    EXPECT_EQ(r.fx.dialogs.shownTitles, (std::vector<std::string>{"Ridge Dialog", "Smoothing"}));
    EXPECT_EQ(r.mesh().vertices, noisy.vertices);
    ASSERT_NE(separate.mesh().vertices, noisy.vertices);
    EXPECT_FALSE(r.mesh().isCurrent(Attribute::Curvature));
    EXPECT_EQ(r.mesh().ridgeMark, separate.mesh().ridgeMark);
    EXPECT_EQ(r.mesh().ravineMark, separate.mesh().ravineMark);
    EXPECT_EQ(lineGraphEdges(r.mesh().ridgeLines), lineGraphEdges(separate.mesh().ridgeLines));
    EXPECT_EQ(lineGraphEdges(r.mesh().ravineLines), lineGraphEdges(separate.mesh().ravineLines));
    EXPECT_EQ(r.mesh().vertexNormals, noisy.vertexNormals);  // normals of the shown positions

    ASSERT_TRUE(r.fx.doc.undoCopy());
    r.fx.doc.runCommand(CommandId::Undo);
    EXPECT_EQ(r.mesh().vertices, noisy.vertices);
}

INSTANTIATE_TEST_SUITE_P(App, LocalMaxPreSmoothing,
                         ::testing::Values(PreSmoothingCase{"vertex", "Vertex"}, PreSmoothingCase{"edge", "Edge"}),
                         [](const auto& info) { return info.param.name; });

TEST(LocalMaxCommand, LinesSurviveADelayedRedrawAfterPreSmoothing)
{
    // A view that draws later: the smoothing's rebuild request is still
    // pending when the command ends, and mode 12 would answer it by crease
    // detection over the ridge lines.
    LocalMaxRun r(makeRoundedCrest(0.5, kSlices));
    r.fx.view.doc = nullptr;
    r.run({{"(5) Visualization", "Edge"}, {"(1) Pre-Smoothing", "Common"}, {"(2) Curvature Tensor", "0"}});
    const auto lines = lineGraphEdges(r.mesh().ridgeLines);
    ASSERT_FALSE(lines.empty());
    r.fx.doc.prepareScene();
    EXPECT_EQ(lineGraphEdges(r.mesh().ridgeLines), lines);
}

TEST(LocalMaxCommand, RidgeEdgeSmoothingMovesVerticesKeepsTheLinesAndCanBeUndone)
{
    TriangleMesh noisy = makeRoundedCrest(0.5, kSlices);
    addDeterministicNoise(noisy, 0.01, 9);
    LocalMaxRun r(noisy);
    r.run({{"(5) Visualization", "Edge"}, {"(2) Curvature Tensor", "0"}});
    const auto lines = lineGraphEdges(r.mesh().ridgeLines);
    const std::vector<int> marks = r.mesh().ridgeMark;
    ASSERT_FALSE(lines.empty());
    ASSERT_FALSE(r.fx.doc.undoCopy());

    r.run({{"(6) Ridge Edge Smoothing", "1"}, {"Iteration", "3"}});
    EXPECT_NE(r.mesh().vertices, noisy.vertices);
    EXPECT_EQ(lineGraphEdges(r.mesh().ridgeLines), lines);
    EXPECT_EQ(r.mesh().ridgeMark, marks);
    EXPECT_TRUE(r.mesh().maxCurvature.empty());  // stale after the move
    EXPECT_EQ(r.fx.doc.displayMode(), DisplayMode::LineGraphs);
    EXPECT_TRUE(r.fx.doc.isModified());
    ASSERT_TRUE(r.fx.doc.undoCopy());
    r.fx.doc.runCommand(CommandId::Undo);
    EXPECT_EQ(r.mesh().vertices, noisy.vertices);
}

TEST(LocalMaxCommand, ConstantThresholdHandsItsValueToTheConnection)
{
    // With "Constant" and a constant above every curvature nothing survives,
    // and no weak vertex may be joined in either.
    LocalMaxRun r(makeRoundedCrest(0.5, kSlices));
    r.run({{"(5) Visualization", "Edge"}, {"(2) Curvature Tensor", "0"}, {"(3) Thresholding", "Constant"},
           {"Constant", "1e6"}});
    EXPECT_TRUE(lineGraphEdges(r.mesh().ridgeLines).empty());
    for (int v = 0; v < r.mesh().vertexCount; ++v) EXPECT_EQ(r.mesh().ridgeMark[v], 0) << v;
}

} // namespace
