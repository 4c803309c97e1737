// STL, ASCII ("solid ... facet normal ... outer loop vertex x y z ... endloop
// endfacet ... endsolid") and binary (80-byte header, uint32 n, n records of
// 50 bytes: normal, three corners, attribute). A file is binary exactly when
// its size is 84 + 50 n for the n in its header. Corners at exactly the same
// position (-0 and +0 alike) become one shared vertex, in first-seen order,
// through a hash table: linear time.
#include "io/Formats.h"
#include "io/TextScanner.h"

#include <bit>
#include <climits>
#include <cmath>
#include <cstring>

namespace polyfold::io {

namespace {

// Open-addressing hash table whose slots hold indexes into out.vertices, with -1 for a free slot.
// The positions themselves live only in the builder, so one Welder must be used with the same
// MeshBuilder throughout.
class Welder {
public:
    // The size stays a power of two so that `size - 1` works as a bit mask. For 100 expected
    // corners it is the first one not below 200, so 256. The estimate may be too low, since
    // indexOf grows the table.
    explicit Welder(std::size_t expectedCorners)
    {
        std::size_t size = 16;
        while (size < expectedCorners * 2) size *= 2;
        slots_.assign(size, -1);
    }

    int indexOf(Vec3f p, MeshBuilder& out)
    {
        // The hash works on bit patterns, where -0 and +0 differ, so without this they could land
        // in different slots and become two vertices.
        for (int k = 0; k < 3; ++k)
            if (p[k] == 0.0f) p[k] = 0.0f;  // -0 and +0 are one position
        // Keeps at least half the slots free, which also guarantees that the probe loop below
        // meets a free slot and ends. With 16 slots, the call that finds 8 vertices doubles the
        // table to 32.
        if (out.vertices.size() * 2 >= slots_.size()) grow(out);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash(p) & mask;; i = (i + 1) & mask) {
            const int v = slots_[i];
            if (v < 0) {
                slots_[i] = static_cast<int>(out.vertices.size());
                out.vertices.push_back(p);
                return slots_[i];
            }
            if (out.vertices[static_cast<std::size_t>(v)] == p) return v;
        }
    }

private:
    static std::size_t hash(Vec3f p)
    {
        std::uint64_t h = std::bit_cast<std::uint32_t>(p.x);
        h = h * 0x9E3779B97F4A7C15ull ^ std::bit_cast<std::uint32_t>(p.y);
        h = h * 0x9E3779B97F4A7C15ull ^ std::bit_cast<std::uint32_t>(p.z);
        h *= 0x9E3779B97F4A7C15ull;
        // The mask keeps only low bits, but multiplication carries only upwards and floats such as
        // 1.0 or 2.0 have all-zero low bits. Folding the high bits down makes them count.
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
    void grow(const MeshBuilder& out)
    {
        slots_.assign(slots_.size() * 2, -1);
        const std::size_t mask = slots_.size() - 1;
        // The stored vertices are already distinct, so each needs just a free slot and no
        // comparison.
        for (std::size_t v = 0; v < out.vertices.size(); ++v) {
            std::size_t i = hash(out.vertices[v]) & mask;
            while (slots_[i] >= 0) i = (i + 1) & mask;
            slots_[i] = static_cast<int>(v);
        }
    }
    std::vector<int> slots_;
};

// Does no bounds check of its own: the caller must have established that bytes holds exactly 84 +
// 50 n bytes.
TriangleMesh readBinaryStl(Bytes bytes, const Path& file, std::uint32_t n)
{
    MeshBuilder out;
    out.faces.reserve(n);
    Welder welder(std::size_t{n} * 3 / 2);
    const bool swap = std::endian::native == std::endian::big;
    const char* record = bytes.data() + 84;
    for (std::uint32_t t = 0; t < n; ++t, record += 50) {
        Face face;
        for (int c = 0; c < 3; ++c) {
            Vec3f p;
            for (int k = 0; k < 3; ++k) {
                std::uint32_t u;
                // memcpy because 50-byte records leave the floats unaligned. The first 12 skips
                // the normal: y of the third corner (c = 2, k = 1) is at 12 + 24 + 4 = 40.
                std::memcpy(&u, record + 12 + 12 * c + 4 * k, 4);
                if (swap) u = __builtin_bswap32(u);
                p[k] = std::bit_cast<float>(u);
            }
            // Checked before welding, since a NaN never compares equal to itself. In the message
            // the record counts from 0 and the corner from 1; record 2 starts at byte 184.
            if (!isFinite(p))
                throw MeshFileError(file, displayName(file) + ": triangle record " + std::to_string(t) +
                                              " (byte offset " + std::to_string(84 + 50ull * t) + "): corner " +
                                              std::to_string(c + 1) + " is not a finite point");
            face[c] = welder.indexOf(p, out);
        }
        out.faces.push_back(face);
    }
    return out.finish();
}

// The next word must match in full, so "solidx" does not pass for "solid". word must be
// null-terminated, as the literals passed here are, because data() drops its length.
void expectWord(TextScanner& in, std::string_view word, const char* context)
{
    const char* at = in.position();
    if (in.atEnd()) in.failEnd({context}, word.data());
    at = in.position();
    const std::string_view w = in.readWord();
    if (w != word)
        in.failAt(at, "expected '" + std::string(word) + "' " + context + ", found '" +
                          std::string(w.substr(0, 40)) + "'");
}

// One builder and one Welder serve the whole text, so corners are shared across solids too, and
// the facet number in error messages runs on from one solid to the next.
TriangleMesh readAsciiStl(Bytes text, const Path& file)
{
    TextScanner in(text, file);
    MeshBuilder out;
    Welder welder(text.size() / 100);
    std::vector<int> corners;
    long long facet = 0;
    expectWord(in, "solid", "at the start of an ASCII STL file");
    in.skipLine();  // the solid's name
    // The end of the text is accepted wherever a facet could start, so a missing final 'endsolid'
    // is no error.
    while (!in.atEnd()) {
        const char* at = in.position();
        const std::string_view w = in.readWord();
        if (w == "endsolid") {
            // Drops the name that may follow, which would otherwise be read as a keyword.
            in.skipLine();
            // Several solids may follow one another.
            if (!in.atEnd()) {
                expectWord(in, "solid", "after 'endsolid'");
                in.skipLine();
            }
            continue;
        }
        if (w != "facet")
            in.failAt(at, "expected 'facet' or 'endsolid', found '" + std::string(w.substr(0, 40)) + "'");
        // "normal nx ny nz" (the normal is not used)
        expectWord(in, "normal", "after 'facet'");
        in.skipNumber({"facet", facet, "normal x"});
        in.skipNumber({"facet", facet, "normal y"});
        in.skipNumber({"facet", facet, "normal z"});
        expectWord(in, "outer", "in a facet");
        expectWord(in, "loop", "after 'outer'");
        corners.clear();
        while (true) {
            if (in.atEnd()) in.failEnd({"facet", facet, "vertex or endloop"}, "a keyword");
            const char* kw = in.position();
            const std::string_view k = in.readWord();
            if (k == "endloop") break;
            if (k != "vertex")
                in.failAt(kw, "expected 'vertex' or 'endloop', found '" + std::string(k.substr(0, 40)) + "'");
            Vec3f p;
            p.x = in.readFloat({"facet", facet, "vertex x"});
            p.y = in.readFloat({"facet", facet, "vertex y"});
            p.z = in.readFloat({"facet", facet, "vertex z"});
            corners.push_back(welder.indexOf(p, out));
        }
        expectWord(in, "endfacet", "after 'endloop'");
        // The loop above takes any number of corners, even none, and passes them on in file order.
        out.addPolygon(corners);
        ++facet;
    }
    if (out.faces.size() > static_cast<std::size_t>(INT_MAX))
        throw MeshFileError(file, displayName(file) + ": more than " + std::to_string(INT_MAX) + " triangles");
    return out.finish();
}

} // namespace

TriangleMesh readStl(Bytes bytes, const Path& file, Warnings&)
{
    // The size test comes before the search for 'solid' because a binary header may itself begin
    // with that word.
    if (bytes.size() >= 84) {
        std::uint32_t n;
        std::memcpy(&n, bytes.data() + 80, 4);
        if (std::endian::native == std::endian::big) n = __builtin_bswap32(n);
        // 50ull makes the product 64-bit: 100,000,000 triangles need 5,000,000,084 bytes, which
        // would wrap in 32 bits.
        if (bytes.size() == 84 + 50ull * n) return readBinaryStl(bytes, file, n);
    }
    std::size_t i = 0;
    while (i < bytes.size() && isSpace(bytes[i])) ++i;
    // i never exceeds the size, so substr cannot throw, and an empty file falls through to the
    // error below.
    if (bytes.substr(i, 5) == "solid") return readAsciiStl(bytes, file);
    // Handled apart because the count at bytes 80 to 83 can only be read from a full header.
    if (bytes.size() < 84)
        throw MeshFileError(file, displayName(file) + ": neither ASCII STL (no 'solid' at the start) nor binary STL (" +
                                      std::to_string(bytes.size()) + " bytes, a binary file has at least 84)");
    std::uint32_t n;
    std::memcpy(&n, bytes.data() + 80, 4);
    if (std::endian::native == std::endian::big) n = __builtin_bswap32(n);
    throw MeshFileError(file, displayName(file) + ": neither ASCII STL (no 'solid' at the start) nor binary STL: " +
                                  "the header announces " + std::to_string(n) + " triangles, which need " +
                                  std::to_string(84 + 50ull * n) + " bytes, the file has " +
                                  std::to_string(bytes.size()) + " (truncated?)");
}

} // namespace polyfold::io
