// Error measurement against the ideal (vertex and face errors, elements per
// second) and the pick region (faces per second) on a 1M-face torus and, when
// the shared data are there, the 870k-face dragon and the closed bunny
// refined twice by Loop (1.2M faces); the meshes are noised after the ideal
// is taken, as in a smoothing experiment (bunnyLoop2Isotropic as the peers
// noise their queries) (bench/peers/open3d_distance.py
// times Open3D's closest points, bench/peers/cgal_distance.cpp CGAL's AABB
// tree, on the same bunny). vertexErrors and faceErrors measure again with
// what the meter learnt by its second measurement, as a document does after
// every command; the First variants time a meter's first measurement, the
// Second ones the measurement that learns what the meter keeps.
#include "analysis/ErrorMeter.h"
#include "analysis/PickRegion.h"
#include "subdivision/Subdivider.h"
#include "tests/support/MeshFiles.h"
#include "tests/support/MeshGenerators.h"
#include "tests/support/TestData.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <random>
#include <utility>
#include <string>

namespace polyfold {
namespace {

// How the copy is noised: along the vertex normals by up to 0.02 (about
// half an edge of the refined bunny), or, as the peers noise their queries,
// by Gaussian noise of 0.1% of the largest extent in every direction.
enum class Noise { AlongNormals, Isotropic };

void addIsotropicNoise(TriangleMesh& mesh)
{
    Vec3f lo = mesh.vertices[0], hi = lo;
    for (const Vec3f& p : mesh.vertices)
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], p[k]);
            hi[k] = std::max(hi[k], p[k]);
        }
    const double extent = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
    std::mt19937_64 generator(11);
    std::normal_distribution<double> offset(0.0, 0.001 * extent);
    for (Vec3f& p : mesh.vertices)
        p = static_cast<Vec3f>(static_cast<Vec3d>(p) + Vec3d{offset(generator), offset(generator), offset(generator)});
    mesh.computeFaceNormals();
    mesh.computeVertexNormals();
}

// The mesh as opened (the ideal) and its noised copy, measured against it.
struct Experiment {
    TriangleMesh ideal;
    TriangleMesh noised;
    ErrorMeter meter;

    explicit Experiment(TriangleMesh opened, Noise noise = Noise::AlongNormals)
        : ideal(std::move(opened)), noised(ideal)
    {
        meter.setIdealMesh(&ideal);
        if (noise == Noise::AlongNormals) testing::addDeterministicNoise(noised, 0.02, 11);
        else addIsotropicNoise(noised);
        meter.setMesh(&noised);
    }
};

Experiment& torus()
{
    static Experiment e(testing::makeTorus(2.0, 0.7, 1000, 500));
    return e;
}

Experiment& dragon()
{
    static Experiment e(testing::readMeshWithNormals(testing::sharedMesh("dragon-870k.ply")));
    return e;
}

Experiment& bunnyTwiceRefined()
{
    static Experiment e([] {
        TriangleMesh m = testing::readMeshWithNormals(testing::sharedMesh("bunny-closed.off"));
        Subdivider subdivider;
        subdivider.setMesh(&m);
        subdivider.subdivideLoop();
        subdivider.subdivideLoop();
        return m;
    }());
    return e;
}

Experiment& bunnyTwiceRefinedIsotropic()
{
    static Experiment e(bunnyTwiceRefined().ideal, Noise::Isotropic);
    return e;
}

// After the first two measurements, outside the timing.
void vertexErrors(benchmark::State& state, Experiment& e)
{
    e.meter.measureVertexErrors();
    e.meter.measureVertexErrors();
    for (auto _ : state) benchmark::DoNotOptimize(e.meter.measureVertexErrors());
    state.SetItemsProcessed(state.iterations() * e.noised.vertexCount);
}

void faceErrors(benchmark::State& state, Experiment& e)
{
    e.meter.measureFaceErrors();
    e.meter.measureFaceErrors();
    for (auto _ : state) benchmark::DoNotOptimize(e.meter.measureFaceErrors());
    state.SetItemsProcessed(state.iterations() * e.noised.faceCount);
}

// A new meter's measurement after `earlier` ones, the meter made (and the
// last one freed) and the earlier measurements outside the timing.
void nthErrors(benchmark::State& state, Experiment& e, bool (ErrorMeter::*measure)(), int elements, int earlier)
{
    std::optional<ErrorMeter> meter;
    for (auto _ : state) {
        state.PauseTiming();
        meter.emplace();
        meter->setIdealMesh(&e.ideal);
        meter->setMesh(&e.noised);
        for (int i = 0; i < earlier; ++i) ((*meter).*measure)();
        state.ResumeTiming();
        benchmark::DoNotOptimize(((*meter).*measure)());
    }
    state.SetItemsProcessed(state.iterations() * elements);
}

void vertexErrorsFirst(benchmark::State& state, Experiment& e)
{
    nthErrors(state, e, &ErrorMeter::measureVertexErrors, e.noised.vertexCount, 0);
}

void faceErrorsFirst(benchmark::State& state, Experiment& e)
{
    nthErrors(state, e, &ErrorMeter::measureFaceErrors, e.noised.faceCount, 0);
}

void vertexErrorsSecond(benchmark::State& state, Experiment& e)
{
    nthErrors(state, e, &ErrorMeter::measureVertexErrors, e.noised.vertexCount, 1);
}

void faceErrorsSecond(benchmark::State& state, Experiment& e)
{
    nthErrors(state, e, &ErrorMeter::measureFaceErrors, e.noised.faceCount, 1);
}

// From the face in the middle of the face order, with the document's r.
void pickRegion(benchmark::State& state, Experiment& e)
{
    e.noised.computeFaceNormals();
    const int seed = e.noised.faceCount / 2;
    for (auto _ : state) {
        growPickRegion(e.noised, seed, 0.5);
        benchmark::DoNotOptimize(e.noised.regionLabels.data());
    }
    state.SetItemsProcessed(state.iterations() * e.noised.faceCount);
}

void registerMesh(const std::string& name, Experiment& (*experiment)())
{
    auto add = [&](const std::string& what, void (*run)(benchmark::State&, Experiment&)) {
        benchmark::RegisterBenchmark((name + "/" + what).c_str(),
                                     [experiment, run](benchmark::State& s) { run(s, experiment()); })
            ->Unit(benchmark::kMillisecond);
    };
    add("vertexErrors", vertexErrors);
    add("faceErrors", faceErrors);
    add("vertexErrorsFirst", vertexErrorsFirst);
    add("faceErrorsFirst", faceErrorsFirst);
    add("vertexErrorsSecond", vertexErrorsSecond);
    add("faceErrorsSecond", faceErrorsSecond);
    add("pickRegion", pickRegion);
}

} // namespace
} // namespace polyfold

int main(int argc, char** argv)
{
    using namespace polyfold;
    registerMesh("Analysis/torus1M", torus);
    if (!testing::sharedMesh("dragon-870k.ply").empty()) registerMesh("Analysis/dragon870k", dragon);
    if (!testing::sharedMesh("bunny-closed.off").empty()) {
        registerMesh("Analysis/bunnyLoop2", bunnyTwiceRefined);
        registerMesh("Analysis/bunnyLoop2Isotropic", bunnyTwiceRefinedIsotropic);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
