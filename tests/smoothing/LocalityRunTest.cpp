// The explicit flows give the same bits in the locality order as in the
// mesh's own numbering, and leave the numbering as it was.
#include "mesh/LocalityOrder.h"
#include "smoothing/LocalityRun.h"
#include "smoothing/Smoother.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <cstring>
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
    std::vector<Face> faces = grid.faces;
    // Every seventh face trades places with its mirror position from the end of the list. This
    // happens before meshFrom, so that whatever it derives from the face list follows the shuffled
    // order.
    for (std::size_t i = 0; i + 7 < faces.size(); i += 7) std::swap(faces[i], faces[faces.size() - 1 - i]);
    TriangleMesh mesh = meshFrom(grid.vertices, std::move(faces));
    addDeterministicNoise(mesh, 0.02, 3);
    return mesh;
}

std::vector<Vec3f> smoothed(const TriangleMesh& input, const FlowCase& flow, bool locality)
{
    // The setting is global and has to be in place before the flow runs; the flow then works on a
    // copy, so one input serves both numberings.
    setLocalityOrderUse(locality);
    TriangleMesh mesh = input;
    Smoother smoother;
    smoother.setMesh(&mesh);
    flow.run(smoother);
    // Shows that the flow really took the intended path. Without this check, a flow that never
    // renumbers would be compared with itself and pass.
    EXPECT_EQ(mesh.localityOrder != nullptr, locality) << flow.name;
    return mesh.vertices;
}

bool sameBits(const std::vector<Vec3f>& a, const std::vector<Vec3f>& b)
{
    // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 count as different. The size
    // test comes first so that memcmp cannot read past the shorter array.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3f)) == 0;
}

TEST(LocalityRun, FlowsGiveTheSameBitsInEitherNumbering)
{
    const LocalitySetting restore;
    TriangleMesh sphere = makeIcosphere(1.0, 6);
    addDeterministicNoise(sphere, 0.01, 9);
    for (const TriangleMesh& input : {sphere, scatteredGrid()}) {
        // Fails early if an input is too small to be renumbered, since the comparison below would
        // then prove nothing.
        ASSERT_TRUE(worthRenumbering(input, 8));
        for (const FlowCase& flow : flows) {
            const std::vector<Vec3f> own = smoothed(input, flow, false);
            // Two runs that both did nothing would also agree, so the reference result must differ
            // from the input.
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

} // namespace
