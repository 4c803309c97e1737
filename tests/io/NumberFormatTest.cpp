// The fast number paths agree with the C library: reading rounds like "%f"
// scanned into a float (strtof); writing prints the shortest text that both
// our reader and strtof read back as the same float.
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

// Sends one token through the whole TextScanner path, not only parseFloatToken, so the tests cover
// the reader as file parsing uses it. The braces fill the argument that describes the expected
// value.
float viaScanner(const std::string& token)
{
    const std::filesystem::path name = "numbers";
    io::TextScanner in(token, name);
    return in.readFloat({"value"});
}

// Compares bit patterns because == treats 0 and -0 as equal; the "-0" tokens would then pass even
// if the sign were lost.
void expectSameAsStrtof(const std::string& token)
{
    const float expected = std::strtof(token.c_str(), nullptr);
    const float got = viaScanner(token);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(expected))
        << token << ": got " << got << ", strtof " << expected;
}

TEST(NumberFormat, ReadingMatchesStrtofOnChosenValues)
{
    // Many of these sit on rounding edges. 16777217 is 2^24 + 1, halfway between two floats, and
    // goes to the even one, 16777216. The three values near 1.0000000596 lie just below, exactly
    // on and just above the midpoint of 1 and the next float. 7e-46 is just under half the
    // smallest subnormal, so it becomes zero.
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
    // A fixed seed makes a failing token reappear on the next run.
    std::mt19937_64 random(12345);
    char buffer[64];
    for (int i = 0; i < 300000; ++i) {
        const int digits = 1 + static_cast<int>(random() % 18);
        // The range is -40 to 19. With m below 1e18 the largest value stays under 1e37, so this
        // form cannot overflow a float.
        const int exponent = static_cast<int>(random() % 60) - 40;
        std::uint64_t m = random() % 1000000000000000000ull;
        const int pick = i % 3;
        // digits % 10 gives 0 to 9 decimals, on values below 10000.
        if (pick == 0) std::snprintf(buffer, sizeof buffer, "%.*f", digits % 10, static_cast<double>(m % 100000000) * 1e-4);
        else if (pick == 1) std::snprintf(buffer, sizeof buffer, "%llue%d", static_cast<unsigned long long>(m), exponent);
        else {
            // Halfway cases between two floats, and their neighbours.
            const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random() % 0x7f000000u));
            // The sum of two adjacent floats fits a double exactly, so mid is the true midpoint.
            // Printing it with 1 to 18 digits then gives texts on it or to either side.
            const double mid = (static_cast<double>(f) + static_cast<double>(std::nextafter(f, 1e30f))) / 2;
            std::snprintf(buffer, sizeof buffer, "%.*g", digits, mid);
        }
        expectSameAsStrtof(buffer);
        // One mismatch ends the test; otherwise a broken reader could print hundreds of thousands
        // of messages.
        if (HasFailure()) return;
    }
}

TEST(NumberFormat, ReadingRejectsNonNumbersAndOutOfRange)
{
    float v;
    bool range;
    for (const char* t : {"", "-", "+", ".", "e5", "1e", "1.2.3", "0x10", "1,5", "--1", "+-1", "abc", "1e5x"})
        EXPECT_FALSE(io::parseFloatToken(t, t + std::strlen(t), v, range)) << t;
    // Infinities, NaN and overflow are refused too, but with range set, which lets a caller tell
    // "not a number" from "a number that does not fit".
    for (const char* t : {"inf", "-inf", "nan", "1e39", "-1e39", "1e400"}) {
        EXPECT_FALSE(io::parseFloatToken(t, t + std::strlen(t), v, range)) << t;
        EXPECT_TRUE(range) << t;
    }
    // Tiny values round to zero or a subnormal float, as strtof does.
    const char* tiny = "1e-50";
    // An assertion, since v is only worth comparing after a successful parse. The 5 is the length
    // of "1e-50".
    ASSERT_TRUE(io::parseFloatToken(tiny, tiny + 5, v, range));
    EXPECT_EQ(v, 0.0f);
}

std::string shortest(float f) { return io::formatCoordinate(f); }

// Checks both readers, since a text that only our own scanner restores would lose precision in
// other programs.
void expectReadsBackExactly(float f)
{
    const std::string text = shortest(f);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(viaScanner(text)), std::bit_cast<std::uint32_t>(f)) << text;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(std::strtof(text.c_str(), nullptr)), std::bit_cast<std::uint32_t>(f))
        << text;
}

TEST(NumberFormat, WritingIsShortestAndReadsBackExactly)
{
    // Known shortest texts, fixed or scientific, whichever is shorter.
    const std::pair<float, const char*> known[] = {
        {0.0f, "0"},       {-0.0f, "-0"},   {1.0f, "1"},         {-0.5f, "-0.5"},    {0.1f, "0.1"},
        {1e-7f, "1e-07"},  {1e7f, "1e+07"}, {123456.79f, "123456.79"}, {16777216.0f, "16777216"},
        {3e38f, "3e+38"}};
    // For example 1e7 takes 5 characters as 1e+07 against 8 in fixed form, while 16777216 takes 8
    // against 13 in scientific form.
    for (const auto& [value, text] : known) EXPECT_EQ(shortest(value), text) << value;
    for (float f : {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(), 0.017f,
                    0.0170001f, 1.0000001f, 0.33333334f})
        expectReadsBackExactly(f);
    std::mt19937 random(99);
    for (int i = 0; i < 1000000; ++i) {
        // Random bits, not random values, spread the samples over all exponents, both signs and
        // the subnormals.
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (!std::isfinite(f)) continue;
        const std::string text = shortest(f);
        // The bound is a sign, 9 digits, a point and a four-character exponent such as e-10: 1 + 9
        // + 1 + 4 = 15.
        ASSERT_LE(text.size(), 15u) << text;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(viaScanner(text)), std::bit_cast<std::uint32_t>(f)) << text;
    }
}

// These texts go one way only: parseFloatToken refuses all three.
TEST(NumberFormat, NonFiniteValuesAreNamed)
{
    EXPECT_EQ(shortest(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(shortest(-std::numeric_limits<float>::infinity()), "-inf");
    EXPECT_EQ(shortest(std::numeric_limits<float>::quiet_NaN()), "nan");
}

TEST(NumberFormat, IntegersMatchPrintf)
{
    char buffer[32];
    for (long long v : {0ll, 1ll, -1ll, 2147483647ll, -2147483648ll, 1234567890123ll}) {
        // The string is bounded by putInt's result, so the test does not depend on a terminating
        // zero in the buffer.
        const std::string got(buffer, io::putInt(buffer, v));
        EXPECT_EQ(got, std::to_string(v));
    }
}

} // namespace
