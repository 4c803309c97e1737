// The Smoothing command through the document: the batched run's progress,
// redraws and iterations, the method list, volume re-scaling, Cancel.
#include "app/core/MenuTree.h"
#include "smoothing/BilaplacianFlow.h"
#include "smoothing/ImplicitFlow.h"
#include "smoothing/LaplacianFlow.h"
#include "smoothing/MeanCurvatureFlow.h"
#include "smoothing/ModifiedMeanCurvatureFlow.h"
#include "smoothing/SignedVolume.h"
#include "smoothing/SolverLog.h"
#include "smoothing/TaubinSmoothing.h"
#include "tests/app_core/DocumentFakes.h"
#include "tests/smoothing/SmoothingFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

// A document holding `mesh`, with the Smoothing dialog answered by `edits`;
// every redraw records the height of vertex 0 and the progress calls so far.
struct ShapeRun {
    // Adopts the mesh first, then clears the progress calls and hooks the redraw, so both records
    // hold only what a later command causes. The hook captures this, so a ShapeRun must stay where
    // it was built.
    explicit ShapeRun(TriangleMesh mesh)
    {
        fx.doc.adoptMesh(std::make_unique<TriangleMesh>(std::move(mesh)));
        fx.progress.calls.clear();
        fx.view.onRedraw = [this] {
            heights.push_back(fx.doc.currentMesh()->vertices[0].z);
            fx.progress.calls.push_back("redraw");
        };
    }

    void run(FieldAssignments edits)
    {
        // A failed ASSERT returns from this function only, and the calling test carries on with
        // its own checks. assign yields an error when an edit is refused, hence the ASSERT_FALSE
        // around it.
        ASSERT_FALSE(fx.doc.parameters<SmoothingDialog>().method.empty());
        ASSERT_FALSE(tableOf<SmoothingDialog>().assign(&fx.doc.parameters<SmoothingDialog>(), edits));
        // Solver output is silenced for the command and afterwards set to stdout, whatever stream
        // was in use before.
        setSolverProgressStream(nullptr);
        fx.doc.runCommand(CommandId::Shape);
        setSolverProgressStream(stdout);
    }

    DocumentFixture fx;
    std::vector<float> heights;
};

// Base settings that tests adjust by appending a second entry for the same field. This relies on
// the last entry winning: "Step Size" 0.1 from here followed by an appended 0.5 runs with 0.5.
FieldAssignments plain(const char* method, int iterations)
{
    return {{"Method", method},
            {"Iteration", std::to_string(iterations)},
            {"Step Size", "0.1"},
            {"Volume prevervation by re-scaling", "0"},
            {"Animate flow", "0"}};
}

struct BatchCase {
    const char* name;
    int iterations;
    bool animate;
    int per;
    int batch;                        // the progress step
    // One stepIt per full batch and none for a remainder: 25 iterations in steps of 2 give 12
    // calls, and the odd iteration adds no call.
    std::vector<std::string> middle;  // calls between "show" and "hide"
    // The last entry in each row is the full iteration count, because the closing redraw comes
    // after the remainder. 100 iterations per 30 redraw at 30, 60, 90 and 100; an interval of 150
    // leaves only the closing redraw at 100.
    std::vector<int> doneAtRedraw;    // iterations done at each redraw
};

const BatchCase batchCases[] = {
    {"SevenWithoutAnimation", 7, false, 1, 1, repeated({"stepIt"}, 7), {7}},
    {"TwentyFiveWithoutAnimation", 25, false, 1, 2, repeated({"stepIt"}, 12), {25}},
    {"HundredAnimatedPer30", 100, true, 30, 30, repeated({"stepIt", "redraw"}, 3), {30, 60, 90, 100}},
    {"IntervalLargerThanCount", 100, true, 150, 150, {}, {100}},
};

class ShapeBatches : public ::testing::TestWithParam<BatchCase> {};

// Vertex 0 starts at height 1 and each explicit step of 0.1 multiplies it by 0.9, so its height
// tells how many iterations had run at a redraw: after 7 it is 0.9^7, about 0.478.
TEST_P(ShapeBatches, ProgressRedrawsAndIterationsFollowTheBatching)
{
    const BatchCase& c = GetParam();
    ShapeRun run(makeLiftedFan(1.0));
    FieldAssignments edits = plain("Laplacian Flow", c.iterations);
    edits.push_back({"Animate flow", c.animate ? "1" : "0"});
    edits.push_back({"per", std::to_string(c.per)});
    run.run(edits);

    // Progress calls and redraws share one list, so their relative order is checked too: the
    // progress display is hidden before the last redraw.
    const std::vector<std::string> expected =
        concat({{"range 0 " + std::to_string(c.iterations), "step " + std::to_string(c.batch), "position 0", "show"},
                c.middle,
                {"hide", "redraw"}});
    EXPECT_EQ(run.fx.progress.calls, expected);
    // Stops on a size mismatch, since the loop below indexes both vectors.
    ASSERT_EQ(run.heights.size(), c.doneAtRedraw.size());
    for (std::size_t i = 0; i < c.doneAtRedraw.size(); ++i)
        EXPECT_NEAR(run.heights[i], std::pow(0.9, c.doneAtRedraw[i]), 1e-5) << "redraw " << i;
}

