// Data computed from the geometry never outlive it: every command that moves
// vertices or changes faces leaves nothing of the old geometry for the next
// consumer, and marks the document modified.
#include "app/core/AttributeTable.h"
#include "app/core/MenuTree.h"
#include "curvature/Curvature.h"
#include "mesh/FaceAndVertexNormals.h"
#include "tests/app_core/DocumentFakes.h"
#include "tests/app_core/TempFiles.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

class DerivedData : public ::testing::Test {
protected:
    DocumentFixture fx;
    TempDir dir;

    void SetUp() override
    {
        TriangleMesh bumpy = makeIcosphere(1.0, 3);
        addDeterministicNoise(bumpy, 0.05, 7);
        // The mesh goes through a file and FileOpen, so each test starts from a document in the
        // state a real opening leaves. The name must be queued before the command asks for it.
        fx.files.openNames.push_back(dir.writeMesh("bumpy.ply2", bumpy));
        ASSERT_TRUE(fx.doc.runCommand(CommandId::FileOpen));
    }

    void run(int id, FieldAssignments edits = {}, const std::string& title = "")
    {
        fx.run(id, std::move(edits), title);
    }

    std::vector<double> shownMean()
    {
        // Cleared first, so that exactly one histogram is expected and a leftover from an earlier
        // command cannot be taken for the answer.
        fx.histogram.shown.clear();
        run(CommandId::CurvatureMean);
        EXPECT_EQ(fx.histogram.shown.size(), 1u);
        return fx.histogram.shown.empty() ? std::vector<double>{} : fx.histogram.shown.back();
    }

    // Curvature as computed afresh from the document's geometry now.
    DoubleArray freshMax() const
    {
        TriangleMesh copy = *fx.doc.currentMesh();
        computeCurvature(copy);
        return copy.maxCurvature;
    }
};

TEST_F(DerivedData, CurvatureShownAfterSmoothingDescribesTheSmoothedMesh)
{
    const std::vector<double> before = shownMean();
    run(CommandId::FlatShading);  // uses up the redraw of the flag
    run(CommandId::Shape,
        {{"Method", "Laplacian Flow"}, {"Iteration", "50"}, {"Animate flow", "0"}},
        "Smoothing");
    const std::vector<double> after = shownMean();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_NE(after, before);
    EXPECT_EQ(fx.doc.currentMesh()->maxCurvature, freshMax());
}

TEST_F(DerivedData, CurvatureAfterUndoDescribesTheRestoredMesh)
{
    const std::vector<double> original = shownMean();
    run(CommandId::Shape, {{"Iteration", "20"}, {"Animate flow", "0"}}, "Smoothing");
    const std::vector<double> smoothed = shownMean();
    EXPECT_NE(smoothed, original);
    // Leaves the curvature mode before Undo, so that the redraw of Undo does not compute curvature
    // and shownMean() has to notice for itself that the old values are out of date.
    run(CommandId::FlatShading);
    run(CommandId::Undo);
    EXPECT_EQ(shownMean(), original);
}

// Makes every derived attribute of the table current: through its own
// computation where it has one, the others through the commands that make them.
void makeEveryAttribute(DocumentFixture& fx)
{
    CPolyfoldDoc& doc = fx.doc;
    doc.parameters<RidgeDialog>().visualization = RidgeVisualization::Vertex;
    doc.parameters<RidgeDialog>().ridgeDirection = 1;
    fx.run(CommandId::LocalMax);
    doc.parameters<RidgeDialog>().visualization = RidgeVisualization::Edge;
    fx.run(CommandId::LocalMax);
    doc.parameters<AngleDialog>().threshold = CreaseThreshold::ConstantAngle;  // the angle rule also fills the crease graph
    fx.run(CommandId::FaceAngle);
    fx.run(CommandId::Silhouette);
    ASSERT_GE(doc.pick({0.0f, 0.0f, 100.0f}, {0.0f, 0.0f, -1.0f}), 0);
    fx.run(CommandId::ShowVertexError);
    fx.run(CommandId::ShowFaceError);
    for (const AttributeRow& row : attributeTable())
        if (!isAttributeCurrent(doc, row) && row.compute) row.compute(doc);
    for (const AttributeRow& row : attributeTable()) ASSERT_TRUE(isAttributeCurrent(doc, row)) << row.name;
    ASSERT_GT(doc.currentMesh()->strokeCount, 0);
}

