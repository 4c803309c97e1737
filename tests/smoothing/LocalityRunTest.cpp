// The flows give the same bits in the locality order as in the mesh's own
// numbering, and leave the numbering as it was.
#include "mesh/LocalityOrder.h"
#include "smoothing/ImplicitFlow.h"
#include "smoothing/LocalityRun.h"
#include "smoothing/Smoother.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <functional>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

// Restores the locality setting at the end of a test.
class LocalitySetting {
public:
    // Runs even when a failed ASSERT leaves the test early, so later tests do not inherit the
    // setting. It sets true, not the value found at the start.
    ~LocalitySetting() { setLocalityOrderUse(true); }
};

struct FlowCase {
    const char* name;
    std::function<void(Smoother&)> run;
};

// Each flow must sweep often enough to be renumbered, or the localityOrder check in smoothed
// fails. A Taubin iteration makes two passes, so 4 iterations count as 8 sweeps.
const FlowCase flows[] = {
    {"laplacian", [](Smoother& s) { s.laplacianFlow(8, 0.5f); }},
    {"mean curvature", [](Smoother& s) { s.meanCurvatureFlow(8, 1e-3f); }},
    {"modified mean curvature", [](Smoother& s) { s.modifiedMeanCurvatureFlow(8, 0.5f); }},
    {"bilaplacian", [](Smoother& s) { s.bilaplacianFlow(4, 0.5f); }},
    {"taubin uniform", [](Smoother& s) { s.taubinSmoothing(4, 0.5f, 0.1f, TaubinWeight::Uniform); }},
    {"taubin inverse distance", [](Smoother& s) { s.taubinSmoothing(4, 0.5f, 0.1f, TaubinWeight::InverseDistance); }},
    {"taubin cotangent", [](Smoother& s) { s.taubinSmoothing(4, 0.5f, 0.1f, TaubinWeight::Cotangent); }},
};

// A grid numbered column-major with its faces shuffled: the rings' first
// vertex is far from the others in the numbering, as in scanned files.
TriangleMesh scatteredGrid()
{
    TriangleMesh grid = makeGrid(180, 130, 0.1);
    FaceArray faces = grid.faces;
    for (std::size_t i = 0; i + 7 < faces.size(); i += 7) std::swap(faces[i], faces[faces.size() - 1 - i]);
    TriangleMesh mesh = meshFrom(grid.vertices, std::move(faces));
    addDeterministicNoise(mesh, 0.02, 3);
    return mesh;
}

Vec3fArray smoothed(const TriangleMesh& input, const FlowCase& flow, bool locality)
{
    setLocalityOrderUse(locality);
    TriangleMesh mesh = input;
    Smoother smoother;
    smoother.setMesh(&mesh);
    flow.run(smoother);
    EXPECT_EQ(mesh.localityOrder != nullptr, locality) << flow.name;
    return mesh.vertices;
}

bool sameBits(const Vec3fArray& a, const Vec3fArray& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3f)) == 0;
}

TEST(LocalityRun, FlowsGiveTheSameBitsInEitherNumbering)
{
    const LocalitySetting restore;
    TriangleMesh sphere = makeIcosphere(1.0, 6);
    addDeterministicNoise(sphere, 0.01, 9);
    for (const TriangleMesh& input : {sphere, scatteredGrid()}) {
        ASSERT_TRUE(worthRenumbering(input, 8));
        for (const FlowCase& flow : flows) {
            const Vec3fArray own = smoothed(input, flow, false);
            EXPECT_FALSE(sameBits(own, input.vertices)) << flow.name << " moved nothing";
            EXPECT_TRUE(sameBits(smoothed(input, flow, true), own)) << flow.name;
        }
    }
}

