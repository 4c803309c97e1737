// A pick from the pixel under a face to what the view shows of it.
#include "analysis/PickFace.h"
#include "analysis/PickRegion.h"
#include "render/PickRay.h"
#include "render/PickRegionDrawing.h"
#include "render/SurfaceDrawing.h"
#include "tests/render/GlFixture.h"

namespace polyfold::testing {
namespace {

// Takes a pick through its whole chain: the centroid of a face becomes a pixel, the pixel a ray,
// and the face found along the ray is recorded in the mesh for the drawings to show.
class PickDrawing : public GlFixture {
protected:
    // A double-click at the pixel showing the centroid of `face`.
    int pickAt(TriangleMesh& mesh, int face)
    {
        const std::array<int, 2> at = screenOf(centroid(mesh, face));
        const PickRay ray = computePickRay(camera, {width, height, at[0], at[1]});
        mesh.computeFaceNormals();
        const int picked = pickFace(mesh, ray.origin, ray.direction);
        // A negative face means the ray met nothing; the mesh then keeps whatever pick record it
        // had.
        if (picked >= 0) recordPick(mesh, picked);
        return picked;
    }
};

TEST_F(PickDrawing, AfterAPickFlatShadingMarksThePickedCornersRed)
{
    TriangleMesh grid = normalizedGrid();
    ASSERT_EQ(pickAt(grid, 12), 12);
    renderFrame([&] { EXPECT_TRUE(drawFlatShaded(grid)); });
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(near(closestAround(grid.vertices[grid.faces[12][k]], red), red, 40)) << k;
    EXPECT_TRUE(isLit(pixelOf(centroid(grid, 12))));
}

TEST_F(PickDrawing, TheRegionShowsThePickedFaceRedAndItsRingsGreenAndBlue)
{
    TriangleMesh grid = normalizedGrid();
    const int picked = pickAt(grid, 12);
    ASSERT_EQ(picked, 12);
    growPickRegion(grid, picked, 0.5);
    renderFrame([&] { EXPECT_TRUE(drawPickRegion(grid)); });
    EXPECT_TRUE(near(pixelOf(centroid(grid, picked)), red));
    // Face 12 needs a neighbour across all three edges here, because centroid would index the
    // faces with -1 at a boundary.
    for (int g : grid.faceNeighbours[picked]) EXPECT_TRUE(near(pixelOf(centroid(grid, g)), green)) << g;
    int blueFaces = 0;
    for (int f = 0; f < grid.faceCount; ++f) {
        if (grid.regionLabels[f] != 2) continue;
        ++blueFaces;
        EXPECT_TRUE(near(pixelOf(centroid(grid, f)), blue)) << f;
    }
    // Without this count the loop above would also pass when no face has label 2.
    EXPECT_GT(blueFaces, 0);
}

} // namespace
} // namespace polyfold::testing
