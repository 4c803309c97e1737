// The "Face Angle" command through the document: both rules, Cancel, and
// display mode 12 redoing the detection at a redraw after a change.
#include "app/core/MenuTree.h"
#include "mesh/LineGraph.h"
#include "tests/app_core/DocumentFakes.h"
#include "tests/support/MeshEdges.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <string>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

EdgeList boxEdges(const TriangleMesh& mesh) { return boxEdgesOf(mesh, 1.0f); }

struct FaceAngleRun : CommandRun {
    explicit FaceAngleRun(TriangleMesh mesh) : CommandRun(std::move(mesh), "Angle", CommandId::FaceAngle) {}
};

TEST(FaceAngleCommand, AngleRuleFillsTheLinesAndTheCreaseGraphAndShowsMode12)
{
    FaceAngleRun r(makeBlock(2.0, 1));
    r.run({{"Threshold", "Constant Angle (0-180)"}, {"Constant Angle (0-180)", "165"}});
    EXPECT_EQ(r.fx.dialogs.shownTitles, std::vector<std::string>{"Angle"});
    EXPECT_EQ(r.fx.doc.displayMode(), DisplayMode::LineGraphs);
    EXPECT_EQ(r.fx.view.redraws, 1);
    ASSERT_EQ(boxEdges(r.mesh()).size(), 12u);
    EXPECT_EQ(lineGraphEdges(r.mesh().ridgeLines), boxEdges(r.mesh()));
    EXPECT_TRUE(lineGraphEdges(r.mesh().ravineLines).empty());
    EXPECT_EQ(lineGraphEdges(r.fx.doc.creaseGraph()), boxEdges(r.mesh()));
    EXPECT_FALSE(r.fx.doc.undoCopy());  // no smoothing ran: nothing to undo
}

TEST(FaceAngleCommand, HistogramRuleUsesHiAndLowAsFractions)
{
    // Joined strips: one strong fold (slope 2) and two weak ones grown from it.
    FaceAngleRun r(makeFoldedStrips({.halfWidth = 2, .rows = 6, .slopes = {2, 1, 0.5f}, .joined = true}));
    r.run({{"Threshold", "Histogram(0-100)"}, {"Hi", "95"}, {"Low", "92"}});
    EXPECT_EQ(lineGraphEdges(r.mesh().ridgeLines), foldEdgesOf(r.mesh()));
    // Low 95 makes the slope-1/2 fold too shallow to be weak.
    r.run({{"Low", "95"}});
    EXPECT_EQ(lineGraphEdges(r.mesh().ridgeLines).size(), 12u);
}

TEST(FaceAngleCommand, CancelChangesNothing)
{
    FaceAngleRun r(makeBlock(2.0, 1));
    r.fx.dialogs.answers = {false};
    r.run({});
    EXPECT_EQ(r.fx.doc.displayMode(), DisplayMode::FlatShading);
    EXPECT_TRUE(r.mesh().ridgeLines.empty());
    EXPECT_EQ(r.fx.view.redraws, 0);
}

TEST(FaceAngleCommand, Mode12RedoesTheDetectionWithTheDialogValuesAfterAChange)
{
    FaceAngleRun r(makeBlock(2.0, 1));
    r.run({{"Threshold", "Constant Angle (0-180)"}, {"Constant Angle (0-180)", "165"}});
    r.fx.doc.parameters<AngleDialog>().constantAngle = 0;  // no interior edge of a closed mesh is a crease
    r.fx.doc.refreshView();  // no change marked: the lines stay
    EXPECT_EQ(lineGraphEdges(r.mesh().ridgeLines).size(), 12u);
    r.fx.doc.markSceneChanged();
    r.fx.doc.refreshView();
    EXPECT_TRUE(lineGraphEdges(r.mesh().ridgeLines).empty());
    EXPECT_EQ(r.mesh().ridgeLines.size(), static_cast<std::size_t>(r.mesh().vertexCount));
}

