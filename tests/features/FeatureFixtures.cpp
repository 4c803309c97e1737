/*
 * Builds flat test disks, fills a mesh's curvatures, directions and marks with known values, and
 * turns line graphs and vertex paths into sorted edge lists that compare directly.
 * setFeatureInputs comes before markVertices, which writes by index into arrays already sized to
 * the mesh. The non-const family accessors return references into the mesh, so tests write through
 * them.
 */
#include "tests/features/FeatureFixtures.h"

#include "tests/support/MeshGenerators.h"

#include <algorithm>

namespace polyfold::testing {

TriangleMesh PolarDisk::make() const
{
    std::vector<ProfilePoint> profile;
    // Starting at radius 0 gives rings + 1 profile points, the first being the centre.
    for (int r = 0; r <= rings; ++r) profile.push_back({static_cast<double>(r), 0.0});
    return makeSurfaceOfRevolution(profile, slices);
}

void setFeatureInputs(TriangleMesh& mesh, double maxCurvature, double minCurvature)
{
    const std::size_t n = static_cast<std::size_t>(mesh.vertexCount);
    mesh.maxCurvature.assign(n, maxCurvature);
    mesh.minCurvature.assign(n, minCurvature);
    mesh.maxDirection.assign(n, Vec3d{1, 0, 0});
    mesh.minDirection.assign(n, Vec3d{0, 1, 0});
    mesh.ridgeMark.assign(n, 0);
    mesh.ravineMark.assign(n, 0);
}

void markVertices(std::vector<int>& marks, std::initializer_list<int> vertices)
{
    for (const int v : vertices) marks[v] = 1;
}

Edges graphEdges(const std::vector<PairList>& graph)
{
    Edges edges;
    // A link stored at both ends is taken from its smaller end only: 2 - 5 comes from graph[2],
    // not graph[5].
    for (int v = 0; v < static_cast<int>(graph.size()); ++v)
        for (const IntPair& entry : graph[v])
            if (v < entry.first) edges.emplace_back(v, entry.first);
    std::sort(edges.begin(), edges.end());
    return edges;
}

Edges pathEdges(const std::vector<int>& path)
{
    Edges edges;
    // Comparing i + 1 avoids size() - 1, which would wrap around for an empty path.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) edges.push_back(std::minmax(path[i], path[i + 1]));
    std::sort(edges.begin(), edges.end());
    return edges;
}

std::vector<int>& familyMarks(TriangleMesh& mesh, bool ridge) { return ridge ? mesh.ridgeMark : mesh.ravineMark; }

DoubleArray& familyCurvature(TriangleMesh& mesh, bool ridge)
{
    return ridge ? mesh.maxCurvature : mesh.minCurvature;
}

DoubleArray& otherCurvature(TriangleMesh& mesh, bool ridge)
{
    return ridge ? mesh.minCurvature : mesh.maxCurvature;
}

const std::vector<PairList>& familyLines(const TriangleMesh& mesh, bool ridge)
{
    return ridge ? mesh.ridgeLines : mesh.ravineLines;
}

} // namespace polyfold::testing
