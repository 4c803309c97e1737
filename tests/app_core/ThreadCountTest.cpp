// Every parallel operation gives the same bytes on one thread and on several.
#include "analysis/EdgeCurvature.h"
#include "analysis/ErrorMeter.h"
#include "app/core/ScalarFields.h"
#include "curvature/Curvature.h"
#include "curvature/RidgeDirections.h"
#include "features/CurvatureExtrema.h"
#include "features/GapFilling.h"
#include "features/HistogramCreases.h"
#include "features/LineBuilding.h"
#include "features/LineConnection.h"
#include "features/MarkDominance.h"
#include "features/MarkThresholds.h"
#include "features/StrokeGeneration.h"
#include "features/StrokeMask.h"
#include "mesh/FaceAndVertexNormals.h"
#include "mesh/FileCoordinates.h"
#include "mesh/Parallel.h"
#include "render/ColorRamp.h"
#include "simplify/Decimator.h"
#include "smoothing/AdaptiveSmoothing.h"
#include "smoothing/SignedVolume.h"
#include "smoothing/Smoother.h"
#include "smoothing/TensorSmoothing.h"
#include "subdivision/Subdivider.h"
#include "tests/support/MeshBytes.h"
#include "tests/support/MeshFiles.h"
#include "tests/support/MeshGenerators.h"
#include "tests/support/TestData.h"
#include "tests/support/ThreadSetting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string_view>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

// Runs each operation of a table on fresh copies of one input mesh, first on one thread and then
// on 3 and on 8, and compares the returned byte strings exactly. A table entry pairs a name with a
// function that changes its mesh and returns the bytes of the results; small factories build these
// functions for the smoothing flows, subdivision schemes and error measures. The thread count is
// set globally and not passed to the operations, so it has to be set before each run. The tests
// feed a generated mesh and shared files through this comparison, and the last one checks how many
// threads a loop of a given size gets.
template <typename T, typename Allocator>
std::string bytesOf(const std::vector<T, Allocator>& values)
{
    std::string out;
    appendBytes(out, values);
    return out;
}

// An operation on a copy of the input and the bytes of what it produced.
struct Operation {
    const char* name;
    std::function<std::string(TriangleMesh&)> run;
};

template <typename Flow>
std::function<std::string(TriangleMesh&)> flow(Flow f)
{
    // The lambda holds f by value because it is stored in the table and called long after flow has
    // returned.
    return [f](TriangleMesh& m) {
        Smoother s;
        s.setMesh(&m);
        f(s);
        return meshBytes(m);
    };
}

// Takes a pointer to a member function, so that one wrapper serves every scheme that needs no
// arguments.
std::function<std::string(TriangleMesh&)> scheme(void (Subdivider::*run)())
{
    return [run](TriangleMesh& m) {
        Subdivider s;
        s.setMesh(&m);
        (s.*run)();
        return meshBytes(m);
    };
}

// Two outer iterations of adaptive smoothing with the given vertex-meet weight.
std::function<std::string(TriangleMesh&)> adaptive(float meetAtVertex, NormalIntegration integration)
{
    AdaptiveSmoothingOptions options;
    options.outerIterations = 2;
    options.meetAtVertex = meetAtVertex;
    options.integration = integration;
    // Captured by copy: the options are a local that is gone by the time the table runs the
    // function.
    return [options](TriangleMesh& m) {
        adaptiveSmoothing(m, options);
        return meshBytes(m);
    };
}

std::function<std::string(TriangleMesh&)> medianAdaptive(NormalIntegration integration)
{
    MedianAdaptiveSmoothingOptions options;
    options.outerIterations = 2;
    options.integration = integration;
    return [options](TriangleMesh& m) {
        medianAdaptiveSmoothing(m, options);
        return meshBytes(m);
    };
}

// The errors of the mesh noised after its ideal was taken, with the face
// normals the face measurement leaves.
std::function<std::string(TriangleMesh&)> errors(bool (ErrorMeter::*measure)())
{
    // The meter is created anew in each run, so no errors are carried over from another thread
    // count.
    return [measure](TriangleMesh& m) {
        ErrorMeter meter;
        meter.setIdealMesh(&m);
        // The noise has to come out the same in every run, or the byte comparison would fail for a
        // reason other than threads.
        addDeterministicNoise(m, 0.01, 3);
        // EXPECT and not ASSERT, as a failed ASSERT returns without a value and the lambda must
        // return a string.
        EXPECT_TRUE((meter.*measure)());
        return bytesOf(meter.vertexErrors) + bytesOf(meter.faceErrors) + bytesOf(m.faceNormals);
    };
}

