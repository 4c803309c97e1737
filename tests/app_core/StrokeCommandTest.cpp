// The "Stroke" and "Silhouette" commands through the document: the order of
// their steps, the seed dialog, the mask's threshold, and strokes that
// describe the geometry as it is when they run.
#include "app/core/MenuTree.h"
#include "curvature/Curvature.h"
#include "features/RidgeDetector.h"
#include "features/StrokeMask.h"
#include "tests/app_core/DocumentFakes.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

// Compared exactly with the title the seed dialog reports, so it must stay identical to the one
// the program shows.
constexpr const char* kSeedTitle = "ﾀﾞｲｱﾛｸﾞ";

class StrokeCommands : public ::testing::Test {
protected:
    DocumentFixture fx;

    // GoogleTest builds a new fixture for each test, so each starts from the same bumpy sphere
    // with no strokes; the noise is deterministic, which keeps results repeatable.
    void SetUp() override
    {
        TriangleMesh bumpy = makeIcosphere(5.0, 3);
        addDeterministicNoise(bumpy, 0.05, 11);
        fx.doc.adoptMesh(std::make_unique<TriangleMesh>(std::move(bumpy)));
    }

    // The title names the dialog that the edits are meant for; it stays empty for commands run
    // without edits.
    void run(int id, FieldAssignments edits = {}, const std::string& title = "")
    {
        fx.run(id, std::move(edits), title);
    }
};

// The display mode is set before the dialog opens, so cancelling does not take it back; tracing
// and redrawing come after the dialog and are skipped. Both cases share one document, so the
// second has to switch from MaxStrokes to MinStrokes.
TEST_F(StrokeCommands, CancelInTheSeedDialogLeavesTheModeChangedWithoutARedraw)
{
    struct Case {
        int command;
        DisplayMode mode;
    };
    for (const Case& c : {Case{CommandId::StrokeMax, DisplayMode::MaxStrokes},
                          Case{CommandId::StrokeMin, DisplayMode::MinStrokes}}) {
        const int redraws = fx.view.redraws;
        fx.dialogs.answers = {false};
        run(c.command);
        EXPECT_EQ(fx.doc.displayMode(), c.mode);
        EXPECT_EQ(fx.view.redraws, redraws);
        EXPECT_EQ(fx.dialogs.shownTitles.back(), kSeedTitle);
        EXPECT_EQ(fx.doc.currentMesh()->strokeCount, 0);
    }
}

// Either command traces both families, and strokeCount is the number per family, not the total:
// 150 seeds give 150 maximum and 150 minimum strokes. The second case runs on the same document
// and must end at 40, not 190, so new strokes replace the old ones.
TEST_F(StrokeCommands, StrokeCommandsTraceBothFamiliesFromTheAmountOfSeed)
{
    struct Case {
        int command;
        DisplayMode mode;
        const char* seeds;
        int expected;
    };
    for (const Case& c : {Case{CommandId::StrokeMax, DisplayMode::MaxStrokes, "150", 150},
                          Case{CommandId::StrokeMin, DisplayMode::MinStrokes, "40", 40}}) {
        const int redraws = fx.view.redraws;
        run(c.command, {{"Amount of Seed", c.seeds}}, kSeedTitle);
        const TriangleMesh& m = *fx.doc.currentMesh();
        EXPECT_EQ(fx.doc.displayMode(), c.mode);
        EXPECT_EQ(fx.view.redraws, redraws + 1);
        EXPECT_EQ(m.maxCurvature.size(), static_cast<std::size_t>(m.vertexCount));
        EXPECT_EQ(m.strokeCount, c.expected);
        EXPECT_EQ(m.maxStrokes.size(), static_cast<std::size_t>(c.expected));
        EXPECT_EQ(m.minStrokes.size(), static_cast<std::size_t>(c.expected));
    }
}

