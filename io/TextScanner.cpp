/*
 * Handles the tokens that the inline readers turn down, along with counts, words, comments, line
 * ends and error reports. A token runs from the cursor to the next white space and has to be a
 * number in full. The cursor moves only once a number has been accepted, so an error can point at
 * the token's start. Failures end in failAt, which adds file and line and throws.
 */
#include "io/TextScanner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace polyfold::io {

using detail::fastFloat;
using detail::scanInteger;

namespace {

std::string printable(const char* first, const char* last)
{
    static const char hex[] = "0123456789abcdef";
    std::string out;
    const std::size_t limit = 40;
    for (const char* p = first; p != last && out.size() < limit; ++p) {
        // Plain char may be signed; without the cast a byte such as 0xe9 could become a negative
        // index into hex.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    if (static_cast<std::size_t>(last - first) > limit) out += "...";
    return out;
}

} // namespace

std::string Expect::text() const
{
    std::string s = what;
    if (index >= 0) s += " " + std::to_string(index);
    if (detail) {
        s += " ";
        s += detail;
    }
    return s;
}

std::string displayName(const std::filesystem::path& file) { return file.string(); }

// The value counts only when true is returned, since fastFloat may write it and still stop short
// of last.
bool parseFloatToken(const char* first, const char* last, float& value, bool& rangeError)
{
    rangeError = false;
    if (fastFloat(first, last, value) == last) return true;
    const char* p = first;
    // std::from_chars takes no leading plus, so it is dropped here; the second test keeps +-5 from
    // passing as -5.
    if (p != last && *p == '+') {
        ++p;
        if (p != last && (*p == '-' || *p == '+')) return false;
    }
    if (p == last) return false;
    float f = 0.0f;
    const auto [ptr, ec] = std::from_chars(p, last, f, std::chars_format::general);
    // This comes before the range test, so 1e99x is reported as no number and not as out of range.
    if (ptr != last) return false;
    if (ec == std::errc::invalid_argument) return false;
    if (ec == std::errc::result_out_of_range) {
        // Too large for a float, or so small that it rounds to a float
        // subnormal or zero: decide through double precision.
        double d = 0.0;
        // 1e-50 is out of range for a float but fits a double and becomes 0, while 1e39 exceeds
        // the float maximum and sets rangeError.
        const auto [dptr, dec] = std::from_chars(p, last, d, std::chars_format::general);
        if (dec != std::errc{} || dptr != last || !(std::fabs(d) <= std::numeric_limits<float>::max())) {
            rangeError = true;
            return false;
        }
        f = static_cast<float>(d);
    }
    // std::from_chars also accepts the spellings inf and nan, which end here.
    if (!std::isfinite(f)) {
        rangeError = true;
        return false;
    }
    value = f;
    return true;
}

// Called by readFloat with white space already skipped, either for a spelling fastFloat declines
// or for a token such as 1.5x, where it stops early.
float TextScanner::readFloatSlow(const Expect& e)
{
    if (pos_ == end_) failEnd(e, "a number");
    const char* start = pos_;
    const char* te = tokenEnd(start);
    float v;
    bool range = false;
    if (!parseFloatToken(start, te, v, range))
        failExpected(start, e, range ? "a finite number within the float range" : "a number");
    pos_ = te;
    return v;
}

int TextScanner::readInt(const Expect& e)
{
    skipSpace();
    if (pos_ == end_) failEnd(e, "an integer");
    long long v = 0;
    bool overflow = false;
    const char* p = scanInteger(pos_, end_, v, overflow);
    if (!p || (p != end_ && !isSpace(*p))) failExpected(pos_, e, "an integer");
    // With more than 18 digits v may have wrapped, so overflow is tested first and v is then
    // ignored.
    if (overflow || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        failExpected(pos_, e, "an integer within the int range");
    pos_ = p;
    return static_cast<int>(v);
}

void TextScanner::failInteger(const Expect& e) const
{
    if (pos_ == end_) failEnd(e, "an integer");
    failExpected(pos_, e, "an integer");
}

int TextScanner::readCount(const Expect& e, std::uint64_t bytesPerItem, std::uint64_t reservedBytes)
{
    skipSpace();
    const char* start = pos_;
    const int n = readInt(e);
    if (n < 0) failAt(start, e.text() + " must not be negative, found " + std::to_string(n));
    // n is not negative here, so the cast keeps its value; 5 items of 2 bytes with 4 reserved need
    // 14, which passes with 13 bytes remaining.
    const std::uint64_t needed = static_cast<std::uint64_t>(n) * bytesPerItem + reservedBytes;
    // The last item may end the file without a trailing separator.
    if (needed > remaining() + 1)
        failAt(start, e.text() + " " + std::to_string(n) +
                          " is larger than the file could hold: the data need at least " +
                          std::to_string(needed) + " bytes, only " + std::to_string(remaining()) +
                          " follow");
    return n;
}

std::string_view TextScanner::readWord()
{
    skipSpace();
    const char* start = pos_;
    pos_ = tokenEnd(start);
    return {start, static_cast<std::size_t>(pos_ - start)};
}

void TextScanner::skipNumber(const Expect& e)
{
    skipSpace();
    if (pos_ == end_) failEnd(e, "a number");
    const char* start = pos_;
    const char* te = tokenEnd(start);
    float v;
    bool range = false;
    if (!parseFloatToken(start, te, v, range)) {
        // Skipped values may be doubles outside the float range.
        double d;
        const char* p = start + (*start == '+' ? 1 : 0);
        const auto [ptr, ec] = std::from_chars(p, te, d);
        // An out-of-range result is accepted, so 1e400 can be skipped.
        if (ptr != te || ec == std::errc::invalid_argument) failExpected(start, e, "a number");
    }
    pos_ = te;
}

// Leaves the cursor on the line break; skipLine moves past it.
bool TextScanner::atLineEnd()
{
    while (pos_ != end_ && *pos_ != '\n' && isSpace(*pos_)) ++pos_;
    if (hashComments_ && pos_ != end_ && *pos_ == '#')
        while (pos_ != end_ && *pos_ != '\n') ++pos_;
    return pos_ == end_ || *pos_ == '\n';
}

void TextScanner::skipLine()
{
    const char* nl = static_cast<const char*>(std::memchr(pos_, '\n', static_cast<std::size_t>(end_ - pos_)));
    pos_ = nl ? nl + 1 : end_;
}

// Entered with the cursor on '#', and loops because another comment may follow the white space.
void TextScanner::skipCommentsAndSpace()
{
    while (pos_ != end_ && *pos_ == '#') {
        skipLine();
        while (pos_ != end_ && isSpace(*pos_)) ++pos_;
    }
}

// Counts the breaks before p, so p must lie within the buffer, and a break belongs to the line it
// ends.
int TextScanner::lineAt(const char* p) const
{
    return 1 + static_cast<int>(std::count(begin_, p, '\n'));
}

void TextScanner::failAt(const char* p, const std::string& message) const
{
    throw MeshFileError(file_, displayName(file_) + ":" + std::to_string(lineAt(p)) + ": " + message);
}

void TextScanner::failExpected(const char* tokenStart, const Expect& e, const char* kind) const
{
    failAt(tokenStart, "expected " + e.text() + " (" + kind + "), found '" +
                           printable(tokenStart, tokenEnd(tokenStart)) + "'");
}

void TextScanner::failEnd(const Expect& e, const char* kind) const
{
    failAt(end_, std::string("unexpected end of file (truncated?): expected ") + e.text() + " (" +
                     kind + ")");
}

} // namespace polyfold::io
