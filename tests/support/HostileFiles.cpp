/*
 * Builds mesh files in memory, as name, extension and bytes, for feeding to the readers.
 * validFiles gives well-formed samples; hostileFiles cuts those short and adds random content,
 * non-finite coordinates, extreme counts and headers that contradict their data. The small helpers
 * at the top write the binary pieces byte by byte. Random content comes from a fixed seed, so the
 * list is the same on each run.
 */
#include "tests/support/HostileFiles.h"

#include "io/Formats.h"
#include "io/MeshFileIO.h"
#include "tests/support/MeshGenerators.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace polyfold::testing {

namespace {

// Shifting instead of copying memory gives the same bytes on any host: 1 becomes 01 00 00 00.
std::string u32le(std::uint32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xff);
    return s;
}

// Keeps the exact bit pattern, so NaN and infinity reach the file unchanged.
std::string f32le(float f) { return u32le(std::bit_cast<std::uint32_t>(f)); }

// Takes three corners per triangle and ignores an incomplete last one. After the 80-byte header
// and 4-byte count, a triangle takes 12 bytes of normal, 36 of corners and 2 of attributes, so two
// triangles make 84 + 2 * 50 = 184 bytes.
std::string binaryStl(const std::vector<Vec3f>& corners)
{
    // Spaces keep the header from starting with "solid", the word that opens an ASCII STL file.
    std::string s(80, ' ');
    s += u32le(static_cast<std::uint32_t>(corners.size() / 3));
    for (std::size_t t = 0; t + 2 < corners.size(); t += 3) {
        s += f32le(0) + f32le(0) + f32le(1);
        for (std::size_t k = 0; k < 3; ++k)
            for (int c = 0; c < 3; ++c) s += f32le(corners[t + k][c]);
        s += std::string(2, '\0');
    }
    return s;
}

const char* kAsciiStl = "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\n"
                        "endfacet\nfacet normal 0 0 1\nouter loop\nvertex 1 0 0\nvertex 1 1 0\nvertex 0 1 0\nendloop\n"
                        "endfacet\nendsolid t\n";

// Declares three vertices and one face; callers append those four lines.
const char* kAsciiPlyHead = "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                            "property float z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n";

// The coordinate argument changes only the declared type. The data that callers append remains
// 4-byte floats, which one of the lying headers below relies on.
std::string binaryPlyHead(int vertices, int faces, const char* coordinate = "float")
{
    return "ply\nformat binary_little_endian 1.0\nelement vertex " + std::to_string(vertices) +
           "\nproperty " + coordinate + " x\nproperty " + coordinate + " y\nproperty " + coordinate +
           " z\nelement face " + std::to_string(faces) + "\nproperty list uchar int vertex_indices\nend_header\n";
}

// One count byte and three 4-byte indices, 13 bytes, matching the "uchar int" list in the header.
std::string triangleRecords() { return '\3' + u32le(0) + u32le(1) + u32le(2); }

std::string unitTriangleFloats()
{
    return f32le(0) + f32le(0) + f32le(0) + f32le(1) + f32le(0) + f32le(0) + f32le(0) + f32le(1) + f32le(0);
}

// Cuts at the start and in the middle of every line of a text file, and at
// every 7th byte of a binary one (record kinds of every size are hit).
void addTruncations(const HostileFile& valid, bool binary, std::vector<HostileFile>& out)
{
    const std::string& s = valid.bytes;
    std::vector<std::size_t> cuts;
    if (binary) {
        // Starts at 0, so the empty file is among the cuts. As 7 shares no factor with 4, 12 or
        // 50, the cuts drift through the fields instead of falling on the same spot of each
        // record.
        for (std::size_t n = 0; n < s.size(); n += 7) cuts.push_back(n);
    } else {
        std::size_t lineStart = 0;
        // Runs one past the last character so that a last line without a newline is handled too. A
        // line from 10 to 15 is cut at 10 and 12; a line shorter than two characters gets no
        // middle cut.
        for (std::size_t i = 0; i <= s.size(); ++i)
            if (i == s.size() || s[i] == '\n') {
                cuts.push_back(lineStart);
                if (i > lineStart + 1) cuts.push_back((lineStart + i) / 2);
                lineStart = i + 1;
            }
    }
    for (std::size_t n : cuts)
        if (n < s.size()) out.push_back({valid.name + "-cut" + std::to_string(n), valid.extension, s.substr(0, n)});
}

} // namespace

// Writes the face indices as they stand, so a deleted or invalid face appears in the text with its
// bad indices.
std::string rawPly2Text(const TriangleMesh& mesh)
{
    std::string s = std::to_string(mesh.vertexCount) + "\n" + std::to_string(mesh.faceCount) + "\n";
    for (const Vec3f& p : mesh.vertices)
        s += io::formatCoordinate(p.x) + " " + io::formatCoordinate(p.y) + " " + io::formatCoordinate(p.z) + "\n";
    for (const Face& f : mesh.faces)
        s += "3 " + std::to_string(f[0]) + " " + std::to_string(f[1]) + " " + std::to_string(f[2]) + "\n";
    return s;
}

