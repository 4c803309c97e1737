// Generated meshes with known geometry, shared by tests, benchmarks and the
// bundled samples. Generators return raw vertex and face slots in their own
// coordinates (not normalised) with connectivity built; faces are counter-
// clockwise seen from outside, so normals point outwards.
#pragma once

#include "mesh/TriangleMesh.h"

namespace polyfold::testing {

// Builds connectivity, face neighbours, face and vertex normals.
void finishMesh(TriangleMesh& mesh);

// Fills a mesh from raw arrays and finishes it.
TriangleMesh meshFrom(Vec3fArray vertices, FaceArray faces);

TriangleMesh makeSingleTriangle();
TriangleMesh makeTetrahedron();
// Icosahedron refined `levels` times, projected onto the sphere: 20 * 4^levels faces.
TriangleMesh makeIcosphere(double radius, int levels);
// Latitude-longitude sphere: `stacks` bands and `slices` segments, two poles.
TriangleMesh makeUVSphere(double radius, int stacks, int slices);
// Torus around z with tube radius r: 2 * nu * nv faces.
TriangleMesh makeTorus(double majorRadius, double minorRadius, int nu, int nv);
// Open cylinder around z, height h, two boundary loops.
TriangleMesh makeCylinder(double radius, double height, int around, int along);
// Flat grid in the plane z = 0, (nx + 1) x (ny + 1) vertices, spacing `step`.
TriangleMesh makeGrid(int nx, int ny, double step);
// makeGrid folded along the vertex column x = (nx / 2) step: the columns
// beyond it turned up about that line by `foldDegrees` (0 leaves it flat).
TriangleMesh makeFoldedGrid(int nx, int ny, double step, double foldDegrees);
// Closed axis-aligned box of side `side`, each face split into n x n squares.
TriangleMesh makeBlock(double side, int n);
// makeBlock with addDeterministicNoise: flat sides and sharp creases under noise.
TriangleMesh makeNoisyBlock(double side, int n, double amplitude, unsigned seed);
// Flat regular hexagon fan around an interior vertex 0 at the origin.
TriangleMesh makeHexagonFan();

// Strips folded along a line x = 0, z = 0 parallel to y, one per entry of
// `slopes`, laid one after another along y: strip k is z = -slopes[k] |x|
// (a ridge), or +slopes[k] |x| with `valleys` (normals still upwards), over
// x in [-halfWidth, halfWidth] and `rows` unit rows. Every panel plane holds
// the strip's fold line, so with power-of-two slopes the coplanar pairs are
// exactly flat in float arithmetic. With `joined` each strip shares its first
// fold vertex with the previous strip's last one (a vertex where two fans
// meet); otherwise a row of space separates the strips.
struct FoldedStrips {
    int halfWidth = 2;
    int rows = 6;
    std::vector<float> slopes = {1.0f};
    bool valleys = false;
    bool joined = false;
};
TriangleMesh makeFoldedStrips(const FoldedStrips& shape);

// One point of a profile curve in the (radius, height) half-plane.
struct ProfilePoint {
    double radius = 0.0;
    double height = 0.0;
};

// The profile turned about the z axis in `slices` equal steps. A profile
// point of radius 0 at either end becomes a single pole vertex, every other
// point a ring of `slices` vertices. Vertex numbering: the first pole (if any)
// is 0, then ring k (k = 0, 1, ... over the non-pole points) holds vertex
// first + k * slices + j at angle 2 pi j / slices, then the last pole. Where
// the profile runs outwards (radius growing) the faces are counter-clockwise
// seen from above, so a flat disk faces +z.
TriangleMesh makeSurfaceOfRevolution(const std::vector<ProfilePoint>& profile, int slices);

// A disk of radius 6 (profile step 0.1) with the height
// amplitude exp(-(rho - 3)^2 / 0.49): for amplitude > 0 a rounded circular
// crest on rho = 3, where the radial curvature 2 amplitude / 0.49 peaks and
// the curvature along the circle is 0; for amplitude < 0 a trough. The circle
// is ring 29: vertices 1 + 29 slices + j.
TriangleMesh makeRoundedCrest(double amplitude, int slices);
constexpr int kRoundedCrestRing = 29;
// A turned part standing on the plane z = 0, about 2.7 wide and 3.2 high,
// closed, made by makeSurfaceOfRevolution from a profile sampled every `step`
// along its length: from the top, a ball of radius 0.55, a waisted neck (a
// saddle), a flat ledge rounded into a cylinder of radius 1 by a fillet of
// radius 0.15, a cone out to a base of radius 1.35 and its flat bottom.
// Sharp creases: ball and neck, neck and ledge (concave), cylinder and cone
// (concave), cone and base, base and bottom (convex); the fillet is a curved
// band of high curvature.
TriangleMesh makeTurnedPart(int slices, double step);
// The vertices and faces of `a` followed by those of `b` moved by `offset`,
// finished.
TriangleMesh joinMeshes(const TriangleMesh& a, const TriangleMesh& b, Vec3f offset);

// Moves every vertex along its normal by a deterministic pseudo-random amount
// in [-amplitude, amplitude]; recomputes normals.
void addDeterministicNoise(TriangleMesh& mesh, double amplitude, unsigned seed);

} // namespace polyfold::testing
