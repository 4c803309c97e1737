// One-vertex gap closing of feature marks on the one-ring, a morphological
// closing restricted to single missing vertices (after Serra 1982).
#include "features/GapFilling.h"

#include "mesh/ParallelChunks.h"

#include <cmath>
#include <functional>
#include <queue>

namespace polyfold {

namespace {

// Whether some three consecutive ring entries of v have their outer two
// marked and the middle one not.
bool hasGap(const TriangleMesh& mesh, const std::vector<int>& marks, int v)
{
    const std::span<const int> ring = mesh.vertexRing[v];
    const std::size_t n = ring.size();
    for (std::size_t j = 0; j < n; ++j)
        if (marks[ring[j]] && marks[ring[(j + 2) % n]] && !marks[ring[(j + 1) % n]]) return true;
    return false;
}

// The pass over all vertices in index order, taken only at the vertices
// where it can mark something: those with a gap at the start, and those
// after the current one next to a vertex it has just marked (rings hold
// each other, so only they can have gained a gap). The others do nothing.
class GapPass {
public:
    GapPass(const TriangleMesh& mesh, std::vector<int>& marks, std::span<const double> curvature)
        : mesh_(mesh), marks_(marks), curvature_(curvature)
    {
        const std::size_t count = static_cast<std::size_t>(mesh.vertexCount);
        const Chunking chunks = chunksFor(count);
        std::vector<std::vector<int>> parts(chunks.count);
        parallelForChunks(chunks, [&](std::size_t c, std::size_t begin, std::size_t end) {
            for (std::size_t v = begin; v < end; ++v)
                if (!marks_[v] && hasGap(mesh_, marks_, static_cast<int>(v))) parts[c].push_back(static_cast<int>(v));
        });
        joinInOrder(parts, gaps_);
    }

    void run()
    {
        std::size_t next = 0;
        int last = -1;
        while (next < gaps_.size() || !later_.empty()) {
            int v;
            if (later_.empty() || (next < gaps_.size() && gaps_[next] < later_.top())) v = gaps_[next++];
            else {
                v = later_.top();
                later_.pop();
            }
            if (v <= last) continue;  // met twice
            last = v;
            if (!marks_[v]) fillAt(v);
        }
    }

private:
    void fillAt(int v)
    {
        const std::span<const int> ring = mesh_.vertexRing[v];
        const std::size_t n = ring.size();
        const double own = std::fabs(curvature_[v]);
        for (std::size_t j = 0; j < n; ++j) {
            const int left = ring[j];
            const int middle = ring[(j + 1) % n];
            const int right = ring[(j + 2) % n];
            if (!marks_[left] || !marks_[right] || marks_[middle]) continue;
            mark(std::fabs(curvature_[middle]) >= own ? middle : v, v);
        }
    }

    void mark(int x, int current)
    {
        marks_[x] = 1;
        for (const int w : mesh_.vertexRing[x])
            if (w > current) later_.push(w);
    }

    const TriangleMesh& mesh_;
    std::vector<int>& marks_;
    std::span<const double> curvature_;
    std::vector<int> gaps_;  // in index order
    std::priority_queue<int, std::vector<int>, std::greater<int>> later_;
};

} // namespace

void fillMarkGaps(TriangleMesh& mesh)
{
    const std::size_t n = static_cast<std::size_t>(mesh.vertexCount);
    if (mesh.vertexRing.absent() || mesh.ridgeMark.size() != n || mesh.ravineMark.size() != n ||
        mesh.maxCurvature.size() != n || mesh.minCurvature.size() != n)
        return;
    GapPass ridges(mesh, mesh.ridgeMark, mesh.maxCurvature);
    GapPass ravines(mesh, mesh.ravineMark, mesh.minCurvature);
    // The two families share nothing: their passes run at the same time.
    parallelForPieces(2, [&](std::size_t family) { (family == 0 ? ridges : ravines).run(); });
}

} // namespace polyfold
