// The pool's own cost per mesh: a task through the process pool that does
// nothing, and one small mesh's script run in this process against the same
// run through the pool (fork, pipe, reaping and the row's text).
#include "app/batch/ProcessPool.h"
#include "app/session/MeshScript.h"
#include "app/session/ResultTable.h"
#include "tests/support/MeshGenerators.h"
#include "io/MeshFileIO.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unistd.h>

using namespace polyfold;

namespace {

// Keeps `jobs` tasks running until `count` have finished.
void runTasks(int jobs, std::size_t count, const std::function<std::string()>& work)
{
    // The pool is made anew on each call, so a benchmark that times this function also pays for
    // setting it up and tearing it down.
    ProcessPool pool(jobs);
    std::size_t started = 0, finished = 0;
    // Each round refills the free slots before collecting, and only a result that next() really
    // delivers counts. With 4 jobs and 64 tasks, up to 4 start at once, then the rest follow as
    // slots free up.
    while (finished < count) {
        while (started < count && !pool.full()) pool.start(started++, work);
        if (pool.next()) ++finished;
    }
}

void BM_EmptyTask(benchmark::State& state)
{
    const int jobs = static_cast<int>(state.range(0));
    constexpr std::size_t batch = 64;
    for (auto _ : state) runTasks(jobs, batch, [] { return std::string(400, 'x'); });
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * batch));
}
// Real time is used because the tasks run in forked children, whose work this process's own CPU
// clock would miss.
BENCHMARK(BM_EmptyTask)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);

// Keep `folder` declared before `file`: members are initialised in that order and `file` is built
// from it. The process id keeps simultaneous runs apart.
struct SmallMesh {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / ("polyfold-pool-bench-" + std::to_string(getpid()));
    std::string file = (folder / "ico.ply2").string();
    MeshScript script;
    SmallMesh()
    {
        std::filesystem::create_directories(folder);
        MeshFileIO io;
        io.setFile(file);
        io.write(testing::makeIcosphere(1.0, 2));
        // Parsed once here, so row() times running the script but not reading it.
        std::istringstream text("open {file}\nrecord faces info.liveFaces\nrecord k vertexNormals count\n");
        script = readMeshScript(text);
    }
    ~SmallMesh() { std::filesystem::remove_all(folder); }
    std::string row() const
    {
        return csvLine(outcomeCells(runMeshScript(script, {file, "ico", ""}, false), script.recordNames));
    }
};

void BM_SmallMeshInProcess(benchmark::State& state)
{
    const SmallMesh mesh;
    for (auto _ : state) benchmark::DoNotOptimize(mesh.row());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_SmallMeshInProcess)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_SmallMeshThroughPool(benchmark::State& state)
{
    const SmallMesh mesh;
    constexpr std::size_t batch = 64;
    // One job at a time, so the time per item compares directly with the in-process run.
    for (auto _ : state) runTasks(1, batch, [&] { return mesh.row(); });
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * batch));
}
BENCHMARK(BM_SmallMeshThroughPool)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The final 0 keeps a value already set in the environment.
    setenv("POLYFOLD_THREADS", "1", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
