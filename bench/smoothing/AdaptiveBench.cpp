// One outer iteration of each adaptive-smoothing mode (defaults: one
// averaging and ten integration iterations) and one curvature-tensor
// smoothing iteration, on UV spheres of 100k faces (0) and 1M faces (2).
// Counters: faces and vertices per second.
#include "bench/smoothing/NoisySphere.h"
#include "curvature/Curvature.h"
#include "smoothing/AdaptiveSmoothing.h"
#include "smoothing/TensorSmoothing.h"
#include "smoothing/VertexMeetFaces.h"

#include <benchmark/benchmark.h>

#include <functional>

using namespace polyfold;

namespace {

// Sets the mesh up once, before the timed loop, then hands the same mesh to every iteration, so
// whatever one pass changes is the input of the next. Neither the copy nor the two preparation
// calls count towards the reported time.
void runOnSphere(benchmark::State& state, const std::function<void(TriangleMesh&)>& iteration)
{
    // noisySphere returns a reference to its cached mesh; the copy keeps the cache unsmoothed, so
    // each benchmark starts from the same noisy sphere.
    TriangleMesh mesh = bench::noisySphere(static_cast<int>(state.range(0)));
    buildVertexMeetFaces(mesh);
    computeCurvature(mesh);
    for (auto _ : state) {
        iteration(mesh);
        benchmark::ClobberMemory();
    }
    // A rate counter is divided by the measured seconds: 10 iterations over 100,350 faces in 0.5 s
    // report 2,007,000 faces/s.
    const double n = static_cast<double>(state.iterations());
    state.counters["faces/s"] = benchmark::Counter(n * mesh.faceCount, benchmark::Counter::kIsRate);
    state.counters["vertices/s"] = benchmark::Counter(n * mesh.vertexCount, benchmark::Counter::kIsRate);
    state.counters["faces"] = mesh.faceCount;
}

// Sets only what the benchmarks vary, plus a single outer iteration so that one benchmark pass
// equals one outer iteration; the other fields keep their defaults.
AdaptiveSmoothingOptions weighted(float meetAtVertex, IntegrationError error)
{
    AdaptiveSmoothingOptions o;
    o.outerIterations = 1;
    o.meetAtVertex = meetAtVertex;
    o.integration.error = error;
    return o;
}

MedianAdaptiveSmoothingOptions median(IntegrationError error)
{
    MedianAdaptiveSmoothingOptions o;
    o.outerIterations = 1;
    o.integration.error = error;
    return o;
}

void BM_WeightedVertexMeet(benchmark::State& s)
{
    runOnSphere(s, [](TriangleMesh& m) { adaptiveSmoothing(m, weighted(0.5f, IntegrationError::Derivative)); });
}
void BM_WeightedEdgesOnly(benchmark::State& s)
{
    runOnSphere(s, [](TriangleMesh& m) { adaptiveSmoothing(m, weighted(0.0f, IntegrationError::Derivative)); });
}
void BM_WeightedDistance(benchmark::State& s)
{
    runOnSphere(s, [](TriangleMesh& m) { adaptiveSmoothing(m, weighted(0.5f, IntegrationError::Distance)); });
}
void BM_WeightedPower2(benchmark::State& s)
{
    // Same settings as BM_WeightedVertexMeet apart from the power, so the difference between the
    // two timings is the cost of that exponent.
    AdaptiveSmoothingOptions o = weighted(0.5f, IntegrationError::Derivative);
    o.integration.power = 2;
    runOnSphere(s, [o](TriangleMesh& m) { adaptiveSmoothing(m, o); });
}
void BM_Median(benchmark::State& s)
{
    runOnSphere(s, [](TriangleMesh& m) { medianAdaptiveSmoothing(m, median(IntegrationError::Derivative)); });
}
void BM_MedianDistance(benchmark::State& s)
{
    runOnSphere(s, [](TriangleMesh& m) { medianAdaptiveSmoothing(m, median(IntegrationError::Distance)); });
}
// runOnSphere has already built these faces once, so what is timed here is building them again on
// a mesh that has them.
void BM_BuildVertexMeetFaces(benchmark::State& s) { runOnSphere(s, [](TriangleMesh& m) { buildVertexMeetFaces(m); }); }
void BM_TensorSmoothing(benchmark::State& s)
{
    // Both smoothings run in one pass, so the reported time is their sum.
    runOnSphere(s, [](TriangleMesh& m) {
        smoothCurvatures(m, 1, 0.1f);
        smoothPrincipalDirections(m, 1, 5.0f);
    });
}

} // namespace

// Arg reaches runOnSphere as state.range(0) and selects the noisySphere size: 0 has 100,350 faces,
// 2 has 1,001,112.
BENCHMARK(BM_WeightedVertexMeet)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeightedEdgesOnly)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeightedDistance)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeightedPower2)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Median)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MedianDistance)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildVertexMeetFaces)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TensorSmoothing)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
