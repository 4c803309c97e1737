// The fast number paths agree with the C library: reading rounds like "%f"
// scanned into a float (strtof), writing prints like "%f".
#include "io/Formats.h"
#include "io/TextScanner.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

using namespace polyfold;

namespace {

float viaScanner(const std::string& token)
{
    const std::filesystem::path name = "numbers";
    io::TextScanner in(token, name);
    return in.readFloat({"value"});
}

void expectSameAsStrtof(const std::string& token)
{
    const float expected = std::strtof(token.c_str(), nullptr);
    const float got = viaScanner(token);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(expected))
        << token << ": got " << got << ", strtof " << expected;
}

TEST(NumberFormat, ReadingMatchesStrtofOnChosenValues)
{
    for (const char* t : {"0", "-0", "+0", "0.0", "-0.000000", "1", "-1", "+1.5", "3.14159265358979",
                          "0.1", "0.2", "0.3", "1e10", "1E-10", "1.5e+3", ".5", "5.", "-.25e2",
                          "123456789012345678", "1234567890123456789012", "0.000000000000000000000000000000000000011754944",
                          "1e-45", "1.4e-45", "7e-46", "3.4028234e38", "3.4028235e38", "340282346638528859811704183484516925440",
                          "16777217", "16777217.0", "33554434.999", "0.0078125", "2.0000001788139343",
                          "1.00000005960464477539062", "1.000000059604644775390625", "1.00000005960464477539063",
                          "0.954025", "-3.654154", "0.9540249705314636", "00000000000000000000000001.5"})
        expectSameAsStrtof(t);
}

TEST(NumberFormat, ReadingMatchesStrtofOnRandomDecimals)
{
    std::mt19937_64 random(12345);
    char buffer[64];
    for (int i = 0; i < 300000; ++i) {
        const int digits = 1 + static_cast<int>(random() % 18);
        const int exponent = static_cast<int>(random() % 60) - 40;
        std::uint64_t m = random() % 1000000000000000000ull;
        const int pick = i % 3;
        if (pick == 0) std::snprintf(buffer, sizeof buffer, "%.*f", digits % 10, static_cast<double>(m % 100000000) * 1e-4);
        else if (pick == 1) std::snprintf(buffer, sizeof buffer, "%llue%d", static_cast<unsigned long long>(m), exponent);
        else {
            // Halfway cases between two floats, and their neighbours.
            const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random() % 0x7f000000u));
            const double mid = (static_cast<double>(f) + static_cast<double>(std::nextafter(f, 1e30f))) / 2;
            std::snprintf(buffer, sizeof buffer, "%.*g", digits, mid);
        }
        expectSameAsStrtof(buffer);
        if (HasFailure()) return;
    }
}

TEST(NumberFormat, ReadingRejectsNonNumbersAndOutOfRange)
{
    float v;
    bool range;
    for (const char* t : {"", "-", "+", ".", "e5", "1e", "1.2.3", "0x10", "1,5", "--1", "+-1", "abc", "1e5x"})
        EXPECT_FALSE(io::parseFloatToken(t, t + std::strlen(t), v, range)) << t;
    for (const char* t : {"inf", "-inf", "nan", "1e39", "-1e39", "1e400"}) {
        EXPECT_FALSE(io::parseFloatToken(t, t + std::strlen(t), v, range)) << t;
        EXPECT_TRUE(range) << t;
    }
    // Tiny values round to zero or a subnormal float, as strtof does.
    const char* tiny = "1e-50";
    ASSERT_TRUE(io::parseFloatToken(tiny, tiny + 5, v, range));
    EXPECT_EQ(v, 0.0f);
}

std::string printf6(float f)
{
    char buffer[128];
    const int n = std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(f));
    return std::string(buffer, static_cast<std::size_t>(n));
}

std::string fixed6(float f)
{
    char buffer[io::kMaxFixed6];
    return std::string(buffer, io::putFixed6(buffer, f));
}

TEST(NumberFormat, WritingMatchesPrintf)
{
    for (float f : {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 1e-7f, -1e-7f, 5e-7f, -5e-7f, 0.0078125f, 1e30f, -1e30f,
                    std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(), 16777216.0f,
                    123456.789f, 0.0000005f, 0.0000015f, 0.0000025f})
        EXPECT_EQ(fixed6(f), printf6(f)) << f;
    std::mt19937 random(99);
    for (int i = 0; i < 1000000; ++i) {
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (!std::isfinite(f)) continue;
        ASSERT_EQ(fixed6(f), printf6(f)) << std::bit_cast<std::uint32_t>(f);
    }
}

TEST(NumberFormat, IntegersMatchPrintf)
{
    char buffer[32];
    for (long long v : {0ll, 1ll, -1ll, 2147483647ll, -2147483648ll, 1234567890123ll}) {
        const std::string got(buffer, io::putInt(buffer, v));
        EXPECT_EQ(got, std::to_string(v));
    }
}

} // namespace