// Field by field: a sample's padding bytes are not part of it.
std::string sampleBytes(const std::vector<StrokeSample>& samples)
{
    std::vector<int> faces;
    std::vector<double> weights;
    for (const StrokeSample& s : samples) {
        faces.push_back(s.face);
        weights.insert(weights.end(), {s.b1, s.b2});
    }
    // The closing bar marks where a list ends, so two strokes of one sample each do not give the
    // same bytes as one stroke of two samples.
    return bytesOf(faces) + bytesOf(weights) + '|';
}

std::string strokeBytes(const TriangleMesh& m)
{
    std::string out = sampleBytes(m.strokeSeeds);
    // Goes through pointers, as an initializer list of the families themselves would copy every
    // stroke.
    for (const auto* family : {&m.maxStrokes, &m.minStrokes})
        for (const std::vector<StrokeSample>& stroke : *family) out += sampleBytes(stroke);
    return out;
}

std::vector<float> floatField(const TriangleMesh& m)
{
    const std::vector<double> mean = vertexField(m, CurvatureField::Mean);
    // Picks the range constructor, which narrows each double to the float that the colour ramps
    // are given.
    return {mean.begin(), mean.end()};
}

const std::vector<Operation>& operations()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid.
    static const std::vector<Operation> table = {
        {"face normals", [](TriangleMesh& m) { m.computeFaceNormals(); return meshBytes(m); }},
        {"vertex normals", [](TriangleMesh& m) { m.computeVertexNormals(); return meshBytes(m); }},
        {"face and vertex normals", [](TriangleMesh& m) { computeFaceAndVertexNormals(m); return meshBytes(m); }},
        {"connectivity",
         [](TriangleMesh& m) {
             m.buildConnectivity();
             m.buildFaceNeighbours();
             return meshBytes(m);
         }},
        {"normalisation and back",
         [](TriangleMesh& m) {
             m.normalize();
             // Taken before the way back, since a difference made by normalize could be hidden
             // once the file coordinates are restored.
             std::string bytes = meshBytes(m);
             m.restoreFileCoordinates();
             return bytes + meshBytes(m);
         }},
        {"signed volume, re-scaling and geometry copy",
         [](TriangleMesh& m) {
             // The volume is measured before the scaling, which would shrink it to 1/27.
             const double volume = signedVolume(m);
             // One third has no exact binary value, so the scaled coordinates are rounded and the
             // comparison covers that rounding too.
             scaleAboutOrigin(m, 1.0 / 3.0);
             TriangleMesh copy;
             copy.copyGeometryFrom(m);
             // The raw bytes of the double are compared, not a printed value, so a difference in
             // the last bit counts.
             return std::string(reinterpret_cast<const char*>(&volume), sizeof volume) + meshBytes(copy);
         }},
        {"face centroids", [](TriangleMesh& m) { m.computeFaceCentroids(); return bytesOf(m.faceCentroids); }},
        {"file coordinates",
         [](TriangleMesh& m) {
             // One vertex is moved first, so the coordinates are asked of a mesh that has changed
             // since it was set up. The input needs at least eight vertices.
             m.vertices[7] = m.vertices[7] * 1.5f;
             return bytesOf(fileCoordinates(m));
         }},
        {"curvature", [](TriangleMesh& m) { computeCurvature(m); return meshBytes(m); }},
        {"ridge directions",
         [](TriangleMesh& m) {
             // Each entry starts from a fresh copy of the input, so it computes the curvature
             // itself and cannot count on the entry before it.
             computeCurvature(m);
             computeRidgeDirections(m);
             return meshBytes(m);
         }},
        {"edge curvature", [](TriangleMesh& m) { computeEdgeCurvature(m); return meshBytes(m); }},
        {"curvature extrema", [](TriangleMesh& m) { detectCurvatureExtrema(m); return meshBytes(m); }},
        {"mark thresholds, dominance, gap filling, line building and connection",
         [](TriangleMesh& m) {
             computeCurvature(m);
             detectCurvatureExtrema(m);
             // The weak thresholds found here are kept for connectFeatureLines at the end of the
             // chain.
             const WeakThresholds weak = thresholdMarksByHistogram(m, {0.6f, 0.3f});
             // Bytes are collected after the thresholds, after the line building and after the
             // connection, so an early difference still shows if a later step evens it out.
             std::string bytes = meshBytes(m);
             keepDominantMarks(m);
             fillMarkGaps(m);
             buildFeatureLines(m);
             bytes += meshBytes(m);
             connectFeatureLines(m, {200.0f, weak});
             return bytes + meshBytes(m);
         }},
        {"histogram creases",
         [](TriangleMesh& m) {
             detectCreasesByHistogram(m, 0.9f, 0.8f);
             return meshBytes(m);
         }},
        {"stroke mask", [](TriangleMesh& m) { computeStrokeMask(m, 0.5f); return bytesOf(m.strokeMask); }},
        {"strokes", [](TriangleMesh& m) { generateStrokes(m, 2000); return strokeBytes(m); }},
        {"vertex errors", errors(&ErrorMeter::measureVertexErrors)},
        {"face errors", errors(&ErrorMeter::measureFaceErrors)},
        {"colour maps",
         [](TriangleMesh& m) {
             computeCurvature(m);
             // Fills m.edgeCurvature, which edgeRainbowColors reads below.
             computeEdgeCurvature(m);
             const std::vector<float> field = floatField(m);
             return bytesOf(vertexField(m, CurvatureField::Gauss)) + bytesOf(rainbowColors(field)) +
                    bytesOf(grayColors(field)) + bytesOf(edgeRainbowColors(m.edgeCurvature));
         }},
        {"laplacian", flow([](Smoother& s) { s.laplacianFlow(3, 0.5f); })},
        {"mean curvature", flow([](Smoother& s) { s.meanCurvatureFlow(3, 1e-3f); })},
        {"modified mean curvature", flow([](Smoother& s) { s.modifiedMeanCurvatureFlow(3, 0.5f); })},
        {"bilaplacian", flow([](Smoother& s) { s.bilaplacianFlow(3, 0.5f); })},
        {"taubin uniform", flow([](Smoother& s) { s.taubinSmoothing(2, 0.5f, 0.1f, TaubinWeight::Uniform); })},
        {"taubin inverse distance",
         flow([](Smoother& s) { s.taubinSmoothing(2, 0.5f, 0.1f, TaubinWeight::InverseDistance); })},
        {"taubin cotangent", flow([](Smoother& s) { s.taubinSmoothing(2, 0.5f, 0.1f, TaubinWeight::Cotangent); })},
        {"implicit laplacian", flow([](Smoother& s) { s.implicitLaplacianFlow(0.5f); })},
        {"implicit mean curvature", flow([](Smoother& s) { s.implicitMeanCurvatureFlow(0.5f); })},
        {"adaptive, vertex meet, derivative", adaptive(0.5f, {IntegrationError::Derivative, 2, 0.1f, 1})},
        {"adaptive, edge neighbours, distance", adaptive(0.0f, {IntegrationError::Distance, 2, 0.1f, 1})},
        {"adaptive median, derivative power", medianAdaptive({IntegrationError::Derivative, 2, 0.1f, 2})},
        {"curvature tensor smoothing",
         [](TriangleMesh& m) {
             computeCurvature(m);
             smoothCurvatures(m, 2, 0.5f);
             smoothPrincipalDirections(m, 2, 1.0f);
             return meshBytes(m);
         }},
        {"loop", scheme(&Subdivider::subdivideLoop)},
        {"butterfly", scheme(&Subdivider::subdivideButterfly)},
        {"linear", scheme(&Subdivider::subdivideLinear)},
        {"normal averaging", scheme(&Subdivider::subdivideNormalAveraging)},
        {"decimation",
         [](TriangleMesh& m) {
             Decimator d;
             d.setMesh(&m);
             d.decimate(0.5f);
             TriangleMesh compacted;
             compacted.compactFrom(m);
             // Both the decimated mesh and its compacted copy are compared, so a difference in
             // either step is caught.
             return meshBytes(m) + meshBytes(compacted);
         }},
    };
    return table;
}

