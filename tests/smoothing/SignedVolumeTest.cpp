/*
 * Checks the volume enclosed by a mesh against known solids, and the scaling about the origin that
 * changes it.
 */
#include "smoothing/SignedVolume.h"
#include "tests/smoothing/SmoothingFixtures.h"

#include <gtest/gtest.h>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

TEST(SignedVolume, KnownSolids)
{
    // Regular tetrahedron of edge 2 sqrt 2: 8/3; a block of side 2: 8.
    EXPECT_NEAR(signedVolume(makeTetrahedron()), 8.0 / 3.0, 1e-12);
    EXPECT_NEAR(signedVolume(makeBlock(2.0, 3)), 8.0, 1e-9);
    EXPECT_NEAR(signedVolume(makeIcosphere(1.0, 5)), 4.0 / 3.0 * std::numbers::pi, 4e-3);  // inscribed: 5e-4 smaller
}

TEST(SignedVolume, SignFollowsOrientationAndSkipsDeletedFaces)
{
    TriangleMesh mesh = makeTetrahedron();
    // Swapping two corners reverses a face's winding, which flips the sign of its contribution.
    for (Face& f : mesh.faces) std::swap(f[1], f[2]);
    EXPECT_NEAR(signedVolume(mesh), -8.0 / 3.0, 1e-12);
    for (Face& f : mesh.faces) f = {-1, -1, -1};
    EXPECT_EQ(signedVolume(mesh), 0.0);
    EXPECT_EQ(signedVolume(TriangleMesh{}), 0.0);
}

TEST(ScaleAboutOrigin, ScalesAboutTheOriginNotTheCentroid)
{
    TriangleMesh mesh = makeTetrahedron();
    for (Vec3f& p : mesh.vertices) p += Vec3f{1, 2, 3};
    scaleAboutOrigin(mesh, 2.0);
    // Vertex 0 starts at (1, 1, 1), is shifted to (2, 3, 4) and then doubled to (4, 6, 8).
    EXPECT_EQ(mesh.vertices[0], (Vec3f{4, 6, 8}));
    // Doubling lengths multiplies the volume 8 / 3 by 2 cubed.
    EXPECT_NEAR(signedVolume(mesh), 8.0 * 8.0 / 3.0, 1e-9);
    // A factor that is not a number must leave the vertices untouched.
    scaleAboutOrigin(mesh, std::nan(""));
    EXPECT_EQ(mesh.vertices[0], (Vec3f{4, 6, 8}));
}

} // namespace
