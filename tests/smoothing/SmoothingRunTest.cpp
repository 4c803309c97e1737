/*
 * Drives whole smoothing runs through runSmoothing, which picks a flow by its label, splits the
 * iterations into batches and reports to an observer. A recording observer turns the reports into
 * a list of strings, so order and count can be compared exactly. Most runs use a small fan whose
 * centre height after n iterations has a closed form, which ties each redraw to the work done by
 * then. Other tests compare a run with direct calls to the flow, check that volume is kept, and
 * check the report on implicit steps that were left out.
 */
#include "smoothing/BilaplacianFlow.h"
#include "smoothing/ImplicitFlow.h"
#include "smoothing/LaplacianFlow.h"
#include "smoothing/MeanCurvatureFlow.h"
#include "smoothing/ModifiedMeanCurvatureFlow.h"
#include "smoothing/SignedVolume.h"
#include "smoothing/SmoothingRun.h"
#include "smoothing/TaubinSmoothing.h"
#include "tests/smoothing/SmoothingFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

// Records every call in order, and the height of vertex 0 at each redraw.
class RecordingObserver : public SmoothingRunObserver {
public:
    // Keeps a reference, so the mesh must outlive the observer.
    explicit RecordingObserver(const TriangleMesh& mesh) : mesh_(mesh) {}
    void setProgressRange(int lower, int upper) override
    {
        events.push_back("range " + std::to_string(lower) + " " + std::to_string(upper));
    }
    void setProgressPosition(int position) override { events.push_back("position " + std::to_string(position)); }
    void showProgress() override { events.push_back("show"); }
    void advanceProgress(int iterations) override { events.push_back("advance " + std::to_string(iterations)); }
    void hideProgress() override { events.push_back("hide"); }
    void redrawNow() override
    {
        events.push_back("redraw");
        // The height is read at the moment of the redraw, which shows how many iterations had
        // reached the mesh by then and not only that a redraw took place.
        heights.push_back(mesh_.vertices[0].z);
    }

    std::vector<std::string> events;
    std::vector<float> heights;

private:
    const TriangleMesh& mesh_;
};

std::vector<std::string> repeated(std::vector<std::string> block, int times)
{
    std::vector<std::string> out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), block.begin(), block.end());
    return out;
}

std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The lifted fan attached to a smoother, with a recording observer.
struct FanRun {
    // The body runs after all members are initialised, and mesh is declared before observer, which
    // binds to it. A copied FanRun would still point at the mesh of the original, so each test
    // builds its own in place.
    FanRun() { smoother.setMesh(&mesh); }
    TriangleMesh mesh = makeLiftedFan(1.0);
    Smoother smoother;
    RecordingObserver observer{mesh};
};

// One row of the batching table. middle leaves out the opening and closing events, which are the
// same for each case, while doneAtRedraw includes the final redraw after "hide".
struct BatchCase {
    const char* name;
    int iterations;
    bool animate;
    int per;
    std::vector<std::string> middle;  // events between "show" and "hide"
    std::vector<int> doneAtRedraw;    // iterations done at each redraw
};

// Iterations that do not fill a batch run without an "advance" but are done before the last
// redraw. 25 iterations in twos give 12 advances and one left over; 100 in batches of 30 give
// three advances, and the remaining 10 show only as the step from 90 to 100. An interval above the
// count gives no full batch at all. When the batches fit exactly, as with 3 by 1, the final redraw
// repeats the last state.
const BatchCase batchCases[] = {
    {"SevenWithoutAnimation", 7, false, 1, repeated({"advance 1"}, 7), {7}},
    {"TwentyFiveWithoutAnimation", 25, false, 1, repeated({"advance 2"}, 12), {25}},
    {"HundredAnimatedPer30", 100, true, 30, repeated({"advance 30", "redraw"}, 3), {30, 60, 90, 100}},
    {"IntervalLargerThanCount", 100, true, 150, {}, {100}},
    {"IntervalBelowOneActsAsOne", 3, true, 0, repeated({"advance 1", "redraw"}, 3), {1, 2, 3, 3}},
};

class SmoothingRunBatches : public ::testing::TestWithParam<BatchCase> {};

