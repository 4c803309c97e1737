// "Shape(Adaptive)" and "Curvature Tensor" through the document: batches,
// progress, redraws, the dialog values reaching the algorithms, undo, and the
// tensor arrays surviving the redraws.
#include "app/core/MenuTree.h"
#include "curvature/Curvature.h"
#include "smoothing/AdaptiveSmoothing.h"
#include "smoothing/TensorSmoothing.h"
#include "tests/app_core/DocumentFakes.h"
#include "tests/smoothing/SmoothingFixtures.h"

#include <gtest/gtest.h>

#include <string>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

// The four calls expected each time a phase opens its progress bar: the range is the iteration
// count and the step the batch size, so 25 iterations in batches of 10 give "range 0 25" and "step
// 10".
std::vector<std::string> phaseStart(int total, int batch)
{
    return {"range 0 " + std::to_string(total), "step " + std::to_string(batch), "position 0", "show"};
}

// Progress calls with "redraw" between them; the vertices at each hide.
class RecordingProgress : public FakeProgress {
public:
    // Must be set before the first hide(), which reads the current mesh through it without a null
    // check.
    const CPolyfoldDoc* doc = nullptr;
    std::vector<Vec3fArray> atHide;
    void hide() override
    {
        FakeProgress::hide();
        // The vertices are copied at the moment of hiding, so a test can tell which iterations ran
        // before the progress closed and which ran after it.
        atHide.push_back(doc->currentMesh()->vertices);
    }
};

// A document holding `mesh`; every redraw records the display mode, the
// vertices and the progress calls so far.
struct CommandRun {
    // The redraw callback captures `this`, so a CommandRun has to stay where it was constructed
    // for as long as its document can redraw.
    explicit CommandRun(TriangleMesh mesh)
    {
        fx.doc.adoptMesh(std::make_unique<TriangleMesh>(std::move(mesh)));
        // Taken from the document after adoption, not from the argument, which has been moved from
        // by then. Reference runs begin from this copy, so they share the command's exact input.
        start = *fx.doc.currentMesh();
        progress.doc = &fx.doc;
        fx.doc.setProgressSink(&progress);
        // Installed after the mesh is adopted, so a redraw during adoption would not be recorded.
        // "redraw" goes into the progress object's own call list, which puts redraws and progress
        // calls in one sequence whose interleaving the tests compare.
        fx.view.onRedraw = [this] {
            modes.push_back(static_cast<int>(fx.doc.displayMode()));
            vertices.push_back(fx.doc.currentMesh()->vertices);
            progress.calls.push_back("redraw");
        };
    }

    // `record` must be the document's own parameter record, since the command is given nothing
    // else. assign() yields something true when it rejects an edit; the assertion then leaves this
    // function before the command runs, but the calling test carries on.
    template <typename Record>
    void run(int id, Record& record, const FieldAssignments& edits)
    {
        ASSERT_FALSE(tableOf<Record>().assign(&record, edits));
        fx.doc.runCommand(id);
    }

    DocumentFixture fx;
    RecordingProgress progress;
    TriangleMesh start;
    std::vector<int> modes;
    std::vector<Vec3fArray> vertices;
};

TriangleMesh noisyBlock() { return makeNoisyBlock(2.0, 4, 0.05, 3); }

// The dialog's defaults, run directly for `outer` outer iterations.
TriangleMesh medianDefaults(TriangleMesh mesh, int outer)
{
    // Options other than the iteration count keep the struct's defaults, so a match with the
    // command also checks that the dialog's defaults agree with them. The mesh is taken by value,
    // so calls can be chained to continue from an earlier result.
    MedianAdaptiveSmoothingOptions o;
    o.outerIterations = outer;
    medianAdaptiveSmoothing(mesh, o);
    return mesh;
}

TEST(AdaptiveCommands, BothMenuEntriesHaveAnOperation)
{
    CPolyfoldDoc doc;
    EXPECT_EQ(commandAtMenuPath("Edit/Smoothing/Shape(Adaptive)"), CommandId::ShapeAdaptive);
    EXPECT_EQ(commandAtMenuPath("Edit/Smoothing/Curvature Tensor"), CommandId::CurvatureTensorSmoothing);
    EXPECT_TRUE(doc.hasCommand(CommandId::ShapeAdaptive));
    EXPECT_TRUE(doc.hasCommand(CommandId::CurvatureTensorSmoothing));
    // With no mesh adopted, the command still has to report true: the return value tells that the
    // id was handled, not that anything was smoothed.
    EXPECT_TRUE(doc.runCommand(CommandId::ShapeAdaptive));  // without a mesh: nothing to do
    EXPECT_TRUE(doc.runCommand(CommandId::CurvatureTensorSmoothing));
}

