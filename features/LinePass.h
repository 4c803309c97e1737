// One family of feature lines seen by the line building and connection code:
// the ridge family (maxCurvature, growing from the largest values) or the
// ravine family (minCurvature, growing from the most negative values).
#pragma once

#include "mesh/TriangleMesh.h"

#include <cmath>

namespace polyfold {

struct LinePass {
    std::vector<int>& marks;
    std::span<const double> curvature;       // k: the family's own curvature
    std::span<const double> otherCurvature;  // k2: the other principal curvature
    std::vector<PairList>& graph;
    bool ridge;  // ridge family: larger k is stronger

    // Growth order key: ascending keys put the strongest vertices first.
    float growthKey(int v) const { return static_cast<float>(ridge ? -curvature[v] : curvature[v]); }
    bool passesWeak(int v, double weak) const { return ridge ? curvature[v] >= weak : curvature[v] <= weak; }
    bool dominates(int v) const { return std::fabs(otherCurvature[v]) <= std::fabs(curvature[v]); }
    // Curvature that connecting paths are drawn towards.
    double targetCurvature() const { return ridge ? 30.0 : -30.0; }
};

inline LinePass ridgePass(TriangleMesh& mesh)
{
    return {mesh.ridgeMark, mesh.maxCurvature, mesh.minCurvature, mesh.ridgeLines, true};
}

inline LinePass ravinePass(TriangleMesh& mesh)
{
    return {mesh.ravineMark, mesh.minCurvature, mesh.maxCurvature, mesh.ravineLines, false};
}

// Cost of the mesh edge (u, w) for a line whose curvature should stay near
// `reference`: the edge length times the mean of the squared deviations of k
// from the reference at the two ends plus a sixth of the squared change of k
// along the edge.
inline double edgeCost(Vec3f pu, Vec3f pw, double ku, double kw, double reference)
{
    const double du = ku - reference;
    const double dw = kw - reference;
    const double span = ku - kw;
    const double edge = length(static_cast<Vec3d>(pu) - static_cast<Vec3d>(pw));
    return edge * ((du * du + dw * dw) * 0.5 + span * span / 6.0);
}

inline double edgeCost(const TriangleMesh& mesh, const LinePass& pass, int u, int w, double reference)
{
    return edgeCost(mesh.vertices[u], mesh.vertices[w], pass.curvature[u], pass.curvature[w], reference);
}

// A graph link between u and w, stored in both lists.
inline void linkVertices(std::vector<PairList>& graph, int u, int w)
{
    graph[u].append(w, -1);
    graph[w].append(u, -1);
}

// Removes every entry naming `neighbour` from `list`, keeping the others' order.
inline void removeNeighbour(PairList& list, int neighbour)
{
    PairList kept;
    for (const IntPair& entry : list)
        if (entry.first != neighbour) kept.append(entry.first, entry.second);
    list = std::move(kept);
}

} // namespace polyfold
