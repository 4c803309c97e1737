// Decimations of meshes of 100k to 870k faces give exactly the bytes
// recorded from a reference run, on one thread and on several: the collapse
// order, every position and every ring stay as they were whatever the
// working data's layout. The cases cover exact cost ties (a flat grid, a
// symmetric sphere with high-valence poles), boundaries, noise, and real
// scans with non-manifold edges and unused vertices.
#include "simplify/Decimator.h"

#include "tests/support/MeshBytes.h"
#include "tests/support/MeshFiles.h"
#include "tests/support/MeshGenerators.h"
#include "tests/support/TestData.h"
#include "tests/support/ThreadSetting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

// FNV-1a over the bytes of the decimated mesh (slots as decimate leaves
// them, rings included) and of its compacted copy.
std::uint64_t decimationHash(TriangleMesh mesh, float rate)
{
    Decimator decimator;
    decimator.setMesh(&mesh);
    decimator.decimate(rate);
    TriangleMesh compacted;
    compacted.compactFrom(mesh);
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::string& bytes : {meshBytes(mesh), meshBytes(compacted)})
        for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

struct RecordedCase {
    std::string name;
    std::function<TriangleMesh()> make;  // an empty mesh: the input is not available
    float rate;
    std::uint64_t hash;
    std::vector<int> threadCounts;
};

TriangleMesh noisyTorus()
{
    TriangleMesh mesh = makeTorus(2.0, 0.7, 600, 250);
    addDeterministicNoise(mesh, 0.002, 5);
    return mesh;
}

std::function<TriangleMesh()> shared(const char* name)
{
    return [name] {
        const std::filesystem::path file = sharedMesh(name);
        return file.empty() ? TriangleMesh{} : readMeshWithNormals(file);
    };
}

void PrintTo(const RecordedCase& c, std::ostream* out) { *out << c.name; }

class RecordedDecimations : public ::testing::TestWithParam<RecordedCase> {};

TEST_P(RecordedDecimations, GiveTheRecordedBytesOnEveryThreadCount)
{
    const RecordedCase& c = GetParam();
    const TriangleMesh input = c.make();
    if (input.vertexCount == 0) GTEST_SKIP() << "shared mesh for " << c.name << " not available";
    ThreadSetting restore;
    for (const int threads : c.threadCounts) {
        setThreadCount(threads);
        EXPECT_EQ(decimationHash(input, c.rate), c.hash) << "on " << threads << " threads";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, RecordedDecimations,
    ::testing::Values(
        RecordedCase{"flat_grid_180k", [] { return makeGrid(300, 300, 0.01); }, 0.7f, 0xfded74a2a485df97ull, {1, 8}},
        RecordedCase{"uv_sphere_100k", [] { return makeUVSphere(1.0, 224, 225); }, 0.9f, 0x1d50d5225351df40ull, {1, 8}},
        RecordedCase{"noisy_torus_300k", noisyTorus, 0.9f, 0x3520bde7ac110845ull, {1, 8}},
        RecordedCase{"snowden", shared("snowden.off"), 0.5f, 0xaeba28ed1822309dull, {1, 8}},
        RecordedCase{"dragon_200k", shared("dragon-200k.ply"), 0.9f, 0xc56ade4e62ee911aull, {1, 8}},
        RecordedCase{"dragon_870k", shared("dragon-870k.ply"), 0.9f, 0xba058fd4eb827229ull, {8}}),
    [](const auto& info) { return info.param.name; });

} // namespace
