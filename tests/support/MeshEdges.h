// Edge sets of a mesh read straight from its faces, as expectations for the
// line-graph and crease tests: each edge once as (u, w) with u < w, sorted.
#pragma once

#include "mesh/TriangleMesh.h"

#include <functional>
#include <utility>
#include <vector>

namespace polyfold::testing {

using EdgeList = std::vector<std::pair<int, int>>;

// Edges of live faces whose end positions satisfy `keep`.
EdgeList faceEdgesWhere(const TriangleMesh& mesh, const std::function<bool(Vec3f, Vec3f)>& keep);

// Edges that exactly one live face uses.
EdgeList edgesOfOneFace(const TriangleMesh& mesh);

// The mesh edges along the twelve edges of the box [-h, h]^3 (makeBlock with
// side 2h): both ends share two coordinates of magnitude h.
EdgeList boxEdgesOf(const TriangleMesh& mesh, float halfSide);

// The fold edges of makeFoldedStrips: both ends on the line x = 0, z = 0.
EdgeList foldEdgesOf(const TriangleMesh& mesh);

EdgeList unionOf(const EdgeList& a, const EdgeList& b);

} // namespace polyfold::testing