TEST_P(SmoothingRunBatches, ProgressRedrawsAndIterationsFollowTheBatching)
{
    const BatchCase& c = GetParam();
    FanRun run;
    SmoothingRunParameters p;
    p.method = "Laplacian Flow";
    p.iterations = c.iterations;
    p.stepSize = 0.1f;
    // Rescaling to the old volume would change the height and spoil the closed form checked below.
    p.preserveVolume = false;
    p.animate = c.animate;
    p.per = c.per;
    runSmoothing(run.smoother, p, run.observer);

    const std::vector<std::string> expected =
        concat({{"range 0 " + std::to_string(c.iterations), "position 0", "show"}, c.middle, {"hide", "redraw"}});
    EXPECT_EQ(run.observer.events, expected);
    ASSERT_EQ(run.observer.heights.size(), c.doneAtRedraw.size());
    // The umbrella vector at the centre is (0, 0, -h), so an iteration with step 0.1 multiplies
    // the height by 0.9: from 1 it falls to about 0.478 after 7 iterations.
    for (std::size_t i = 0; i < c.doneAtRedraw.size(); ++i)
        EXPECT_NEAR(run.observer.heights[i], std::pow(0.9, c.doneAtRedraw[i]), 1e-5) << "redraw " << i;
}

// The name becomes part of the test's name, so gtest needs it to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, SmoothingRunBatches, ::testing::ValuesIn(batchCases),
                         [](const auto& info) { return info.param.name; });

SmoothingRunParameters plainRun(const char* method, int iterations)
{
    SmoothingRunParameters p;
    p.method = method;
    p.iterations = iterations;
    p.stepSize = 0.1f;
    p.preserveVolume = false;
    p.animate = false;
    return p;
}

TEST(SmoothingRun, TaubinThreeIterationsRunsSixPasses)
{
    FanRun run;
    SmoothingRunParameters p = plainRun("Taubin Smoothing (k=0.1)", 3);
    p.stepSize = 0.5f;
    runSmoothing(run.smoother, p, run.observer);
    // The second pass uses a negative step: 0.5 / (0.05 - 1) is about -0.526. The two passes
    // multiply the height by 0.5 and 1.526, together about 0.763, and three iterations leave about
    // 0.444.
    const double mu = 0.5 / (0.1f * 0.5 - 1.0);
    EXPECT_NEAR(run.mesh.vertices[0].z, std::pow(0.5 * (1 - mu), 3), 1e-5);
    EXPECT_EQ(run.observer.events, concat({{"range 0 3", "position 0", "show"}, repeated({"advance 1"}, 3),
                                       {"hide", "redraw"}}));
}

TEST(SmoothingRun, ImplicitStepsAdvanceAndRedrawOneByOne)
{
    FanRun run;
    SmoothingRunParameters p = plainRun("Laplacian Flow (implicit)", 3);
    p.animate = true;
    // Implicit flows ignore this interval: the events below show a redraw after each single step,
    // not after 30.
    p.per = 30;
    ::testing::internal::CaptureStdout();
    runSmoothing(run.smoother, p, run.observer);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(run.observer.events, concat({{"range 0 3", "position 0", "show"},
                                           repeated({"advance 1", "redraw"}, 3), {"hide", "redraw"}}));
    // With the ring at height 0, the centre solves (1 + 0.1) h = 1, so h is about 0.909. The
    // tolerance is wider than for the explicit flows because the system is solved iteratively.
    EXPECT_NEAR(run.observer.heights[0], 1.0 / 1.1, 1e-3);
}

struct MethodCase {
    const char* label;
    std::function<void(TriangleMesh&)> direct;  // the same three iterations, called directly
};

