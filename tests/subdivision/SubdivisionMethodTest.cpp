/*
 * Checks that dialog texts lead to the right Subdivider methods and that near misses give null.
 * The match is judged by effect: the scheme found by text and the direct call run on separate
 * copies of one mesh, and the positions must be exactly equal.
 */
#include "subdivision/SubdivisionMethod.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace polyfold
