// Mesh files for tests and benchmarks: read as the document reads them
// (normalised, with connectivity) and given face and vertex normals.
#pragma once

#include "mesh/TriangleMesh.h"

#include <filesystem>

namespace polyfold::testing {

// Throws MeshFileError when the file cannot be read.
TriangleMesh readMeshWithNormals(const std::filesystem::path& file);

} // namespace polyfold::testing
