// Decimation to 50% and 10% of the vertices (rates 0.5 and 0.9) on a
// 100k-face UV sphere, a 1M-face torus and, when the shared data and the
// file reader are there, the 870k-face dragon. Reports input faces per
// second, the decimator's peak extra heap, the kept vertices, the time of
// the document's finishing steps (compact, connectivity, normals) and the
// symmetric vertex-to-surface distance of the result to the input (RMS and
// maximum, also relative to the bounding-box diagonal).
#include "bench/simplify/AllocationMeter.h"
#include "bench/simplify/SurfaceDistance.h"
#include "simplify/Decimator.h"
#include "tests/support/MeshFiles.h"
#include "tests/support/MeshGenerators.h"
#include "tests/support/TestData.h"


#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <string>

namespace polyfold {
namespace {

using MeshSource = std::function<const TriangleMesh&()>;

const TriangleMesh& sphere100k()
{
    static const TriangleMesh mesh = testing::makeUVSphere(1.0, 224, 225);
    return mesh;
}

const TriangleMesh& torus1M()
{
    static const TriangleMesh mesh = testing::makeTorus(2.0, 0.7, 1000, 500);
    return mesh;
}

const TriangleMesh& dragon()
{
    static const TriangleMesh mesh = testing::readMeshWithNormals(testing::sharedMesh("dragon-870k.ply"));
    return mesh;
}

double diagonal(const TriangleMesh& m)
{
    const float inf = std::numeric_limits<float>::max();
    Vec3f lo{inf, inf, inf}, hi{-inf, -inf, -inf};
    for (const Vec3f& p : m.vertices)
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], p[k]);
            hi[k] = std::max(hi[k], p[k]);
        }
    return length(differenceAsDouble(hi, lo));
}

void runDecimation(benchmark::State& state, const MeshSource& source, float rate)
{
    const TriangleMesh& input = source();
    TriangleMesh mesh;
    std::size_t peakExtra = 0;
    for (auto _ : state) {
        state.PauseTiming();
        mesh = input;
        Decimator decimator;
        decimator.setMesh(&mesh);
        const std::size_t before = bench::liveHeapBytes();
        bench::resetHeapPeak();
        state.ResumeTiming();
        decimator.decimate(rate);
        state.PauseTiming();
        peakExtra = std::max(peakExtra, bench::peakHeapBytes() - before);
        state.ResumeTiming();
    }

    const auto start = std::chrono::steady_clock::now();
    TriangleMesh result;
    result.compactFrom(mesh);
    testing::finishMesh(result);
    const double finishMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const bench::SurfaceDistance distance = bench::symmetricDistance(input, result);
    const double diag = diagonal(input);

    state.SetItemsProcessed(state.iterations() * input.faceCount);
    state.counters["faces"] = input.faceCount;
    state.counters["keptVertices"] = result.vertexCount;
    state.counters["keptPercent"] = 100.0 * result.vertexCount / input.countUsedVertices();
    state.counters["peakExtraMiB"] = static_cast<double>(peakExtra) / (1024.0 * 1024.0);
    state.counters["finishMs"] = finishMs;
    state.counters["rms"] = distance.rms;
    state.counters["max"] = distance.max;
    state.counters["rmsPerDiag"] = distance.rms / diag;
    state.counters["maxPerDiag"] = distance.max / diag;
}

void registerMesh(const std::string& name, const MeshSource& source)
{
    for (const float rate : {0.5f, 0.9f}) {
        const std::string label = name + "/keep" + (rate == 0.5f ? "50" : "10");
        benchmark::RegisterBenchmark(label.c_str(), [source, rate](benchmark::State& state) {
            runDecimation(state, source, rate);
        })->Unit(benchmark::kMillisecond);
    }
}

} // namespace
} // namespace polyfold

int main(int argc, char** argv)
{
    using namespace polyfold;
    registerMesh("Decimate/sphere100k", sphere100k);
    registerMesh("Decimate/torus1M", torus1M);
    if (!testing::sharedMesh("dragon-870k.ply").empty()) registerMesh("Decimate/dragon870k", dragon);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
