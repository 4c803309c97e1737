// Throughput of computeCurvature in vertices per second on latitude-longitude
// spheres: the 100k-face comparison sphere and a mesh of about a million vertices.
#include "curvature/Curvature.h"

#include "tests/support/MeshGenerators.h"

#include <benchmark/benchmark.h>

namespace {

using polyfold::TriangleMesh;

void runCurvature(benchmark::State& state, TriangleMesh& mesh)
{
    for (auto _ : state) {
        polyfold::computeCurvature(mesh);
        benchmark::DoNotOptimize(mesh.maxCurvature.data());
    }
    state.SetItemsProcessed(state.iterations() * mesh.vertexCount);
    state.counters["vertices"] = mesh.vertexCount;
}

void BM_Curvature_Sphere50k(benchmark::State& state)
{
    static TriangleMesh mesh = polyfold::testing::makeUVSphere(1.0, 224, 225);
    runCurvature(state, mesh);
}

void BM_Curvature_Sphere1M(benchmark::State& state)
{
    static TriangleMesh mesh = polyfold::testing::makeUVSphere(1.0, 1000, 1000);
    runCurvature(state, mesh);
}

} // namespace

BENCHMARK(BM_Curvature_Sphere50k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Curvature_Sphere1M)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
