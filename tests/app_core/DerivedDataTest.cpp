// Data computed from the geometry never outlive it: every command that moves
// vertices or changes faces leaves nothing of the old geometry for the next
// consumer, and marks the document modified.
#include "app/core/MenuTree.h"
#include "curvature/Curvature.h"
#include "tests/app_core/DocumentFakes.h"
#include "tests/app_core/TempFiles.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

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
        fx.files.openNames.push_back(dir.writeMesh("bumpy.ply2", bumpy));
        ASSERT_TRUE(fx.doc.runCommand(CommandId::FileOpen));
    }

    void run(int id, FieldAssignments edits = {}, const std::string& title = "")
    {
        fx.run(id, std::move(edits), title);
    }

    std::vector<double> shownMean()
    {
        fx.histogram.shown.clear();
        run(CommandId::CurvatureMean);
        EXPECT_EQ(fx.histogram.shown.size(), 1u);
        return fx.histogram.shown.empty() ? std::vector<double>{} : fx.histogram.shown.back();
    }

    // Curvature as computed afresh from the document's geometry now.
    DoubleArray freshMax() const
    {
        TriangleMesh copy = *fx.doc.mesh;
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
    EXPECT_EQ(fx.doc.mesh->maxCurvature, freshMax());
}

TEST_F(DerivedData, CurvatureAfterUndoDescribesTheRestoredMesh)
{
    const std::vector<double> original = shownMean();
    run(CommandId::Shape, {{"Iteration", "20"}, {"Animate flow", "0"}}, "Smoothing");
    const std::vector<double> smoothed = shownMean();
    EXPECT_NE(smoothed, original);
    run(CommandId::FlatShading);
    run(CommandId::Undo);
    EXPECT_EQ(shownMean(), original);
}

struct EditCase {
    const char* name;
    int command;
    const char* title;
    FieldAssignments edits;
};

class EveryEdit : public DerivedData, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EveryEdit, ReleasesWhatTheOldGeometryHadAndMarksTheDocumentModified)
{
    run(CommandId::CurvatureMax);
    run(CommandId::EdgeCurvature);
    TriangleMesh& m = *fx.doc.mesh;
    m.ridgeMark.assign(m.vertexCount, 1);
    m.ridgeLines.resize(m.vertexCount);
    run(CommandId::Silhouette);  // strokes and their mask
    ASSERT_GT(m.strokeCount, 0);
    m.regionLabels.assign(m.faceCount, 0);
    run(CommandId::ShowVertexError);
    run(CommandId::ShowFaceError);
    ASSERT_EQ(fx.doc.errorMeter.vertexErrors.size(), static_cast<std::size_t>(m.vertexCount));
    ASSERT_EQ(fx.doc.errorMeter.faceErrors.size(), static_cast<std::size_t>(m.faceCount));
    run(CommandId::Points);  // a mode that recomputes nothing
    ASSERT_FALSE(fx.doc.isModified());

    run(GetParam().command, GetParam().edits, GetParam().title);
    const TriangleMesh& edited = *fx.doc.mesh;
    EXPECT_TRUE(edited.maxCurvature.empty());
    EXPECT_TRUE(edited.maxDirection.empty());
    EXPECT_TRUE(edited.edgeCurvature.empty());
    EXPECT_TRUE(edited.ridgeMark.empty());
    EXPECT_TRUE(edited.ridgeLines.empty());
    EXPECT_TRUE(edited.strokeMask.empty());
    EXPECT_EQ(edited.strokeCount, 0);
    EXPECT_TRUE(edited.strokeSeeds.empty());
    EXPECT_TRUE(edited.maxStrokes.empty());
    EXPECT_TRUE(edited.minStrokes.empty());
    EXPECT_TRUE(edited.regionLabels.empty());
    EXPECT_TRUE(fx.doc.errorMeter.vertexErrors.empty());
    EXPECT_TRUE(fx.doc.errorMeter.faceErrors.empty());
    EXPECT_TRUE(fx.doc.isModified());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, EveryEdit,
    ::testing::Values(EditCase{"Laplacian", CommandId::Shape, "Smoothing", {{"Animate flow", "0"}}},
                      EditCase{"AnimatedImplicit", CommandId::Shape, "Smoothing",
                               {{"Method", "Laplacian Flow (implicit)"}, {"Iteration", "2"}}},
                      EditCase{"Noise", CommandId::Noise, "", {}},
                      EditCase{"Subdivision", CommandId::Subdivision, "", {}},
                      EditCase{"Simplification", CommandId::Simplification, "", {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(DerivedData, UndoInACurvatureModeShowsTheRestoredMeshsCurvature)
{
    run(CommandId::Noise);
    run(CommandId::CurvatureMax);
    const DoubleArray noisy = fx.doc.mesh->maxCurvature;
    run(CommandId::Undo);
    EXPECT_NE(fx.doc.mesh->maxCurvature, noisy);
    EXPECT_EQ(fx.doc.mesh->maxCurvature, freshMax());
}

TEST_F(DerivedData, OpenAndSaveClearTheModifiedState)
{
    run(CommandId::Noise);
    ASSERT_TRUE(fx.doc.isModified());
    fx.files.saveNames.push_back(dir.file("saved.ply2"));
    run(CommandId::FileSaveAs);
    EXPECT_FALSE(fx.doc.isModified());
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
        const std::uint64_t before = fx.doc.mesh->changeStamp.value();
        run(id);
        EXPECT_NE(fx.doc.mesh->changeStamp.value(), before) << id;
    }
}

} // namespace
