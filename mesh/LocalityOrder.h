// A renumbering of the vertices in which ring neighbours get nearby numbers:
// breadth-first over the rings, each component from its lowest vertex
// (Cuthill and McKee 1969, without the degree sort). Loops over the vertices
// that read each vertex's ring then touch memory in nearly increasing order.
// It depends on the rings only, so one order serves until they change.
#pragma once

#include "mesh/RingTable.h"

#include <cstdint>
#include <vector>

namespace polyfold {

class TriangleMesh;

struct LocalityOrder {
    std::uint64_t ringStamp = 0;  // vertexRing.stamp() of the rings it was built from
    std::vector<int> order;       // order[i]: the vertex at position i
    RingTable ring;               // ring of position i, naming positions, in the same order
};

// Positions in breadth-first order of `rings`; every element appears once.
std::vector<int> ringBreadthFirstOrder(const RingTable& rings);

// The fraction of ring entries naming an element more than `window` numbers
// from the ring's own: near 0 for a numbering that follows the surface, near
// 1 for a random one; 0 for empty rings.
double farNeighbourFraction(const RingTable& rings, int window);

// The mesh's order for its current rings: the stored one (mesh.localityOrder)
// when it was built from them, otherwise built now and stored. Needs rings.
const LocalityOrder& localityOrderOf(TriangleMesh& mesh);

} // namespace polyfold
