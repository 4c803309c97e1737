// generateStrokes on the closed bunny (3000 seeds, as the pen-and-ink view
// asks for) and on a 1M-face torus normalised like an opened file (100k
// seeds; with --million-seeds also one run of 1M seeds, for a peak-memory
// measurement under /usr/bin/time -v). Reports seeds per second, samples per
// stroke and the bytes the strokes hold.
#include "curvature/Curvature.h"
#include "features/StrokeGeneration.h"
#include "tests/support/MeshFiles.h"
#include "tests/support/MeshGenerators.h"
#include "tests/support/TestData.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

namespace polyfold {
namespace {

TriangleMesh& bunny()
{
    // Curvature is computed inside the initialiser, so it is paid once, before any timing.
    static TriangleMesh mesh = [] {
        TriangleMesh m = testing::readMeshWithNormals(testing::sharedMesh("bunny-closed.off"));
        computeCurvature(m);
        return m;
    }();
    return mesh;
}

TriangleMesh& torus1M()
{
    static TriangleMesh mesh = [] {
        TriangleMesh m = testing::makeTorus(2.0, 0.7, 1000, 500);
        // Normalising changes the vertices, so it comes first; the normals and then the curvature
        // are computed from the final positions.
        m.normalize();
        m.computeFaceNormals();
        m.computeVertexNormals();
        computeCurvature(m);
        return m;
    }();
    return mesh;
}

// Adds up capacity rather than size, since the question is how much memory is held, including
// unused room at the end of each vector. The outer lists count for their vector objects and the
// inner ones for their samples; allocator overhead is left out.
double strokeBytes(const TriangleMesh& mesh)
{
    double bytes = static_cast<double>(mesh.strokeSeeds.capacity() * sizeof(StrokeSample));
    for (const auto* family : {&mesh.maxStrokes, &mesh.minStrokes}) {
        bytes += static_cast<double>(family->capacity() * sizeof(std::vector<StrokeSample>));
        for (const std::vector<StrokeSample>& stroke : *family)
            bytes += static_cast<double>(stroke.capacity() * sizeof(StrokeSample));
    }
    return bytes;
}

void runStrokes(benchmark::State& state, TriangleMesh& (*source)(), int seeds)
{
    // A reference, not a copy: all runs on this source work on the same mesh, one after another.
    TriangleMesh& mesh = source();
    for (auto _ : state) {
        generateStrokes(mesh, seeds);
        benchmark::DoNotOptimize(mesh.maxStrokes.data());
    }
    double samples = 0.0;
    for (const auto* family : {&mesh.maxStrokes, &mesh.minStrokes})
        for (const std::vector<StrokeSample>& stroke : *family) samples += static_cast<double>(stroke.size());
    state.SetItemsProcessed(state.iterations() * seeds);
    state.counters["faces"] = mesh.faceCount;
    // Each seed is counted as two strokes, one per family: with 3000 seeds, 120000 samples would
    // give 120000 / 6000 = 20.
    state.counters["samplesPerStroke"] = samples / (2.0 * seeds);
    state.counters["strokeMiB"] = strokeBytes(mesh) / (1024.0 * 1024.0);
    // Asks for no strokes so that this run's set does not stay in the shared mesh. It must follow
    // the counters, which still read the strokes.
    generateStrokes(mesh, 0);
}

// Returns the registered benchmark so that the caller can add settings, as main() does with
// Iterations(1).
benchmark::internal::Benchmark* registerRun(const std::string& name, TriangleMesh& (*source)(), int seeds)
{
    const std::string label = name + "/" + std::to_string(seeds);
    return benchmark::RegisterBenchmark(label.c_str(), [source, seeds](benchmark::State& s) {
               runStrokes(s, source, seeds);
           })->Unit(benchmark::kMillisecond);
}

} // namespace
} // namespace polyfold

int main(int argc, char** argv)
{
    using namespace polyfold;
    if (!testing::sharedMesh("bunny-closed.off").empty()) registerRun("Strokes/bunny", bunny, 3000);
    registerRun("Strokes/torus1M", torus1M, 100000);
    // The flag is recognised only as the last argument. Lowering argc hides it from the library,
    // which would otherwise report it as unknown and end the program with 1.
    if (argc > 1 && std::string_view(argv[argc - 1]) == "--million-seeds") {
        // One fixed iteration keeps the library from repeating the large run to reach its minimum
        // time.
        registerRun("Strokes/torus1M", torus1M, 1000000)->Iterations(1);
        --argc;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
