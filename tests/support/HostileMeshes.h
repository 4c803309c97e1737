// Degenerate, non-manifold, huge and tiny meshes that users meet in the wild,
// as raw vertex and face slots (no connectivity built, invalid faces kept as
// they are), for tests that feed every command with them.
#pragma once

#include "mesh/TriangleMesh.h"

#include <functional>
#include <string>
#include <vector>

namespace polyfold::testing {

// How much a mesh can take: tiny meshes get every extreme parameter value,
// medium ones the extremes with iteration counts kept moderate, large ones
// the defaults only.
enum class MeshWeight { Tiny, Medium, Large };

struct HostileMesh {
    std::string name;
    MeshWeight weight;
    std::function<TriangleMesh()> make;  // built on demand: some are large
};

// Every hostile mesh: empty, one vertex, points only, one triangle, all faces
// invalid, duplicate faces, an edge on three and on four faces, bow ties,
// inconsistent orientation, zero-area and collinear faces, coincident and
// isolated vertices, a fan of valence 1000, a long thin strip, coordinates
// near +-1e6 and +-1e30, extent 1e-7, 100 components, and about `largeFaces`
// faces in one mesh.
std::vector<HostileMesh> hostileMeshes(int largeFaces = 1000000);

} // namespace polyfold::testing
