// Hysteresis linking of feature-line pieces through weak vertices (Canny
// 1986), along cheapest paths between loose ends. The searches run ahead on
// every core against the lines as they stand, and each is used, in order,
// only while nothing it read has changed since (optimistic concurrency, Kung
// and Robinson 1981); otherwise it runs again.
#include "features/LineConnection.h"

#include "features/CheapestPath.h"
#include "features/LinePass.h"
#include "features/MarkedComponents.h"
#include "features/PieceLabels.h"
#include "mesh/ParallelChunks.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace polyfold {

namespace {

// What a search costs, in elements of a plain loop over the vertices.
constexpr std::size_t kSearchWeight = 256;
// Searches made ahead per thread at a time.
constexpr std::size_t kAheadPerThread = 24;

bool inputsMatch(const TriangleMesh& mesh)
{
    const std::size_t n = static_cast<std::size_t>(mesh.vertexCount);
    return !mesh.vertexRing.absent() && mesh.ridgeMark.size() == n && mesh.ravineMark.size() == n &&
           mesh.maxCurvature.size() == n && mesh.minCurvature.size() == n &&
           mesh.ridgeLines.size() == n && mesh.ravineLines.size() == n;
}

// Longer and more strongly curved pieces weigh more (more negative). Each
// piece sums over its vertices in index order, on its own thread.
std::vector<float> pieceWeights(const TriangleMesh& mesh, const LinePass& pass, const MarkedComponents& pieces,
                                const ComponentMembers& members)
{
    std::vector<float> weight(static_cast<std::size_t>(pieces.count), 0.0f);
    parallelFor(weight.size(), [&](std::size_t piece) {
        float w = 0.0f;
        for (int i = members.start[piece]; i < members.start[piece + 1]; ++i) {
            const int v = members.members[i];
            const Vec3d p = static_cast<Vec3d>(mesh.vertices[v]);
            const double k = std::fabs(pass.curvature[v]);
            for (const IntPair& entry : pass.graph[v])
                w = static_cast<float>(w - 0.5 * length(p - static_cast<Vec3d>(mesh.vertices[entry.first])) * k);
        }
        weight[piece] = w;
    }, pieces.count > 0 ? pieces.members / static_cast<std::size_t>(pieces.count) : 1);
    return weight;
}

// Unmarked vertices carry degree -1 and therefore do not count as loose ends.
bool isLooseEnd(int degree) { return degree == 0 || degree == 1; }

// The loose ends in index order, then heaviest piece first.
std::vector<int> looseEndsByWeight(const LinePass& pass, std::span<const int> degree,
                                   const MarkedComponents& pieces, const std::vector<float>& weight)
{
    const Chunking chunks = chunksFor(degree.size());
    std::vector<std::vector<int>> parts(chunks.count);
    parallelForChunks(chunks, [&](std::size_t c, std::size_t begin, std::size_t end) {
        std::vector<int> mine;  // moved to its slot at the end: no thread writes beside another
        for (std::size_t v = begin; v < end; ++v)
            if (pass.marks[v] && isLooseEnd(degree[v])) mine.push_back(static_cast<int>(v));
        parts[c] = std::move(mine);
    });
    std::vector<int> looseEnds;
    joinInOrder(parts, looseEnds);
    std::stable_sort(looseEnds.begin(), looseEnds.end(),
                     [&](int a, int b) { return weight[pieces.of[a]] < weight[pieces.of[b]]; });
    return looseEnds;
}

// A search made ahead and what it read.
struct Ahead {
    bool made = false;
    int startPiece = 0;
    std::vector<int> path;
    std::vector<int> reads;
};

// One family's connection. Its loose ends are settled in order, a window at
// a time: the window's searches are made ahead on every core (searchAhead),
// then settle() takes them in order, each while what it read is unchanged.
class ConnectPass {
public:
    ConnectPass(TriangleMesh& mesh, LinePass pass, const PathRules& rules)
        : mesh_(mesh),
          pass_(pass),
          rules_(rules),
          degree_(static_cast<std::size_t>(mesh.vertexCount)),
          components_(markedComponents(mesh, pass_.marks)),
          members_(componentMembers(components_)),
          pieces_(mesh, components_, members_),
          changedAt_(static_cast<std::size_t>(mesh.vertexCount)),
          pieceChangedAt_(static_cast<std::size_t>(components_.count), 0),
          search_(mesh, pass_, rules_)
    {
        parallelFor(degree_.size(), [&](std::size_t v) {
            degree_[v] = pass_.marks[v] ? pass_.graph[v].size() : -1;
            changedAt_[v] = 0;
        });
        looseEnds_ = looseEndsByWeight(pass_, degree_, components_, pieceWeights(mesh_, pass_, components_, members_));
    }

    std::size_t left() const { return looseEnds_.size() - first_; }

    // The next `count` ends (at most those left) form the window; made
    // ahead or not, their searches are those of the lines as they stand.
    void takeWindow(std::size_t count)
    {
        window_ = {looseEnds_.data() + first_, std::min(count, left())};
        first_ += window_.size();
        if (ahead_.size() < window_.size()) ahead_.resize(window_.size());
        for (std::size_t i = 0; i < window_.size(); ++i) ahead_[i].made = false;
        madeAt_ = joins_;
    }
    std::size_t windowSize() const { return window_.size(); }

