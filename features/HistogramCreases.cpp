// Method: percentile thresholds with hysteresis (Canny 1986) on dihedral angles.
#include "features/HistogramCreases.h"

#include "mesh/EdgeBend.h"
#include "mesh/LineGraph.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace polyfold {

namespace {

enum class Bend { Convex, Concave, Flat };

// Empty when the centroids coincide: such an edge is not classified.
std::optional<Bend> classify(const TriangleMesh& mesh, int f, int g)
{
    const std::optional<double> bend = bendAngle(mesh, f, g);
    if (!bend) return std::nullopt;
    if (*bend > flatBendAngle) return Bend::Convex;
    if (*bend < flatBendAngle) return Bend::Concave;
    return Bend::Flat;
}

// Calls visit(f, k, g) for every interior edge once, from the face with the
// smaller index.
template <typename Visit>
void forEachInteriorEdge(const TriangleMesh& mesh, Visit&& visit)
{
    for (int f = 0; f < mesh.faceCount; ++f) {
        if (mesh.faces[f][0] < 0) continue;
        for (int k = 0; k < 3; ++k) {
            const int g = mesh.faceNeighbours[f][k];
            if (g > f) visit(f, k, g);
        }
    }
}

struct Thresholds {
    // -infinity for a class without edges: no product is at most that.
    double strong = -std::numeric_limits<double>::infinity();
    double weak = -std::numeric_limits<double>::infinity();
};

// The product at index trunc(count x (1 - fraction)), limited to count - 1,
// of the ascending order. Selection instead of a full sort: only two ranks
// are needed.
double productAtFraction(std::vector<double>& products, float fraction)
{
    const int count = static_cast<int>(products.size());
    const int rank = std::clamp(static_cast<int>(static_cast<float>(count) * (1.0f - fraction)), 0, count - 1);
    std::nth_element(products.begin(), products.begin() + rank, products.end());
    return products[rank];
}

Thresholds thresholdsOf(std::vector<double>& products, float hi, float low)
{
    if (products.empty()) return {};
    const double strong = productAtFraction(products, hi);
    return {strong, productAtFraction(products, low)};
}

// Mean normal product of the edges one step further round the apex of
// `face` (the corner that is not u or w): for each face next to `face` at
// the apex, the product with the face beyond it, across its other edge at
// the apex. Empty when no such pair of faces exists.
std::optional<double> meanProductBeyondApex(const TriangleMesh& mesh, int face, int u, int w)
{
    const Face& t = mesh.faces[face];
    double sum = 0.0;
    int found = 0;
    for (int k = 0; k < 3; ++k) {
        const int a = t[k], b = t[(k + 1) % 3];
        const bool edgeAtApex = (a != u && a != w) != (b != u && b != w);
        if (!edgeAtApex) continue;
        const int apex = (a != u && a != w) ? a : b;
        const int sharedEnd = apex == a ? b : a;
        const int next = mesh.faceNeighbours[face][k];
        if (next < 0) continue;
        const Face& s = mesh.faces[next];
        for (int j = 0; j < 3; ++j) {
            const int c = s[j], d = s[(j + 1) % 3];
            const bool otherEdgeAtApex = (c == apex || d == apex) && c != sharedEnd && d != sharedEnd;
            if (!otherEdgeAtApex) continue;
            const int beyond = mesh.faceNeighbours[next][j];
            if (beyond >= 0) {
                sum += normalProduct(mesh, next, beyond);
                ++found;
            }
            break;
        }
    }
    if (found == 0) return std::nullopt;
    return sum / found;
}

// The kept edges of one class as an adjacency table: vertex v's neighbours
// are neighbour[start[v], start[v + 1]).
struct WeakGraph {
    std::vector<int> start;
    std::vector<int> neighbour;

