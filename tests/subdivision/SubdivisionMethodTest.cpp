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

// Each dialog text runs the scheme it names; any other text runs linear.
TEST(SubdivisionMethod, DialogTextSelectsTheScheme)
{
    const MethodCase cases[] = {
        {"Loop", &Subdivider::subdivideLoop},
        {"Modified butterfly", &Subdivider::subdivideButterfly},
        {"Normal averaging(angle)", &Subdivider::subdivideNormalAveraging},
        {"Linear", &Subdivider::subdivideLinear},
        {"loop", &Subdivider::subdivideLinear},
        {"", &Subdivider::subdivideLinear},
    };
    TriangleMesh original = testing::makeIcosphere(1.0, 1);
    testing::addDeterministicNoise(original, 0.05, 11);
    for (const MethodCase& c : cases) {
        SCOPED_TRACE(c.text);
        TriangleMesh byText = original, direct = original;
        Subdivider viaText, viaCall;
        viaText.setMesh(&byText);
        viaCall.setMesh(&direct);
        subdivideByMethod(viaText, c.text);
        (viaCall.*c.scheme)();
        EXPECT_EQ(byText.vertices, direct.vertices);
    }
}

} // namespace
} // namespace polyfold
