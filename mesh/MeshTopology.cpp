// Union-find with path halving over the vertex slots (Tarjan 1975).
#include "mesh/MeshTopology.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

namespace polyfold {

namespace {

// A forest over vertex indices in which a root is its own parent. Since join links the larger root
// under the smaller, no parent exceeds its child and each set's root is its lowest vertex.
class DisjointSets {
public:
    explicit DisjointSets(int n) : parent_(static_cast<std::size_t>(n)) { std::iota(parent_.begin(), parent_.end(), 0); }
    // Lookups shorten the paths they walk, so even find writes to parent_: with parents 3→2→1→0,
    // find(3) repoints 3 to 1 and returns 0.
    int find(int v)
    {
        while (parent_[v] != v) v = parent_[v] = parent_[parent_[v]];
        return v;
    }
    void join(int a, int b)
    {
        // Linking must happen between roots; reparenting an inner vertex would cut it off from the
        // rest of its set.
        a = find(a);
        b = find(b);
        if (a != b) parent_[std::max(a, b)] = std::min(a, b);
    }

private:
    std::vector<int> parent_;
};

bool usable(const Face& f, int vertexCount)
{
    for (int v : f)
        if (v < 0 || v >= vertexCount) return false;
    return true;
}

// Roots among the marked vertices.
int countRoots(DisjointSets& sets, const std::vector<char>& marked)
{
    // A set is counted through its root alone, so callers must mark every vertex they join.
    int roots = 0;
    for (std::size_t v = 0; v < marked.size(); ++v)
        if (marked[v] && sets.find(static_cast<int>(v)) == static_cast<int>(v)) ++roots;
    return roots;
}

} // namespace

int countComponents(const TriangleMesh& mesh)
{
    DisjointSets sets(mesh.vertexCount);
    std::vector<char> used(static_cast<std::size_t>(mesh.vertexCount), 0);
    for (const Face& f : mesh.faces) {
        if (!usable(f, mesh.vertexCount)) continue;
        for (int v : f) used[v] = 1;
        sets.join(f[0], f[1]);
        // Two joins suffice to connect three corners.
        sets.join(f[0], f[2]);
    }
    return countRoots(sets, used);
}

BoundaryCounts countBoundary(const TriangleMesh& mesh)
{
    std::vector<std::uint64_t> edges;
    edges.reserve(mesh.faces.size() * 3);
    for (const Face& f : mesh.faces) {
        if (!usable(f, mesh.vertexCount)) continue;
        for (int k = 0; k < 3; ++k) {
            const auto [a, b] = std::minmax(f[k], f[(k + 1) % 3]);
            // The smaller index fills the high half, so 5→2 and 2→5 share one key and sorting
            // makes them adjacent.
            edges.push_back((static_cast<std::uint64_t>(a) << 32) | static_cast<std::uint32_t>(b));
        }
    }
    std::sort(edges.begin(), edges.end());
    DisjointSets sets(mesh.vertexCount);
    std::vector<char> onBoundary(static_cast<std::size_t>(mesh.vertexCount), 0);
    BoundaryCounts counts;
    for (std::size_t i = 0; i < edges.size();) {
        std::size_t j = i;
        while (j < edges.size() && edges[j] == edges[i]) ++j;
        // Runs of two or more are edges shared between faces.
        if (j - i == 1) {
            const int a = static_cast<int>(edges[i] >> 32), b = static_cast<int>(edges[i] & 0xffffffffu);
            onBoundary[a] = onBoundary[b] = 1;
            sets.join(a, b);
            ++counts.edges;
        }
        i = j;
    }
    counts.loops = countRoots(sets, onBoundary);
    return counts;
}

} // namespace polyfold
