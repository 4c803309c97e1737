// Method: dihedral-angle feature edges (Hubeli and Gross 2001).
#include "simplify/AngleCreases.h"

#include "mesh/EdgeBend.h"
#include "mesh/LineGraph.h"

namespace polyfold {

void detectCreasesByAngle(TriangleMesh& mesh, float limit, std::vector<PairList>& creaseGraph)
{
    ensureFaceAdjacency(mesh);
    const int n = mesh.vertexCount;
    resetLineGraph(mesh.ridgeLines, n);
    resetLineGraph(mesh.ravineLines, n);
    resetLineGraph(creaseGraph, n);
    mesh.markComputed(Attribute::FeatureLines);
    mesh.markComputed(Attribute::CreaseLines);
    for (int f = 0; f < mesh.faceCount; ++f) {
        const Face& t = mesh.faces[f];
        // A deleted face keeps its index with corners of -1, which must not reach the graphs as
        // vertex numbers.
        if (t[0] < 0) continue;
        for (int k = 0; k < 3; ++k) {
            const int u = t[k];
            const int w = t[(k + 1) % 3];
            const int g = mesh.faceNeighbours[f][k];
            // Without a neighbour there is no angle to test, and the edge is met from this one
            // face only, so it is linked once.
            if (g < 0) {
                linkInGraph(mesh.ridgeLines, u, w);
                linkInGraph(creaseGraph, u, w);
                continue;
            }
            // An interior edge is met from both of its faces, and only the face with the higher
            // index goes on, so it is linked once. For an angle of 120 degrees limit is 0.5: a
            // flat pair (product 1) is skipped, a right-angled one (product 0) is linked.
            if (f < g || normalProduct(mesh, f, g) >= limit) continue;
            // Coincident centroids give no bend; such an edge counts as convex.
            const std::optional<double> bend = bendAngle(mesh, f, g);
            const bool concave = bend && *bend < flatBendAngle;
            linkInGraph(concave ? mesh.ravineLines : mesh.ridgeLines, u, w);
            linkInGraph(creaseGraph, u, w);
        }
    }
}

} // namespace polyfold
