/*
 * Counts how many faces use each undirected vertex pair, then picks edges by their end positions
 * or by that count. The counts sit in an ordered map, so the picked lists come out sorted and
 * without duplicates, which unionOf relies on in both its inputs.
 */
#include "tests/support/MeshEdges.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>

namespace polyfold::testing {

namespace {

std::map<std::pair<int, int>, int> faceCountPerEdge(const TriangleMesh& mesh)
{
    std::map<std::pair<int, int>, int> uses;
    for (const Face& t : mesh.faces) {
        // A negative first index marks a dead face; the others must have valid corners.
        if (t[0] < 0) continue;
        for (int k = 0; k < 3; ++k) ++uses[std::minmax(t[k], t[(k + 1) % 3])];
    }
    return uses;
}

} // namespace

EdgeList faceEdgesWhere(const TriangleMesh& mesh, const std::function<bool(Vec3f, Vec3f)>& keep)
{
    EdgeList edges;
    for (const auto& [edge, count] : faceCountPerEdge(mesh))
        if (keep(mesh.vertices[edge.first], mesh.vertices[edge.second])) edges.push_back(edge);
    return edges;
}

EdgeList edgesOfOneFace(const TriangleMesh& mesh)
{
    EdgeList edges;
    for (const auto& [edge, count] : faceCountPerEdge(mesh))
        if (count == 1) edges.push_back(edge);
    return edges;
}

EdgeList boxEdgesOf(const TriangleMesh& mesh, float halfSide)
{
    return faceEdgesWhere(mesh, [halfSide](Vec3f a, Vec3f b) {
        int shared = 0;
        // An edge from (1, 1, 0.2) to (1, 1, 0.4) with halfSide 1 scores 2 and is kept; one inside
        // a side scores 1.
        for (int k = 0; k < 3; ++k) shared += std::abs(a[k]) == halfSide && a[k] == b[k];
        return shared == 2;
    });
}

EdgeList foldEdgesOf(const TriangleMesh& mesh)
{
    return faceEdgesWhere(mesh, [](Vec3f a, Vec3f b) { return a.x == 0 && b.x == 0 && a.z == 0 && b.z == 0; });
}

EdgeList unionOf(const EdgeList& a, const EdgeList& b)
{
    EdgeList all;
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(all));
    return all;
}

} // namespace polyfold::testing
