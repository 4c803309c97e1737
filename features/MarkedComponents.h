// Connected components of the marked vertices over mesh edges.
#pragma once

#include "mesh/TriangleMesh.h"
#include "mesh/UninitializedVector.h"

#include <span>
#include <vector>

namespace polyfold {

struct MarkedComponents {
    // Per vertex: its component, numbered 0, 1, 2, ... in order of each
    // component's lowest vertex index; -1 for an unmarked vertex.
    UninitializedVector<int> of;
    int count = 0;
    std::size_t members = 0;  // the marked vertices
};

// Two marked vertices share a component when a chain of ring neighbours,
// all marked, joins them (marks[v] != 0 marks v). Found on every core; the
// numbering does not depend on the thread count.
MarkedComponents markedComponents(const TriangleMesh& mesh, std::span<const int> marks);

// The vertices of each component in increasing index order: those of
// component c are members[start[c]] .. members[start[c + 1] - 1].
struct ComponentMembers {
    UninitializedVector<int> start;
    UninitializedVector<int> members;
};
ComponentMembers componentMembers(const MarkedComponents& components);

} // namespace polyfold