// ---- Shape(Adaptive) ------------------------------------------------------

TEST(ShapeAdaptiveCommand, TenWithoutAnimationRunsTenBatchesOfOne)
{
    CommandRun run(noisyBlock());
    run.run(CommandId::ShapeAdaptive, run.fx.doc.parameters<AdaptiveSmoothingDialog>(),
            {{"Outer Iteration", "10"}, {"Animate flow", "0"}, {"Weight function", "Median"}});
    // Without animation the ten steps run with no redraw between them, and the single redraw
    // follows the hide. The reference below does all ten iterations in one call, so splitting the
    // run into batches must not change the vertices at all.
    EXPECT_EQ(run.progress.calls, concat({phaseStart(10, 1), repeated({"stepIt"}, 10), {"hide", "redraw"}}));
    EXPECT_EQ(run.fx.doc.currentMesh()->vertices, medianDefaults(run.start, 10).vertices);
}

TEST(ShapeAdaptiveCommand, TwentyFiveAnimatedPerTenHidesTheProgressBeforeTheRemainder)
{
    CommandRun run(noisyBlock());
    run.run(CommandId::ShapeAdaptive, run.fx.doc.parameters<AdaptiveSmoothingDialog>(),
            {{"Outer Iteration", "25"}, {"Animate flow", "1"}, {"per", "10"}});
    EXPECT_EQ(run.progress.calls, concat({phaseStart(25, 10), repeated({"stepIt", "redraw"}, 2), {"hide", "redraw"}}));
    // 25 iterations at 10 per batch make two full batches and a remainder of 5. The reference is
    // chained the same way, at 10, 20 and 25 iterations, one state for each of the three redraws.
    // The remainder makes no "stepIt" call.
    const TriangleMesh after10 = medianDefaults(run.start, 10), after20 = medianDefaults(after10, 10);
    ASSERT_EQ(run.vertices.size(), 3u);
    EXPECT_EQ(run.vertices[0], after10.vertices);
    EXPECT_EQ(run.vertices[1], after20.vertices);
    ASSERT_EQ(run.progress.atHide.size(), 1u);
    EXPECT_EQ(run.progress.atHide[0], after20.vertices);  // the remainder of 5 runs after the hide
    EXPECT_EQ(run.vertices[2], medianDefaults(after20, 5).vertices);
}

TEST(ShapeAdaptiveCommand, WeightFunctionModeTakesEveryDialogValue)
{
    CommandRun run(noisyBlock());
    run.fx.doc.setDisplayMode(DisplayMode::SmoothShading);  // its redraw leaves the face normals alone
    run.run(CommandId::ShapeAdaptive, run.fx.doc.parameters<AdaptiveSmoothingDialog>(),
            {{"Outer Iteration", "3"},
             {"Face Normal Averaging/Inner iteration", "2"},
             {"Difference of normals", "Curvature"},
             {"Weight function", "Weight function"},
             {"Threshold", "3"},
             {"Meet at vertex effect[0:1]", "0.25"},
             {"Similar func.", "Similar func."},
             {"Face Normal Integration", "Distance error"},
             {"Face Normal Integration/Inner iteration", "2"},
             {"Step size", "0.3"},
             {"Animate flow", "0"}});
    // The same values as the edits above, set by hand. "L~2*" is not edited, so the closing 1 of
    // the integration options is what the dialog must supply by default; the median test below
    // sets it to 2.
    AdaptiveSmoothingOptions o;
    o.outerIterations = 3;
    o.averagingIterations = 2;
    o.weighting = {3.0f, WeightFunction::Similar, NormalDifference::Curvature};
    o.meetAtVertex = 0.25f;
    o.integration = {IntegrationError::Distance, 2, 0.3f, 1};
    // Starts from the saved input, because the document's mesh has already been smoothed.
    TriangleMesh direct = run.start;
    adaptiveSmoothing(direct, o);
    EXPECT_EQ(run.fx.doc.currentMesh()->vertices, direct.vertices);
    EXPECT_EQ(run.fx.doc.currentMesh()->faceNormals, direct.faceNormals);  // the last filtered normals
    // Asserted rather than expected, since the next line dereferences the undo copy.
    ASSERT_TRUE(run.fx.doc.undoCopy());
    EXPECT_EQ(run.fx.doc.undoCopy()->vertices, run.start.vertices);
    EXPECT_FALSE(run.fx.doc.currentMesh()->vertexMeetFaces.absent());
}

