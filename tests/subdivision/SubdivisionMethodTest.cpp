#include "subdivision/SubdivisionMethod.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <utility>

namespace polyfold {
namespace {

using Scheme = void (Subdivider::*)();

struct MethodCase {
    const char* text;
    Scheme scheme;
};

// Each dialog text runs the scheme it names.
TEST(SubdivisionMethod, DialogTextSelectsTheScheme)
{
    const MethodCase cases[] = {
        {"Loop", &Subdivider::subdivideLoop},
        {"Modified butterfly", &Subdivider::subdivideButterfly},
        {"Normal averaging(angle)", &Subdivider::subdivideNormalAveraging},
        {"Linear", &Subdivider::subdivideLinear},
    };
    TriangleMesh original = testing::makeIcosphere(1.0, 1);
    // Noise breaks the sphere's symmetry, so that different schemes are less likely to agree by
    // chance.
    testing::addDeterministicNoise(original, 0.05, 11);
    for (const MethodCase& c : cases) {
        SCOPED_TRACE(c.text);
        const SubdivisionScheme* scheme = findSubdivisionScheme(c.text);
        ASSERT_NE(scheme, nullptr);
        TriangleMesh byText = original, direct = original;
        Subdivider viaText, viaCall;
        viaText.setMesh(&byText);
        viaCall.setMesh(&direct);
        (viaText.*(scheme->run))();
        (viaCall.*c.scheme)();
        EXPECT_EQ(byText.vertices, direct.vertices);
    }
}

TEST(SubdivisionMethod, OtherTextsAreNoScheme)
{
    // The lookup is exact: lower case, a trailing space or part of a name is not accepted.
    for (const char* text : {"loop", "", "Linear ", "Butterfly"}) EXPECT_EQ(findSubdivisionScheme(text), nullptr) << text;
}

// The geometry stamp tells what still describes the refined mesh: nothing
// computed for the old one, and the normals only where the scheme's last
// step made them (normal averaging moves its new vertices afterwards).
TEST(SubdivisionMethod, StampsTellWhichDataDescribeTheRefinedMesh)
{
    const std::pair<Scheme, bool> cases[] = {{&Subdivider::subdivideLoop, true},
                                             {&Subdivider::subdivideButterfly, true},
                                             {&Subdivider::subdivideLinear, true},
                                             {&Subdivider::subdivideNormalAveraging, false}};
    for (const auto& [scheme, normalsCurrent] : cases) {
        TriangleMesh mesh = testing::makeIcosphere(1.0, 1);
        mesh.markComputed(Attribute::Curvature);
        Subdivider s;
        s.setMesh(&mesh);
        (s.*scheme)();
        EXPECT_FALSE(mesh.isCurrent(Attribute::Curvature));
        EXPECT_EQ(mesh.isCurrent(Attribute::VertexNormals), normalsCurrent);
        EXPECT_EQ(mesh.isCurrent(Attribute::FaceNormals), normalsCurrent);
    }
}

} // namespace
} // namespace polyfold