// The labels are the exact strings that runSmoothing matches, so renaming one there means renaming
// it here. An implicit call makes one step, hence the loops, while the explicit flows take the
// iteration count as an argument.
const MethodCase methodCases[] = {
    {"Laplacian Flow", [](TriangleMesh& m) { laplacianFlow(m, 3, 0.1f); }},
    {"Laplacian Flow (implicit)", [](TriangleMesh& m) { for (int i = 0; i < 3; ++i) implicitLaplacianFlow(m, 0.1f); }},
    {"Mean Curvature Flow (Desbrun)", [](TriangleMesh& m) { meanCurvatureFlow(m, 3, 0.1f); }},
    {"Mean Curvature Flow (Desbrun, implicit)",
     [](TriangleMesh& m) { for (int i = 0; i < 3; ++i) implicitMeanCurvatureFlow(m, 0.1f); }},
    {"Modified Mean Curvature Flow (Curvature along Median)",
     [](TriangleMesh& m) { modifiedMeanCurvatureFlow(m, 3, 0.1f); }},
    {"Taubin Smoothing (k=0.1)", [](TriangleMesh& m) { taubinSmoothing(m, 3, 0.1f, 0.1f, Uniform); }},
    {"Taubin Smoothing (k=0.1, w = 1/d)",
     [](TriangleMesh& m) { taubinSmoothing(m, 3, 0.1f, 0.1f, InverseDistance); }},
    {"Taubin Smoothing (k=0.1, w = Desbrun)",
     [](TriangleMesh& m) { taubinSmoothing(m, 3, 0.1f, 0.1f, Cotangent); }},
    {"Bilaplacian (Kobbelt)", [](TriangleMesh& m) { bilaplacianFlow(m, 3, 0.1f); }},
};

class SmoothingRunMethod : public ::testing::TestWithParam<MethodCase> {};

TEST_P(SmoothingRunMethod, LabelSelectsItsFlow)
{
    TriangleMesh viaRun = makeBumpyGrid();
    // The copy is taken before the run, so both paths start from the same positions.
    TriangleMesh direct = viaRun;
    Smoother smoother;
    smoother.setMesh(&viaRun);
    RecordingObserver observer(viaRun);
    ::testing::internal::CaptureStdout();
    runSmoothing(smoother, plainRun(GetParam().label, 3), observer);
    GetParam().direct(direct);
    ::testing::internal::GetCapturedStdout();
    // Exact equality holds only if the run passes the same step, count and weights and does the
    // same arithmetic. Splitting the iterations into batches must not alter the result either.
    EXPECT_EQ(viaRun.vertices, direct.vertices);
    EXPECT_NE(viaRun.vertices, makeBumpyGrid().vertices);
}

// Without a naming function gtest numbers the cases, since the labels contain spaces and brackets
// that a test name may not have.
INSTANTIATE_TEST_SUITE_P(NineLabels, SmoothingRunMethod, ::testing::ValuesIn(methodCases));

TEST(SmoothingRun, UnknownLabelRunsNoFlowButRescalesAndRedraws)
{
    // Matching is on the whole label and case sensitive: "Bilaplacian" is only the beginning of a
    // valid label and is not accepted.
    for (const char* label : {"", "laplacian flow", "Bilaplacian"}) {
        TriangleMesh mesh = makeIcosphere(1.0, 2);
        const std::vector<Vec3f> before = mesh.vertices;
        Smoother smoother;
        smoother.setMesh(&mesh);
        RecordingObserver observer(mesh);
        SmoothingRunParameters p = plainRun(label, 12);
        p.preserveVolume = true;
        runSmoothing(smoother, p, observer);
        // Volume preservation is on, but nothing moved, so the ratio of volumes is 1 and the
        // rescaling must return the same floats.
        EXPECT_EQ(mesh.vertices, before);
        EXPECT_EQ(observer.events, (std::vector<std::string>{"range 0 12", "position 0", "show", "hide", "redraw"}));
    }
}

TEST(SmoothingRun, VolumePreservedOnClosedMesh)
{
    for (bool animate : {false, true}) {
        // A closed mesh is needed here, since an open one has no enclosed volume to keep.
        TriangleMesh mesh = makeIcosphere(5.0, 3);
        addDeterministicNoise(mesh, 0.2, 3);
        const double v0 = signedVolume(mesh);
        Smoother smoother;
        smoother.setMesh(&mesh);
        RecordingObserver observer(mesh);
        SmoothingRunParameters p = plainRun("Laplacian Flow", 20);
        p.stepSize = 0.5f;
        p.preserveVolume = true;
        p.animate = animate;
        // With animation, 20 iterations split into batches of 7, 7 and a rest of 6, so the volume
        // must also hold when the run is interrupted by redraws.
        p.per = 7;
        runSmoothing(smoother, p, observer);
        EXPECT_NEAR(signedVolume(mesh) / v0, 1.0, 1e-6) << "animate " << animate;
    }
}

