// The meshes polyfold-bench works on and the files it writes.
#pragma once

#include "mesh/TriangleMesh.h"

#include <filesystem>
#include <string>

namespace polyfold::bench {

// "sphere100k" and "sphere1m" name the generated UV spheres
// makeUVSphere(1.0, 224, 225) and makeUVSphere(1.0, 708, 707); "loop:FILE" is
// FILE refined once by Loop subdivision (a large mesh in the vertex order
// subdivision leaves), "loop:loop:FILE" twice; anything else is a mesh file. Either way the mesh is
// normalised as a file read leaves it, with connectivity, face and vertex
// normals and the flows' locality order. Throws MeshFileError for a file
// that cannot be read.
TriangleMesh loadBenchMesh(const std::string& name);

// The same mesh with its vertices renumbered in ring breadth-first order (the
// order the flows work in), faces in their order; geometry only.
TriangleMesh renumberedInLocalityOrder(const TriangleMesh& mesh);

// A mesh file's vertices and faces in file coordinates with connectivity
// built, for distances between files written by different tools.
TriangleMesh loadInFileCoordinates(const std::filesystem::path& file);

// Writes `mesh` in file coordinates, the format chosen by the extension.
void saveInFileCoordinates(TriangleMesh mesh, const std::filesystem::path& file);

} // namespace polyfold::bench
