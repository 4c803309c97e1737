// The error modes against the mesh as opened, and the pick.
#include "app/core/MenuTree.h"
#include "render/PickRay.h"
#include "tests/app_core/DocumentFakes.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

// A generated mesh made the document's as Open makes a read one.
std::unique_ptr<TriangleMesh> opened(TriangleMesh mesh)
{
    // Brings the mesh to the document's own size: the sphere made with radius 1 is taken by the
    // pick tests to have radius 10.
    mesh.normalize();
    return std::make_unique<TriangleMesh>(std::move(mesh));
}

double largest(const std::vector<double>& values)
{
    // max_element returns end() for an empty list, which must not be dereferenced, so an empty
    // list counts as 0, the same as a list of zeros.
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

class ErrorModes : public ::testing::Test {
protected:
    DocumentFixture fx;

    // The adopted mesh becomes the reference that later errors are measured against.
    void SetUp() override { fx.doc.adoptMesh(opened(makeIcosphere(1.0, 2))); }

    // The histogram the error command's redraw handed over.
    std::vector<double> show(int command)
    {
        // Emptied first so that the count below covers this command's redraw alone. A mesh that
        // cannot be measured still hands over one list, an empty one.
        fx.histogram.shown.clear();
        fx.doc.runCommand(command);
        EXPECT_EQ(fx.histogram.shown.size(), 1u);
        // The expectation above does not stop the test, so back() needs its own guard.
        return fx.histogram.shown.empty() ? std::vector<double>{} : fx.histogram.shown.back();
    }
};

TEST_F(ErrorModes, RightAfterOpeningEveryErrorIsZero)
{
    const std::vector<double> vertexErrors = show(CommandId::ShowVertexError);
    EXPECT_EQ(fx.doc.displayMode(), DisplayMode::VertexError);
    EXPECT_EQ(vertexErrors, std::vector<double>(fx.doc.currentMesh()->vertexCount, 0.0));
    const std::vector<double> faceErrors = show(CommandId::ShowFaceError);
    EXPECT_EQ(fx.doc.displayMode(), DisplayMode::FaceError);
    EXPECT_EQ(faceErrors, std::vector<double>(fx.doc.currentMesh()->faceCount, 0.0));
    EXPECT_TRUE(fx.dialogs.statuses.empty());
}

TEST_F(ErrorModes, NoiseShowsAndUndoTakesBackTheErrors)
{
    fx.doc.runCommand(CommandId::Noise);
    EXPECT_GT(largest(show(CommandId::ShowVertexError)), 0.0);
    EXPECT_GT(largest(show(CommandId::ShowFaceError)), 0.0);
    fx.doc.runCommand(CommandId::Undo);  // redraws in mode 29: measured again
    // show() is not used here, so back() is what the undo's own redraw appended. Without that
    // append it would still be the noisy list, with a largest value above 0.
    EXPECT_EQ(largest(fx.histogram.shown.back()), 0.0);
    EXPECT_EQ(largest(show(CommandId::ShowVertexError)), 0.0);
}

// Subdivision changes the counts: nothing is measured, the scene says so and
// the mode draws flat shading; Undo brings back a mesh the ideal fits.
TEST_F(ErrorModes, AfterSubdivisionNothingIsMeasuredUntilUndo)
{
    fx.doc.runCommand(CommandId::Subdivision);
    EXPECT_TRUE(show(CommandId::ShowVertexError).empty());
    EXPECT_TRUE(fx.doc.errors().vertexErrors.empty());
    ASSERT_EQ(fx.dialogs.statuses.size(), 1u);
    EXPECT_NE(fx.dialogs.statuses[0].find("vertex or face count"), std::string::npos);
    EXPECT_TRUE(show(CommandId::ShowFaceError).empty());
    // show() clears the histograms but not the statuses, so the second unmeasured mode brings the
    // count from 1 to 2.
    EXPECT_EQ(fx.dialogs.statuses.size(), 2u);

    fx.doc.runCommand(CommandId::Undo);
    // No error command runs after the undo: its redraw in the face error mode has to fill these
    // again.
    EXPECT_EQ(fx.doc.errors().faceErrors, std::vector<float>(fx.doc.currentMesh()->faceCount, 0.0f));
}

TEST_F(ErrorModes, OpeningAnotherMeshMakesItTheIdeal)
{
    fx.doc.runCommand(CommandId::Noise);
    fx.doc.adoptMesh(opened(makeTorus(2.0, 0.5, 12, 8)));
    // adoptMesh replaced the reference; measured against the earlier sphere, the torus would not
    // give one zero per vertex.
    EXPECT_EQ(show(CommandId::ShowVertexError), std::vector<double>(fx.doc.currentMesh()->vertexCount, 0.0));
}

TEST(ErrorModesWithoutMesh, OnlySetTheMode)
{
    DocumentFixture fx;
    EXPECT_TRUE(fx.doc.runCommand(CommandId::ShowVertexError));
    EXPECT_EQ(fx.doc.displayMode(), DisplayMode::VertexError);
    EXPECT_TRUE(fx.histogram.shown.empty());
    EXPECT_TRUE(fx.doc.hasCommand(CommandId::ShowFaceError));
}

class Pick : public ::testing::Test {
protected:
    DocumentFixture fx;

    void SetUp() override { fx.doc.adoptMesh(opened(makeIcosphere(1.0, 3))); }

    // Picks through a pixel of a 640 by 480 window, whose centre is (320, 240). Returns the face
    // index, or -1 when the ray misses.
    int pickPixel(int x, int y)
    {
        const PickRay ray = computePickRay(fx.view.cam, {640, 480, x, y});
        return fx.doc.pick(ray.origin, ray.direction);
    }
};

TEST_F(Pick, TheWindowCentrePicksTheFrontFaceAndShowsItsRegion)
{
    const int redraws = fx.view.redraws;
    const int face = pickPixel(320, 240);
    ASSERT_GE(face, 0);
    const TriangleMesh& m = *fx.doc.currentMesh();
    // The line of sight meets the sphere (radius 10) at 10 units from the
    // centre towards the eye.
    const Vec3d towardsEye = normalized(fx.view.cam.eye - fx.view.cam.center);
    // A cosine above 0.99 keeps the centroid within about 8 degrees of the line of sight.
    EXPECT_GT(dot(normalized(m.faceCentroid(face)), towardsEye), 0.99);
    EXPECT_EQ(fx.doc.displayMode(), DisplayMode::PickRegion);
    EXPECT_EQ(fx.view.redraws, redraws + 1);
    ASSERT_TRUE(m.pickRecord.has_value());
    EXPECT_EQ((*m.pickRecord)[0], (IntPair{-1, face}));
    ASSERT_EQ(m.regionLabels.size(), static_cast<std::size_t>(m.faceCount));
    EXPECT_EQ(m.regionLabels[face], 0);
    // Together with the line before, this leaves label 0 to the picked face alone.
    EXPECT_EQ(std::count(m.regionLabels.begin(), m.regionLabels.end(), 0), 1);
    EXPECT_GT(std::count(m.regionLabels.begin(), m.regionLabels.end(), 1), 0);
}

TEST_F(Pick, AMissChangesNothing)
{
    // A mode other than the pick's is set first, so that a wrong switch would show.
    fx.doc.runCommand(CommandId::Points);
    const int redraws = fx.view.redraws;
    EXPECT_EQ(pickPixel(2, 2), -1);
    EXPECT_EQ(fx.doc.displayMode(), DisplayMode::Points);
    EXPECT_EQ(fx.view.redraws, redraws);
    EXPECT_FALSE(fx.doc.currentMesh()->pickRecord.has_value());
    EXPECT_TRUE(fx.doc.currentMesh()->regionLabels.empty());
}

// After an edit the stored face normals may be those of the old geometry
// (the wire frame's redraw computes none); the pick takes fresh ones.
TEST_F(Pick, UsesTheNormalsOfTheCurrentGeometry)
{
    fx.doc.runCommand(CommandId::Noise);
    fx.doc.runCommand(CommandId::WireFrame);
    // The undo has to run in the wire frame mode: a redraw that computes normals would refresh
    // them before the pick and hide a stale read.
    fx.doc.runCommand(CommandId::Undo);
    const TriangleMesh& m = *fx.doc.currentMesh();
    const int face = pickPixel(320, 240);
    EXPECT_TRUE(m.isCurrent(Attribute::FaceNormals));
    ASSERT_GE(face, 0);
    EXPECT_GT(dot(static_cast<Vec3d>(m.faceNormals[face]), normalized(fx.view.cam.eye)), 0.9);
}

TEST(PickWithoutMesh, DoesNothing)
{
    DocumentFixture fx;
    EXPECT_EQ(fx.doc.pick({0, 0, 50}, {0, 0, -1}), -1);
    EXPECT_EQ(fx.view.redraws, 0);
}

} // namespace
