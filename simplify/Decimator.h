// Quadric edge-collapse decimation to a reduction rate (Garland and Heckbert
// 1997) with locally maintained rings, done on a copy of the mesh laid out
// for collapses (CollapseMesh) and written back into the mesh at the end.
#pragma once

#include "mesh/MissingPrecondition.h"
#include "mesh/TriangleMesh.h"
#include "simplify/CollapseMesh.h"
#include "simplify/EdgeHeap.h"
#include "simplify/Quadric.h"

#include <vector>

namespace polyfold {

// The third vertices of the two faces of a collapsed edge: w1 of the face
// (v, u, w1), w2 of the face (u, v, w2); -1 where that side has no face.
struct CollapseOpposites {
    int w1 = -1;
    int w2 = -1;
};

class Decimator {
public:
    virtual ~Decimator() = default;

    void setMesh(TriangleMesh* target) { mesh = target; }

    // Removes about `rate` x the used vertices by edge collapses, cheapest
    // first. Needs an attached mesh with built connectivity (else throws
    // MissingPrecondition); computes face normals when absent.
    // Deleted faces are only marked (-1, -1, -1) and removed vertices keep
    // their slots with empty rings: the caller compacts the mesh
    // (compactFrom), rebuilds connectivity and face neighbours, and
    // recomputes normals.
    void decimate(float rate);

    // Collapses edge v-u into v placed at x when every topological and
    // geometric test passes; changes nothing and returns false otherwise.
    // Needs what decimate needs (else throws MissingPrecondition) and computes
    // face normals when absent. One call copies the mesh into the collapse
    // layout and back (decimate does so once for all its collapses).
    bool collapseEdge(int v, int u, Vec3f x, CollapseOpposites& opposites);

    // Face-angle creases of the attached mesh with limit -cos(angle), kept
    // in creaseGraph as well as in the mesh's ridge and ravine lines.
    void detectCreasesByAngle(float limit);

    TriangleMesh* mesh = nullptr;
    // Per vertex: its neighbours in the crease graph; empty until a crease
    // detection has run.
    std::vector<PairList> creaseGraph;

private:
    // The two ends of an edge, both -1 once it is dead.
    struct Edge {
        int first;
        int second;
    };

    void buildEdges();
    void loadWorkingData();
    void buildVertexQuadrics();
    EdgePlacement place(int edge) const;
    void reevaluate(std::span<const int> edges);
    bool collapse(int v, int u, Vec3f x, CollapseOpposites& opposites);
    void afterCollapse(int e, CollapseOpposites opposites);
    bool passesTests(int v, int u, Vec3f x, CollapseOpposites& opposites, int& fA, int& fB) const;
    bool facesStayValid(int vertex, std::span<const int> ring, std::span<const int> faceRing,
                        Vec3f x, int fA, int fB) const;
    void setFan(int vertex);
    void resortFan(int w, int leftOut);
    void releaseWorkingData();
    // Requests the cache lines that collapsing v-u and re-evaluating its
    // edges read (lists, positions, quadrics, faces, edges of both ends and
    // of their neighbours) at once, so that their memory latencies overlap.
    void prefetchNeighbourhood(int v, int u) const;
    // Request what the collapse of `edge` reads first, one collapse ahead:
    // its ends' records and where their lists are, then (once that has
    // arrived) the lists.
    void prefetchEnds(int edge) const;
    void prefetchEndLists(int edge) const;

    // Working data of one decimate run (of one collapseEdge call: work_ alone).
    CollapseMesh work_;
    UninitializedVector<Edge> edges_;
    EdgeHeap heap_;

    // Scratch of one collapse, reused across collapses.
    std::vector<int> list_;
    std::vector<float> costs_;
    std::vector<FanCorner> corners_;
    std::vector<int> fanOut_;
    std::vector<int> ringOut_;
};

} // namespace polyfold
