// Checks shared by the simplification tests.
#pragma once

#include "mesh/TriangleMesh.h"

namespace polyfold::testing {

// The rings and kinds kept up to date by collapses agree with a full rebuild
// of the same faces (interior rings up to rotation), and every live face's
// normal agrees with its corners.
void expectConsistentWithRebuild(const TriangleMesh& mesh);

// The compacted copy with connectivity, face neighbours and normals rebuilt.
TriangleMesh compactedCopy(const TriangleMesh& mesh);

} // namespace polyfold::testing
