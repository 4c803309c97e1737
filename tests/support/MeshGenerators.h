// Generated meshes with known geometry, shared by tests, benchmarks and the
// bundled samples. Generators return raw vertex and face slots in their own
// coordinates (not normalised) with connectivity built; faces are counter-
// clockwise seen from outside, so normals point outwards.
#pragma once

#include "mesh/TriangleMesh.h"

namespace polyfold::testing {

// Builds connectivity, face neighbours, face and vertex normals.
void finishMesh(TriangleMesh& mesh);

// The slots as given, nothing built: vertexCount and faceCount set.
TriangleMesh rawMesh(std::vector<Vec3f> vertices, std::vector<Face> faces);

// Fills a mesh from raw arrays and finishes it.
TriangleMesh meshFrom(std::vector<Vec3f> vertices, std::vector<Face> faces);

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
// Closed axis-aligned box of side `side`, each face split into n x n squares.
TriangleMesh makeBlock(double side, int n);
// Flat regular hexagon fan around an interior vertex 0 at the origin.
TriangleMesh makeHexagonFan();

// The vertices and faces of `a` followed by those of `b` moved by `offset`,
// finished.
TriangleMesh joinMeshes(const TriangleMesh& a, const TriangleMesh& b, Vec3f offset);

// Moves every vertex along its normal by a deterministic pseudo-random amount
// in [-amplitude, amplitude]; recomputes normals.
void addDeterministicNoise(TriangleMesh& mesh, double amplitude, unsigned seed);

} // namespace polyfold::testing
