// Shortest paths by Dijkstra's algorithm (Dijkstra 1959), stopped at the first
// admissible target or at a cost bound.
#include "features/CheapestPath.h"

#include "mesh/Parallel.h"

namespace polyfold {

namespace {

constexpr float kUnreached = 1e6f;

} // namespace

CheapestPathSearch::CheapestPathSearch(const TriangleMesh& mesh, const LinePass& pass, const PathRules& rules)
    : mesh_(mesh),
      pass_(pass),
      rules_(rules),
      distance_(static_cast<std::size_t>(mesh.vertexCount), kUnreached),
      predecessor_(static_cast<std::size_t>(mesh.vertexCount)),
      nodes_(static_cast<std::size_t>(mesh.vertexCount)),
      heap_(distance_)
{
    parallelFor(static_cast<std::size_t>(mesh.vertexCount), [&](std::size_t v) {
        const int w = static_cast<int>(v);
        predecessor_[v] = w;
        nodes_[v] = {pass_.curvature[v], mesh_.vertices[v], pass_.passesWeak(w, rules_.weakThreshold) && pass_.dominates(w)};
    });
}

void CheapestPathSearch::reset()
{
    heap_.clear();
    for (const int v : touched_) {
        distance_[v] = kUnreached;
        predecessor_[v] = v;
    }
    touched_.clear();
}

void CheapestPathSearch::expand(int u, int startPiece, const PieceLabels& pieces)
{
    const double target = pass_.targetCurvature();
    const Node from = nodes_[u];
    for (const int w : mesh_.vertexRing[u]) {
        const Node& to = nodes_[w];
        if (!to.admissible || pieces.pieceOf(w) == startPiece) continue;
        const double d = distance_[u] + edgeCost(from.position, to.position, from.curvature, to.curvature, target);
        if (!(d < distance_[w])) continue;
        if (distance_[w] == kUnreached) touched_.push_back(w);
        distance_[w] = static_cast<float>(d);
        predecessor_[w] = u;
        heap_.pushOrDecrease(w);
    }
}

std::vector<int> CheapestPathSearch::find(int start, const std::vector<int>& degree, const PieceLabels& pieces)
{
    const int startPiece = pieces.pieceOf(start);
    touched_.push_back(start);
    distance_[start] = 0.0f;
    expand(start, startPiece, pieces);
    std::vector<int> path;
    while (!heap_.empty()) {
        const int t = heap_.top();
        if (degree[t] == 0 || degree[t] == 1) {
            for (int v = t; v != start; v = predecessor_[v]) path.push_back(v);
            path.push_back(start);
            break;
        }
        if (distance_[t] > rules_.maxCost) break;
        heap_.pop();
        expand(t, startPiece, pieces);
    }
    reset();
    return path;
}

} // namespace polyfold