INSTANTIATE_TEST_SUITE_P(Table, ShapeBatches, ::testing::ValuesIn(batchCases),
                         [](const auto& info) { return info.param.name; });

TEST(ShapeCommand, TaubinThreeIterationsRunsSixPasses)
{
    ShapeRun run(makeLiftedFan(1.0));
    FieldAssignments edits = plain("Taubin Smoothing (k=0.1)", 3);
    edits.push_back({"Step Size", "0.5"});
    run.run(edits);
    const double mu = 0.5 / (0.1f * 0.5 - 1.0);
    EXPECT_NEAR(run.fx.doc.currentMesh()->vertices[0].z, std::pow(0.5 * (1 - mu), 3), 1e-5);
}

TEST(ShapeCommand, ImplicitStepsAdvanceAndRedrawOneByOne)
{
    ShapeRun run(makeLiftedFan(1.0));
    FieldAssignments edits = plain("Laplacian Flow (implicit)", 3);
    edits.push_back({"Animate flow", "1"});
    edits.push_back({"per", "30"});
    run.run(edits);
    EXPECT_EQ(run.fx.progress.calls, concat({{"range 0 3", "step 1", "position 0", "show"},
                                             repeated({"stepIt", "redraw"}, 3), {"hide", "redraw"}}));
    EXPECT_NEAR(run.heights[0], 1.0 / 1.1, 1e-3);
}

struct MethodCase {
    const char* label;
    std::function<void(TriangleMesh&)> direct;  // the same three iterations, called directly
};

// Keep this in the order of the combo box, because EveryListedMethodIsAComboItem compares the
// labels as a sequence. Iterations and step size must equal those of plain(label, 3), or the exact
// comparison in LabelSelectsItsFlow fails.
const MethodCase methodCases[] = {
    {"Laplacian Flow", [](TriangleMesh& m) { laplacianFlow(m, 3, 0.1f); }},
    {"Laplacian Flow (implicit)", [](TriangleMesh& m) { for (int i = 0; i < 3; ++i) implicitLaplacianFlow(m, 0.1f); }},
    {"Mean Curvature Flow (Desbrun)", [](TriangleMesh& m) { meanCurvatureFlow(m, 3, 0.1f); }},
    {"Mean Curvature Flow (Desbrun, implicit)",
     [](TriangleMesh& m) { for (int i = 0; i < 3; ++i) implicitMeanCurvatureFlow(m, 0.1f); }},
    {"Modified Mean Curvature Flow (Curvature along Median)",
     [](TriangleMesh& m) { modifiedMeanCurvatureFlow(m, 3, 0.1f); }},
    {"Taubin Smoothing (k=0.1)", [](TriangleMesh& m) { taubinSmoothing(m, 3, 0.1f, 0.1f, TaubinWeight::Uniform); }},
    {"Taubin Smoothing (k=0.1, w = 1/d)",
     [](TriangleMesh& m) { taubinSmoothing(m, 3, 0.1f, 0.1f, TaubinWeight::InverseDistance); }},
    {"Taubin Smoothing (k=0.1, w = Desbrun)",
     [](TriangleMesh& m) { taubinSmoothing(m, 3, 0.1f, 0.1f, TaubinWeight::Cotangent); }},
    {"Bilaplacian (Kobbelt)", [](TriangleMesh& m) { bilaplacianFlow(m, 3, 0.1f); }},
};

class ShapeMethod : public ::testing::TestWithParam<MethodCase> {};

// The command and the direct call start from identical grids and must end with exactly equal
// vertices. The last check, against an untouched grid, keeps a label whose flow moves nothing from
// passing.
TEST_P(ShapeMethod, LabelSelectsItsFlow)
{
    ShapeRun run(makeBumpyGrid());
    TriangleMesh direct = makeBumpyGrid();
    run.run(plain(GetParam().label, 3));
    // The direct call bypasses ShapeRun::run, so it needs its own silencing.
    setSolverProgressStream(nullptr);
    GetParam().direct(direct);
    setSolverProgressStream(stdout);
    EXPECT_EQ(run.fx.doc.currentMesh()->vertices, direct.vertices);
    EXPECT_NE(run.fx.doc.currentMesh()->vertices, makeBumpyGrid().vertices);
}

// No name generator is given because the labels hold spaces and parentheses, which GoogleTest does
// not accept in test names; the cases are numbered instead.
INSTANTIATE_TEST_SUITE_P(NineLabels, ShapeMethod, ::testing::ValuesIn(methodCases));

TEST(ShapeCommand, EveryListedMethodIsAComboItem)
{
    const ParameterField* method = tableOf<SmoothingDialog>().find("Method");
    ASSERT_NE(method, nullptr);
    std::vector<std::string> items;
    // Empty options are not methods; the validation test below expects an empty label to be
    // refused.
    for (const std::string& o : method->options)
        if (!o.empty()) items.push_back(o);
    std::vector<std::string> labels;
    for (const MethodCase& c : methodCases) labels.push_back(c.label);
    EXPECT_EQ(items, labels);
}