std::vector<HostileFile> validFiles()
{
    TriangleMesh torus = makeTorus(2.0, 0.5, 6, 4);
    // Both mark arrays need one entry per vertex before single marks can be set; formats that
    // store marks then have some to write.
    torus.ridgeMark.assign(torus.vertexCount, 0);
    torus.ravineMark.assign(torus.vertexCount, 0);
    torus.ridgeMark[3] = torus.ravineMark[5] = torus.ravineMark[7] = 1;
    std::vector<HostileFile> files;
    for (std::string_view ext : MeshFileIO::supportedWriteExtensions()) {
        std::string bytes;
        encodeMesh(torus, ext, bytes);
        // hostileFiles recognises the binary samples by the names "valid-ply" and
        // "valid-binary-stl", so renaming them would switch those files to line-based cuts.
        files.push_back({"valid-" + std::string(ext), std::string(ext), std::move(bytes)});
    }
    files.push_back({"valid-ascii-ply", "ply", kAsciiPlyHead + std::string("0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n")});
    // This form has no "ply" line: it starts with the counts, and each vertex has five numbers.
    files.push_back({"valid-legacy-ply", "ply", "3\n1\n0 0 0 9 9\n1 0 0 9 9\n0 1 0 9 9\n3 0 1 2\n"});
    files.push_back({"valid-data", "data", "4\n0 0 0\n1 0 0\n0 1 0\n0 0 1\n"});
    files.push_back({"valid-ascii-stl", "stl", kAsciiStl});
    files.push_back({"valid-binary-stl", "stl", binaryStl({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}})});
    return files;
}