// The mask uses the "Treshold" of the tensor-smoothing dialog; 0 and 5
// radians per unit mark different faces of the bumpy sphere. The command
// also leaves the dominant ridge and ravine marks of the 0.8 / 0.3
// histogram thresholds.
TEST_F(StrokeCommands, SilhouetteTracesThreeThousandStrokesAndMasksWithTheTensorDirectionThreshold)
{
    std::vector<std::vector<int>> masks;
    for (float threshold : {0.0f, 5.0f}) {
        // Written straight into the stored parameters, because Silhouette opens no dialog that
        // could supply it.
        fx.doc.parameters<TensorSmoothDialog>().directionThreshold = threshold;
        const std::size_t dialogs = fx.dialogs.shownTitles.size();
        run(CommandId::Silhouette);
        const TriangleMesh& m = *fx.doc.currentMesh();
        EXPECT_EQ(fx.dialogs.shownTitles.size(), dialogs);  // no dialog
        EXPECT_EQ(fx.doc.displayMode(), DisplayMode::Silhouette);
        EXPECT_EQ(m.strokeCount, 3000);
        // The copy brings along the curvature the command worked from, so recomputing the mask and
        // marks on it can be compared exactly with the command's own results.
        TriangleMesh expected = m;
        computeStrokeMask(expected, threshold);
        RidgeDetector marks;
        // The detector works on the mesh behind this pointer, and its marks are read from expected
        // below. The three calls after it run in sequence: find the extrema, threshold them, then
        // thin them to the dominant ones.
        marks.setMesh(&expected);
        marks.detectExtrema();
        marks.thresholdByHistogram({.strong = 0.8f, .weak = 0.3f});
        marks.keepDominant();
        EXPECT_EQ(m.strokeMask, expected.strokeMask);
        EXPECT_EQ(m.ridgeMark, expected.ridgeMark);
        EXPECT_EQ(m.ravineMark, expected.ravineMark);
        // Keeps the comparison of marks from passing on a mesh without a single ridge.
        EXPECT_GT(std::count(m.ridgeMark.begin(), m.ridgeMark.end(), 1), 0);
        masks.push_back(m.strokeMask);
    }
    // Differing masks show that the command really reads the threshold; a fixed one would give the
    // same mask twice.
    EXPECT_NE(masks[0], masks[1]);
}

// After smoothing in flat shading, where only face normals were redrawn,
// the curvature the strokes follow comes from the smoothed vertex normals.
TEST_F(StrokeCommands, StrokesAfterSmoothingFollowTheSmoothedSurface)
{
    // Flat shading has to be chosen before smoothing, since it is the state in which vertex
    // normals could be left behind by the redraw.
    run(CommandId::FlatShading);
    run(CommandId::Shape, {{"Iteration", "5"}, {"Animate flow", "0"}}, "Smoothing");
    run(CommandId::StrokeMax, {{"Amount of Seed", "10"}}, kSeedTitle);
    // A copy with normals and curvature recomputed from the smoothed positions. Normals come first
    // because the curvature is derived from them; stale normals in the document would show up as a
    // difference in the exact comparisons.
    TriangleMesh fresh = *fx.doc.currentMesh();
    fresh.computeFaceNormals();
    fresh.computeVertexNormals();
    computeCurvature(fresh);
    EXPECT_EQ(fx.doc.currentMesh()->vertexNormals, fresh.vertexNormals);
    EXPECT_EQ(fx.doc.currentMesh()->faceNormals, fresh.faceNormals);
    EXPECT_EQ(fx.doc.currentMesh()->maxDirection, fresh.maxDirection);
}

// Without a mesh the commands stop before setting the mode, unlike a cancelled seed dialog, which
// leaves it changed. A separate fixture is needed because SetUp has already given fx a mesh.
TEST_F(StrokeCommands, WithoutAMeshNothingHappens)
{
    DocumentFixture empty;
    for (int id : {CommandId::StrokeMax, CommandId::Silhouette}) {
        empty.doc.runCommand(id);
        EXPECT_EQ(empty.doc.displayMode(), DisplayMode::None);
        EXPECT_TRUE(empty.dialogs.shownTitles.empty());
    }
}

} // namespace
