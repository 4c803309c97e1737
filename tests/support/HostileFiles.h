// Mesh files that are broken on purpose: truncated at every kind of record,
// garbage bytes, NaN and infinity, counts of 2^31 - 1, negative counts, a
// binary PLY whose header lies. Generated here, never stored as files.
#pragma once

#include "mesh/TriangleMesh.h"

#include <string>
#include <vector>

namespace polyfold::testing {

struct HostileFile {
    std::string name;       // unique, usable as a file name stem
    std::string extension;  // the reader it is meant for
    std::string bytes;
};

std::vector<HostileFile> hostileFiles();

// Valid files of every readable format (small meshes), the starting points
// that the hostile files damage; also the seeds of the fuzz targets.
std::vector<HostileFile> validFiles();

// A ply2 text holding every vertex and face slot as it is, invalid faces
// included (the writers drop those), coordinates as shortest round-trip text.
std::string rawPly2Text(const TriangleMesh& mesh);

} // namespace polyfold::testing
