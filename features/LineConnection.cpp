// Hysteresis linking of feature-line pieces through weak vertices (Canny
// 1986), along cheapest paths between loose ends.
#include "features/LineConnection.h"

#include "features/CheapestPath.h"
#include "features/LinePass.h"
#include "features/PieceLabels.h"
#include "mesh/ParallelChunks.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace polyfold {

namespace {

bool inputsMatch(const TriangleMesh& mesh)
{
    const std::size_t n = static_cast<std::size_t>(mesh.vertexCount);
    return !mesh.vertexRing.absent() && mesh.ridgeMark.size() == n && mesh.ravineMark.size() == n &&
           mesh.maxCurvature.size() == n && mesh.minCurvature.size() == n &&
           mesh.ridgeLines.size() == n && mesh.ravineLines.size() == n;
}

// Longer and more strongly curved pieces weigh more (more negative).
std::vector<float> pieceWeights(const TriangleMesh& mesh, const LinePass& pass, const PieceLabels& pieces)
{
    std::vector<float> weight(static_cast<std::size_t>(pieces.pieceCount()), 0.0f);
    for (int v = 0; v < mesh.vertexCount; ++v) {
        if (!pass.marks[v]) continue;
        const Vec3d p = static_cast<Vec3d>(mesh.vertices[v]);
        const double k = std::fabs(pass.curvature[v]);
        float& w = weight[pieces.pieceOf(v)];
        for (const IntPair& entry : pass.graph[v])
            w = static_cast<float>(w - 0.5 * length(p - static_cast<Vec3d>(mesh.vertices[entry.first])) * k);
    }
    return weight;
}

bool isLooseEnd(int degree) { return degree == 0 || degree == 1; }

void connectPass(TriangleMesh& mesh, LinePass pass, const PathRules& rules)
{
    const int n = mesh.vertexCount;
    std::vector<int> degree(static_cast<std::size_t>(n), -1);
    for (int v = 0; v < n; ++v)
        if (pass.marks[v]) degree[v] = pass.graph[v].size();
    PieceLabels pieces(mesh, pass.marks);
    const std::vector<float> weight = pieceWeights(mesh, pass, pieces);

    std::vector<int> looseEnds;
    for (int v = 0; v < n; ++v)
        if (pass.marks[v] && isLooseEnd(degree[v])) looseEnds.push_back(v);
    std::stable_sort(looseEnds.begin(), looseEnds.end(), [&](int a, int b) {
        return weight[pieces.pieceOf(a)] < weight[pieces.pieceOf(b)];
    });

    CheapestPathSearch search(mesh, pass, rules);
    for (const int end : looseEnds) {
        if (!isLooseEnd(degree[end])) continue;
        const std::vector<int> path = search.find(end, degree, pieces);
        if (path.empty()) continue;
        // path[0] is the target, path.back() the loose end it was reached from.
        const int target = path.front();
        const int piece = pieces.pieceOf(target);
        const std::size_t last = path.size() - 1;
        degree[target] += 1;
        for (std::size_t j = 1; j < last; ++j) {
            const int x = path[j];
            pass.marks[x] = 1;
            degree[x] = 2;
            pieces.assign(x, piece);
        }
        for (std::size_t j = 0; j < last; ++j) linkVertices(pass.graph, path[j], path[j + 1]);
        degree[end] += 1;
        pieces.absorbRegion(end, piece);
    }
}

} // namespace

void connectFeatureLines(TriangleMesh& mesh, const ConnectOptions& options)
{
    if (!inputsMatch(mesh)) return;
    parallelFor(static_cast<std::size_t>(mesh.vertexCount), [&](std::size_t v) {
        if (mesh.ridgeLines[v].empty()) mesh.ridgeMark[v] = 0;
        if (mesh.ravineLines[v].empty()) mesh.ravineMark[v] = 0;
    });
    // The two families share nothing: their passes run at the same time.
    parallelForPieces(2, [&](std::size_t family) {
        if (family == 0) connectPass(mesh, ridgePass(mesh), {options.weak.ridge, options.maxCost});
        else connectPass(mesh, ravinePass(mesh), {options.weak.ravine, options.maxCost});
    });
}

} // namespace polyfold
