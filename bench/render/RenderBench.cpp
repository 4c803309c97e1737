// Frame time of the big display modes on a headless 1024 x 768 view, against
// the floor: the same triangles drawn from one vertex array prepared before
// timing. The shaded surfaces are timed also with buffer objects off (the
// client-array path). Faces per second are reported so that sizes compare.
#include "render/GlBuffers.h"
#include "render/SurfaceDrawing.h"
#include "render/ViewSetup.h"
#include "render/headless/HeadlessContext.h"
#include "tests/support/MeshFiles.h"
#include "tests/support/MeshGenerators.h"
#include "tests/support/TestData.h"


#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace polyfold {
namespace {

constexpr int width = 1024;
constexpr int height = 768;

// The static initialiser runs on the first call, so all benchmarks share one context with lighting
// and projection set once. The projection uses a default camera, as do the frames.
HeadlessContext& context()
{
    static const std::unique_ptr<HeadlessContext> c = [] {
        auto made = std::make_unique<HeadlessContext>(width, height);
        setupLighting(LightingMode::Rgb);
        setupProjection(width, height, ViewCamera{});
        return made;
    }();
    return *c;
}

// Normals come after normalize() so that they belong to the final positions.
void prepare(TriangleMesh& m)
{
    m.normalize();
    m.computeFaceNormals();
    m.computeVertexNormals();
}

// 660 by 660 gives 2 * 660 * 659 = 869,880 faces, close to the dragon's size. The mesh is built at
// the first call, not at registration.
const TriangleMesh& sphere()
{
    static const TriangleMesh mesh = [] {
        TriangleMesh m = testing::makeUVSphere(1.0, 660, 660);
        prepare(m);
        return m;
    }();
    return mesh;
}

const TriangleMesh& dragon()
{
    static const TriangleMesh mesh = testing::readMeshWithNormals(testing::sharedMesh("dragon-870k.ply"));
    return mesh;
}

// One frame as the view draws it, finished before the clock stops.
void runFrames(benchmark::State& state, const TriangleMesh& mesh, const std::function<void()>& draw)
{
    // The first call also creates the context, which keeps that cost outside the timed loop.
    context().makeCurrent();
    const ViewCamera camera;
    for (auto _ : state) {
        beginSceneFrame(camera);
        draw();
        endSceneFrame();
        // GL calls may only queue work; without waiting here the clock would measure submission
        // instead of drawing.
        glFinish();
    }
    // Items are faces: 100 frames of the 869,880-face sphere count as 86,988,000.
    state.SetItemsProcessed(state.iterations() * mesh.faceCount);
}

// Puts the earlier buffer setting back afterwards, so that benchmarks run later are not affected
// by it.
void clientArrayFrames(benchmark::State& state, const TriangleMesh& mesh, const std::function<void()>& draw)
{
    const bool wasOn = bufferObjectUse();
    setBufferObjectUse(false);
    runFrames(state, mesh, draw);
    setBufferObjectUse(wasOn);
}

// Expands the faces into unshared corners, each carrying its face's normal, so drawing needs no
// index lookups. This happens before runFrames() and is not timed; both vectors outlive the frames
// that read them.
void floorFrames(benchmark::State& state, const TriangleMesh& mesh)
{
    std::vector<Vec3f> corners, normals;
    for (int f = 0; f < mesh.faceCount; ++f)
        for (int k = 0; k < 3; ++k) {
            corners.push_back(mesh.vertices[mesh.faces[f][k]]);
            normals.push_back(mesh.faceNormals[f]);
        }
    runFrames(state, mesh, [&] {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        // Stride 0 means tightly packed, so Vec3f must be exactly three floats. The pointer is
        // read as client memory only while no array buffer is bound.
        glVertexPointer(3, GL_FLOAT, 0, corners.data());
        glNormalPointer(GL_FLOAT, 0, normals.data());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corners.size()));
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    });
}

// Takes a function instead of a mesh, so a mesh whose benchmarks are filtered out is never built
// or loaded. The benchmarks run after this function has returned, which is why their lambdas copy
// the pointer and the camera.
void registerMesh(const std::string& name, const TriangleMesh& (*mesh)())
{
    const ViewCamera camera;
    auto add = [&](const std::string& mode, std::function<void(benchmark::State&)> run) {
        // Wall time is used because the CPU time of this thread would miss work done by the
        // driver's threads or the GPU.
        benchmark::RegisterBenchmark((name + "/" + mode).c_str(), run)->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    add("floor", [mesh](benchmark::State& s) { floorFrames(s, mesh()); });
    add("flat", [mesh](benchmark::State& s) { runFrames(s, mesh(), [&] { drawFlatShaded(mesh()); }); });
    add("smooth", [mesh](benchmark::State& s) { runFrames(s, mesh(), [&] { drawSmoothShaded(mesh()); }); });
    add("flatClientArrays", [mesh](benchmark::State& s) { clientArrayFrames(s, mesh(), [&] { drawFlatShaded(mesh()); }); });
    add("smoothClientArrays",
        [mesh](benchmark::State& s) { clientArrayFrames(s, mesh(), [&] { drawSmoothShaded(mesh()); }); });
    add("wireFrame", [mesh, camera](benchmark::State& s) {
        runFrames(s, mesh(), [&] { drawWireFrame(mesh(), camera); });
    });
    add("points", [mesh](benchmark::State& s) { runFrames(s, mesh(), [&] { drawPoints(mesh()); }); });
}

} // namespace
} // namespace polyfold

int main(int argc, char** argv)
{
    using namespace polyfold;
    registerMesh("Render/uvSphere870k", sphere);
    // An empty path means the shared file is absent, and the dragon is then left out.
    if (!testing::sharedMesh("dragon-870k.ply").empty()) registerMesh("Render/dragon870k", dragon);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
