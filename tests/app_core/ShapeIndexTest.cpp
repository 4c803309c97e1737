// Shape index and curvedness (Koenderink and van Doorn): hand-computed
// principal-curvature pairs, then the colour-map command and the export on
// a sphere, where every vertex is a cap of curvedness 1 / R.
#include "app/core/AttributeTable.h"
#include "app/core/MenuTree.h"
#include "app/core/ScalarFields.h"
#include "tests/app_core/DocumentFakes.h"
#include "tests/app_core/TempFiles.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

struct Pair {
    double kmax, kmin, shapeIndex, curvedness;
};

TEST(ShapeIndex, KnownPairs)
{
    const Pair pairs[] = {
        {1.0, 1.0, 1.0, 1.0},                        // cap
        {-1.0, -1.0, -1.0, 1.0},                     // cup
        {1.0, -1.0, 0.0, 1.0},                       // symmetric saddle
        {1.0, 0.0, 0.5, std::sqrt(0.5)},             // ridge (cylinder)
        {0.0, -1.0, -0.5, std::sqrt(0.5)},           // rut
        {0.0, 0.0, 0.0, 0.0},                        // plane
        {3.0, 1.0, 2.0 / M_PI * std::atan(2.0), std::sqrt(5.0)},
    };
    TriangleMesh m;
    for (const Pair& p : pairs) {
        m.maxCurvature.push_back(p.kmax);
        m.minCurvature.push_back(p.kmin);
    }
    const std::vector<double> s = vertexField(m, CurvatureField::ShapeIndex);
    const std::vector<double> c = vertexField(m, CurvatureField::Curvedness);
    for (std::size_t i = 0; i < std::size(pairs); ++i) {
        EXPECT_NEAR(s[i], pairs[i].shapeIndex, 1e-15) << i;
        EXPECT_NEAR(c[i], pairs[i].curvedness, 1e-15) << i;
    }
}

// The unit sphere is normalised to radius 10 in working units.
TEST(ShapeIndex, SphereIsACapEverywhereWithItsHistogramAndExport)
{
    DocumentFixture fx;
    TempDir dir;
    fx.files.openNames.push_back(dir.writeMesh("sphere.ply2", makeIcosphere(1.0, 4)));
    fx.run(CommandId::FileOpen);
    ASSERT_EQ(commandAtMenuPath("Visualization/Curvature/Curvature/shape index"), CommandId::CurvatureShapeIndex);
    fx.run(CommandId::CurvatureShapeIndex);
    EXPECT_EQ(fx.doc.displayMode(), DisplayMode::ShapeIndex);
    ASSERT_EQ(fx.histogram.shown.size(), 1u);
    const std::vector<double>& shown = fx.histogram.shown.back();
    EXPECT_GT(*std::min_element(shown.begin(), shown.end()), 0.8);

    fx.run(CommandId::CurvatureCurvedness);
    EXPECT_EQ(fx.doc.displayMode(), DisplayMode::Curvedness);
    const AttributeData c = attributeRow("curvedness")->view(fx.doc);
    const double* values = static_cast<const double*>(c.values);
    ASSERT_EQ(c.rows, static_cast<std::size_t>(fx.doc.currentMesh()->vertexCount));
    EXPECT_NEAR(std::accumulate(values, values + c.rows, 0.0) / c.rows, 0.1, 0.005);
}

} // namespace
