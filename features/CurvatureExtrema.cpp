// Extremality of principal curvatures along normal sections of the one-ring,
// with the principal-frame rotation term (Belyaev, Pasko and Kunii 1998).
#include "features/CurvatureExtrema.h"

#include "curvature/Curvature.h"
#include "curvature/NormalSection.h"
#include "mesh/Parallel.h"

namespace polyfold {

namespace {

bool curvatureMatches(const TriangleMesh& mesh)
{
    const std::size_t n = static_cast<std::size_t>(mesh.vertexCount);
    return mesh.maxCurvature.size() == n && mesh.minCurvature.size() == n &&
           mesh.maxDirection.size() == n && mesh.minDirection.size() == n;
}

double valueAt(const SectionSample& s, std::span<const double> f)
{
    return s.weightA * f[s.a] + s.weightB * f[s.b];
}

// Derivative of f towards side 1 of a complete section, from its value at the vertex.
double derivativeAlong(const NormalSection& section, std::span<const double> f, double center)
{
    const SectionSample& s1 = section.side[0];
    const SectionSample& s2 = section.side[1];
    return sectionDerivative(center, valueAt(s1, f), s1.distance, valueAt(s2, f), s2.distance);
}

} // namespace

void detectCurvatureExtrema(TriangleMesh& mesh)
{
    const int count = mesh.vertexCount;
    if (static_cast<int>(mesh.vertexNormals.size()) != count) mesh.computeVertexNormals();
    if (!curvatureMatches(mesh)) computeCurvature(mesh);
    mesh.ridgeMark.assign(count, 0);
    mesh.ravineMark.assign(count, 0);
    mesh.markComputed(Attribute::FeatureMarks);
    if (mesh.vertexRing.absent() || static_cast<int>(mesh.vertexKind.size()) != count) return;

    const DoubleArray& kMax = mesh.maxCurvature;
    const DoubleArray& kMin = mesh.minCurvature;
    parallelFor(count, [&](std::size_t vertex) {
        const int i = static_cast<int>(vertex);
        if (mesh.vertexKind[i] != VertexKind::Interior || mesh.vertexRingSize(i) == 0) return;
        const double delta = kMax[i] - kMin[i];
        if (!(delta > 0.0)) return;
        NormalSectionQuery query{static_cast<Vec3d>(mesh.vertices[i]),
                                 static_cast<Vec3d>(mesh.vertexNormals[i]), mesh.maxDirection[i],
                                 mesh.vertexRing[i]};
        const NormalSection alongMax = sectionCrossings(mesh, query);
        query.direction = mesh.minDirection[i];
        const NormalSection alongMin = sectionCrossings(mesh, query);
        if (!alongMax.complete || !alongMin.complete) return;

        // How fast each curvature changes across its own direction: the
        // principal frame turns, so the section value at distance h is
        // compared with a margin that grows with g^2 h^2.
        const double gMax = derivativeAlong(alongMin, kMax, kMax[i]);
        const double gMin = derivativeAlong(alongMax, kMin, kMin[i]);
        bool ridge = true;
        bool ravine = true;
        for (const SectionSample& s : alongMax.side) {
            const double margin = 0.5 * gMax * gMax * s.distance * s.distance / delta;
            ridge = ridge && kMax[i] > valueAt(s, kMax) + margin;
        }
        for (const SectionSample& s : alongMin.side) {
            const double margin = 0.5 * gMin * gMin * s.distance * s.distance / delta;
            ravine = ravine && kMin[i] < valueAt(s, kMin) - margin;
        }
        mesh.ridgeMark[i] = ridge ? 1 : 0;
        mesh.ravineMark[i] = ravine ? 1 : 0;
    });
}

} // namespace polyfold
