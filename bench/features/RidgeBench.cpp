// Time of each ridge-detection stage (curvature for scale, extrema,
// histogram threshold, dominance, gap filling, line building, connection) on
// the armadillo and the 870k-face dragon when the shared data is there, and
// on a 1M-face torus with a little noise. Each stage starts from the state the
// previous stages leave, restored outside the timed region; items are
// vertices. Counters: marked ridge and ravine vertices and graph links after
// the stage.
#include "curvature/Curvature.h"
#include "features/RidgeDetector.h"
#include "tests/support/MeshFiles.h"
#include "tests/support/MeshGenerators.h"
#include "tests/support/TestData.h"

#include <benchmark/benchmark.h>

#include <array>
#include <functional>
#include <map>
#include <numeric>
#include <string>

namespace polyfold {
namespace {

// The order is the order in which the stages run, and the values index both kStageNames and the
// snapshots. A new stage goes before StageCount, with its name at the same place in the array
// below.
enum Stage { Curvature, Extrema, Threshold, Dominance, Gaps, Build, Connect, StageCount };
const std::array<const char*, StageCount> kStageNames = {
    "Curvature", "DetectExtrema", "ThresholdHistogram", "KeepDominant", "FillGaps", "BuildLines", "ConnectLines"};

// The mesh after every stage, computed once per mesh.
struct Snapshots {
    // after[k] is a full copy of the mesh once stages 0 to k have run, so each mesh costs seven
    // copies in memory.
    std::array<TriangleMesh, StageCount> after;
    WeakThresholds weak;
};

void runStage(Stage stage, TriangleMesh& mesh, WeakThresholds& weak)
{
    // The detector is new on every call, so anything one stage hands to the next has to travel in
    // the mesh or in weak. Threshold writes weak and Connect reads it.
    RidgeDetector detector;
    detector.setMesh(&mesh);
    switch (stage) {
    case Curvature: computeCurvature(mesh); break;
    case Extrema: detector.detectExtrema(); break;
    case Threshold: weak = detector.thresholdByHistogram({0.6f, 0.3f}); break;
    case Dominance: detector.keepDominant(); break;
    case Gaps: detector.fillGaps(); break;
    case Build: detector.buildLines(); break;
    case Connect: detector.connectLines({200.0f, weak}); break;
    case StageCount: break;
    }
}

using MeshSource = std::function<TriangleMesh()>;

// Runs all stages once on the first request for a name and serves later requests from the cache,
// so even a single selected stage pays for the whole chain, untimed. The name is the only key: two
// sources must not share one. The returned reference stays valid because a std::map does not move
// its elements on insertion.
const Snapshots& snapshots(const std::string& name, const MeshSource& source)
{
    static std::map<std::string, Snapshots> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    Snapshots s;
    TriangleMesh mesh = source();
    for (int k = 0; k < StageCount; ++k) {
        runStage(static_cast<Stage>(k), mesh, s.weak);
        s.after[k] = mesh;
    }
    return cache.emplace(name, std::move(s)).first->second;
}

int links(const std::vector<PairList>& graph)
{
    // The halving relies on each link being listed at both of its ends: a link between 3 and 8
    // adds one entry to each list, 2 in total, and counts as 1.
    return std::accumulate(graph.begin(), graph.end(), 0, [](int n, const PairList& l) { return n + l.size(); }) / 2;
}

void timeStage(benchmark::State& state, const std::string& name, const MeshSource& source, Stage stage)
{
    const Snapshots& s = snapshots(name, source);
    // Threshold, for example, starts from after[Extrema]. Curvature has no stage before it, so it
    // starts from its own result, which also avoids index -1.
    const TriangleMesh& before = stage == Curvature ? s.after[Curvature] : s.after[stage - 1];
    TriangleMesh mesh = before;
    // A copy, so timing the Threshold stage cannot alter the cached values that Connect starts
    // from.
    WeakThresholds weak = s.weak;
    for (auto _ : state) {
        state.PauseTiming();
        // Only the marks and lines are put back, which is cheaper than copying the whole mesh. If
        // a stage comes to depend on another field that it also changes, that field must be
        // restored here too, or later iterations will start from its own output.
        mesh.ridgeMark = before.ridgeMark;
        mesh.ravineMark = before.ravineMark;
        mesh.ridgeLines = before.ridgeLines;
        mesh.ravineLines = before.ravineLines;
        state.ResumeTiming();
        runStage(stage, mesh, weak);
    }
    state.SetItemsProcessed(state.iterations() * mesh.vertexCount);
    state.counters["vertices"] = mesh.vertexCount;
    // The sum equals the number of marked vertices as long as marks are 0 or 1.
    state.counters["ridgeMarks"] = std::accumulate(mesh.ridgeMark.begin(), mesh.ridgeMark.end(), 0);
    state.counters["ravineMarks"] = std::accumulate(mesh.ravineMark.begin(), mesh.ravineMark.end(), 0);
    state.counters["ridgeLinks"] = links(mesh.ridgeLines);
    state.counters["ravineLinks"] = links(mesh.ravineLines);
}

void registerMesh(const std::string& name, const MeshSource& source)
{
    for (int k = 0; k < StageCount; ++k) {
        const std::string label = "Features/" + name + "/" + kStageNames[k];
        benchmark::RegisterBenchmark(label.c_str(), [name, source, k](benchmark::State& state) {
            timeStage(state, name, source, static_cast<Stage>(k));
        })->Unit(benchmark::kMillisecond);
    }
}

TriangleMesh noisyTorus1M()
{
    TriangleMesh mesh = testing::makeTorus(2.0, 0.7, 1000, 500);
    testing::addDeterministicNoise(mesh, 1e-3, 7);
    return mesh;
}

} // namespace
} // namespace polyfold

int main(int argc, char** argv)
{
    using namespace polyfold;
    for (const auto& [name, file] : {std::pair{"armadillo", "armadillo.off"}, std::pair{"dragon870k", "dragon-870k.ply"}}) {
        const std::filesystem::path path = testing::sharedMesh(file);
        // The path is captured by value because the lambda outlives this loop. The file is read
        // only when the first benchmark of that mesh runs.
        if (!path.empty()) registerMesh(name, [path] { return testing::readMeshWithNormals(path); });
    }
    registerMesh("torus1M", noisyTorus1M);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