TEST(ShapeCommand, VolumePreservedOnClosedMesh)
{
    // With animation, 20 iterations at an interval of 7 split into 7, 7 and 6, so the volume must
    // hold whichever way the run is batched.
    for (bool animate : {false, true}) {
        TriangleMesh mesh = makeIcosphere(5.0, 3);
        addDeterministicNoise(mesh, 0.2, 3);
        // Must be measured before the mesh is moved into the document.
        const double v0 = signedVolume(mesh);
        ShapeRun run(std::move(mesh));
        run.run({{"Method", "Laplacian Flow"},
                 {"Iteration", "20"},
                 {"Step Size", "0.5"},
                 {"Volume prevervation by re-scaling", "1"},
                 {"Animate flow", animate ? "1" : "0"},
                 {"per", "7"}});
        EXPECT_NEAR(signedVolume(*run.fx.doc.currentMesh()) / v0, 1.0, 1e-6) << "animate " << animate;
    }
}

TEST(ShapeCommand, CancelAtABatchBoundaryRestoresTheMeshAndSaysSo)
{
    ShapeRun run(makeLiftedFan(1.0));
    // A copy rather than a reference, since the command works on the document's own array.
    const Vec3fArray before = run.fx.doc.currentMesh()->vertices;
    // Cancels at the second stepIt, early in the 20 batches that 200 iterations per 10 would make.
    // The positions must then return exactly, and the user gets one status message rather than an
    // error.
    run.fx.progress.cancelAfterSteps = 2;
    FieldAssignments edits = plain("Laplacian Flow", 200);
    edits.push_back({"Animate flow", "1"});
    edits.push_back({"per", "10"});
    run.run(edits);
    EXPECT_EQ(run.fx.doc.currentMesh()->vertices, before);
    EXPECT_EQ(run.fx.progress.calls.back(), "redraw");
    EXPECT_EQ(std::count(run.fx.progress.calls.begin(), run.fx.progress.calls.end(), "stepIt"), 2);
    EXPECT_NE(std::find(run.fx.progress.calls.begin(), run.fx.progress.calls.end(), "hide"),
              run.fx.progress.calls.end());
    ASSERT_EQ(run.fx.dialogs.statuses.size(), 1u);
    EXPECT_NE(run.fx.dialogs.statuses[0].find("Cancelled"), std::string::npos);
    EXPECT_TRUE(run.fx.dialogs.errors.empty());
}

TEST(ShapeCommand, AMethodOutsideTheListIsRefusedBeforeAnythingChanges)
{
    const SmoothingDialog defaults;
    // The whole label must match, case included: two of these differ from a listed label only in
    // case, and "Bilaplacian" is just the start of one.
    for (const char* label : {"", "laplacian flow", "Bilaplacian", "Laplacian flow"}) {
        const auto error = tableOf<SmoothingDialog>().validate(&defaults, {{"Method", label}});
        ASSERT_TRUE(error) << label;
        EXPECT_NE(error->find("\"Laplacian Flow\", \"Laplacian Flow (implicit)\""), std::string::npos) << *error;
    }
}

// The command counts the implicit steps it left out and says so; a run whose
// every step converged has nothing to say.
TEST(ShapeCommand, LeftOutImplicitStepsAreCountedAndDescribed)
{
    struct Case {
        TriangleMesh mesh;
        bool leavesOut;
    };
    // Joining spheres of radius 10 and 0.1 mixes very different edge lengths in one system, and
    // some steps then fail to converge. The large sphere alone converges in each step.
    Case cases[] = {{joinMeshes(makeIcosphere(10.0, 2), makeIcosphere(0.1, 1), {15, 0, 0}), true},
                    {makeIcosphere(10.0, 2), false}};
    for (Case& c : cases) {
        ShapeRun run(std::move(c.mesh));
        FieldAssignments edits = plain("Mean Curvature Flow (Desbrun, implicit)", 20);
        edits.push_back({"Step Size", "0.001"});
        run.run(edits);
        EXPECT_TRUE(run.fx.dialogs.errors.empty());
        if (!c.leavesOut) {
            EXPECT_TRUE(run.fx.dialogs.statuses.empty());
            continue;
        }
        // One message sums up the whole run, however many steps were left out.
        ASSERT_EQ(run.fx.dialogs.statuses.size(), 1u);
        const std::string& message = run.fx.dialogs.statuses[0];
        // rfind with position 0 is a prefix test: the message has to begin with the quoted method
        // label.
        EXPECT_EQ(message.rfind("\"Mean Curvature Flow (Desbrun, implicit)\": ", 0), 0u) << message;
        EXPECT_NE(message.find(" of 20 steps did not converge and were left out, the positions kept as they were "
                               "(worst: relative residual "),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find("after 101 iterations"), std::string::npos) << message;
    }
}

} // namespace
