// Method: percentile thresholds with hysteresis (Canny 1986) on dihedral angles.
#include "features/HistogramCreases.h"

#include "mesh/EdgeBend.h"
#include "mesh/LineGraph.h"
#include "mesh/ParallelChunks.h"
#include "mesh/RankSelect.h"
#include "mesh/UninitializedVector.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <span>

namespace polyfold {

namespace {

// The class of an interior edge, seen from the face with the smaller index.
enum class Bend : unsigned char { None, Convex, Concave };

// None also for a flat pair and for a pair whose centroids coincide (such an
// edge is not classified).
Bend classify(const TriangleMesh& mesh, int f, int g)
{
    switch (bendSide(mesh, f, g)) {
    case BendSide::Convex: return Bend::Convex;
    case BendSide::Concave: return Bend::Concave;
    case BendSide::Undefined:
    case BendSide::Flat: break;
    }
    return Bend::None;
}

struct Thresholds {
    // -infinity for a class without edges: no product is at most that.
    double strong = -std::numeric_limits<double>::infinity();
    double weak = -std::numeric_limits<double>::infinity();
};

// Per fraction, the product at index trunc(count x (1 - fraction)), limited
// to count - 1, of the ascending order.
Thresholds thresholdsOf(std::span<const double> products, float hi, float low)
{
    if (products.empty()) return {};
    const int count = static_cast<int>(products.size());
    const auto rankOf = [count](float fraction) {
        return static_cast<std::size_t>(
            std::clamp(static_cast<int>(static_cast<float>(count) * (1.0f - fraction)), 0, count - 1));
    };
    const std::size_t ranks[2] = {rankOf(hi), rankOf(low)};
    double values[2];
    valuesAtRanks(products, ranks, values);
    return {values[0], values[1]};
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

// The links of one class in the order the lines receive them: the strong
// edges in face order, then the kept edges that reach, directly or through
// other kept edges, a vertex with a strong edge, found breadth first from
// those vertices taken in index order, each linked when first met unless
// already linked. A kept edge from v to x is already linked when it is
// strong, when x was searched before v (x linked all its kept edges), or
// when it came earlier among v's own kept edges. The tables are made on
// every core; grow() is one search.
class WeakEdgeGrowth {
public:
    WeakEdgeGrowth(int n, std::vector<Link> strong, const std::vector<Link>& kept)
        : strongAt_(n, strong), weak_(n, kept), links_(std::move(strong)), place_(static_cast<std::size_t>(n))
    {
        const Chunking chunks = chunksFor(static_cast<std::size_t>(n));
        std::vector<std::vector<int>> seedParts(chunks.count);
        parallelForChunks(chunks, [&](std::size_t c, std::size_t begin, std::size_t end) {
            std::vector<int> mine;  // moved to its slot at the end: no thread writes beside another
            for (std::size_t v = begin; v < end; ++v)
                if (!strongAt_.of(static_cast<int>(v)).empty()) mine.push_back(static_cast<int>(v));
            seedParts[c] = std::move(mine);
        });
        joinInOrder(seedParts, pending_);
        // Each vertex's place in the search order, -1 until it is reached.
        parallelFor(static_cast<std::size_t>(n), [&](std::size_t v) { place_[v] = -1; });
        for (std::size_t i = 0; i < pending_.size(); ++i) place_[pending_[i]] = static_cast<int>(i);
    }

    void grow()
    {
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            const int v = pending_[i];
            const std::span<const int> next = weak_.of(v);
            for (std::size_t j = 0; j < next.size(); ++j) {
                const int x = next[j];
                const bool linked = strongAt_.contains(v, x) ||
                                    (place_[x] >= 0 && static_cast<std::size_t>(place_[x]) < i) ||
                                    std::find(next.begin(), next.begin() + static_cast<std::ptrdiff_t>(j), x) !=
                                        next.begin() + static_cast<std::ptrdiff_t>(j);
                if (!linked) links_.emplace_back(v, x);
                if (place_[x] < 0) {
                    place_[x] = static_cast<int>(pending_.size());
                    pending_.push_back(x);
                }
            }
        }
    }

    const std::vector<Link>& links() const { return links_; }

private:
    LinkAdjacency strongAt_;
    LinkAdjacency weak_;
    std::vector<Link> links_;
    std::vector<int> pending_;
    UninitializedVector<int> place_;
};

// The class of every interior edge (edge k of face f at 3 f + k) and the
// clamped normal products of the convex and the concave ones, in face order.
struct EdgeClasses {
    UninitializedVector<Bend> bendOf;
    UninitializedVector<double> convexProducts;
    UninitializedVector<double> concaveProducts;
};

// Each chunk classifies its faces' edges and counts the classes; from the
// counts before it, it then knows where its products go.
EdgeClasses classifyEdges(const TriangleMesh& mesh, const Chunking& chunks)
{
    EdgeClasses out;
    out.bendOf.resize(3 * static_cast<std::size_t>(mesh.faceCount));
    std::vector<std::size_t> convexFirst(chunks.count + 1, 0), concaveFirst(chunks.count + 1, 0);
    parallelForChunks(chunks, [&](std::size_t c, std::size_t begin, std::size_t end) {
        std::size_t convex = 0, concave = 0;
        for (std::size_t f = begin; f < end; ++f) {
            for (int k = 0; k < 3; ++k) out.bendOf[3 * f + k] = Bend::None;
            if (mesh.faces[f][0] < 0) continue;
            const int face = static_cast<int>(f);
            for (int k = 0; k < 3; ++k) {
                const int g = mesh.faceNeighbours[f][k];
                if (g <= face) continue;
                const Bend bend = classify(mesh, face, g);
                out.bendOf[3 * f + k] = bend;
                convex += bend == Bend::Convex;
                concave += bend == Bend::Concave;
            }
        }
        convexFirst[c] = convex;
        concaveFirst[c] = concave;
    });
    exclusivePrefixSum(std::span<std::size_t>(convexFirst));
    exclusivePrefixSum(std::span<std::size_t>(concaveFirst));
    out.convexProducts.resize(convexFirst[chunks.count]);
    out.concaveProducts.resize(concaveFirst[chunks.count]);
    parallelForChunks(chunks, [&](std::size_t c, std::size_t begin, std::size_t end) {
        double* convex = out.convexProducts.data() + convexFirst[c];
        double* concave = out.concaveProducts.data() + concaveFirst[c];
        for (std::size_t f = begin; f < end; ++f)
            for (int k = 0; k < 3; ++k) {
                const Bend bend = out.bendOf[3 * f + k];
                if (bend == Bend::None) continue;
                const double p = std::clamp(normalProduct(mesh, static_cast<int>(f), mesh.faceNeighbours[f][k]), -1.0, 1.0);
                *(bend == Bend::Convex ? convex++ : concave++) = p;
            }
    });
    return out;
}

// The candidates that stay, in face order: per class the links of all of
// them (the weak graph) and of those below the strong threshold.
struct KeptLinks {
    std::vector<Link> kept[2];  // convex, concave
    std::vector<Link> strong[2];
};

KeptLinks keptLinks(const TriangleMesh& mesh, const Chunking& chunks, const UninitializedVector<Bend>& bendOf,
                    const Thresholds& convex, const Thresholds& concave)
{
    struct Kept {
        Link link;
        bool convex, strong;
    };
    std::vector<std::vector<Kept>> parts(chunks.count);
    parallelForChunks(chunks, [&](std::size_t c, std::size_t begin, std::size_t end) {
        std::vector<Kept> mine;  // moved to its slot at the end: no thread writes beside another
        for (std::size_t f = begin; f < end; ++f) {
            for (int k = 0; k < 3; ++k) {
                const Bend bend = bendOf[3 * f + k];
                if (bend == Bend::None) continue;
                const int face = static_cast<int>(f);
                const int g = mesh.faceNeighbours[f][k];
                const bool isConvex = bend == Bend::Convex;
                const Thresholds& limits = isConvex ? convex : concave;
                const double p = normalProduct(mesh, face, g);
                if (!(p <= limits.weak)) continue;
                const int u = mesh.faces[f][k];
                const int w = mesh.faces[f][(k + 1) % 3];
                const std::optional<double> besideF = meanProductBeyondApex(mesh, face, u, w);
                if (!besideF || !(p < *besideF)) continue;
                const std::optional<double> besideG = meanProductBeyondApex(mesh, g, u, w);
                if (!besideG || !(p < *besideG)) continue;
                mine.push_back({{u, w}, isConvex, p < limits.strong});
            }
        }
        parts[c] = std::move(mine);
    });
    // Per class, where each chunk's kept and strong links go, then placed.
    std::vector<std::size_t> first[4];  // kept convex, kept concave, strong convex, strong concave
    for (std::vector<std::size_t>& f : first) f.assign(chunks.count + 1, 0);
    const Chunking perPart{chunks.count, chunks.count};
    std::size_t total = 0;
    for (const std::vector<Kept>& part : parts) total += part.size();
    const std::size_t weight = std::max<std::size_t>(1, total / chunks.count);
    parallelForChunks(perPart, [&](std::size_t c, std::size_t, std::size_t) {
        std::size_t count[4] = {0, 0, 0, 0};
        for (const Kept& e : parts[c]) {
            const int side = e.convex ? 0 : 1;
            ++count[side];
            if (e.strong) ++count[2 + side];
        }
        for (int list = 0; list < 4; ++list) first[list][c] = count[list];
    }, weight);
    KeptLinks out;
    for (int list = 0; list < 4; ++list) {
        exclusivePrefixSum(std::span<std::size_t>(first[list]));
        (list < 2 ? out.kept[list] : out.strong[list - 2]).resize(first[list][chunks.count]);
    }
    parallelForChunks(perPart, [&](std::size_t c, std::size_t, std::size_t) {
        Link* at[4];
        for (int list = 0; list < 4; ++list) at[list] = (list < 2 ? out.kept[list] : out.strong[list - 2]).data() + first[list][c];
        for (const Kept& e : parts[c]) {
            const int side = e.convex ? 0 : 1;
            *at[side]++ = e.link;
            if (e.strong) *at[2 + side]++ = e.link;
        }
    }, weight);
    return out;
}

} // namespace

void detectCreasesByHistogram(TriangleMesh& mesh, float hi, float low)
{
    ensureFaceAdjacency(mesh);
    const Chunking chunks = chunksFor(static_cast<std::size_t>(mesh.faceCount));
    EdgeClasses classes = classifyEdges(mesh, chunks);
    const Thresholds convex = thresholdsOf(classes.convexProducts, hi, low);
    const Thresholds concave = thresholdsOf(classes.concaveProducts, hi, low);
    classes.convexProducts = {};
    classes.concaveProducts = {};
    KeptLinks links = keptLinks(mesh, chunks, classes.bendOf, convex, concave);
    classes.bendOf = {};
    const int n = mesh.vertexCount;
    WeakEdgeGrowth ridges(n, std::move(links.strong[0]), links.kept[0]);
    WeakEdgeGrowth ravines(n, std::move(links.strong[1]), links.kept[1]);
    // The two searches share nothing: they run at the same time.
    parallelForPieces(2, [&](std::size_t family) { (family == 0 ? ridges : ravines).grow(); });
    setLineGraph(mesh.ridgeLines, n, ridges.links());
    setLineGraph(mesh.ravineLines, n, ravines.links());
    mesh.markComputed(Attribute::FeatureLines);
}

} // namespace polyfold