// A noisy open grid with a second small grid hanging from its last vertex
// (a non-manifold vertex), an unused vertex and a deleted face: every kind of
// element, and large enough that every loop runs on several threads.
TriangleMesh generatedMesh()
{
    TriangleMesh grid = makeGrid(90, 70, 0.1);
    const TriangleMesh flap = makeGrid(8, 8, 0.05);
    Vec3fArray vertices = grid.vertices;
    FaceArray faces = grid.faces;
    const int joint = grid.vertexCount - 1;
    // With 91 * 71 = 6461 grid vertices the offset is 6460: flap vertex 1 is the first one
    // appended and gets index 6461.
    const int offset = static_cast<int>(vertices.size()) - 1;  // flap vertex 0 is the joint
    for (int v = 1; v < flap.vertexCount; ++v) {
        const Vec3f p = flap.vertices[v];
        // The flap's y becomes height along z, tilted by a tenth of its x, while every flap vertex
        // keeps the joint's y.
        vertices.push_back(grid.vertices[joint] + Vec3f{p.x, 0.0f, p.y + 0.1f * p.x});
    }
    for (const Face& f : flap.faces) {
        Face g;
        // Corner 0 of the flap becomes the grid's own last vertex instead of a second vertex at
        // the same place. This shared index is what makes the joint non-manifold.
        for (int k = 0; k < 3; ++k) g[k] = f[k] == 0 ? joint : f[k] + offset;
        faces.push_back(g);
    }
    vertices.push_back({5.0f, 5.0f, 5.0f});
    faces.push_back({-1, -1, -1});
    TriangleMesh mesh = meshFrom(std::move(vertices), std::move(faces));
    addDeterministicNoise(mesh, 0.02, 11);
    mesh.normalize();
    // The normals come last because the noise and normalize both change the vertex positions.
    mesh.computeFaceNormals();
    mesh.computeVertexNormals();
    return mesh;
}