std::vector<HostileFile> hostileFiles()
{
    std::vector<HostileFile> out;
    for (const HostileFile& valid : validFiles()) {
        const bool binary = valid.name == "valid-ply" || valid.name == "valid-binary-stl";
        addTruncations(valid, binary, out);
    }

    // Garbage: random bytes and random printable text, for every reader.
    std::mt19937 random(1234);
    // All entries draw from one generator in loop order, so a new extension or size also changes
    // the content of the entries after it.
    for (std::string_view ext : MeshFileIO::supportedReadExtensions())
        for (std::size_t size : {1u, 100u, 5000u}) {
            std::string bytes(size, '\0'), text(size, ' ');
            for (char& c : bytes) c = static_cast<char>(random() & 0xff);
            // The set has 21 characters, so the remainder never reaches the terminating zero. They
            // are the ones numbers, line breaks, comments and OBJ records are made of, which gets
            // text further into a parser than random bytes would.
            for (char& c : text) c = "0123456789 -+.eE\n#/vf"[random() % 21];
            const std::string suffix = std::to_string(size) + "-" + std::string(ext);
            out.push_back({"garbage" + suffix, std::string(ext), bytes});
            out.push_back({"numbers" + suffix, std::string(ext), text});
        }

    // NaN, infinity and values beyond the float range where a coordinate belongs.
    for (const char* bad : {"nan", "-nan", "inf", "-inf", "infinity", "1e39", "-1e39", "NaN"}) {
        const std::string b = bad;
        // Spells out a leading minus, so "-inf" gives the tag "-minusinf" and "inf" gives "-inf".
        const std::string tag = std::string("-") + (b[0] == '-' ? "minus" + b.substr(1) : b);
        out.push_back({"nonfinite-ply2" + tag, "ply2", "3\n1\n0 0 0\n" + b + " 0 0\n0 1 0\n3 0 1 2\n"});
        out.push_back({"nonfinite-plyR" + tag, "plyR", "3\n1\n0 0 0\n1 " + b + " 0\n0 1 0\n3 0 1 2\n0\n0\n"});
        out.push_back({"nonfinite-off" + tag, "off", "OFF\n3 1 0\n0 0 0\n1 0 " + b + "\n0 1 0\n3 0 1 2\n"});
        out.push_back({"nonfinite-obj" + tag, "obj", "v 0 0 0\nv " + b + " 0 0\nv 0 1 0\nf 1 2 3\n"});
        out.push_back({"nonfinite-data" + tag, "data", "2\n0 0 0\n" + b + " 1 1\n"});
        // The bad value appears twice: as the fourth number of the second vertex and as the y
        // coordinate of the third.
        out.push_back({"nonfinite-legacy-ply" + tag, "ply", "3\n1\n0 0 0 0 0\n1 0 0 " + b + " 0\n0 " + b + " 0 0 0\n3 0 1 2\n"});
        out.push_back({"nonfinite-ascii-ply" + tag, "ply", kAsciiPlyHead + std::string("0 0 0\n") + b + " 0 0\n0 1 0\n3 0 1 2\n"});
        out.push_back({"nonfinite-ascii-stl" + tag, "stl",
                       "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex " + b +
                           " 0 0\nvertex 0 1 0\nendloop\nendfacet\nendsolid t\n"});
    }
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()}) {
        // Only NaN differs from itself. It is tested first because bad > 0 is false for it and
        // would label it "minusinf".
        const std::string tag = bad != bad ? "nan" : bad > 0 ? "inf" : "minusinf";
        out.push_back({"nonfinite-binary-ply-" + tag, "ply",
                       binaryPlyHead(3, 1) + f32le(0) + f32le(0) + f32le(0) + f32le(bad) + f32le(0) + f32le(0) +
                           f32le(0) + f32le(1) + f32le(0) + triangleRecords()});
        out.push_back({"nonfinite-binary-stl-" + tag, "stl", binaryStl({{0, 0, 0}, {bad, 0, 0}, {0, 1, 0}})});
    }

    // Counts of 2^31 - 1 and negative counts.
    const std::string big = "2147483647";
    out.push_back({"count-max-ply2-vertices", "ply2", big + "\n1\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"});
    out.push_back({"count-max-ply2-faces", "ply2", "3\n" + big + "\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"});
    out.push_back({"count-max-plyR-marks", "plyR", "3\n1\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n" + big + "\n" + big + "\n0\n"});
    out.push_back({"count-max-data", "data", big + "\n0 0 0\n"});
    out.push_back({"count-max-off", "off", "OFF\n" + big + " " + big + " 0\n0 0 0\n"});
    out.push_back({"count-max-off-polygon", "off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n" + big + " 0 1 2\n"});
    out.push_back({"count-max-ascii-ply", "ply",
                   "ply\nformat ascii 1.0\nelement vertex " + big +
                       "\nproperty float x\nproperty float y\nproperty float z\nend_header\n0 0 0\n"});
    // Announces 2147483647 triangles but holds the 50 bytes of one.
    out.push_back({"count-max-binary-stl", "stl", std::string(80, ' ') + u32le(0x7fffffffu) + std::string(50, '\0')});
    out.push_back({"count-max-legacy-ply", "ply", big + "\n" + big + "\n0 0 0 0 0\n"});
    // The last value is the smallest 32-bit int, whose negation does not fit either.
    for (const char* negative : {"-1", "-3", "-2147483648"}) {
        const std::string n = negative;
        out.push_back({"count-negative-ply2-vertices" + n, "ply2", n + "\n1\n0 0 0\n3 0 1 2\n"});
        out.push_back({"count-negative-ply2-faces" + n, "ply2", "3\n" + n + "\n0 0 0\n1 0 0\n0 1 0\n"});
        out.push_back({"count-negative-plyR-marks" + n, "plyR", "3\n1\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n" + n + "\n0\n"});
        out.push_back({"count-negative-data" + n, "data", n + "\n0 0 0\n"});
        out.push_back({"count-negative-off" + n, "off", "OFF\n" + n + " 1 0\n0 0 0\n"});
        out.push_back({"count-negative-off-polygon" + n, "off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n" + n + " 0 1 2\n"});
        out.push_back({"count-negative-ascii-ply" + n, "ply",
                       "ply\nformat ascii 1.0\nelement vertex " + n +
                           "\nproperty float x\nproperty float y\nproperty float z\nend_header\n"});
    }

    // Binary PLY headers that lie about the data after them.
    out.push_back({"lying-ply-more-vertices", "ply", binaryPlyHead(1000, 1) + unitTriangleFloats() + triangleRecords()});
    out.push_back({"lying-ply-more-faces", "ply", binaryPlyHead(3, 500) + unitTriangleFloats() + triangleRecords()});
    // Three vertices of doubles need 72 bytes, more than the 49 that follow.
    out.push_back({"lying-ply-double-coordinates", "ply",
                   binaryPlyHead(3, 1, "double") + unitTriangleFloats() + triangleRecords()});
    // The count byte announces 255 corners, but only two indices follow.
    out.push_back({"lying-ply-huge-polygon", "ply", binaryPlyHead(3, 1) + unitTriangleFloats() + '\xff' + u32le(0) + u32le(1)});
    // Read as signed ints, the bad indices are -16 and -2147483648; both are also far too large if
    // read as unsigned.
    out.push_back({"lying-ply-indices-out-of-range", "ply",
                   binaryPlyHead(3, 2) + unitTriangleFloats() + '\3' + u32le(0) + u32le(1) + u32le(0xfffffff0u) + '\3' +
                       u32le(0x80000000u) + u32le(1) + u32le(2)});
    // The count is 2^32, which becomes 0 if cut down to 32 bits.
    out.push_back({"lying-ply-count-beyond-int", "ply",
                   "ply\nformat binary_little_endian 1.0\nelement vertex 4294967296\nproperty float x\n"
                   "property float y\nproperty float z\nend_header\n" + unitTriangleFloats()});
    // Raw float bytes, many of them zero, stand where the header promises text.
    out.push_back({"lying-ply-says-ascii", "ply",
                   "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
                   "end_header\n" + unitTriangleFloats()});
    return out;
}

} // namespace polyfold::testing
