// Per-iteration cost of the smoothing flows on a 50k-vertex UV sphere and on
// a 1M-vertex one; items are vertices.
#include "bench/smoothing/NoisySphere.h"
#include "smoothing/BilaplacianFlow.h"
#include "smoothing/ImplicitFlow.h"
#include "smoothing/LaplacianFlow.h"
#include "smoothing/MeanCurvatureFlow.h"
#include "smoothing/ModifiedMeanCurvatureFlow.h"
#include "smoothing/TaubinSmoothing.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <functional>

using namespace polyfold;

namespace {

// The flow is applied to one mesh over and over, so pass 100 smooths the result of pass 99; a
// flow's step must stay stable over as many passes as the library chooses to run.
void runFlow(benchmark::State& state, const std::function<void(TriangleMesh&)>& iteration)
{
    // A private copy, since the sphere cached by noisySphere is shared by the benchmarks of this
    // process.
    TriangleMesh mesh = bench::noisySphere(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        iteration(mesh);
        benchmark::ClobberMemory();
    }
    // Gives the items-per-second figure: 100 passes over 50,177 vertices count as 5,017,700 items.
    state.SetItemsProcessed(state.iterations() * mesh.vertexCount);
    state.counters["vertices"] = mesh.vertexCount;
}

void BM_Laplacian(benchmark::State& s) { runFlow(s, [](TriangleMesh& m) { laplacianFlow(m, 1, 0.1f); }); }
void BM_MeanCurvature(benchmark::State& s) { runFlow(s, [](TriangleMesh& m) { meanCurvatureFlow(m, 1, 1e-6f); }); }
void BM_ModifiedMeanCurvature(benchmark::State& s)
{
    runFlow(s, [](TriangleMesh& m) { modifiedMeanCurvatureFlow(m, 1, 0.1f); });
}
void BM_TaubinUniform(benchmark::State& s) { runFlow(s, [](TriangleMesh& m) { taubinSmoothing(m, 1, 0.5f, 0.1f, TaubinWeight::Uniform); }); }
void BM_TaubinInverseDistance(benchmark::State& s)
{
    runFlow(s, [](TriangleMesh& m) { taubinSmoothing(m, 1, 0.5f, 0.1f, TaubinWeight::InverseDistance); });
}
void BM_TaubinCotangent(benchmark::State& s)
{
    runFlow(s, [](TriangleMesh& m) { taubinSmoothing(m, 1, 0.5f, 0.1f, TaubinWeight::Cotangent); });
}
void BM_Bilaplacian(benchmark::State& s) { runFlow(s, [](TriangleMesh& m) { bilaplacianFlow(m, 1, 0.1f); }); }

// The solver prints one line per iteration: standard output goes to /dev/null
// while timing and comes back before the results are reported.
void runQuiet(benchmark::State& s, ImplicitStepOutcome (*step)(TriangleMesh&, float))
{
    // Text buffered before the switch must leave now, or it would be flushed into /dev/null later.
    std::fflush(stdout);
    // Keeps a second descriptor on the real standard output; without it there would be nothing to
    // restore after dup2 replaces it.
    const int saved = dup(STDOUT_FILENO);
    const int sink = open("/dev/null", O_WRONLY);
    dup2(sink, STDOUT_FILENO);
    // The step's outcome is dropped, so the timing covers the solve whether or not it reports
    // success.
    runFlow(s, [step](TriangleMesh& m) { step(m, 1e-4f); });
    // Flushes while descriptor 1 still points at /dev/null; solver lines left in the buffer would
    // otherwise appear in the report after the restore.
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    // Descriptor 1 now holds its own reference to the original output, so both spares can go. The
    // library may call a benchmark function several times while it settles the iteration count,
    // and unclosed descriptors would pile up.
    close(sink);
    close(saved);
}
void BM_ImplicitLaplacian(benchmark::State& s) { runQuiet(s, implicitLaplacianFlow); }
void BM_ImplicitMeanCurvature(benchmark::State& s) { runQuiet(s, implicitMeanCurvatureFlow); }

} // namespace

// Size 0 is the sphere of 50,177 vertices and size 1 the one of 1,000,002, passed through
// state.range(0).
BENCHMARK(BM_Laplacian)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeanCurvature)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModifiedMeanCurvature)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TaubinUniform)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TaubinInverseDistance)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TaubinCotangent)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bilaplacian)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImplicitLaplacian)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImplicitMeanCurvature)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
