/*
 * Draws curvature colours, directions, feature lines, strokes and pick regions over one small flat
 * grid and reads single pixels back to check them. A test fills the mesh arrays its operation
 * reads, draws inside renderFrame, then samples the frame at a projected vertex, face centroid or
 * edge midpoint. The grid has 5 by 5 vertices numbered row by row, so vertex 12 is the middle one.
 * The parameterized suite at the end covers refusal: with absent or wrongly sized arrays an
 * operation returns false and the frame stays white.
 */
#include "render/ColorMapDrawing.h"
#include "render/OverlayDrawing.h"
#include "render/PenAndInkDrawing.h"
#include "render/PickRegionDrawing.h"
#include "tests/render/GlFixture.h"

namespace polyfold::testing {
namespace {

using OverlayDrawing = GlFixture;

// The field is the x coordinate, so vertex 12 holds exactly the mean and must get the colour of
// score 0: yellow-green on the colour ramp, mid grey on the grey one.
TEST_F(OverlayDrawing, VertexColourMapShowsTheMeanAsYellowGreen)
{
    const TriangleMesh grid = normalizedGrid();
    std::vector<float> x;
    for (const Vec3f& p : grid.vertices) x.push_back(p.x);  // symmetric: mean 0 at the middle column
    renderFrame([&] { EXPECT_TRUE(drawVertexColorMap(grid, x, {})); });
    EXPECT_TRUE(near(pixelOf(grid.vertices[12]), toPixel(0.5, 1, 0), 6));
    renderFrame([&] { EXPECT_TRUE(drawVertexColorMap(grid, x, {.grayScale = true})); });
    EXPECT_TRUE(near(pixelOf(grid.vertices[12]), toPixel(0.5, 0.5, 0.5), 6));
}

// A constant field has no spread to divide by when values are turned into scores. Black marks that
// case and is distinct from the yellow-green of an ordinary mean value.
TEST_F(OverlayDrawing, ConstantFieldIsBlack)
{
    const TriangleMesh grid = normalizedGrid();
    const std::vector<float> constant(grid.vertexCount, 2.5f);
    renderFrame([&] { drawVertexColorMap(grid, constant, {}); });
    EXPECT_TRUE(near(pixelOf(centroid(grid, 12)), black));
}

TEST_F(OverlayDrawing, FaceColourMapGivesEachFaceOneColour)
{
    const TriangleMesh grid = normalizedGrid();
    // Two values, scores -1.5 and +1.5: blue and magenta.
    std::vector<float> values(grid.faceCount);
    // Even faces hold 1 and odd faces 3, so the mean is 2 and both values lie equally far from it.
    // Face 12 is thus on the low side and face 13 on the high side.
    for (int f = 0; f < grid.faceCount; ++f) values[f] = f % 2 == 0 ? 1.0f : 3.0f;
    renderFrame([&] { EXPECT_TRUE(drawFaceColorMap(grid, values, {})); });
    EXPECT_TRUE(near(pixelOf(centroid(grid, 12)), blue));
    EXPECT_TRUE(near(pixelOf(centroid(grid, 13)), Pixel{255, 0, 255}));
}

TEST_F(OverlayDrawing, EdgeColourMapDrawsEdgesOverWhite)
{
    TriangleMesh grid = normalizedGrid();
    grid.edgeCurvature.assign(grid.faceCount, {1.0, 1.0, 1.0});
    // One face differs from the rest so that the field has some spread; a constant field would not
    // exercise the ramp.
    grid.edgeCurvature[0] = {3.0, 3.0, 3.0};
    renderFrame([&] { EXPECT_TRUE(drawEdgeColorMap(grid)); });
    EXPECT_TRUE(near(pixelOf(centroid(grid, 12)), white));
    for (int f = 0; f < grid.faceCount; ++f)
        for (int k = 0; k < 3; ++k)
            if (grid.faceNeighbours[f][k] < 0) {
                // Edge k runs from corner k to corner k + 1, wrapping from 2 to 0, and a negative
                // neighbour means that no face lies across it. The midpoint is therefore on the
                // rim of the sheet.
                const Vec3f m = midpoint(grid, grid.faces[f][k], grid.faces[f][(k + 1) % 3]);
                // The edge colour depends on the ramp, so the check only asks that the darkest
                // pixel near the midpoint is clearly not white.
                EXPECT_FALSE(near(closestAround(m, black), white, 60)) << "boundary edge of face " << f;
            }
}

// Vertex 6 lies on the horizontal and on the vertical direction line alike, so its pixel tells
// which family was drawn. The centroid of face 12 lies off the lines and shows the plain backdrop,
// which is darker in grey mode (0.85 instead of 0.9).
TEST_F(OverlayDrawing, PrincipalDirectionsAreRedAndBlueOverGrey)
{
    TriangleMesh grid = normalizedGrid();
    grid.maxDirection.assign(grid.vertexCount, {1, 0, 0});
    grid.minDirection.assign(grid.vertexCount, {0, 1, 0});
    renderFrame([&] { EXPECT_TRUE(drawPrincipalDirections(grid, {.showMaximum = true})); });
    EXPECT_TRUE(near(pixelOf(grid.vertices[6]), red));
    EXPECT_TRUE(near(pixelOf(centroid(grid, 12)), toPixel(0.9, 0.9, 0.9)));

    renderFrame([&] { EXPECT_TRUE(drawPrincipalDirections(grid, {.showMinimum = true})); });
    EXPECT_TRUE(near(pixelOf(grid.vertices[6]), blue));

    renderFrame([&] { drawPrincipalDirections(grid, {.showMaximum = true, .grayScale = true}); });
    EXPECT_TRUE(near(pixelOf(grid.vertices[6]), black));
    EXPECT_TRUE(near(pixelOf(centroid(grid, 12)), toPixel(0.85, 0.85, 0.85)));
}

TEST_F(OverlayDrawing, TensorLinesTakeTheRampColourOfTheirVertex)
{
    TriangleMesh grid = normalizedGrid();
    grid.maxDirection.assign(grid.vertexCount, {1, 0, 0});
    grid.maxCurvature.assign(grid.vertexCount, 1.0);
    grid.maxCurvature[0] = 0.0;
    // The sum is 23 * 1 + 0 + 2 = 25 over 25 vertices, so the two changed corners add spread
    // without moving the mean away from the value at vertex 12.
    grid.maxCurvature[24] = 2.0;  // mean 1: the middle vertex scores 0
    renderFrame([&] { EXPECT_TRUE(drawTensorLines(grid, {.showMaximum = true})); });
    EXPECT_TRUE(near(pixelOf(grid.vertices[12]), toPixel(0.5, 1, 0), 6));
    EXPECT_TRUE(near(pixelOf(centroid(grid, 12)), toPixel(0.9, 0.9, 0.9)));
}

// Marks are per-vertex flags, with ridges shown red and ravines blue. Points need no directions,
// so ridgeDirection stays empty here, unlike in the glyph test below.
TEST_F(OverlayDrawing, RidgeAndRavinePointsOverALitBackdrop)
{
    TriangleMesh grid = normalizedGrid();
    grid.ridgeMark.assign(grid.vertexCount, 0);
    grid.ravineMark.assign(grid.vertexCount, 0);
    grid.ridgeMark[6] = 1;
    grid.ravineMark[8] = 1;
    renderFrame([&] { EXPECT_TRUE(drawRidgeVertices(grid, camera, {.pointsOnly = true})); });
    EXPECT_TRUE(near(pixelOf(grid.vertices[6]), red));
    EXPECT_TRUE(near(pixelOf(grid.vertices[8]), blue));
    EXPECT_TRUE(isLit(pixelOf(centroid(grid, 12))));
}

TEST_F(OverlayDrawing, RidgeGlyphsAreFlatColouredEllipsoids)
{
    TriangleMesh grid = normalizedGrid();
    grid.ridgeMark.assign(grid.vertexCount, 0);
    grid.ravineMark.assign(grid.vertexCount, 0);
    grid.ridgeMark[12] = 1;
    grid.ridgeDirection.assign(grid.vertexCount, {1, 0, 0});
    camera.fieldOfView = 1.0f;  // the glyph is 0.2 long: zoom in on the middle vertex
    renderFrame([&] { EXPECT_TRUE(drawRidgeVertices(grid, camera, {.pointsOnly = false})); });
    EXPECT_TRUE(near(pixelOf(grid.vertices[12]), red));
    // The glyph reaches 0.1 to either side along the ridge direction x, so an offset of 0.07 is
    // still inside it. The next check goes 0.1 across that direction, where the lit surface must
    // show again.
    EXPECT_TRUE(near(pixelOf(grid.vertices[12] + Vec3f{0.07f, 0, 0}), red));
    EXPECT_TRUE(isLit(pixelOf(grid.vertices[12] + Vec3f{0, 0.1f, 0})));
    // Glyphs without directions cannot be drawn.
    grid.ridgeDirection.clear();
    renderFrame([&] { EXPECT_FALSE(drawRidgeVertices(grid, camera, {.pointsOnly = false})); });
}

TEST_F(OverlayDrawing, LineGraphEdgesAreDrawnOverGreyOrShaded)
{
    TriangleMesh grid = normalizedGrid();
    grid.ridgeLines.assign(grid.vertexCount, {});
    grid.ravineLines.assign(grid.vertexCount, {});
    // Each link is stored at both of its ends, as the line graph expects for an undirected edge.
    grid.ridgeLines[6].append(7, 0);
    grid.ridgeLines[7].append(6, 0);
    grid.ravineLines[16].append(17, 0);
    grid.ravineLines[17].append(16, 0);
    grid.ridgeLines[12].append(12, 0);  // a loop is never drawn
    renderFrame([&] { EXPECT_TRUE(drawLineGraphs(grid, camera, {})); });
    EXPECT_TRUE(near(closestAround(midpoint(grid, 6, 7), red), red, 40));
    EXPECT_TRUE(near(closestAround(midpoint(grid, 16, 17), blue), blue, 40));
    // Face 12 has a corner at the looped vertex 12, and its centroid must keep the plain backdrop
    // grey.
    EXPECT_TRUE(near(pixelOf(centroid(grid, 12)), toPixel(0.9, 0.9, 0.9)));

    renderFrame([&] { drawLineGraphs(grid, camera, {.grayScale = true}); });
    // Grey mode turns the blue ravine line black and darkens the backdrop from 0.9 to 0.7.
    EXPECT_TRUE(near(closestAround(midpoint(grid, 16, 17), black), black, 40));
    EXPECT_TRUE(near(pixelOf(centroid(grid, 12)), toPixel(0.7, 0.7, 0.7)));

    renderFrame([&] { drawLineGraphs(grid, camera, {.shadedSurface = true}); });
    EXPECT_TRUE(isLit(pixelOf(centroid(grid, 12))));
}

TEST_F(OverlayDrawing, PickRegionColoursByLabel)
{
    TriangleMesh grid = normalizedGrid();
    // Label -1 means outside the region. Such faces keep the ordinary lit surface, as face 20
    // shows below, while labels 0, 1 and 2 select red, green and blue.
    grid.regionLabels.assign(grid.faceCount, -1);
    grid.regionLabels[12] = 0;
    grid.regionLabels[13] = 1;
    grid.regionLabels[14] = 2;
    renderFrame([&] { EXPECT_TRUE(drawPickRegion(grid)); });
    EXPECT_TRUE(near(pixelOf(centroid(grid, 12)), red));
    EXPECT_TRUE(near(pixelOf(centroid(grid, 13)), green));
    EXPECT_TRUE(near(pixelOf(centroid(grid, 14)), blue));
    EXPECT_TRUE(isLit(pixelOf(centroid(grid, 20))));
}

// A straight stroke across the middle row of squares: samples at x = -7.5,
// -5, ... 5 on y = -2.5, each given as the barycentric point of the face it
// lies on.
std::vector<StrokeSample> straightStroke(const TriangleMesh& grid)
{
    std::vector<StrokeSample> samples;
    for (int j = 0; j < 6; ++j) {
        const Vec3f p{-7.5f + 2.5f * j, -2.5f, 0.0f};
        for (int f = 0; f < grid.faceCount; ++f) {
            const Face& face = grid.faces[f];
            const Vec3f a = grid.vertices[face[0]], b = grid.vertices[face[1]], c = grid.vertices[face[2]];
            // Twice the signed area of the triangle. Dividing by it makes b1 and b2 the weights of
            // corners b and c whichever way the face is wound; corner a has the remaining weight 1
            // - b1 - b2.
            const float det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
            const float b1 = ((p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y)) / det;
            const float b2 = ((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y)) / det;
            // The comparisons include the border, so a sample on a shared edge matches more than
            // one face. The break keeps the first match, which gives one sample per position; a
            // position outside the mesh adds none. The face corners are used as indices unchecked,
            // so the mesh must have no deleted faces.
            if (b1 >= 0 && b2 >= 0 && b1 + b2 <= 1) {
                samples.push_back({f, b1, b2});
                break;
            }
        }
    }
    return samples;
}

TEST_F(OverlayDrawing, StrokesAreBlackOverWhiteWithoutTheirLastTwoSamples)
{
    TriangleMesh grid = normalizedGrid();
    grid.maxStrokes = {straightStroke(grid)};
    // Guards the positions checked below: if a sample had found no face, the later ones would move
    // up and the midpoints would belong to other segments.
    ASSERT_EQ(grid.maxStrokes[0].size(), 6u);
    renderFrame([&] { EXPECT_TRUE(drawStrokes(grid, camera, StrokeFamily::Maximum)); });
    // Each x is the middle of a segment: -6.25 lies between samples at -7.5 and -5, -1.25 between
    // -2.5 and 0, and 3.75 between 2.5 and 5.
    EXPECT_TRUE(near(closestAround({-6.25f, -2.5f, 0}, black), black, 60));  // samples 0-1
    EXPECT_TRUE(near(closestAround({-1.25f, -2.5f, 0}, black), black, 60));  // samples 2-3
    EXPECT_TRUE(near(pixelOf({3.75f, -2.5f, 0}), white));                   // samples 4-5: never drawn
    EXPECT_TRUE(near(pixelOf(centroid(grid, 30)), white));
    EXPECT_FALSE(drawStrokes(grid, camera, StrokeFamily::Minimum));  // no strokes of that family
}

// The light at a stroke's seed decides whether the stroke is shown. Both frames report true,
// because a stroke dropped for its lighting is a valid result and not missing data.
TEST_F(OverlayDrawing, SilhouetteKeepsStrokesInShadow)
{
    TriangleMesh grid = normalizedGrid();
    // The seed is the first sample of the stroke. Seeds, maximum strokes and minimum strokes have
    // one entry each, with the minimum stroke left empty.
    grid.strokeSeeds = {straightStroke(grid)[0]};
    grid.maxStrokes = {straightStroke(grid)};
    grid.minStrokes = {{}};
    grid.maxCurvature.assign(grid.vertexCount, 1.0);
    grid.minCurvature.assign(grid.vertexCount, 0.0);
    grid.strokeMask.assign(grid.faceCount, 1);
    // A light below the sheet: everything faces away from it, so the stroke is kept.
    renderFrame([&] { EXPECT_TRUE(drawSilhouette(grid, camera, {.lightPosition = {0, 0, -40}})); });
    EXPECT_TRUE(near(closestAround({-6.25f, -2.5f, 0}, black), black, 60));
    // The default light above the sheet lights the seed brightly: nothing is kept.
    renderFrame([&] { EXPECT_TRUE(drawSilhouette(grid, camera, {})); });
    EXPECT_TRUE(near(pixelOf({-6.25f, -2.5f, 0}), white));
}

// One refusal case. The name becomes the test's suffix, and draw gets a mutable mesh so that it
// can first install partial or wrongly sized arrays, then return what the operation reported.
struct MissingOverlay {
    const char* name;
    std::function<bool(TriangleMesh&, const ViewCamera&)> draw;  // leaves its data absent
};

// Adds the parameter interface to GlFixture instead of deriving from TestWithParam, which would
// bring in a second ::testing::Test base.
class OverlayMissingData : public GlFixture, public ::testing::WithParamInterface<MissingOverlay> {};

TEST_P(OverlayMissingData, DrawsNothingAndReportsFalse)
{
    TriangleMesh grid = normalizedGrid();
    renderFrame([&] { EXPECT_FALSE(GetParam().draw(grid, camera)); });
    // White is the clear colour, so this pixel shows that no backdrop was drawn before the
    // operation gave up.
    EXPECT_TRUE(near(pixelOf(centroid(grid, 12)), white));
}

INSTANTIATE_TEST_SUITE_P(
    Operations, OverlayMissingData,
    ::testing::Values(
        MissingOverlay{"vertexMapShort",
                       [](TriangleMesh& m, const ViewCamera&) {
                           // One value short: 24 values for 25 vertices.
                           const std::vector<float> v(m.vertexCount - 1, 1.0f);
                           return drawVertexColorMap(m, v, {});
                       }},
        MissingOverlay{"faceMapLong",
                       [](TriangleMesh& m, const ViewCamera&) {
                           // One value too many is refused as well, so the size has to match
                           // exactly and not just suffice.
                           const std::vector<float> v(m.faceCount + 1, 1.0f);
                           return drawFaceColorMap(m, v, {});
                       }},
        MissingOverlay{"edgeMap", [](TriangleMesh& m, const ViewCamera&) { return drawEdgeColorMap(m); }},
        MissingOverlay{"directions",
                       [](TriangleMesh& m, const ViewCamera&) {
                           return drawPrincipalDirections(m, {.showMaximum = true});
                       }},
        MissingOverlay{"tensorLinesNoCurvature",
                       [](TriangleMesh& m, const ViewCamera&) {
                           // The directions are present and correctly sized, so the refusal can
                           // only come from the absent curvature values.
                           m.minDirection.assign(m.vertexCount, {1, 0, 0});
                           return drawTensorLines(m, {.showMinimum = true});
                       }},
        MissingOverlay{"ridgeMarks",
                       [](TriangleMesh& m, const ViewCamera& c) { return drawRidgeVertices(m, c, {}); }},
        MissingOverlay{"lineGraphsOldMesh",
                       [](TriangleMesh& m, const ViewCamera& c) {
                           // Both graphs agree with each other but have five slots more than the
                           // mesh has vertices, as after switching to a smaller mesh. Their links
                           // could name vertices that do not exist here.
                           m.ridgeLines.assign(m.vertexCount + 5, {});
                           m.ravineLines.assign(m.vertexCount + 5, {});
                           return drawLineGraphs(m, c, {});
                       }},
        MissingOverlay{"pickRegion", [](TriangleMesh& m, const ViewCamera&) { return drawPickRegion(m); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace polyfold::testing