TEST(ShapeAdaptiveCommand, MedianModeTakesEveryDialogValue)
{
    CommandRun run(noisyBlock());
    run.run(CommandId::ShapeAdaptive, run.fx.doc.parameters<AdaptiveSmoothingDialog>(),
            {{"Outer Iteration", "2"},
             {"Weight function", "Median"},
             {"Weighted", "0"},
             {"Difference of normals", "Angle"},
             {"Face Normal Integration", "Derivative error"},
             {"Face Normal Integration/Inner iteration", "3"},
             {"Step size", "0.2"},
             {"L~2*", "2"},
             {"Animate flow", "0"}});
    MedianAdaptiveSmoothingOptions o;
    o.outerIterations = 2;
    // The false stands for "Weighted" set to 0, and the closing 2 of the integration options for
    // "L~2*".
    o.selection = {false, NormalDifference::Angle};
    o.integration = {IntegrationError::Derivative, 3, 0.2f, 2};
    TriangleMesh direct = run.start;
    medianAdaptiveSmoothing(direct, o);
    EXPECT_EQ(run.fx.doc.currentMesh()->vertices, direct.vertices);
}

TEST(ShapeAdaptiveCommand, CancelledDialogChangesNothingAndUndoRestores)
{
    CommandRun run(noisyBlock());
    // A single refusal is queued. The first run must therefore leave both the vertices and the
    // undo copy untouched, while the second is expected to go through and be reversed by Undo.
    run.fx.dialogs.answers = {false};
    run.fx.doc.runCommand(CommandId::ShapeAdaptive);
    EXPECT_EQ(run.fx.doc.currentMesh()->vertices, run.start.vertices);
    EXPECT_FALSE(run.fx.doc.undoCopy());

    run.fx.doc.runCommand(CommandId::ShapeAdaptive);
    EXPECT_NE(run.fx.doc.currentMesh()->vertices, run.start.vertices);
    run.fx.doc.runCommand(CommandId::Undo);
    EXPECT_EQ(run.fx.doc.currentMesh()->vertices, run.start.vertices);
}

// ---- Curvature Tensor -------------------------------------------------------

TriangleMesh noisySphere()
{
    // On an exact sphere the curvature is the same everywhere and no tangent direction is
    // preferred. The noise makes both vary over the surface, so the two smoothing phases have
    // something to change.
    TriangleMesh mesh = makeIcosphere(5.0, 2);
    addDeterministicNoise(mesh, 0.1, 7);
    return mesh;
}

// The command's defaults called directly: a fresh estimate, ten curvature
// calls of one iteration and one of none, five direction calls of one
// iteration and a last call of none that only orthogonalises.
TriangleMesh tensorDefaultsDirect(TriangleMesh mesh)
{
    // The normals come first because the curvature estimate reads them. The calls with zero
    // iterations are the remainders: ten batches of one leave 10 - 10 * 1 = 0, yet the call is
    // still made and, for the directions, still has an effect.
    mesh.computeVertexNormals();
    computeCurvature(mesh);
    for (int i = 0; i < 10; ++i) smoothCurvatures(mesh, 1, 0.1f);
    smoothCurvatures(mesh, 0, 0.1f);
    for (int i = 0; i < 5; ++i) smoothPrincipalDirections(mesh, 1, 5.0f);
    smoothPrincipalDirections(mesh, 0, 5.0f);
    return mesh;
}

// Compares exactly, with no tolerance, so the reference must make the same calls in the same
// batches as the command.
void expectSameTensor(const TriangleMesh& got, const TriangleMesh& want)
{
    EXPECT_EQ(got.maxCurvature, want.maxCurvature);
    EXPECT_EQ(got.minCurvature, want.minCurvature);
    EXPECT_EQ(got.maxDirection, want.maxDirection);
    EXPECT_EQ(got.minDirection, want.minDirection);
}

TEST(CurvatureTensorCommand, DefaultsRunTheTwoPhasesInBatchesOfOne)
{
    CommandRun run(noisySphere());
    run.fx.doc.markSceneChanged();  // pending from an earlier edit: must not undo the smoothing
    run.fx.doc.runCommand(CommandId::CurvatureTensorSmoothing);
    EXPECT_EQ(run.progress.calls, concat({phaseStart(10, 1), repeated({"stepIt"}, 10), {"redraw"},
                                          phaseStart(5, 1), repeated({"stepIt"}, 5), {"hide", "redraw", "redraw"}}));
    // One mode per redraw: 10 after the curvature phase, then 5 and 14 for the two redraws that
    // follow the hide.
    EXPECT_EQ(run.modes, (std::vector<int>{10, 5, 14}));
    expectSameTensor(*run.fx.doc.currentMesh(), tensorDefaultsDirect(run.start));
    EXPECT_FALSE(run.fx.doc.sceneNeedsRecompute());
    // Only the tensor arrays may change. The geometry stays as it was, so the command stores no
    // undo copy and does not mark the document as modified.
    EXPECT_EQ(run.fx.doc.currentMesh()->vertices, run.start.vertices);
    EXPECT_FALSE(run.fx.doc.undoCopy());
    EXPECT_FALSE(run.fx.doc.isModified());

    // Five calls of one iteration are not one call of five: each call ends
    // with the orthogonalisation.
    TriangleMesh oneCall = run.start;
    computeCurvature(oneCall);
    smoothCurvatures(oneCall, 10, 0.1f);
    smoothPrincipalDirections(oneCall, 5, 5.0f);
    EXPECT_NE(oneCall.minDirection, run.fx.doc.currentMesh()->minDirection);
}

