// One level of each scheme, including the connectivity and normal rebuild, on
// a 100k-face UV sphere and a 1M-face torus; the refinement step and the
// rebuild are also timed alone. Reports input faces per second and the peak
// resident memory of each benchmark (input mesh included).
#include "subdivision/Subdivider.h"
#include "tests/support/MeshGenerators.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace polyfold {
namespace {

using Scheme = void (Subdivider::*)();
using MakeMesh = TriangleMesh (*)();

// Restarts the kernel's peak resident set count so each benchmark reports its own.
void resetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Peak resident set size in MiB, from /proc/self/status (VmHWM).
double peakMemoryMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

TriangleMesh sphere100k() { return testing::makeUVSphere(1.0, 224, 225); }
TriangleMesh torus1M() { return testing::makeTorus(2.0, 0.7, 1000, 500); }

void report(benchmark::State& state, const TriangleMesh& input)
{
    state.SetItemsProcessed(state.iterations() * input.faceCount);
    state.counters["faces"] = input.faceCount;
    state.counters["peakMiB"] = peakMemoryMiB();
}

// Times `measured` on a fresh copy of the input per iteration; `prepare` runs
// untimed on the copy first.
template <typename Prepare, typename Measured>
void runOnCopies(benchmark::State& state, MakeMesh make, Prepare prepare, Measured measured)
{
    const TriangleMesh input = make();
    resetPeakMemory();
    for (auto _ : state) {
        state.PauseTiming();
        TriangleMesh mesh = input;
        Subdivider subdivider;
        subdivider.setMesh(&mesh);
        prepare(subdivider);
        state.ResumeTiming();
        measured(subdivider);
        benchmark::DoNotOptimize(mesh.vertices.data());
        state.PauseTiming();
        mesh = TriangleMesh{};
        state.ResumeTiming();
    }
    report(state, input);
}

void runScheme(benchmark::State& state, MakeMesh make, Scheme scheme)
{
    runOnCopies(state, make, [](Subdivider&) {}, [scheme](Subdivider& s) { (s.*scheme)(); });
}

// The numbering and face building alone, without placement or rebuild.
void runRefinementOnly(benchmark::State& state, MakeMesh make)
{
    runOnCopies(state, make, [](Subdivider&) {}, [](Subdivider& s) { s.buildRefinement(); });
}

// The rebuild of the refined mesh alone: connectivity, neighbours, normals.
void runInstallOnly(benchmark::State& state, MakeMesh make)
{
    runOnCopies(state, make, [](Subdivider& s) { s.buildRefinement(); },
                [](Subdivider& s) { s.installRefinement(); });
}

#define POLYFOLD_BENCH_BOTH(name, call)                                              \
    void name##Sphere100k(benchmark::State& s) { call(s, sphere100k); }               \
    void name##Torus1M(benchmark::State& s) { call(s, torus1M); }                     \
    BENCHMARK(name##Sphere100k)->Unit(benchmark::kMillisecond)->MinTime(1.0);         \
    BENCHMARK(name##Torus1M)->Unit(benchmark::kMillisecond)

#define POLYFOLD_SCHEME_BENCH(name, scheme) \
    POLYFOLD_BENCH_BOTH(name, [](benchmark::State& s, MakeMesh m) { runScheme(s, m, &Subdivider::scheme); })

POLYFOLD_SCHEME_BENCH(Loop, subdivideLoop);
POLYFOLD_SCHEME_BENCH(Butterfly, subdivideButterfly);
POLYFOLD_SCHEME_BENCH(Linear, subdivideLinear);
POLYFOLD_SCHEME_BENCH(NormalAveraging, subdivideNormalAveraging);
POLYFOLD_BENCH_BOTH(RefinementOnly, runRefinementOnly);
POLYFOLD_BENCH_BOTH(InstallOnly, runInstallOnly);

} // namespace
} // namespace polyfold

BENCHMARK_MAIN();
