/*
 * Renumbers vertices so that ring neighbours sit close together, and keeps the result on the mesh.
 * ringBreadthFirstOrder gives the visiting order; localityOrderOf inverts it and rewrites every
 * ring in the new numbers. The stored order is reused while its ring stamp matches; a rebuild
 * replaces it, so don't hold the returned reference across a change of the rings.
 */
#include "mesh/LocalityOrder.h"

#include "mesh/Parallel.h"
#include "mesh/ParallelChunks.h"
#include "mesh/Prefetch.h"
#include "mesh/TriangleMesh.h"

#include <memory>

namespace polyfold {

std::vector<int> ringBreadthFirstOrder(const RingTable& rings)
{
    const int n = rings.elementCount();
    std::vector<int> order;
    order.reserve(n);
    std::vector<char> reached(n, 0);
    for (int start = 0; start < n; ++start) {
        if (reached[start]) continue;
        reached[start] = 1;
        // The output doubles as the queue: entries before next have had their rings read, later
        // ones are waiting.
        std::size_t next = order.size();
        order.push_back(start);
        while (next < order.size()) {
            // The rings a few places on in the queue are fetched ahead: the
            // search is bound by the latency of reading them.
            constexpr std::size_t ahead = 8;
            if (next + ahead < order.size()) prefetch(rings[order[next + ahead]].data());
            for (int u : rings[order[next++]])
                if (!reached[u]) {
                    // Marked when queued, not when read, so a vertex found from several rings
                    // enters the order once.
                    reached[u] = 1;
                    order.push_back(u);
                }
        }
    }
    return order;
}

double farNeighbourFraction(const RingTable& rings, int window)
{
    std::size_t entries = 0;
    std::size_t far = 0;
    for (int v = 0; v < rings.elementCount(); ++v)
        for (int u : rings[v]) {
            ++entries;
            // With window 2 and v = 5, u = 7 is near and u = 8 is far.
            if (u > v + window || v > u + window) ++far;
        }
    return entries != 0 ? static_cast<double>(far) / static_cast<double>(entries) : 0.0;
}

const LocalityOrder& localityOrderOf(TriangleMesh& mesh)
{
    const RingTable& rings = mesh.vertexRing;
    if (mesh.localityOrder && mesh.localityOrder->ringStamp == rings.stamp()) return *mesh.localityOrder;

    auto built = std::make_shared<LocalityOrder>();
    built->ringStamp = rings.stamp();
    built->order = ringBreadthFirstOrder(rings);
    const std::vector<int>& order = built->order;
    const int n = static_cast<int>(order.size());
    std::vector<int> position(n);
    // The order is a permutation, so each thread writes different entries of position.
    parallelFor(n, [&](std::size_t i) { position[order[i]] = static_cast<int>(i); });
    RingTable::Items starts(static_cast<std::size_t>(n) + 1);
    // Ring sizes first, offsets after the sum: sizes 2, 3, 1 become 0, 2, 5, 6, the last being the
    // total.
    parallelFor(static_cast<std::size_t>(n), [&](std::size_t i) { starts[i] = rings.count(order[i]); });
    exclusivePrefixSum(std::span<int>(starts));
    RingTable::Items items(static_cast<std::size_t>(starts[n]));
    parallelFor(n, [&](std::size_t i) {
        int* out = items.data() + starts[i];
        for (int u : rings[order[i]]) *out++ = position[u];
    });
    built->ring.fillInOrder(std::move(starts), std::move(items));
    mesh.localityOrder = std::move(built);
    return *mesh.localityOrder;
}

} // namespace polyfold
