// The meshes polyfold-bench works on and the files it writes.
#pragma once

#include "mesh/TriangleMesh.h"

#include <filesystem>
#include <string>

namespace polyfold::bench {

// "sphere100k" names the generated UV sphere makeUVSphere(1.0, 224, 225);
// anything else is a mesh file. Either way the mesh is normalised as a file
// read leaves it, with connectivity, face and vertex normals. Throws
// MeshFileError for a file that cannot be read.
TriangleMesh loadBenchMesh(const std::string& name);

// A mesh file's vertices and faces in file coordinates with connectivity
// built, for distances between files written by different tools.
TriangleMesh loadInFileCoordinates(const std::filesystem::path& file);

// Writes `mesh` in file coordinates, the format chosen by the extension.
void saveInFileCoordinates(TriangleMesh mesh, const std::filesystem::path& file);

} // namespace polyfold::bench