struct EditCase {
    const char* name;
    int command;
    const char* title;
    FieldAssignments edits;
    // What the command itself makes for the result it shows.
    std::vector<Attribute> results = {};
    // Run before the attributes are made (an undo needs an edit to undo).
    int before = 0;
};

// DerivedData is already a Test, so only the parameter interface is added; TestWithParam would
// bring in Test a second time.
class EveryEdit : public DerivedData, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EveryEdit, LeavesNothingOfTheOldGeometryCurrentAndMarksTheDocumentModified)
{
    const EditCase& c = GetParam();
    if (c.before) run(c.before);
    makeEveryAttribute(fx);
    fx.run(CommandId::Points);  // a mode that recomputes nothing
    const bool wasModified = fx.doc.isModified();

    run(c.command, c.edits, c.title);
    const auto isResult = [&](const AttributeRow& row) {
        return row.freshness && std::find(c.results.begin(), c.results.end(), *row.freshness) != c.results.end();
    };
    for (const AttributeRow& row : attributeTable()) {
        SCOPED_TRACE(row.name);
        if (isResult(row)) {
            EXPECT_TRUE(isAttributeCurrent(fx.doc, row));
        } else if (row.release) {
            EXPECT_FALSE(isAttributeCurrent(fx.doc, row));
            EXPECT_EQ(row.view(fx.doc).rows, 0u) << "kept storage of the old geometry";
        }
    }
    // Normals are rebuilt by the commands themselves: when current, they are
    // those of the geometry now.
    TriangleMesh fresh = *fx.doc.currentMesh();
    computeFaceAndVertexNormals(fresh);
    if (fx.doc.currentMesh()->isCurrent(Attribute::VertexNormals)) {
        EXPECT_EQ(fx.doc.currentMesh()->vertexNormals, fresh.vertexNormals);
    }
    if (fx.doc.currentMesh()->isCurrent(Attribute::FaceNormals)) {
        EXPECT_EQ(fx.doc.currentMesh()->faceNormals, fresh.faceNormals);
    }
    EXPECT_TRUE(fx.doc.isModified() || (c.command == CommandId::Undo && wasModified));
}

const std::vector<Attribute> kLocalMaxResults{Attribute::FeatureMarks, Attribute::FeatureLines,
                                              Attribute::RidgeDirections};

INSTANTIATE_TEST_SUITE_P(
    Commands, EveryEdit,
    ::testing::Values(
        EditCase{"Laplacian", CommandId::Shape, "Smoothing", {{"Animate flow", "0"}}},
        EditCase{"AnimatedImplicit", CommandId::Shape, "Smoothing",
                 {{"Method", "Laplacian Flow (implicit)"}, {"Iteration", "2"}}},
        EditCase{"Adaptive", CommandId::ShapeAdaptive, "", {}},
        EditCase{"Noise", CommandId::Noise, "", {}},
        EditCase{"Subdivision", CommandId::Subdivision, "", {}},
        EditCase{"Simplification", CommandId::Simplification, "", {}},
        EditCase{"Undo", CommandId::Undo, "", {}, {}, CommandId::Noise},
        EditCase{"LocalMaxPreSmoothed", CommandId::LocalMax, "Ridge Dialog", {{"(1) Pre-Smoothing", "Common"}},
                 kLocalMaxResults},
        EditCase{"LocalMaxAdaptivelyPreSmoothed", CommandId::LocalMax, "Ridge Dialog", {{"(1) Pre-Smoothing", "Adaptive"}},
                 kLocalMaxResults},
        EditCase{"LocalMaxRidgeEdgeSmoothing", CommandId::LocalMax, "Ridge Dialog", {{"(6) Ridge Edge Smoothing", "1"}, {"(5) Visualization", "Edge"}},
                 {Attribute::FeatureMarks, Attribute::FeatureLines}},
        EditCase{"FaceAnglePreSmoothed", CommandId::FaceAngle, "Angle", {{"Pre-smoothing for enhancing creases", "1"}},
                 {Attribute::FeatureLines, Attribute::CreaseLines}}),
    [](const auto& info) { return info.param.name; });

