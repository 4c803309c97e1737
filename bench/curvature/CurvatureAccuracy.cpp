// Accuracy of computeCurvature against analytic curvatures on a sphere, a
// cylinder and a torus at three resolutions each, printed as a Markdown table:
// mean and max absolute error of the principal, mean and Gaussian curvatures,
// and the angle (degrees) between estimated and true principal directions.
// Boundary vertices of the cylinder are left out. The last rows take the
// coarsest mesh of each surface through one and two levels of Loop
// subdivision and project the result back onto the surface, so the estimator
// sees the irregular rings that subdivided meshes have.
#include "curvature/Curvature.h"
#include "subdivision/Subdivider.h"

#include "tests/support/MeshGenerators.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

using polyfold::TriangleMesh;
using polyfold::Vec3d;

struct Truth {
    double kmax = 0.0;
    double kmin = 0.0;
    Vec3d maxDirection{};  // zero where the direction is not defined
    Vec3d minDirection{};
};

struct Surface {
    std::string name;
    std::function<TriangleMesh()> make;
    std::function<Truth(Vec3d)> truth;
};

// Loop subdivision `levels` times, then every vertex moved onto the surface.
TriangleMesh loopOnSurface(TriangleMesh mesh, int levels, const std::function<Vec3d(Vec3d)>& project)
{
    polyfold::Subdivider subdivider;
    subdivider.setMesh(&mesh);
    for (int i = 0; i < levels; ++i) subdivider.subdivideLoop();
    for (polyfold::Vec3f& p : mesh.vertices) p = static_cast<polyfold::Vec3f>(project(static_cast<Vec3d>(p)));
    mesh.computeFaceNormals();
    mesh.computeVertexNormals();
    return mesh;
}

Vec3d onSphere(double radius, Vec3d p) { return polyfold::normalized(p) * radius; }

Vec3d onCylinder(double radius, Vec3d p)
{
    const double rho = std::hypot(p.x, p.y);
    return {p.x * radius / rho, p.y * radius / rho, p.z};
}

Vec3d onTorus(double majorRadius, double minorRadius, Vec3d p)
{
    const double u = std::atan2(p.y, p.x);
    const Vec3d center{majorRadius * std::cos(u), majorRadius * std::sin(u), 0.0};
    return center + polyfold::normalized(p - center) * minorRadius;
}

struct ErrorStat {
    double sum = 0.0;
    double max = 0.0;
    int count = 0;
    void add(double e)
    {
        sum += e;
        max = std::max(max, e);
        ++count;
    }
    std::string cell(const char* format) const
    {
        if (count == 0) return "n/a";
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, format, sum / count, max);
        return buffer;
    }
};

double lineAngleDegrees(Vec3d a, Vec3d b)
{
    const double c = std::min(1.0, std::fabs(polyfold::dot(a, b)));
    return std::acos(c) * 180.0 / std::numbers::pi;
}

void report(const Surface& s)
{
    TriangleMesh mesh = s.make();
    polyfold::computeCurvature(mesh);
    ErrorStat kmax, kmin, mean, gauss, dmax, dmin;
    for (int v = 0; v < mesh.vertexCount; ++v) {
        if (mesh.vertexKind[v] != polyfold::VertexKind::Interior) continue;
        const Truth t = s.truth(static_cast<Vec3d>(mesh.vertices[v]));
        const double k1 = mesh.maxCurvature[v], k2 = mesh.minCurvature[v];
        kmax.add(std::fabs(k1 - t.kmax));
        kmin.add(std::fabs(k2 - t.kmin));
        mean.add(std::fabs(0.5 * (k1 + k2) - 0.5 * (t.kmax + t.kmin)));
        gauss.add(std::fabs(k1 * k2 - t.kmax * t.kmin));
        if (t.maxDirection != Vec3d{}) {
            dmax.add(lineAngleDegrees(mesh.maxDirection[v], t.maxDirection));
            dmin.add(lineAngleDegrees(mesh.minDirection[v], t.minDirection));
        }
    }
    std::printf("| %s | %d | %s | %s | %s | %s | %s | %s |\n", s.name.c_str(), kmax.count,
                kmax.cell("%.4f / %.4f").c_str(), kmin.cell("%.4f / %.4f").c_str(),
                mean.cell("%.4f / %.4f").c_str(), gauss.cell("%.4f / %.4f").c_str(),
                dmax.cell("%.2f / %.2f").c_str(), dmin.cell("%.2f / %.2f").c_str());
}