TEST(FaceAngleCommand, AGeometryEditReleasesTheCreaseGraph)
{
    FaceAngleRun r(makeBlock(2.0, 1));
    r.run({{"Threshold", "Constant Angle (0-180)"}});
    ASSERT_FALSE(r.fx.doc.creaseGraph().empty());
    r.fx.doc.runCommand(CommandId::Noise);
    EXPECT_TRUE(r.fx.doc.creaseGraph().empty());
    EXPECT_TRUE(r.mesh().ridgeLines.empty());
}

} // namespace

namespace {

// A cube of 6 x 6 squares a side with every vertex moved along its normal:
// the noise alone bends some pairs of faces by more than 15 degrees.
TriangleMesh noisyCube()
{
    TriangleMesh cube = makeBlock(2.0, 6);
    addDeterministicNoise(cube, 0.04, 7);
    return cube;
}

TEST(FaceAngleCommand, PreSmoothingFindsTheCreasesOfTheSmoothedSurfaceOnTheOriginalPositions)
{
    const FieldAssignments angleRule = {{"Threshold", "Constant Angle (0-180)"}, {"Constant Angle (0-180)", "165"}};
    const TriangleMesh original = noisyCube();

    // The same smoothing as a command of its own, then the creases.
    FaceAngleRun separate(original);
    separate.fx.doc.runCommand(CommandId::ShapeAdaptive);
    ASSERT_NE(separate.mesh().vertices, original.vertices);
    separate.run(angleRule);
    FaceAngleRun plain(original);
    plain.run(angleRule);
    ASSERT_NE(lineGraphEdges(separate.mesh().ridgeLines), lineGraphEdges(plain.mesh().ridgeLines))
        << "the smoothing does not change the creases of this mesh";

    FaceAngleRun r(original);
    FieldAssignments withSmoothing = angleRule;
    withSmoothing.push_back({"Pre-smoothing for enhancing creases", "1"});
    r.run(withSmoothing);
    EXPECT_EQ(r.fx.dialogs.shownTitles, (std::vector<std::string>{"Angle", "Adaptive Smoothing"}));
    EXPECT_EQ(lineGraphEdges(r.mesh().ridgeLines), lineGraphEdges(separate.mesh().ridgeLines));
    EXPECT_EQ(lineGraphEdges(r.mesh().ravineLines), lineGraphEdges(separate.mesh().ravineLines));
    EXPECT_EQ(r.mesh().vertices, original.vertices);
    ASSERT_TRUE(r.fx.doc.undoCopy());
    EXPECT_EQ(r.fx.doc.undoCopy()->vertices, original.vertices);
    EXPECT_EQ(r.fx.doc.displayMode(), DisplayMode::LineGraphs);
    // Normals describe the restored positions.
    TriangleMesh restored = original;
    restored.computeFaceNormals();
    EXPECT_EQ(r.mesh().faceNormals, restored.faceNormals);
}

TEST(FaceAngleCommand, ACancelledPreSmoothingOnlySkipsTheSmoothing)
{
    const TriangleMesh original = noisyCube();
    FaceAngleRun r(original);
    r.fx.dialogs.answers = {true, false};
    r.run({{"Threshold", "Constant Angle (0-180)"}, {"Pre-smoothing for enhancing creases", "1"}});
    FaceAngleRun plain(original);
    plain.run({{"Threshold", "Constant Angle (0-180)"}});
    EXPECT_FALSE(r.fx.doc.undoCopy());
    EXPECT_EQ(r.mesh().vertices, original.vertices);
    EXPECT_EQ(lineGraphEdges(r.mesh().ridgeLines), lineGraphEdges(plain.mesh().ridgeLines));
    EXPECT_EQ(r.fx.doc.displayMode(), DisplayMode::LineGraphs);
}

} // namespace

namespace {

TEST(FaceAngleCommand, StaleFaceNormalsAreRecomputedFirst)
{
    FaceAngleRun r(makeBlock(2.0, 1));
    r.fx.doc.runCommand(CommandId::Noise);  // the normals of the noisy box must not be used
    r.fx.doc.runCommand(CommandId::WireFrame);
    r.fx.doc.runCommand(CommandId::Undo);
    r.run({{"Threshold", "Constant Angle (0-180)"}});
    EXPECT_EQ(lineGraphEdges(r.mesh().ridgeLines), boxEdges(r.mesh()));
}

} // namespace