    // Searches from window ends [begin, end) against the lines as they stand;
    // calls for different ends may run at once.
    void searchAhead(std::size_t begin, std::size_t end) const
    {
        if (begin >= end) return;
        CheapestPathSearch search(mesh_, pass_, rules_);
        for (std::size_t i = begin; i < end; ++i) {
            Ahead& a = ahead_[i];
            if (!isLooseEnd(degree_[window_[i]])) continue;
            a.path = search.find(window_[i], degree_, pieces_);
            a.startPiece = pieces_.pieceOf(window_[i]);
            a.reads.clear();
            search.appendReads(a.reads);
            a.made = true;
        }
    }

    void settle()
    {
        for (std::size_t i = 0; i < window_.size(); ++i) {
            const int end = window_[i];
            if (!isLooseEnd(degree_[end])) continue;
            const bool usable = ahead_[i].made && unchangedSince(ahead_[i]);
            const std::vector<int> path = usable ? std::move(ahead_[i].path) : search_.find(end, degree_, pieces_);
            if (!path.empty()) join(end, path);
        }
    }

private:
    // The degrees and pieces the search read are as they were, or, where
    // pieces took in or gave up regions meanwhile, every vertex the search
    // compared with the start's piece still compares the same.
    bool unchangedSince(const Ahead& a) const
    {
        for (const int r : a.reads)
            if (changedAt_[r < 0 ? ~r : r] > madeAt_) return false;
        if (pieceChangedAt_[a.startPiece] <= madeAt_) return true;
        const int startPiece = pieces_.pieceOf(a.reads.front() < 0 ? ~a.reads.front() : a.reads.front());
        for (const int r : a.reads)
            if ((pieces_.pieceOf(r < 0 ? ~r : r) == startPiece) != (r < 0)) return false;
        return true;
    }

    // path[0] is the target, path.back() the loose end it was reached from.
    void join(int end, const std::vector<int>& path)
    {
        const int target = path.front();
        const int piece = pieces_.pieceOf(target);
        ++joins_;
        pieceChangedAt_[piece] = pieceChangedAt_[pieces_.pieceOf(end)] = joins_;
        for (const int v : path) changedAt_[v] = joins_;
        const std::size_t last = path.size() - 1;
        degree_[target] += 1;
        for (std::size_t j = 1; j < last; ++j) {
            const int x = path[j];
            pass_.marks[x] = 1;
            degree_[x] = 2;
            pieces_.assign(x, piece);
        }
        for (std::size_t j = 0; j < last; ++j) linkVertices(pass_.graph, path[j], path[j + 1]);
        degree_[end] += 1;
        pieces_.absorbRegion(end, piece);
    }

    TriangleMesh& mesh_;
    LinePass pass_;
    PathRules rules_;
    UninitializedVector<int> degree_;
    MarkedComponents components_;
    ComponentMembers members_;
    PieceLabels pieces_;
    // The join after which each vertex last changed degree or piece, and
    // each piece last took in or gave up a region.
    UninitializedVector<int> changedAt_;
    std::vector<int> pieceChangedAt_;
    int joins_ = 0;
    CheapestPathSearch search_;
    std::vector<int> looseEnds_;
    std::size_t first_ = 0;
    std::span<const int> window_;
    mutable std::vector<Ahead> ahead_;
    int madeAt_ = 0;
};

} // namespace

void connectFeatureLines(TriangleMesh& mesh, const ConnectOptions& options)
{
    if (!inputsMatch(mesh)) return;
    parallelFor(static_cast<std::size_t>(mesh.vertexCount), [&](std::size_t v) {
        if (mesh.ridgeLines[v].empty()) mesh.ridgeMark[v] = 0;
        if (mesh.ravineLines[v].empty()) mesh.ravineMark[v] = 0;
    });
    ConnectPass ridges(mesh, ridgePass(mesh), {options.weak.ridge, options.maxCost});
    ConnectPass ravines(mesh, ravinePass(mesh), {options.weak.ravine, options.maxCost});
    // Each round makes both families' windows ahead on every core, then the
    // two families, which share nothing, settle theirs at the same time.
    while (ridges.left() + ravines.left() > 0) {
        const int threads = threadsFor((ridges.left() + ravines.left()) * kSearchWeight);
        const std::size_t count = threads > 1 ? kAheadPerThread * static_cast<std::size_t>(threads) : ridges.left() + ravines.left();
        ridges.takeWindow(count);
        ravines.takeWindow(count);
        const std::size_t split = ridges.windowSize();
        const std::size_t total = split + ravines.windowSize();
        if (threads > 1) {
            parallelForChunks(chunksFor(total, kSearchWeight), [&](std::size_t, std::size_t begin, std::size_t end) {
                ridges.searchAhead(begin, std::min(end, split));
                if (end > split) ravines.searchAhead(std::max(begin, split) - split, end - split);
            }, kSearchWeight);
        }
        parallelForPieces(2, [&](std::size_t family) { (family == 0 ? ridges : ravines).settle(); });
    }
}

} // namespace polyfold