Truth sphereTruth(double radius, Vec3d) { return {1.0 / radius, 1.0 / radius, {}, {}}; }

Truth cylinderTruth(double radius, Vec3d p)
{
    return {1.0 / radius, 0.0, polyfold::normalized(Vec3d{-p.y, p.x, 0.0}), {0.0, 0.0, 1.0}};
}

// Torus of major radius R and tube radius r at tube angle w: the meridian
// (tube) curvature 1/r is the larger, the parallel curvature is
// cos w / (R + r cos w).
Truth torusTruth(double majorRadius, double minorRadius, Vec3d p)
{
    const double rho = std::hypot(p.x, p.y);
    const double w = std::atan2(p.z, rho - majorRadius);
    const double u = std::atan2(p.y, p.x);
    return {1.0 / minorRadius, std::cos(w) / (majorRadius + minorRadius * std::cos(w)),
            {-std::sin(w) * std::cos(u), -std::sin(w) * std::sin(u), std::cos(w)},
            {-std::sin(u), std::cos(u), 0.0}};
}

} // namespace

int main()
{
    namespace gen = polyfold::testing;
    using namespace std::placeholders;
    std::vector<Surface> surfaces;
    for (int level : {3, 4, 5})
        surfaces.push_back({"icosphere R=1, level " + std::to_string(level),
                            [level] { return gen::makeIcosphere(1.0, level); },
                            std::bind(sphereTruth, 1.0, _1)});
    for (int around : {32, 64, 128})
        surfaces.push_back({"cylinder R=1 h=2, " + std::to_string(around) + "x" + std::to_string(around / 3),
                            [around] { return gen::makeCylinder(1.0, 2.0, around, around / 3); },
                            std::bind(cylinderTruth, 1.0, _1)});
    for (int nu : {48, 96, 192})
        surfaces.push_back({"torus R=3 r=1, " + std::to_string(nu) + "x" + std::to_string(nu / 3),
                            [nu] { return gen::makeTorus(3.0, 1.0, nu, nu / 3); },
                            std::bind(torusTruth, 3.0, 1.0, _1)});

    for (int levels : {1, 2}) {
        const std::string loop = ", Loop x" + std::to_string(levels) + " projected";
        surfaces.push_back({"icosphere R=1, level 3" + loop,
                            [levels] { return loopOnSurface(gen::makeIcosphere(1.0, 3), levels, std::bind(onSphere, 1.0, _1)); },
                            std::bind(sphereTruth, 1.0, _1)});
        surfaces.push_back({"cylinder R=1 h=2, 32x10" + loop,
                            [levels] {
                                return loopOnSurface(gen::makeCylinder(1.0, 2.0, 32, 10), levels,
                                                     std::bind(onCylinder, 1.0, _1));
                            },
                            std::bind(cylinderTruth, 1.0, _1)});
        surfaces.push_back({"torus R=3 r=1, 48x16" + loop,
                            [levels] {
                                return loopOnSurface(gen::makeTorus(3.0, 1.0, 48, 16), levels,
                                                     std::bind(onTorus, 3.0, 1.0, _1));
                            },
                            std::bind(torusTruth, 3.0, 1.0, _1)});
    }

    std::printf("| Mesh | Vertices | kmax err mean / max | kmin err mean / max | mean H err | "
                "Gaussian K err | max dir deg | min dir deg |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (const Surface& s : surfaces) report(s);
    return 0;
}
