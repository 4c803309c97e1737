#include "mesh/UnitVectors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

using namespace polyfold;

namespace {

bool sameBits(Vec3f a, Vec3f b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The paired normalisation must give the scalar one's bits on every kind of
// input: zero lengths of either sign, lengths that underflow or overflow in
// the sum of squares, infinities and NaNs.
TEST(UnitVectors, PairsGiveTheBitsOfOneAtATime)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Vec3d> vectors = {
        {3, 0, 4},          {0, 0, 0},          {-0.0, 0, -0.0},     {1e-310, 0, 0},     {1e-160, 2e-160, 0},
        {1e200, 1e200, 0},  {inf, 0, 0},        {nan, 1, 2},         {-1, 1e-17, 7},     {0.1, 0.2, 0.3},
        {-2.5, 1e30, -1e-30}};
    const Vec3f unit = static_cast<Vec3f>(normalized(Vec3d{3, 0, 4}));
    EXPECT_TRUE(sameBits(unit, Vec3f{0.6f, 0.0f, 0.8f}));
    for (std::size_t i = 0; i < vectors.size(); ++i)
        for (std::size_t j = 0; j < vectors.size(); ++j) {
            SCOPED_TRACE(testing::Message() << i << ", " << j);
            Vec3f a, b;
            unitFloatPair(vectors[i], vectors[j], a, b);
            EXPECT_TRUE(sameBits(a, static_cast<Vec3f>(normalized(vectors[i]))));
            EXPECT_TRUE(sameBits(b, static_cast<Vec3f>(normalized(vectors[j]))));
        }
    // Every length, so that the last, unpaired entry is written too.
    for (std::size_t n = 0; n <= vectors.size(); ++n) {
        SCOPED_TRACE(n);
        std::vector<Vec3f> out(n + 1, Vec3f{9, 9, 9});
        writeUnitFloats(vectors.data(), n, out.data());
        for (std::size_t i = 0; i < n; ++i) EXPECT_TRUE(sameBits(out[i], static_cast<Vec3f>(normalized(vectors[i]))));
        EXPECT_TRUE(sameBits(out[n], Vec3f{9, 9, 9}));
    }
}

} // namespace
