// Method: umbrella fairing (Kobbelt, Campagna, Vorsatz and Seidel 1998) of feature polylines and their band.
#include "smoothing/RidgeLineFairing.h"

#include "mesh/FaceAndVertexNormals.h"
#include "smoothing/JacobiStep.h"

#include <algorithm>

namespace polyfold {

namespace {

// Must stay above bandWidth, so that unreached vertices pass the distance test in bandDistances
// and fall outside each range given to verticesWithin.
constexpr int farFromLines = 10000;
constexpr int bandWidth = 3;

// Per vertex, its line neighbours: ridge entries, then ravine entries.
struct LineNeighbours {
    std::vector<int> start;  // vertex v's neighbours are items[start[v], start[v + 1])
    std::vector<int> items;

    int count(int v) const { return start[v + 1] - start[v]; }
    int at(int v, int i) const { return items[start[v] + i]; }
};

// Entries are counted, not distinct neighbours: a vertex with one ridge and one ravine entry has a
// count of 2 and moves, while two ridge entries and one ravine entry make it a fixed junction.
LineNeighbours collectLineNeighbours(const TriangleMesh& mesh)
{
    const int n = mesh.vertexCount;
    // A graph without exactly one list per vertex is treated as absent, which keeps the indexing
    // by v below in range.
    const auto present = [n](const std::vector<PairList>& graph) { return static_cast<int>(graph.size()) == n; };
    const bool ridges = present(mesh.ridgeLines), ravines = present(mesh.ravineLines);
    LineNeighbours lines;
    lines.start.assign(n + 1, 0);
    for (int v = 0; v < n; ++v) {
        if (ridges)
            for (const IntPair& p : mesh.ridgeLines[v]) lines.items.push_back(p.first);
        if (ravines)
            for (const IntPair& p : mesh.ravineLines[v]) lines.items.push_back(p.first);
        // The end of v's items is also the start of v + 1's, so counts of 2, 0 and 3 give the
        // offsets 0, 2, 2, 5.
        lines.start[v + 1] = static_cast<int>(lines.items.size());
    }
    return lines;
}

// Ring-step distance to the nearest line vertex, up to bandWidth, and
// farFromLines beyond.
std::vector<int> bandDistances(const TriangleMesh& mesh, const LineNeighbours& lines)
{
    const int n = mesh.vertexCount;
    std::vector<int> distance(n, farFromLines);
    std::vector<int> level;
    for (int v = 0; v < n; ++v)
        if (lines.count(v) > 0) {
            distance[v] = 0;
            level.push_back(v);
        }
    std::vector<int> nextLevel;
    // Breadth-first: level holds the vertices at distance l, and a neighbour is taken only if its
    // distance is still larger than l + 1, so it enters nextLevel once.
    for (int l = 0; l < bandWidth; ++l) {
        nextLevel.clear();
        for (int v : level)
            for (int j : mesh.vertexRing[v])
                if (distance[j] > l + 1) {
                    distance[j] = l + 1;
                    nextLevel.push_back(j);
                }
        std::swap(level, nextLevel);
    }
    return distance;
}

std::vector<int> verticesWithin(const std::vector<int>& distance, int nearest, int farthest)
{
    std::vector<int> vertices;
    for (int v = 0; v < static_cast<int>(distance.size()); ++v)
        if (distance[v] >= nearest && distance[v] <= farthest) vertices.push_back(v);
    return vertices;
}

// Midpoint of the two line neighbours minus the vertex, without its normal
// component; zero at a line end or junction.
Vec3d lineDisplacement(const TriangleMesh& mesh, const LineNeighbours& lines, int v)
{
    if (lines.count(v) != 2) return {};
    const Vec3d a = static_cast<Vec3d>(mesh.vertices[lines.at(v, 0)]);
    const Vec3d b = static_cast<Vec3d>(mesh.vertices[lines.at(v, 1)]);
    Vec3d d = (a + b) * 0.5 - static_cast<Vec3d>(mesh.vertices[v]);
    // Removing the normal part this way relies on a unit normal; the line then slides within the
    // tangent plane instead of sinking into the surface.
    const Vec3d normal = static_cast<Vec3d>(mesh.vertexNormals[v]);
    d -= normal * dot(normal, d);
    return d;
}

} // namespace

void smoothRidgeLines(TriangleMesh& mesh, int iterations, float step)
{
    if (iterations < 1 || !hasConnectivity(mesh)) return;
    mesh.geometryChanged();
    const LineNeighbours lines = collectLineNeighbours(mesh);
    const std::vector<int> distance = bandDistances(mesh, lines);
    const std::vector<int> lineVertices = verticesWithin(distance, 0, 0);
    // Reaches one ring further than bandVertices, because a vertex at distance 2 averages the
    // umbrellas of neighbours at distance up to 3.
    const std::vector<int> umbrellaVertices = verticesWithin(distance, 0, bandWidth);
    const std::vector<int> bandVertices = verticesWithin(distance, 1, bandWidth - 1);

    std::vector<Vec3d> umbrella(mesh.vertexCount);  // zero outside the band: never read there
    // Shared by the line pass and the band pass, which run one after the other, so the longer list
    // sets the size.
    std::vector<Vec3d> displacement(std::max(lineVertices.size(), bandVertices.size()));
    for (int it = 0; it < iterations; ++it) {
        computeFaceAndVertexNormals(mesh);

        // All line displacements are formed before any is applied, so the result does not depend
        // on the order of the vertices.
        for (std::size_t i = 0; i < lineVertices.size(); ++i)
            displacement[i] = lineDisplacement(mesh, lines, lineVertices[i]);
        for (std::size_t i = 0; i < lineVertices.size(); ++i) {
            Vec3f& x = mesh.vertices[lineVertices[i]];
            x = movedOrKept(x, displacement[i], step);
        }

        // Taken after the line vertices have moved, so the band follows the new line within the
        // same iteration.
        for (int v : umbrellaVertices) umbrella[v] = mesh.umbrellaVector(v);
        for (std::size_t i = 0; i < bandVertices.size(); ++i) {
            const int v = bandVertices[i];
            const std::span<const int> ring = mesh.vertexRing[v];
            Vec3d mean{};
            for (int j : ring) mean += umbrella[j];
            // Mean umbrella of the ring minus the vertex's own: -1 at v and 1/6 at each neighbour
            // give 7/6. This points against v's umbrella, hence the negated step below.
            displacement[i] = ring.empty() ? Vec3d{} : mean / static_cast<double>(ring.size()) - umbrella[v];
        }
        for (std::size_t i = 0; i < bandVertices.size(); ++i) {
            const int v = bandVertices[i];
            if (mesh.vertexKind[v] != VertexKind::Interior) continue;
            mesh.vertices[v] = movedOrKept(mesh.vertices[v], displacement[i], -static_cast<double>(step));
        }
    }
}

} // namespace polyfold