// The ridge lines found on a smoothed copy are shown on the mesh as it was;
// the curvature of the copy is not the mesh's.
TEST_F(DerivedData, CurvatureAfterPreSmoothedLocalMaxDescribesTheMeshShown)
{
    run(CommandId::LocalMax, {{"(1) Pre-Smoothing", "Common"}}, "Ridge Dialog");
    run(CommandId::CurvatureMax);
    EXPECT_EQ(fx.doc.currentMesh()->maxCurvature, freshMax());
}

// A save leaves positions re-normalised from the written values, a new geometry.
TEST_F(DerivedData, CurvatureAfterASaveDescribesTheGeometryNow)
{
    run(CommandId::Shape, {{"Iteration", "20"}, {"Animate flow", "0"}}, "Smoothing");
    run(CommandId::CurvatureMax);
    fx.files.saveNames.push_back(dir.file("smoothed.ply2"));
    run(CommandId::FileSaveAs);
    run(CommandId::CurvatureMax);
    EXPECT_EQ(fx.doc.currentMesh()->maxCurvature, freshMax());
}

TEST_F(DerivedData, UndoInACurvatureModeShowsTheRestoredMeshsCurvature)
{
    run(CommandId::Noise);
    run(CommandId::CurvatureMax);
    const DoubleArray noisy = fx.doc.currentMesh()->maxCurvature;
    run(CommandId::Undo);
    EXPECT_NE(fx.doc.currentMesh()->maxCurvature, noisy);
    EXPECT_EQ(fx.doc.currentMesh()->maxCurvature, freshMax());
}

TEST_F(DerivedData, OpenAndSaveClearTheModifiedState)
{
    run(CommandId::Noise);
    ASSERT_TRUE(fx.doc.isModified());
    fx.files.saveNames.push_back(dir.file("saved.ply2"));
    run(CommandId::FileSaveAs);
    EXPECT_FALSE(fx.doc.isModified());
    // Modified once more after the save, so that the opening below has a state to clear.
    run(CommandId::Noise);
    fx.files.openNames.push_back(dir.file("saved.ply2"));
    run(CommandId::FileOpen);
    EXPECT_FALSE(fx.doc.isModified());
}

TEST_F(DerivedData, ViewCommandsLeaveTheDocumentUnmodified)
{
    for (int id : {CommandId::FlatShading, CommandId::SmoothShading, CommandId::WireFrame, CommandId::CurvatureMean,
                   CommandId::EdgeCurvature, CommandId::Points, CommandId::LightingRed})
        run(id);
    EXPECT_FALSE(fx.doc.isModified());
}

// The arrays drawn from the mesh are kept between frames only while its
// change stamp stays: every command, editing or not, renews it.
TEST_F(DerivedData, EveryCommandRenewsTheChangeStamp)
{
    for (int id : {CommandId::Noise, CommandId::Shape, CommandId::FlatShading, CommandId::CurvatureMean,
                   CommandId::LightingRed}) {
        const std::uint64_t before = fx.doc.currentMesh()->changeStamp.value();
        run(id);
        EXPECT_NE(fx.doc.currentMesh()->changeStamp.value(), before) << id;
    }
}

} // namespace