// The default prefix is empty and every name starts with it, so all the operations run.
void expectSameOnThreadCounts(const TriangleMesh& input, std::string_view onlyPrefix = {})
{
    ThreadSetting restore;
    for (const Operation& op : operations()) {
        if (!std::string_view(op.name).starts_with(onlyPrefix)) continue;
        setThreadCount(1);
        // Operations change their mesh, so each run gets its own copy and input stays as it was.
        TriangleMesh single = input;
        const std::string expected = op.run(single);
        for (int threads : {3, 8}) {
            setThreadCount(threads);
            TriangleMesh several = input;
            // Compares with == inside EXPECT_TRUE so that a failure prints the operation and the
            // thread count, not two long binary strings.
            EXPECT_TRUE(op.run(several) == expected) << op.name << " differs on " << threads << " threads";
        }
    }
}

TEST(ThreadCount, GeneratedMeshGivesTheSameBytes)
{
    const TriangleMesh mesh = generatedMesh();
    // A grid of 90 by 70 cells has 91 * 71 vertices, so this is the last one. The test stops here
    // if the mesh no longer has the special vertex it is meant to cover.
    ASSERT_EQ(mesh.vertexKind[91 * 71 - 1], VertexKind::NonManifold);  // the joint
    expectSameOnThreadCounts(mesh);
}

TEST(ThreadCount, SharedMeshesGiveTheSameBytes)
{
    for (const char* name : {"mech-holes-shark.off", "fandisk.off"}) {
        POLYFOLD_REQUIRE_SHARED(file, name);
        // Adds the file name to failure messages, which otherwise name only the operation and the
        // thread count.
        SCOPED_TRACE(name);
        expectSameOnThreadCounts(readMeshWithNormals(file));
    }
}

// The generated meshes give the line connection little to join; the
// armadillo gives it paths in both families.
TEST(ThreadCount, FeatureLinesOfTheArmadilloGiveTheSameBytes)
{
    POLYFOLD_REQUIRE_SHARED(file, "armadillo.off");
    // The prefix must be the start of a name in operations(), otherwise no operation is compared.
    expectSameOnThreadCounts(readMeshWithNormals(file), "mark thresholds");
}

// The expected values fit one thread per 1024 elements, with at least one thread and at most the
// number set: 3072 elements get 3, while a million would allow hundreds and is held to 8.
TEST(ThreadCount, LoopsSplitByElementCount)
{
    ThreadSetting restore;
    setThreadCount(8);
    EXPECT_EQ(threadsFor(0), 1);
    EXPECT_EQ(threadsFor(100), 1);
    EXPECT_EQ(threadsFor(3 * 1024), 3);
    EXPECT_EQ(threadsFor(1000000), 8);
    // A setting of 0 reads back as one thread.
    setThreadCount(0);
    EXPECT_EQ(threadCount(), 1);
}

} // namespace
