/*
 * Checks the mesh generators that other tests build on. A table pairs each generator call with its
 * face count and, for closed shapes, the volume of the ideal solid; one parameterized test builds
 * the mesh and compares. Two further tests check folded, flat and cylindrical open meshes through
 * positions and normals.
 */
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <functional>

using namespace polyfold;

namespace {

struct GeneratedCase {
    const char* name;
    std::function<TriangleMesh()> make;
    int faces;
    bool closed;
    double volume;  // expected enclosed volume for closed meshes
    // Covers float rounding and, on curved solids, the volume lost to flat faces. Rows for open
    // meshes hold 0 here and in volume, and neither is read.
    double tolerance;
};

// Sums the signed volumes of the tetrahedra spanned by the origin and each face. On a closed mesh
// the parts outside the solid cancel, so the place of the origin does not matter. The sum is
// positive when the faces wind counter-clockwise seen from outside.
double enclosedVolume(const TriangleMesh& m)
{
    double v = 0;
    for (const Face& f : m.faces) {
        const Vec3d a = static_cast<Vec3d>(m.vertices[f[0]]), b = static_cast<Vec3d>(m.vertices[f[1]]),
                    c = static_cast<Vec3d>(m.vertices[f[2]]);
        v += dot(a, cross(b, c)) / 6.0;
    }
    return v;
}

class Generators : public ::testing::TestWithParam<GeneratedCase> {};

TEST_P(Generators, CountsKindsAndOutwardOrientation)
{
    const GeneratedCase& c = GetParam();
    TriangleMesh m = c.make();
    EXPECT_EQ(m.countLiveFaces(), c.faces);
    for (int v = 0; v < m.vertexCount; ++v) {
        if (c.closed) {
            EXPECT_EQ(m.vertexKind[v], VertexKind::Interior) << v;
        } else {
            // Open meshes have rim vertices too, so just the non-manifold kind is ruled out.
            EXPECT_NE(m.vertexKind[v], VertexKind::NonManifold) << v;
        }
    }
    if (c.closed) {
        // The expected volumes are positive, so inward winding fails here too: a reversed
        // tetrahedron gives -8/3.
        EXPECT_NEAR(enclosedVolume(m), c.volume, c.tolerance);
    }
}

// Face counts follow from the arguments: 20 * 4^3 = 1280 for the icosphere, 6 * 3 * 3 * 2 = 108
// for the block.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Generators,
    ::testing::Values(
        GeneratedCase{"tetrahedron", [] { return polyfold::testing::makeTetrahedron(); }, 4, true, 8.0 / 3.0, 1e-6},
        GeneratedCase{"icosphere", [] { return polyfold::testing::makeIcosphere(2.0, 3); }, 1280, true,
                      4.0 / 3.0 * std::numbers::pi * 8.0, 0.3},
        GeneratedCase{"uvsphere", [] { return polyfold::testing::makeUVSphere(1.0, 20, 30); }, 1140, true,
                      4.0 / 3.0 * std::numbers::pi, 0.1},
        GeneratedCase{"torus", [] { return polyfold::testing::makeTorus(3.0, 1.0, 60, 30); }, 3600, true,
                      2 * std::numbers::pi * std::numbers::pi * 3.0, 1.0},
        GeneratedCase{"block", [] { return polyfold::testing::makeBlock(2.0, 3); }, 108, true, 8.0, 1e-5},
        // The solid of revolution of its profile: the ball above the neck's
        // top plane pi (2R^3/3 + R^2 d - d^3/3) with R = 0.55, d = 0.460977;
        // the neck pi h int (0.22 + 0.08 u^2)^2 du over [-1, 1] with h = 0.344512;
        // the fillet pi int (0.85 + sqrt(0.0225 - t^2))^2 dt over [0, 0.15];
        // the cylinder pi 0.75, the cone frustum pi 0.2 / 3 (1.35^2 + 1.35 + 1),
        // the base pi 1.35^2 0.4. Inscribed polygons of 48 sides lose 0.3%.
        GeneratedCase{"turnedPart", [] { return polyfold::testing::makeTurnedPart(48, 0.1); }, 6624, true,
                      0.683956 + 0.132938 + 0.441916 + 2.356194 + 0.873881 + 2.290221, 0.04},
        GeneratedCase{"cylinder", [] { return polyfold::testing::makeCylinder(1.0, 2.0, 16, 4); }, 128, false, 0, 0},
        GeneratedCase{"grid", [] { return polyfold::testing::makeGrid(4, 3, 0.5); }, 24, false, 0, 0},
        GeneratedCase{"foldedGrid", [] { return polyfold::testing::makeFoldedGrid(4, 3, 0.5, 90.0); }, 24, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GeneratorsOpen, FoldedGridTurnsItsFarHalfAboutTheFoldLine)
{
    const double fold = 60.0 * std::numbers::pi / 180.0;
    TriangleMesh g = polyfold::testing::makeFoldedGrid(4, 2, 0.5, 60.0);
    // Column 4 lies one unit beyond the fold line x = 1.
    EXPECT_NEAR(g.vertices[4].x, 1.0 + std::cos(fold), 1e-6);
    EXPECT_NEAR(g.vertices[4].z, std::sin(fold), 1e-6);
    for (int f = 0; f < g.faceCount; ++f) {
        // The fold runs along cell edges, so no face straddles it and the centroid tells the side.
        // Far normals at 60 degrees are about (-0.866, 0, 0.5).
        const bool beyond = g.faceCentroid(f).x > 1.0;
        const Vec3f n = g.faceNormals[f];
        EXPECT_NEAR(n.x, beyond ? -std::sin(fold) : 0.0, 1e-6) << f;
        EXPECT_NEAR(n.z, beyond ? std::cos(fold) : 1.0, 1e-6) << f;
    }
}

TEST(GeneratorsOpen, GridNormalsPointUpAndCylinderNormalsOutward)
{
    TriangleMesh g = polyfold::testing::makeGrid(3, 3, 1.0);
    for (const Vec3f& n : g.faceNormals) EXPECT_NEAR(n.z, 1.0f, 1e-6f);
    TriangleMesh c = polyfold::testing::makeCylinder(1.0, 2.0, 16, 4);
    for (int v = 0; v < c.vertexCount; ++v) {
        const Vec3f p = c.vertices[v];
        // The axis is the z axis, so (p.x, p.y) points outward and a positive product means the
        // normal does too.
        EXPECT_GT(c.vertexNormals[v].x * p.x + c.vertexNormals[v].y * p.y, 0.0f);
    }
}

} // namespace
