// Whitespace-separated decimal numbers in a text buffer held whole in memory,
// read with the semantics of the scanning formats "%d" and "%f" (into a
// float): any of " \t\n\v\f\r" separates tokens; a real is rounded once,
// correctly, to the nearest float (as strtof does). Unlike scanf, a token must
// be a number from its first to its last character, and every failure is a
// MeshFileError naming the file, the line and what was expected. Line numbers
// are computed only when an error is reported, so the fast path never counts
// lines.
#pragma once

#include "io/MeshFileError.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace polyfold::io {

// What a reader expected at a position, formatted only for an error message:
// "<what>[ <index>][ <detail>]", e.g. {"vertex", 3, "y"} -> "vertex 3 y".
struct Expect {
    const char* what;
    long long index = -1;
    const char* detail = nullptr;
    std::string text() const;
};

constexpr bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Parses a whole token [first, last) as a float. Returns false when it is not
// a number; sets `rangeError` when it is one but outside the float range or not
// finite (inf, nan).
bool parseFloatToken(const char* first, const char* last, float& value, bool& rangeError);

namespace detail {

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

constexpr bool isDigit(char c) { return static_cast<unsigned>(c - '0') < 10u; }

// Clinger's fast path: a decimal with at most 19 significant digits whose value
// m x 10^e has m <= 2^53 and |e| <= 22 is one correctly rounded double
// operation away. Rounding that double to float is then the correctly rounded
// float too, unless the double lies exactly halfway between two floats (a
// float midpoint is a double, so it cannot lie strictly between the true
// value and its nearest double); that case and every unusual spelling return
// nullptr for the slow path.
inline const char* fastFloat(const char* p, const char* last, float& value)
{
    bool negative = false;
    if (p != last && (*p == '-' || *p == '+')) negative = *p++ == '-';
    // More than 19 digits (leading zeros included) may wrap m: slow path.
    std::uint64_t m = 0;
    const char* intStart = p;
    for (; p != last && isDigit(*p); ++p) m = m * 10 + static_cast<unsigned>(*p - '0');
    int digits = static_cast<int>(p - intStart);
    int exponent = 0;
    if (p != last && *p == '.') {
        const char* fracStart = ++p;
        for (; p != last && isDigit(*p); ++p) m = m * 10 + static_cast<unsigned>(*p - '0');
        exponent = -static_cast<int>(p - fracStart);
        digits -= exponent;
    }
    if (digits > 19) return nullptr;
    const bool any = digits > 0;
    if (!any) return nullptr;
    if (p != last && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negativeExponent = false;
        if (p != last && (*p == '-' || *p == '+')) negativeExponent = *p++ == '-';
        if (p == last || !isDigit(*p)) return nullptr;
        int e = 0;
        for (int n = 0; p != last && isDigit(*p); ++p, ++n) {
            if (n >= 4) return nullptr;
            e = e * 10 + (*p - '0');
        }
        exponent += negativeExponent ? -e : e;
    }
    if (m == 0) {
        value = negative ? -0.0f : 0.0f;
        return p;
    }
    if (m > (std::uint64_t{1} << 53) || exponent < -22 || exponent > 22) return nullptr;
    double d = static_cast<double>(m);
    d = exponent < 0 ? d / kPow10[-exponent] : d * kPow10[exponent];
    if (d > 3.0e38 || d < 1.2e-38) return nullptr;  // overflow or float subnormal range
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    if ((bits & ((std::uint64_t{1} << 29) - 1)) == (std::uint64_t{1} << 28)) return nullptr;
    const float f = static_cast<float>(d);
    value = negative ? -f : f;
    return p;
}

// Integer token [p, ...): returns the end of its digits, nullptr when there is
// no digit. `overflow` is set for more than 18 digits.
inline const char* scanInteger(const char* p, const char* last, long long& value, bool& overflow)
{
    bool negative = false;
    if (p != last && (*p == '-' || *p == '+')) negative = *p++ == '-';
    const char* start = p;
    unsigned long long v = 0;
    for (; p != last && isDigit(*p); ++p) v = v * 10 + static_cast<unsigned>(*p - '0');
    if (p == start) return nullptr;
    overflow = p - start > 18;  // 18 digits never wrap
    value = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
    return p;
}

} // namespace detail

