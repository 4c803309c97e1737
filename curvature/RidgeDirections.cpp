// Ridge and ravine directions as level lines of the principal-curvature
// extremalities (Belyaev, Pasko and Kunii 1998; Ohtake, Belyaev and Seidel 2004).
#include "curvature/RidgeDirections.h"

#include "curvature/NormalSection.h"
#include "mesh/Parallel.h"

#include <vector>

namespace polyfold {

namespace {

bool hasInputs(const TriangleMesh& mesh)
{
    const std::size_t n = static_cast<std::size_t>(mesh.vertexCount);
    return !mesh.vertexRing.absent() && mesh.vertexKind.size() == n &&
           mesh.vertexNormals.size() == n && mesh.maxCurvature.size() == n &&
           mesh.minCurvature.size() == n && mesh.maxDirection.size() == n &&
           mesh.minDirection.size() == n;
}

bool isSampled(const TriangleMesh& mesh, int v)
{
    return mesh.vertexKind[v] == VertexKind::Interior && mesh.vertexRingSize(v) > 0;
}

// The sections of vertex v through its maximal and its minimal direction.
struct VertexSections {
    NormalSection alongMax;
    NormalSection alongMin;
};

VertexSections sectionsOf(const TriangleMesh& mesh, int v)
{
    NormalSectionQuery query{static_cast<Vec3d>(mesh.vertices[v]),
                             static_cast<Vec3d>(mesh.vertexNormals[v]), mesh.maxDirection[v],
                             mesh.vertexRing[v]};
    VertexSections s;
    s.alongMax = sectionCrossings(mesh, query);
    query.direction = mesh.minDirection[v];
    s.alongMin = sectionCrossings(mesh, query);
    return s;
}

// Value of f at one side's crossing; a ring vertex whose direction points
// against `reference` contributes its value negated.
double sampleValue(const SectionSample& s, std::span<const double> f, std::span<const Vec3d> directions,
                   Vec3d reference)
{
    const double fa = dot(reference, directions[s.a]) < 0.0 ? -f[s.a] : f[s.a];
    const double fb = dot(reference, directions[s.b]) < 0.0 ? -f[s.b] : f[s.b];
    return s.weightA * fa + s.weightB * fb;
}

double sampleValue(const SectionSample& s, std::span<const double> f)
{
    return s.weightA * f[s.a] + s.weightB * f[s.b];
}

// Derivative towards side 1 of a complete section; `aligned` selects the
// sign-aligned sampling against the vertex's own direction.
struct DerivativeQuery {
    const NormalSection& section;
    std::span<const double> values;
    double center;
    const Vec3dArray* directions = nullptr;
    Vec3d reference{};
};

double derivative(const DerivativeQuery& q)
{
    const SectionSample& s1 = q.section.side[0];
    const SectionSample& s2 = q.section.side[1];
    const double f1 = q.directions ? sampleValue(s1, q.values, *q.directions, q.reference)
                                   : sampleValue(s1, q.values);
    const double f2 = q.directions ? sampleValue(s2, q.values, *q.directions, q.reference)
                                   : sampleValue(s2, q.values);
    return sectionDerivative(q.center, f1, s1.distance, f2, s2.distance);
}

} // namespace

void computeRidgeDirections(TriangleMesh& mesh)
{
    const int count = mesh.vertexCount;
    mesh.ridgeDirection.assign(count, Vec3d{});
    mesh.ravineDirection.assign(count, Vec3d{});
    mesh.markComputed(Attribute::RidgeDirections);
    if (!hasInputs(mesh)) return;

    // Extremalities: the derivative of each principal curvature along its own
    // direction; zero where it is not sampled.
    std::vector<double> extremalityMax(count, 0.0);
    std::vector<double> extremalityMin(count, 0.0);
    parallelFor(count, [&](std::size_t vertex) {
        const int i = static_cast<int>(vertex);
        if (!isSampled(mesh, i)) return;
        const VertexSections s = sectionsOf(mesh, i);
        if (s.alongMax.complete)
            extremalityMax[i] = derivative({s.alongMax, mesh.maxCurvature, mesh.maxCurvature[i]});
        if (s.alongMin.complete)
            extremalityMin[i] = derivative({s.alongMin, mesh.minCurvature, mesh.minCurvature[i]});
    });

    // Level-line directions: the extremality gradient in the principal frame,
    // turned by a right angle. Neighbour values are sign-aligned with the
    // vertex's own direction of the section they are sampled on.
    parallelFor(count, [&](std::size_t vertex) {
        const int i = static_cast<int>(vertex);
        if (!isSampled(mesh, i)) return;
        const VertexSections s = sectionsOf(mesh, i);
        if (!s.alongMax.complete || !s.alongMin.complete) return;
        const Vec3d maxDir = mesh.maxDirection[i];
        const Vec3d minDir = mesh.minDirection[i];
        const double a1 = derivative({s.alongMax, extremalityMax, 0.0, &mesh.maxDirection, maxDir});
        const double a2 = derivative({s.alongMin, extremalityMax, 0.0, &mesh.minDirection, minDir});
        const double b1 = derivative(
            {s.alongMax, extremalityMin, extremalityMin[i], &mesh.maxDirection, maxDir});
        const double b2 = derivative(
            {s.alongMin, extremalityMin, extremalityMin[i], &mesh.minDirection, minDir});
        mesh.ridgeDirection[i] = normalized(maxDir * a2 - minDir * a1);
        mesh.ravineDirection[i] = normalized(maxDir * b2 - minDir * b1);
    });
}

} // namespace polyfold
