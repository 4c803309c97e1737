// A meter that measured before keeps what it learnt of the ideal around every
// element and settles most elements with it: its errors must be those of a
// meter measuring the same mesh for the first time, byte for byte, on any
// number of threads and after the faces, connectivity or depth changed.
#include "analysis/ErrorMeter.h"

#include "tests/support/MeshBytes.h"
#include "tests/support/MeshGenerators.h"
#include "tests/support/ThreadSetting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <string>
#include <vector>

namespace polyfold {
namespace {

using testing::addDeterministicNoise;

std::string errorBytes(const ErrorMeter& meter, const TriangleMesh& mesh)
{
    std::string out;
    testing::appendBytes(out, meter.vertexErrors);
    testing::appendBytes(out, meter.faceErrors);
    testing::appendBytes(out, mesh.faceNormals);
    return out;
}

bool measureBoth(ErrorMeter& meter) { return meter.measureVertexErrors() && meter.measureFaceErrors(); }

// The errors of `moved` (the ideal with other positions) as a meter that
// never measured before finds them.
std::string firstMeasurement(const TriangleMesh& ideal, TriangleMesh moved, ErrorSearchDepth depth = {})
{
    TriangleMesh opened = ideal;
    ErrorMeter meter;
    meter.depth = depth;
    meter.setIdealMesh(&opened);
    meter.setMesh(&moved);
    EXPECT_TRUE(measureBoth(meter));
    return errorBytes(meter, moved);
}

double meanEdgeLength(const TriangleMesh& mesh)
{
    double sum = 0.0;
    for (const Face& f : mesh.faces)
        for (int k = 0; k < 3; ++k) sum += length(differenceAsDouble(mesh.vertices[f[(k + 1) % 3]], mesh.vertices[f[k]]));
    return sum / (3.0 * static_cast<double>(mesh.faces.size()));
}

struct Shape {
    std::string name;
    std::function<TriangleMesh()> make;
    ErrorSearchDepth depth{};
};

// A strip of grid steps 0.1 bent into a U: two sheets 2 radius apart joined
// by a half cylinder, so that a deep enough search reaches the other sheet.
TriangleMesh makeUChannel(double radius)
{
    const int nx = 40, ny = 12;
    const double step = 0.1;
    const double straight = 0.5 * (nx * step - M_PI * radius);
    TriangleMesh m = testing::makeGrid(nx, ny, step);
    for (Vec3f& p : m.vertices) {
        const double s = p.x;
        Vec3d q{s, p.y, 0.0};
        if (s > straight + M_PI * radius) q = {straight - (s - straight - M_PI * radius), p.y, 2.0 * radius};
        else if (s > straight) {
            const double a = (s - straight) / radius;
            q = {straight + radius * std::sin(a), p.y, radius * (1.0 - std::cos(a))};
        }
        p = static_cast<Vec3f>(q);
    }
    m.computeFaceNormals();
    m.computeVertexNormals();
    return m;
}

// Moves the vertices of a mesh whose mean edge is `edge` long.
struct Displacement {
    std::string name;
    std::function<void(TriangleMesh&, double edge)> apply;
};

const std::vector<Shape>& shapes()
{
    static const std::vector<Shape> table = {
        {"noisyTorus",
         [] {
             TriangleMesh t = testing::makeTorus(3.0, 1.0, 120, 60);
             addDeterministicNoise(t, 0.02, 7);
             return t;
         }},
        // Two sheets meeting at a sharp fold, nearly touching beyond it.
        {"hairpin", [] { return testing::makeFoldedGrid(60, 40, 0.1, 172.0); }},
        // Two grids a twentieth of an edge apart: the other sheet is never
        // searched, however near it lies.
        {"stackedSheets",
         [] { return testing::joinMeshes(testing::makeGrid(50, 50, 0.1), testing::makeGrid(50, 50, 0.1), {0, 0, 0.005f}); }},
        {"noisyBlock", [] { return testing::makeNoisyBlock(2.0, 24, 0.01, 5); }},
        {"uChannel", [] { return makeUChannel(0.1); }, {12, 12}},
    };
    return table;
}

const std::vector<Displacement>& displacements()
{
    static const std::vector<Displacement> table = {
        {"alongNormalsSmall", [](TriangleMesh& m, double e) { addDeterministicNoise(m, 0.2 * e, 21); }},
        {"alongNormalsLarge", [](TriangleMesh& m, double e) { addDeterministicNoise(m, 1.5 * e, 22); }},
        {"slidAcross",
         [](TriangleMesh& m, double e) {
             for (Vec3f& p : m.vertices) p += Vec3f{0.4f, 0.3f, 0.1f} * static_cast<float>(e);
         }},
        {"umbrellaSmoothed",
         [](TriangleMesh& m, double) {
             for (int step = 0; step < 5; ++step) {
                 Vec3fArray next = m.vertices;
                 for (int v = 0; v < m.vertexCount; ++v)
                     next[v] = static_cast<Vec3f>(static_cast<Vec3d>(m.vertices[v]) + m.umbrellaVector(v) * 0.5);
                 m.vertices = next;
             }
         }},
        {"scrambled",
         [](TriangleMesh& m, double) {
             const Vec3fArray before = m.vertices;
             for (int v = 0; v < m.vertexCount; ++v) m.vertices[v] = before[(v * 7 + 3) % m.vertexCount];
         }},
    };
    return table;
}

struct Case {
    std::size_t shape;
    std::size_t displacement;
};

class ErrorsMeasuredAgain : public ::testing::TestWithParam<Case> {};

TEST_P(ErrorsMeasuredAgain, AreThoseOfAFirstMeasurementOnAnyThreadCount)
{
    const TriangleMesh ideal = shapes()[GetParam().shape].make();
    const double edge = meanEdgeLength(ideal);
    TriangleMesh moved = ideal;
    displacements()[GetParam().displacement].apply(moved, edge);
    const ErrorSearchDepth depth = shapes()[GetParam().shape].depth;
    const std::string expected = firstMeasurement(ideal, moved, depth);

    for (int threads : {1, 3}) {
        const testing::ThreadSetting restore;
        setThreadCount(threads);
        TriangleMesh mesh = ideal;
        ErrorMeter meter;
        meter.depth = depth;
        meter.setIdealMesh(&mesh);
        addDeterministicNoise(mesh, 0.3 * edge, 99);  // an earlier state, measured first
        ASSERT_TRUE(measureBoth(meter));
        mesh.vertices = moved.vertices;
        ASSERT_TRUE(measureBoth(meter));
        EXPECT_TRUE(errorBytes(meter, mesh) == expected) << threads << " threads";
        // Measured once more, from what the last measurement kept.
        ASSERT_TRUE(measureBoth(meter));
        EXPECT_TRUE(errorBytes(meter, mesh) == expected) << threads << " threads, again";
    }
}

std::vector<Case> allCases()
{
    std::vector<Case> cases;
    for (std::size_t s = 0; s < shapes().size(); ++s)
        for (std::size_t d = 0; d < displacements().size(); ++d) cases.push_back({s, d});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ShapesAndDisplacements, ErrorsMeasuredAgain, ::testing::ValuesIn(allCases()),
                         [](const auto& info) {
                             return shapes()[info.param.shape].name + "_" +
                                    displacements()[info.param.displacement].name;
                         });

// What a meter kept describes the faces, connectivity and depth it was made
// for; after any of them changes it measures as a first measurement does.
struct Change {
    std::string name;
    std::function<void(TriangleMesh&, ErrorMeter&)> apply;
};

class ErrorsAfterAChange : public ::testing::TestWithParam<Change> {};

void swapSheets(TriangleMesh& m)
{
    auto centroid = [&](int f) { return m.faceCentroid(f); };
    for (int f = 0; f < m.faceCount; f += 3) {
        if (centroid(f).z > 0.01) continue;
        int above = -1;
        double nearest = 0.0;
        for (int g = 0; g < m.faceCount; ++g) {
            const Vec3d c = centroid(g), d = c - centroid(f);
            if (c.z < 0.09) continue;
            const double across = d.x * d.x + d.y * d.y;
            if (above < 0 || across < nearest) {
                above = g;
                nearest = across;
            }
        }
        std::swap(m.faces[f], m.faces[above]);
    }
}

// One sheet a grid step above the other.
TEST_P(ErrorsAfterAChange, AreThoseOfAFirstMeasurement)
{
    const TriangleMesh ideal = makeUChannel(0.05);
    TriangleMesh mesh = ideal;
    ErrorMeter meter;
    meter.setIdealMesh(&mesh);
    addDeterministicNoise(mesh, 0.03, 31);
    ASSERT_TRUE(measureBoth(meter));
    ASSERT_TRUE(measureBoth(meter));  // the second measurement learns the clearances

    GetParam().apply(mesh, meter);
    mesh.vertices = ideal.vertices;
    addDeterministicNoise(mesh, 0.07, 32);
    ASSERT_TRUE(measureBoth(meter));
    TriangleMesh opened = ideal;
    opened.faces = mesh.faces;  // the ideal positions under the changed faces
    EXPECT_TRUE(errorBytes(meter, mesh) == firstMeasurement(opened, mesh, meter.depth));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ErrorsAfterAChange,
    ::testing::Values(Change{"shallowerSearch", [](TriangleMesh&, ErrorMeter& e) { e.depth = {1, 1}; }},
                      // Deep enough to reach the other sheet.
                      Change{"deeperSearch", [](TriangleMesh&, ErrorMeter& e) { e.depth = {14, 14}; }},
                      Change{"noSteps", [](TriangleMesh&, ErrorMeter& e) { e.depth = {0, 0}; }},
                      Change{"faceDeleted",
                             [](TriangleMesh& m, ErrorMeter&) {
                                 m.faces[100] = {-1, -1, -1};
                                 m.buildConnectivity();
                                 m.buildFaceNeighbours();
                             }},
                      // Faces of the lower sheet trading places with those above
                      // them, the connectivity left as it was.
                      Change{"facesSwapped", [](TriangleMesh& m, ErrorMeter&) { swapSheets(m); }},
                      // Measured so, then the connectivity made anew for the same faces.
                      Change{"connectivityRebuilt",
                             [](TriangleMesh& m, ErrorMeter& e) {
                                 swapSheets(m);
                                 ASSERT_TRUE(measureBoth(e));
                                 m.buildConnectivity();
                                 m.buildFaceNeighbours();
                             }},
                      // The same corners in another order, the connectivity left as it was.
                      Change{"cornersTurned",
                             [](TriangleMesh& m, ErrorMeter&) {
                                 for (int f = 0; f < m.faceCount; f += 3) {
                                     const Face t = m.faces[f];
                                     m.faces[f] = {t[1], t[2], t[0]};
                                 }
                             }}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace polyfold
