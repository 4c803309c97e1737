// The two crease rules of "Face Angle" (angle 165; Hi 90, Low 80) on the
// fandisk CAD part and the 870k-face dragon scan (when the shared data are
// there, also refined once by Loop) and on a 1M-face torus.
// Items are faces; the counters give the crease edges found.
#include "features/HistogramCreases.h"
#include "mesh/LineGraph.h"
#include "simplify/AngleCreases.h"
#include "subdivision/Subdivider.h"
#include "tests/support/MeshFiles.h"
#include "tests/support/MeshGenerators.h"
#include "tests/support/TestData.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <string>

namespace polyfold {
namespace {

using MeshSource = std::function<const TriangleMesh&()>;
using CreaseRule = std::function<void(TriangleMesh&)>;

const TriangleMesh& fandisk()
{
    // Loaded on the first call and kept for both rules. main() registers this source only when the
    // file is found, so the path is not empty here.
    static const TriangleMesh mesh = testing::readMeshWithNormals(testing::sharedMesh("fandisk.off"));
    return mesh;
}

const TriangleMesh& dragon()
{
    static const TriangleMesh mesh = testing::readMeshWithNormals(testing::sharedMesh("dragon-870k.ply"));
    return mesh;
}

// The dragon refined once by Loop (3.5M faces), as after a subdivision in
// the workflow with the line graphs shown.
const TriangleMesh& dragonLoop()
{
    static const TriangleMesh mesh = [] {
        TriangleMesh m = dragon();
        Subdivider s;
        s.setMesh(&m);
        s.subdivideLoop();
        return m;
    }();
    return mesh;
}

const TriangleMesh& torus1M()
{
    static const TriangleMesh mesh = testing::makeTorus(2.0, 0.7, 1000, 500);
    return mesh;
}

void runRule(benchmark::State& state, const MeshSource& source, const CreaseRule& rule)
{
    // The rules write into the mesh, so they get a copy and the shared one stays as loaded. The
    // copy is made once, outside the timed loop: later iterations start with whatever the previous
    // one left in it.
    TriangleMesh mesh = source();
    for (auto _ : state) {
        rule(mesh);
        // Makes the compiler treat the rule's writes to memory as used, so they can't be optimised
        // away.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * mesh.faceCount);
    state.counters["faces"] = mesh.faceCount;
    // Counted after the loop, so the edges are those of the last iteration and the counting is not
    // timed.
    state.counters["ridgeEdges"] = static_cast<double>(lineGraphEdges(mesh.ridgeLines).size());
    state.counters["ravineEdges"] = static_cast<double>(lineGraphEdges(mesh.ravineLines).size());
}

void registerMesh(const std::string& name, const MeshSource& source)
{
    const float limit = static_cast<float>(-std::cos(165 * 0.017453292519943278));
    std::vector<PairList> creaseGraph;
    const CreaseRule angle = [limit, creaseGraph](TriangleMesh& m) mutable {
        detectCreasesByAngle(m, limit, creaseGraph);
    };
    const CreaseRule histogram = [](TriangleMesh& m) { detectCreasesByHistogram(m, 90 * 0.01f, 80 * 0.01f); };
    for (const auto& entry : {std::pair{"/angle165", angle}, std::pair{"/histogram90-80", histogram}}) {
        const std::string full = "FaceAngle/" + name + entry.first;
        // A named copy: clang refuses capturing a structured binding when OpenMP is on.
        const CreaseRule rule = entry.second;
        benchmark::RegisterBenchmark(full.c_str(), [source, rule](benchmark::State& state) {
            runRule(state, source, rule);
        })->Unit(benchmark::kMillisecond);
    }
}

} // namespace
} // namespace polyfold

int main(int argc, char** argv)
{
    using namespace polyfold;
    if (!testing::sharedMesh("fandisk.off").empty()) registerMesh("fandisk", fandisk);
    if (!testing::sharedMesh("dragon-870k.ply").empty()) {
        registerMesh("dragon870k", dragon);
        registerMesh("dragon870k-loop", dragonLoop);
    }
    registerMesh("torus1M", torus1M);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
