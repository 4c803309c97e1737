// Quadric edge-collapse decimation (Garland and Heckbert 1997): area-weighted
// face quadrics per vertex, a boundary penalty plane, the cheapest edge first
// from an indexed heap, re-evaluation of the edges at the kept vertex. The
// collapses follow one another in cost order all over the mesh, so each is
// bound by the latency of reading its neighbourhood: what a collapse reads is
// requested at once, and what the next one reads first while this one runs.
#include "simplify/Decimator.h"

#include "simplify/AngleCreases.h"
#include "mesh/Prefetch.h"
#include "mesh/KeySort.h"
#include "mesh/Parallel.h"

#include <optional>

namespace polyfold {

namespace {

constexpr double boundaryWeight = 10.0;

Vec3d at(const TriangleMesh& m, int v) { return static_cast<Vec3d>(m.vertices[v]); }

// The plane that holds a boundary vertex on its boundary: through v and its
// two boundary neighbours, or, where the two boundary edges are parallel,
// through v along the boundary and the vertex normal. None when even that is
// undefined (coincident points or no normal).
std::optional<Quadric> boundaryPlane(const TriangleMesh& m, int v)
{
    const std::span<const int> ring = m.vertexRing[v];
    const Vec3d e1 = differenceAsDouble(m.vertices[ring.front()], m.vertices[v]);
    const Vec3d e2 = differenceAsDouble(m.vertices[ring.back()], m.vertices[v]);
    const Vec3d normalOfEdges = cross(e1, e2);
    const double l = length(normalOfEdges);
    Vec3d n;
    if (l >= 1e-6) {
        n = normalOfEdges / l;
    } else {
        Vec3d vertexNormal{};
        for (int f : m.faceRing[v]) vertexNormal += static_cast<Vec3d>(m.faceNormals[f]);
        const Vec3d along = squaredLength(e1) >= squaredLength(e2) ? e1 : e2;
        n = normalized(cross(normalized(along), normalized(vertexNormal)));
        if (n == Vec3d{}) return std::nullopt;
    }
    return planeQuadric(n, -dot(n, at(m, v)));
}

bool isDead(const auto& edge) { return edge.first < 0 || edge.second < 0; }

} // namespace

void Decimator::buildVertexQuadrics()
{
    const TriangleMesh& m = *mesh;
    parallelFor(static_cast<std::size_t>(m.vertexCount), [&](std::size_t vertex) {
        const int v = static_cast<int>(vertex);
        Quadric qv;
        double areaSum = 0.0;
        for (int f : m.faceRing[v]) {
            const Vec3f n = m.faceNormals[f];
            const float d = -dot(n, m.vertices[m.faces[f][0]]);
            const double area = m.faceArea(f);
            Quadric qf = planeQuadric(static_cast<Vec3d>(n), d);
            qf *= area;
            qv += qf;
            areaSum += area;
        }
        if (areaSum != 0.0)
            for (double& c : qv.q) c /= areaSum;
        if (m.vertexKind[v] == VertexKind::Boundary)
            if (const std::optional<Quadric> plane = boundaryPlane(m, v)) {
                Quadric penalty = *plane;
                penalty *= boundaryWeight;
                qv += penalty;
            }
        work_.vertex(v).quadric = qv;
    });
}

void Decimator::buildEdges()
{
    const TriangleMesh& m = *mesh;
    const int n = m.vertexCount;
    auto collapsible = [&](int v, int u) {
        return u < v && m.vertexKind[v] != VertexKind::NonManifold && m.vertexKind[u] != VertexKind::NonManifold;
    };
    // Each edge belongs to its higher end: edges are numbered by that end,
    // then by its ring order, from a prefix sum of the counts per vertex.
    std::vector<int> firstEdge(n + 1);
    parallelFor(n, [&](std::size_t v) {
        int owned = 0;
        for (int u : m.vertexRing[static_cast<int>(v)]) owned += collapsible(static_cast<int>(v), u);
        firstEdge[v + 1] = owned;
    });
    firstEdge[0] = 0;
    for (int v = 0; v < n; ++v) firstEdge[v + 1] += firstEdge[v];
    const int edgeCount = firstEdge[n];
    edges_.resize(edgeCount);
    parallelFor(n, [&](std::size_t vertex) {
        const int v = static_cast<int>(vertex);
        int next = firstEdge[v];
        for (int u : m.vertexRing[v])
            if (collapsible(v, u)) edges_[next++] = {v, u};
    });
}

// The collapse layout of the mesh with each vertex's edges in edge order
// (a stable sort by end), its quadrics, and an empty heap.
void Decimator::loadWorkingData()
{
    RingTable::Items start, lists;
    sortByKey<int>(edges_.size(), static_cast<std::size_t>(mesh->vertexCount), [&](std::size_t e, auto&& sink) {
        sink(static_cast<std::size_t>(edges_[e].first), static_cast<int>(e));
        sink(static_cast<std::size_t>(edges_[e].second), static_cast<int>(e));
    }, start, lists);
    work_.load(*mesh, start, lists);
    buildVertexQuadrics();
    heap_.reset(static_cast<int>(edges_.size()));
}

EdgePlacement Decimator::place(int e) const
{
    const Edge& edge = edges_[e];
    const CollapseMesh::Vertex& a = work_.vertex(edge.first);
    const CollapseMesh::Vertex& b = work_.vertex(edge.second);
    return placeEdge(a.quadric + b.quadric, a.position, b.position);
}

// All placements first, then the heap updates in the same order: the
// placements do not read the heap, and without a sift between them their
// memory reads overlap.
void Decimator::reevaluate(std::span<const int> edges)
{
    costs_.resize(edges.size());
    for (const int e : edges) heap_.prefetchNeighbours(e);
    for (std::size_t i = 0; i < edges.size(); ++i) costs_[i] = place(edges[i]).cost;
    for (std::size_t i = 0; i < edges.size(); ++i) heap_.update(edges[i], costs_[i]);
}

void Decimator::afterCollapse(int e, CollapseOpposites opposites)
{
    const int v = edges_[e].first, u = edges_[e].second;
    work_.vertex(v).quadric += work_.vertex(u).quadric;
    edges_[e].first = edges_[e].second = -1;

    // The edge w-u duplicates the edge w-v that stays. It is found from u's
    // list, so that only edge indices are read from w's list.
    for (int w : {opposites.w1, opposites.w2}) {
        if (w < 0) continue;
        int duplicate = -1;
        for (int ed : work_.edges(u))
            if (edges_[ed].first == w || edges_[ed].second == w) duplicate = ed;
        if (duplicate < 0) continue;
        edges_[duplicate].first = edges_[duplicate].second = -1;
        if (heap_.contains(duplicate)) heap_.remove(duplicate);
        list_.clear();
        for (int ed : work_.edges(w))
            if (ed != duplicate) list_.push_back(ed);
        work_.setEdges(w, list_);
    }

    list_.clear();
    for (int ed : work_.edges(v))
        if (!isDead(edges_[ed])) list_.push_back(ed);
    for (int ed : work_.edges(u)) {
        Edge& edge = edges_[ed];
        if (isDead(edge)) continue;
        if (edge.first == u) edge.first = v;
        if (edge.second == u) edge.second = v;
        list_.push_back(ed);
    }
    work_.setEdges(v, list_);
    work_.setEdges(u, {});

    reevaluate(list_);
}

void Decimator::decimate(float rate)
{
    TriangleMesh& m = requireAttached(mesh, "decimation");
    if (m.vertexRing.absent()) throw MissingPrecondition("decimation: the mesh has no connectivity");
    // Also rejects NaN; a rate of 0 or below removes nothing.
    if (!(rate > 0.0f)) return;
    if (static_cast<int>(m.faceNormals.size()) != m.faceCount) m.computeFaceNormals();

    const int used = m.countUsedVertices();
    const float keep = (1.0f - rate) * static_cast<float>(used);
    const int target = keep > 0.0f ? static_cast<int>(keep) : 0;
    int remaining = used;

    buildEdges();
    loadWorkingData();
    // Every edge placed at once, then inserted in edge order.
    UninitializedVector<float> costs(edges_.size());
    parallelFor(costs.size(), [&](std::size_t e) { costs[e] = place(static_cast<int>(e)).cost; });
    for (int e = 0; e < static_cast<int>(costs.size()); ++e) heap_.insert(e, costs[e]);

    while (remaining > target && !heap_.empty()) {
        const int e = heap_.pop();
        // The new root is nearly always the next edge popped (a collapse
        // lowers a cost below it rarely): its data is fetched meanwhile.
        const int next = heap_.empty() ? -1 : heap_.itemAt(1);
        if (next >= 0) prefetch(&edges_[next]);
        const Edge edge = edges_[e];
        if (isDead(edge)) continue;
        prefetchNeighbourhood(edge.first, edge.second);
        if (next >= 0) prefetchEnds(next);
        CollapseOpposites opposites;
        // The target is placed again rather than stored: the edge was last
        // placed when one of its ends last changed, so the same inputs give
        // the same target, and 12 bytes per edge stay out of the cache.
        const bool collapsed = collapse(edge.first, edge.second, place(e).target, opposites);
        if (next >= 0) prefetchEndLists(next);
        if (!collapsed) continue;
        afterCollapse(e, opposites);
        --remaining;
    }
    work_.store(m);
    releaseWorkingData();
    m.geometryChanged();
}

void Decimator::prefetchNeighbourhood(int v, int u) const
{
    // Every neighbour's record, and where its lists are, first: the lists
    // are requested last, once that has had time to arrive.
    for (const int a : {v, u})
        for (const int s : work_.ring(a)) {
            prefetchObject(work_.vertex(s));
            work_.prefetchPlace(s);
        }
    for (const int a : {v, u}) {
        for (const int f : work_.fan(a)) prefetch(&work_.face(f));
        for (const int ed : work_.edges(a)) {
            prefetch(&edges_[ed]);
            heap_.prefetchPosition(ed);
        }
    }
    // The opposite vertices, whose lists are rewritten: the ring entries
    // after u in v's ring and after v in u's.
    for (const auto& [a, b] : {std::pair{v, u}, std::pair{u, v}}) {
        const std::span<const int> ring = work_.ring(a);
        for (std::size_t i = 0; i < ring.size(); ++i)
            if (ring[i] == b) work_.prefetchLists(ring[(i + 1) % ring.size()]);
    }
    // u's name is replaced in the rings of its neighbours.
    for (const int s : work_.ring(u)) work_.prefetchRing(s);
}

void Decimator::prefetchEnds(int e) const
{
    const Edge edge = edges_[e];
    if (isDead(edge)) return;
    for (const int a : {edge.first, edge.second}) {
        prefetchObject(work_.vertex(a));
        work_.prefetchPlace(a);
    }
}

void Decimator::prefetchEndLists(int e) const
{
    const Edge edge = edges_[e];
    if (isDead(edge)) return;
    work_.prefetchLists(edge.first);
    work_.prefetchLists(edge.second);
}

void Decimator::releaseWorkingData()
{
    work_.release();
    edges_ = {};
    heap_.release();
    list_ = {};
    costs_ = {};
    corners_ = {};
    fanOut_ = {};
    ringOut_ = {};
}

void Decimator::detectCreasesByAngle(float limit)
{
    polyfold::detectCreasesByAngle(requireAttached(mesh, "crease detection"), limit, creaseGraph);
}

} // namespace polyfold
