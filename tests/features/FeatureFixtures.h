// Fixtures of the feature tests: flat polar disks whose curvature and marks
// are set by hand, so that line building and connection see exactly the
// values a case describes.
#pragma once

#include "mesh/TriangleMesh.h"

#include <initializer_list>

namespace polyfold::testing {

// A flat disk in z = 0 around a centre vertex 0: rings of `slices` vertices at
// radii 1, 2, ..., rings (made by makeSurfaceOfRevolution). Consecutive
// vertices of a ring and of a spoke (same slice, neighbouring rings) share an
// edge; slices four or more apart share no vertex neighbour except the centre.
struct PolarDisk {
    int rings = 8;
    int slices = 12;

    TriangleMesh make() const;
    // Vertex of ring r (1 .. rings) at slice j (taken modulo slices).
    int vertex(int r, int j) const { return 1 + (r - 1) * slices + ((j % slices) + slices) % slices; }
};

// Curvature arrays with the same values everywhere, and both mark arrays clear.
void setFeatureInputs(TriangleMesh& mesh, double maxCurvature, double minCurvature);

void markVertices(std::vector<int>& marks, std::initializer_list<int> vertices);

using Edges = std::vector<std::pair<int, int>>;

// The links of a line graph, each once as (smaller, larger), sorted.
Edges graphEdges(const std::vector<PairList>& graph);
// The links between consecutive vertices of `path`, in the same form.
Edges pathEdges(const std::vector<int>& path);

// One family's arrays: ridges (maxCurvature, ridgeMark, ridgeLines) or
// ravines (minCurvature, ravineMark, ravineLines); `other` is the other
// principal curvature.
std::vector<int>& familyMarks(TriangleMesh& mesh, bool ridge);
DoubleArray& familyCurvature(TriangleMesh& mesh, bool ridge);
DoubleArray& otherCurvature(TriangleMesh& mesh, bool ridge);
const std::vector<PairList>& familyLines(const TriangleMesh& mesh, bool ridge);

} // namespace polyfold::testing