    WeakGraph(int vertexCount, const std::vector<std::pair<int, int>>& edges) : start(vertexCount + 1, 0)
    {
        for (const auto& [u, w] : edges) {
            ++start[u + 1];
            ++start[w + 1];
        }
        for (int v = 0; v < vertexCount; ++v) start[v + 1] += start[v];
        neighbour.resize(start[vertexCount]);
        std::vector<int> fill(start.begin(), start.end() - 1);
        for (const auto& [u, w] : edges) {
            neighbour[fill[u]++] = w;
            neighbour[fill[w]++] = u;
        }
    }
};

// Links into `lines` every kept edge that reaches, directly or through other
// kept edges, a vertex that already has a line.
void growIntoWeakEdges(std::vector<PairList>& lines, const WeakGraph& weak)
{
    const int n = static_cast<int>(lines.size());
    std::vector<char> reached(n, 0);
    std::vector<int> pending;
    for (int v = 0; v < n; ++v)
        if (!lines[v].empty()) {
            reached[v] = 1;
            pending.push_back(v);
        }
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const int v = pending[i];
        for (int j = weak.start[v]; j < weak.start[v + 1]; ++j) {
            const int x = weak.neighbour[j];
            if (!hasNeighbour(lines[v], x)) linkInGraph(lines, v, x);
            if (!reached[x]) {
                reached[x] = 1;
                pending.push_back(x);
            }
        }
    }
}

} // namespace

void detectCreasesByHistogram(TriangleMesh& mesh, float hi, float low)
{
    ensureFaceAdjacency(mesh);
    // The class of every interior edge, found once: edge k of face f at 3 f + k.
    std::vector<std::optional<Bend>> bendOf(3 * static_cast<std::size_t>(mesh.faceCount));
    std::vector<double> convexProducts, concaveProducts;
    forEachInteriorEdge(mesh, [&](int f, int k, int g) {
        const std::optional<Bend> bend = classify(mesh, f, g);
        bendOf[3 * static_cast<std::size_t>(f) + k] = bend;
        if (!bend || *bend == Bend::Flat) return;
        const double p = std::clamp(normalProduct(mesh, f, g), -1.0, 1.0);
        (*bend == Bend::Convex ? convexProducts : concaveProducts).push_back(p);
    });
    const Thresholds convex = thresholdsOf(convexProducts, hi, low);
    const Thresholds concave = thresholdsOf(concaveProducts, hi, low);
    convexProducts = {};
    concaveProducts = {};

    const int n = mesh.vertexCount;
    resetLineGraph(mesh.ridgeLines, n);
    resetLineGraph(mesh.ravineLines, n);
    mesh.markComputed(Attribute::FeatureLines);
    std::vector<std::pair<int, int>> convexKept, concaveKept;
    forEachInteriorEdge(mesh, [&](int f, int k, int g) {
        const std::optional<Bend> bend = bendOf[3 * static_cast<std::size_t>(f) + k];
        if (!bend || *bend == Bend::Flat) return;
        const bool isConvex = *bend == Bend::Convex;
        const Thresholds& limits = isConvex ? convex : concave;
        const double p = normalProduct(mesh, f, g);
        if (!(p <= limits.weak)) return;
        const int u = mesh.faces[f][k];
        const int w = mesh.faces[f][(k + 1) % 3];
        const std::optional<double> besideF = meanProductBeyondApex(mesh, f, u, w);
        if (!besideF || !(p < *besideF)) return;
        const std::optional<double> besideG = meanProductBeyondApex(mesh, g, u, w);
        if (!besideG || !(p < *besideG)) return;
        (isConvex ? convexKept : concaveKept).emplace_back(u, w);
        if (p < limits.strong) linkInGraph(isConvex ? mesh.ridgeLines : mesh.ravineLines, u, w);
    });
    bendOf = {};
    growIntoWeakEdges(mesh.ridgeLines, WeakGraph(n, convexKept));
    growIntoWeakEdges(mesh.ravineLines, WeakGraph(n, concaveKept));
}

} // namespace polyfold
