// What a smoothing command does once per call besides its iterations: the
// undo copy of the geometry, the signed volume (twice with volume
// preservation), the locality order of fresh rings with the renumbered copy
// of the positions, and the re-scaling; on the 870k-face dragon when the
// shared data are there and on the 1M-vertex noisy sphere. Items are
// vertices. On POLYFOLD_THREADS threads (default: every core).
#include "bench/smoothing/NoisySphere.h"
#include "mesh/LocalityOrder.h"
#include "smoothing/LocalityRun.h"
#include "smoothing/SignedVolume.h"
#include "tests/support/MeshFiles.h"
#include "tests/support/TestData.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

using namespace polyfold;

namespace {

using Stage = std::function<void(TriangleMesh&)>;

void timeStage(benchmark::State& state, const TriangleMesh* input, const Stage& stage)
{
    TriangleMesh mesh = *input;
    for (auto _ : state) {
        stage(mesh);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * mesh.vertexCount);
}

void registerMesh(const std::string& name, const TriangleMesh* mesh)
{
    const std::pair<const char*, Stage> stages[] = {
        {"UndoCopy",
         [](TriangleMesh& m) {
             TriangleMesh undo;
             undo.copyGeometryFrom(m);
             benchmark::DoNotOptimize(undo.vertices.data());
         }},
        {"SignedVolume", [](TriangleMesh& m) { benchmark::DoNotOptimize(signedVolume(m)); }},
        {"LocalityOrder",
         [](TriangleMesh& m) {
             m.localityOrder.reset();
             RenumberedVertices renumbered = renumberedForFlow(m);
             benchmark::DoNotOptimize(renumbered.vertices.data());
         }},
        {"Rescale", [](TriangleMesh& m) { scaleAboutOrigin(m, 1.0); }},
    };
    for (const auto& [label, stage] : stages)
        benchmark::RegisterBenchmark(("FirstCall/" + name + "/" + label).c_str(),
                                     [mesh, stage](benchmark::State& s) { timeStage(s, mesh, stage); })
            ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    static TriangleMesh dragon;
    const std::filesystem::path file = testing::sharedMesh("dragon-870k.ply");
    if (!file.empty()) {
        dragon = testing::readMeshWithNormals(file);
        registerMesh("dragon870k", &dragon);
    }
    registerMesh("sphere1M", &bench::noisySphere(1));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