TEST(RescaleToVolume, SkippedWithoutAPositiveFiniteRatio)
{
    TriangleMesh flat = makeGrid(3, 3, 1.0);  // volume 0
    const std::vector<Vec3f> flatBefore = flat.vertices;
    // The target 1 divided by the flat grid's volume 0 is not finite, so no scaling may happen.
    rescaleToVolume(flat, 1.0);
    EXPECT_EQ(flat.vertices, flatBefore);

    TriangleMesh solid = makeTetrahedron();
    const std::vector<Vec3f> before = solid.vertices;
    // The last value overflows to infinity. Each of the four gives a ratio that is negative, zero,
    // not a number or infinite.
    for (double v0 : {-1.0, 0.0, std::nan(""), 1e308 * 10})
        rescaleToVolume(solid, v0);
    EXPECT_EQ(solid.vertices, before);

    // The target is 8 times the tetrahedron's volume 8 / 3, so lengths grow by the cube root of 8
    // and x goes from 1 to 2.
    rescaleToVolume(solid, 8.0 * 8.0 / 3.0);
    EXPECT_NEAR(solid.vertices[0].x, 2.0, 1e-6);
}

// The run counts the implicit steps it left out and says so; a run whose
// every step converged has nothing to say.
TEST(SmoothingRun, LeftOutImplicitStepsAreCountedAndDescribed)
{
    struct Case {
        TriangleMesh mesh;
        bool leavesOut;
    };
    // The weights are divided by the ring area, so the sphere of radius 0.1 gets far larger
    // entries than the one of radius 10 in the same system, and some steps fail to converge. The
    // large sphere alone is the case where all steps succeed.
    Case cases[] = {{joinMeshes(makeIcosphere(10.0, 2), makeIcosphere(0.1, 1), {15, 0, 0}), true},
                    {makeIcosphere(10.0, 2), false}};
    for (Case& c : cases) {
        Smoother smoother;
        smoother.setMesh(&c.mesh);
        RecordingObserver observer(c.mesh);
        SmoothingRunParameters p = plainRun("Mean Curvature Flow (Desbrun, implicit)", 20);
        p.stepSize = 0.001f;
        ::testing::internal::CaptureStdout();
        const SmoothingRunResult result = runSmoothing(smoother, p, observer);
        ::testing::internal::GetCapturedStdout();
        // Steps that were left out are counted here too, so this stays at the 20 requested in both
        // cases.
        EXPECT_EQ(result.implicitSteps, 20);
        const std::string message = leftOutStepsMessage(result, p.method);
        if (!c.leavesOut) {
            EXPECT_EQ(result.stepsLeftOut, 0);
            EXPECT_EQ(message, "");
            continue;
        }
        EXPECT_GT(result.stepsLeftOut, 0);
        // The worst step ended with a larger residual than it started with, which is why its
        // positions are not used.
        EXPECT_GT(result.worstError, result.worstStartError);
        // A limit of 100 lets the solver run 101 iterations before it gives up.
        EXPECT_EQ(result.worstIterations, 101);
        // Searching with rfind from position 0 can match only at the start, so this is a prefix
        // test. The figures after "relative residual" are left unchecked, since they depend on
        // rounding.
        EXPECT_EQ(message.rfind("\"Mean Curvature Flow (Desbrun, implicit)\": " + std::to_string(result.stepsLeftOut) +
                                    " of 20 steps did not converge and were left out, the positions kept as they were "
                                    "(worst: relative residual ",
                                0),
                  0u)
            << message;
    }
}

TEST(SmoothingRun, NoMeshDoesNothing)
{
    Smoother smoother;
    TriangleMesh unused;
    RecordingObserver observer(unused);
    runSmoothing(smoother, plainRun("Laplacian Flow", 5), observer);
    // Without a mesh the run returns before its first progress call, so the observer is not even
    // asked to show or hide anything.
    EXPECT_TRUE(observer.events.empty());
}

} // namespace
