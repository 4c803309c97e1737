/*
 * Draws small grids in each surface mode and checks the colours at projected centroids, edge
 * midpoints and vertices. Most tests build a fresh grid, change the arrays that matter to the
 * mode, render, and look up pixels in the frame just drawn. The last suite damages one array per
 * case and expects the drawing to refuse. Solid fills are compared closely, while lines and corner
 * marks are searched for in a 3 x 3 neighbourhood with a wider tolerance.
 */
#include "render/SurfaceDrawing.h"
#include "tests/render/GlFixture.h"
#include "tests/support/MeshGenerators.h"

namespace polyfold::testing {
namespace {

using SurfaceDrawing = GlFixture;

// The other tests read white as "nothing drawn here", which rests on this clear colour.
TEST_F(SurfaceDrawing, EmptyFrameIsTheWhiteClearColour)
{
    renderFrame([] {});
    EXPECT_TRUE(near(pixelAt(0, 0), white));
    EXPECT_TRUE(near(pixelAt(width / 2, height / 2), white));
}

// On a flat grid the vertex normals equal the face normals, so both shadings must give the same
// colour within the default 4 levels. The flat colour is copied out first because the second
// renderFrame replaces the pixels.
TEST_F(SurfaceDrawing, FlatAndSmoothShadingLightAFlatGridAlike)
{
    const TriangleMesh grid = normalizedGrid();
    renderFrame([&] { EXPECT_TRUE(drawFlatShaded(grid)); });
    const Pixel flat = pixelOf(centroid(grid, 12));
    EXPECT_TRUE(isLit(flat)) << flat.r << " " << flat.g << " " << flat.b;
    EXPECT_TRUE(near(pixelAt(0, 0), white));
    renderFrame([&] { EXPECT_TRUE(drawSmoothShaded(grid)); });
    EXPECT_TRUE(near(pixelOf(centroid(grid, 12)), flat));
}

TEST_F(SurfaceDrawing, FlatShadingMarksThePickedFaceCornersInRed)
{
    TriangleMesh grid = normalizedGrid();
    renderFrame([&] { drawFlatShaded(grid); });
    const Vec3f corner = grid.vertices[grid.faces[12][0]];
    // The frame without a pick record shows that the red found below comes from the record and not
    // from the shading.
    EXPECT_FALSE(near(closestAround(corner, red), red, 40));

    grid.pickRecord.emplace();
    grid.pickRecord->append(-1, 12);
    renderFrame([&] { drawFlatShaded(grid); });
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(near(closestAround(grid.vertices[grid.faces[12][k]], red), red, 40));
}

// The flat-shading arrays are kept between frames until the mesh is marked
// changed: moving vertices behind its back redraws the old picture, a
// geometry edit the new one.
TEST_F(SurfaceDrawing, FlatShadingArraysLastUntilTheMeshChanges)
{
    TriangleMesh grid = normalizedGrid();
    // Kept as a fixed point in space: it stays where face 0 was first drawn while the vertices
    // move.
    const Vec3f nearCorner = centroid(grid, 0);
    renderFrame([&] { drawFlatShaded(grid); });
    ASSERT_TRUE(isLit(pixelOf(nearCorner)));

    // Halving all positions shrinks the grid from 20 units to 10 and leaves the directions of the
    // normals as they were, so the stored normals still fit and only the place of the surface
    // changes.
    for (Vec3f& p : grid.vertices) p = p * 0.5f;
    renderFrame([&] { drawFlatShaded(grid); });
    EXPECT_TRUE(isLit(pixelOf(nearCorner))) << "rebuilt without a change mark";

    grid.geometryChanged();
    renderFrame([&] { drawFlatShaded(grid); });
    // The old place is now bare, and the centroid taken anew from the halved vertices lies on the
    // surface.
    EXPECT_TRUE(near(pixelOf(nearCorner), white));
    EXPECT_TRUE(isLit(pixelOf(centroid(grid, 0))));
}

TEST_F(SurfaceDrawing, DeletedFacesAreSkipped)
{
    TriangleMesh grid = normalizedGrid();
    // Taken before the deletion, since centroid would index the vertices with -1 afterwards.
    const Vec3f deletedCentre = centroid(grid, 12);
    grid.faces[12] = {-1, -1, -1};
    renderFrame([&] { drawFlatShaded(grid); });
    EXPECT_TRUE(near(pixelOf(deletedCentre), white));
    EXPECT_TRUE(isLit(pixelOf(centroid(grid, 13))));
}

TEST_F(SurfaceDrawing, WireFrameDrawsBlackEdgesOverWhite)
{
    const TriangleMesh grid = normalizedGrid();
    renderFrame([&] { EXPECT_TRUE(drawWireFrame(grid, camera)); });
    EXPECT_TRUE(near(pixelOf(centroid(grid, 12)), white));
    // Interior edge between vertices 6 and 7 (row 1, columns 1 and 2).
    EXPECT_TRUE(near(closestAround(midpoint(grid, 6, 7), black), black, 60));
}

// A boundary edge belongs to one face only, so a drawing that left it to the face on the other
// side would lose it.
TEST_F(SurfaceDrawing, WireFrameDrawsEveryBoundaryEdgeOfAnOpenGrid)
{
    const TriangleMesh grid = normalizedGrid();
    renderFrame([&] { drawWireFrame(grid, camera); });
    int boundaryEdges = 0;
    for (int f = 0; f < grid.faceCount; ++f)
        for (int k = 0; k < 3; ++k) {
            if (grid.faceNeighbours[f][k] >= 0) continue;
            ++boundaryEdges;
            // Edge k runs from corner k to the next one, wrapping round: edge 2 joins corners 2
            // and 0.
            const Vec3f m = midpoint(grid, grid.faces[f][k], grid.faces[f][(k + 1) % 3]);
            EXPECT_TRUE(near(closestAround(m, black), black, 60)) << "face " << f << " edge " << k;
        }
    // Four sides of four squares give 16 edges; the count also keeps the loop from passing without
    // a check.
    EXPECT_EQ(boundaryEdges, 16);
}

TEST_F(SurfaceDrawing, PointsDrawEveryVertexSlotInBrown)
{
    TriangleMesh grid = normalizedGrid();
    grid.vertices.push_back({3.0f, 2.0f, 1.0f});  // an unused slot
    // The count and the normals grow with the positions, so the arrays still agree in size and the
    // drawing is not refused.
    ++grid.vertexCount;
    grid.vertexNormals.push_back({0.0f, 0.0f, 1.0f});
    renderFrame([&] { EXPECT_TRUE(drawPoints(grid)); });
    const Pixel brown = toPixel(0.4, 0.2, 0.2);
    EXPECT_TRUE(near(pixelOf(grid.vertices[6]), brown));
    EXPECT_TRUE(near(pixelOf(grid.vertices.back()), brown));
    EXPECT_TRUE(near(pixelOf(centroid(grid, 12)), white));
}

TEST_F(SurfaceDrawing, BoundaryModeMarksKindsAndBoundaryEdges)
{
    TriangleMesh grid = normalizedGrid();
    grid.vertices.push_back({3.0f, 2.0f, 1.0f});  // isolated, so non-manifold
    ++grid.vertexCount;
    grid.vertexKind.push_back(VertexKind::NonManifold);
    renderFrame([&] { EXPECT_TRUE(drawBoundaryAndNonManifold(grid)); });
    EXPECT_TRUE(near(pixelOf(grid.vertices.back()), red));
    // The midpoint is used because the ends of the edge carry the cyan marks of boundary vertices.
    EXPECT_TRUE(near(closestAround(midpoint(grid, 0, 1), blue), blue, 40));
    EXPECT_TRUE(near(pixelOf(grid.vertices[6]), white));  // interior vertex: nothing
    EXPECT_TRUE(near(pixelOf(centroid(grid, 12)), white));  // no surface
}

TEST_F(SurfaceDrawing, BoundaryVerticesAreCyan)
{
    TriangleMesh grid = normalizedGrid();
    // With no negative neighbour left, no edge counts as a boundary and no blue line can cover the
    // vertex. The vertex kinds stay as they were, so vertex 2 is still marked.
    std::fill(grid.faceNeighbours.begin(), grid.faceNeighbours.end(), std::array<int, 3>{0, 0, 0});  // no lines
    renderFrame([&] { drawBoundaryAndNonManifold(grid); });
    EXPECT_TRUE(near(pixelOf(grid.vertices[2]), Pixel{0, 255, 255}));
}

// Each operation reads some array; absent or sized for another mesh it draws
// nothing and says so.
struct MissingData {
    // Becomes part of the test name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::function<void(TriangleMesh&)> spoil;
    std::function<bool(const TriangleMesh&, const ViewCamera&)> draw;
};

class SurfaceMissingData : public GlFixture, public ::testing::WithParamInterface<MissingData> {};

TEST_P(SurfaceMissingData, DrawsNothingAndReportsFalse)
{
    TriangleMesh grid = normalizedGrid();
    GetParam().spoil(grid);
    renderFrame([&] { EXPECT_FALSE(GetParam().draw(grid, camera)); });
    // The point comes from a fresh grid because the damaged one may have lost vertices.
    EXPECT_TRUE(near(pixelOf(centroid(normalizedGrid(), 12)), white));
}

// Each case clears an array or shortens it by one entry while the mesh counts stay the same:
// pointsShortSlots leaves 24 positions for a vertex count of 25.
INSTANTIATE_TEST_SUITE_P(
    Operations, SurfaceMissingData,
    ::testing::Values(
        MissingData{"smoothNoNormals", [](TriangleMesh& m) { m.vertexNormals.clear(); },
                    [](const TriangleMesh& m, const ViewCamera&) { return drawSmoothShaded(m); }},
        MissingData{"flatShortNormals", [](TriangleMesh& m) { m.faceNormals.pop_back(); },
                    [](const TriangleMesh& m, const ViewCamera&) { return drawFlatShaded(m); }},
        MissingData{"wireNoNeighbours", [](TriangleMesh& m) { m.faceNeighbours.clear(); },
                    [](const TriangleMesh& m, const ViewCamera& c) { return drawWireFrame(m, c); }},
        MissingData{"pointsShortSlots", [](TriangleMesh& m) { m.vertices.pop_back(); },
                    [](const TriangleMesh& m, const ViewCamera&) { return drawPoints(m); }},
        MissingData{"boundaryNoKinds", [](TriangleMesh& m) { m.vertexKind.clear(); },
                    [](const TriangleMesh& m, const ViewCamera&) { return drawBoundaryAndNonManifold(m); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace polyfold::testing