class TextScanner {
public:
    TextScanner(std::string_view text, const std::filesystem::path& file)
        : begin_(text.data()), pos_(text.data()), end_(text.data() + text.size()), file_(file)
    {
    }

    // ---- stream reading (line breaks are ordinary white space) -------------
    // Skips white space (and '#' comments to the end of the line when enabled);
    // true when no token is left.
    bool atEnd()
    {
        skipSpace();
        return pos_ == end_;
    }
    float readFloat(const Expect& e)
    {
        skipSpace();
        float v;
        const char* p = detail::fastFloat(pos_, end_, v);
        if (p && (p == end_ || isSpace(*p))) [[likely]] {
            pos_ = p;
            return v;
        }
        return readFloatSlow(e);
    }
    int readInt(const Expect& e);
    // An integer that may lie outside the int range; such values come back as
    // -1 (an invalid vertex index, which makes the face deleted).
    int readIndex(const Expect& e)
    {
        skipSpace();
        long long v = 0;
        bool overflow = false;
        const char* p = detail::scanInteger(pos_, end_, v, overflow);
        if (!p || (p != end_ && !isSpace(*p))) [[unlikely]]
            failInteger(e);
        pos_ = p;
        if (overflow || v < 0 || v > 2147483647) return -1;
        return static_cast<int>(v);
    }
    // A non-negative count whose items need at least `bytesPerItem` bytes each,
    // after `reservedBytes` already promised to earlier counts; checked against
    // the rest of the file before anything is allocated.
    int readCount(const Expect& e, std::uint64_t bytesPerItem, std::uint64_t reservedBytes = 0);
    // The next token as it stands (empty at the end).
    std::string_view readWord();
    // Checks that a token is a number without keeping it (skipped properties).
    void skipNumber(const Expect& e);

    // ---- line-oriented reading (OBJ, OFF records) --------------------------
    // Skips spaces and tabs (and a '#' comment when enabled); true at a line
    // break or the end of the text.
    bool atLineEnd();
    // Moves past the next line break (or to the end).
    void skipLine();

    void enableHashComments(bool on) { hashComments_ = on; }

    // ---- position and errors ---------------------------------------------
    std::uint64_t remaining() const { return static_cast<std::uint64_t>(end_ - pos_); }
    const char* position() const { return pos_; }
    void setPosition(const char* p) { pos_ = p; }
    const char* end() const { return end_; }
    int lineAt(const char* p) const;
    const std::filesystem::path& file() const { return file_; }

    [[noreturn]] void failAt(const char* p, const std::string& message) const;
    [[noreturn]] void failExpected(const char* tokenStart, const Expect& e, const char* kind) const;
    [[noreturn]] void failEnd(const Expect& e, const char* kind) const;

private:
    void skipSpace()
    {
        while (pos_ != end_ && isSpace(*pos_)) ++pos_;
        if (hashComments_ && pos_ != end_ && *pos_ == '#') skipCommentsAndSpace();
    }
    void skipCommentsAndSpace();
    float readFloatSlow(const Expect& e);
    [[noreturn]] void failInteger(const Expect& e) const;
    const char* tokenEnd(const char* p) const
    {
        while (p != end_ && !isSpace(*p)) ++p;
        return p;
    }

    const char* begin_;
    const char* pos_;
    const char* end_;
    const std::filesystem::path& file_;
    bool hashComments_ = false;
};

// "name" for messages: the file name as given.
std::string displayName(const std::filesystem::path& file);

} // namespace polyfold::io