TEST(LocalityRun, OnlyLargeMeshesSweptOftenAreRenumbered)
{
    const LocalitySetting restore;
    const TriangleMesh large = makeIcosphere(1.0, 6);
    EXPECT_TRUE(worthRenumbering(large, 8));
    // Size alone is not enough: the same mesh that qualifies for 8 sweeps does not for 2, and the
    // small sphere does not even for 100.
    EXPECT_FALSE(worthRenumbering(large, 2));
    EXPECT_FALSE(worthRenumbering(makeIcosphere(1.0, 3), 100));
    TriangleMesh withoutRings = large;
    // The vertex rings are required as well; without them the answer is no, whatever the size and
    // number of sweeps.
    withoutRings.vertexRing.clear();
    EXPECT_FALSE(worthRenumbering(withoutRings, 100));
    setLocalityOrderUse(false);
    EXPECT_FALSE(worthRenumbering(large, 100));
}

// A noisy grid of (n + 1)^2 vertices, numbered along its rows or, scrambled,
// with vertex i renamed i * 99375 mod the vertex count: on the 400 x 400
// grid, ring neighbours then land over 16384 numbers apart.
TriangleMesh numberedGrid(int n, bool scrambled)
{
    TriangleMesh grid = makeGrid(n, n, 0.1);
    addDeterministicNoise(grid, 0.02, 5);
    if (!scrambled) return grid;
    const int count = grid.vertexCount;
    EXPECT_EQ(std::gcd(count, 99375), 1);
    Vec3fArray vertices(count);
    for (int i = 0; i < count; ++i) vertices[static_cast<long long>(i) * 99375 % count] = grid.vertices[i];
    FaceArray faces = grid.faces;
    for (Face& f : faces)
        for (int& v : f) v = static_cast<int>(static_cast<long long>(v) * 99375 % count);
    return meshFrom(std::move(vertices), std::move(faces));
}

TEST(LocalityRun, OnlyLargeScrambledMeshesAreSolvedInLocalityOrder)
{
    const LocalitySetting restore;
    const TriangleMesh scrambled = numberedGrid(400, true);
    EXPECT_TRUE(worthSolvingInLocalityOrder(scrambled));
    EXPECT_FALSE(worthSolvingInLocalityOrder(numberedGrid(400, false)));
    EXPECT_FALSE(worthSolvingInLocalityOrder(numberedGrid(130, true)));
    TriangleMesh withoutRings = scrambled;
    withoutRings.vertexRing.clear();
    EXPECT_FALSE(worthSolvingInLocalityOrder(withoutRings));
    setLocalityOrderUse(false);
    EXPECT_FALSE(worthSolvingInLocalityOrder(scrambled));
}

// The implicit steps on a scrambled mesh: the same positions, iteration
// counts and errors with the solve in locality order as without.
TEST(LocalityRun, ImplicitStepsGiveTheSameBitsInEitherOrder)
{
    const LocalitySetting restore;
    const TriangleMesh input = numberedGrid(400, true);
    struct StepCase {
        const char* name;
        ImplicitStepOutcome (*step)(TriangleMesh&, float);
        float size;
    };
    const StepCase steps[] = {{"laplacian", implicitLaplacianFlow, 20.0f},
                              {"mean curvature", implicitMeanCurvatureFlow, 0.05f}};
    for (const auto& [name, step, size] : steps) {
        TriangleMesh own = input;
        setLocalityOrderUse(false);
        const ImplicitStepOutcome ownOutcome = step(own, size);
        ASSERT_TRUE(ownOutcome.applied) << name;
        ASSERT_GT(ownOutcome.iterations[2], 12) << name;  // the noise is across the grid
        EXPECT_FALSE(sameBits(own.vertices, input.vertices)) << name;

        TriangleMesh local = input;
        setLocalityOrderUse(true);
        const ImplicitStepOutcome localOutcome = step(local, size);
        EXPECT_NE(local.localityOrder, nullptr) << name;
        EXPECT_TRUE(sameBits(local.vertices, own.vertices)) << name;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(localOutcome.iterations[axis], ownOutcome.iterations[axis]) << name << axis;
            EXPECT_EQ(localOutcome.error[axis], ownOutcome.error[axis]) << name << axis;
        }
    }
}

} // namespace