// Noise moves the vertices and the wire frame's redraw computes no normals:
// the tensor must be estimated with the normals of the noisy surface.
TEST(CurvatureTensorCommand, EstimatesTheCurrentGeometryNotStaleNormals)
{
    CommandRun run(noisySphere());
    run.fx.doc.runCommand(CommandId::Noise);
    run.fx.doc.runCommand(CommandId::WireFrame);
    const TriangleMesh edited = *run.fx.doc.currentMesh();
    // If the noise had moved nothing, old and new normals would agree and the comparison below
    // would prove nothing.
    ASSERT_NE(edited.vertices, run.start.vertices);
    run.fx.doc.runCommand(CommandId::CurvatureTensorSmoothing);
    expectSameTensor(*run.fx.doc.currentMesh(), tensorDefaultsDirect(edited));
}

// `choice` is the value given to the dialog field labelled "max", and `modes` the display modes
// expected at the three redraws of a run without animation.
struct TargetCase {
    const char* choice;
    std::vector<int> modes;
};

// The first choice yields the same modes as the test of the defaults above; the other three share
// one sequence.
const TargetCase targetCases[] = {
    {"max", {10, 5, 14}},
    {"min", {20, 16, 15}},
    {"max + direction", {20, 16, 15}},
    {"min + direction", {20, 16, 15}},
};

class TensorTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(TensorTarget, ChoiceSelectsTheFieldsShown)
{
    CommandRun run(noisySphere());
    run.run(CommandId::CurvatureTensorSmoothing, run.fx.doc.parameters<TensorSmoothDialog>(), {{"max", GetParam().choice}});
    EXPECT_EQ(run.modes, GetParam().modes);
}

// No name generator is passed, so the cases are reported by their index in targetCases, 0 to 3.
INSTANTIATE_TEST_SUITE_P(FourChoices, TensorTarget, ::testing::ValuesIn(targetCases));

TEST(CurvatureTensorCommand, TwentyFiveCurvatureIterationsRunTwelveBatchesOfTwoAndOne)
{
    CommandRun run(noisySphere());
    run.run(CommandId::CurvatureTensorSmoothing, run.fx.doc.parameters<TensorSmoothDialog>(), {{"Curvature/Iteration", "25"}});
    // Twelve batches of two cover 24 iterations, and the one left over runs without a "stepIt".
    // The direction phase keeps its five batches of one.
    EXPECT_EQ(run.progress.calls, concat({phaseStart(25, 2), repeated({"stepIt"}, 12), {"redraw"},
                                          phaseStart(5, 1), repeated({"stepIt"}, 5), {"hide", "redraw", "redraw"}}));
    TriangleMesh direct = run.start;
    computeCurvature(direct);
    // One call of 25 can serve as the reference here because only the curvature values are
    // compared; the directions depend on how the iterations are split into calls.
    smoothCurvatures(direct, 25, 0.1f);
    EXPECT_EQ(run.fx.doc.currentMesh()->maxCurvature, direct.maxCurvature);
}

TEST(CurvatureTensorCommand, AnimatedRunRedrawsAfterEveryBatchOfBothPhases)
{
    CommandRun run(noisySphere());
    run.run(CommandId::CurvatureTensorSmoothing, run.fx.doc.parameters<TensorSmoothDialog>(),
            {{"Animate flow", "1"}, {"per", "10"}, {"Curvature/Iteration", "25"}, {"Direction/Iteration", "10"}});
    // Curvature: 25 at 10 per batch gives two animated redraws, then one more after the remainder
    // of 5. Directions: 10 iterations fill a single batch with its redraw, and the hide and the
    // two closing redraws follow. That makes three redraws per phase, matching the six modes
    // below.
    EXPECT_EQ(run.progress.calls,
              concat({phaseStart(25, 10), repeated({"stepIt", "redraw"}, 2), {"redraw"}, phaseStart(10, 10),
                      {"stepIt", "redraw", "hide", "redraw", "redraw"}}));
    EXPECT_EQ(run.modes, (std::vector<int>{10, 10, 10, 5, 5, 14}));
}

} // namespace
