// Every kind of bad input is a MeshFileError naming the file, the position and
// what was expected; nothing crashes and nothing is allocated beyond what the
// file could hold. Table-driven: file contents -> message fragment.
#include "tests/io/IoTestHelpers.h"

#include <cstring>
#include <random>

#include <sys/stat.h>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

// One table row: what to write to disk and what the reader must answer. A row carries no separate
// line number field, because the position is part of the expected text.
struct BadFile {
    // The suite uses this as the parameter name too, so it must be unique in the table and hold
    // just letters, digits and underscores, as googletest requires.
    const char* name;       // test label and file name stem
    const char* extension;
    // A std::string rather than a C string, because the binary rows contain zero bytes that would
    // otherwise end the contents early. A literal with an embedded zero needs its length passed
    // explicitly, as obj_random_bytes does with 11.
    std::string contents;
    // Begins with the colon that directly follows the path: ":4: " for a text position, ": " where
    // the message has no line. It is matched as a substring, so it may stop before the message
    // does, as in stl_neither.
    const char* expected;   // fragment of the message, after "<path>"
};

// Builds the four bytes by shifting, lowest byte first, so the result does not depend on the byte
// order of the host. For example 0x01020304 becomes 04 03 02 01, and the count 2 becomes 02 00 00
// 00.
std::string u32le(std::uint32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xff);
    return s;
}
// Passes the bit pattern of the float, not its value, to u32le: 1.0f is 0x3f800000 and so becomes
// 00 00 80 3f. A numeric cast would store the integer 1 instead. NaN bits pass through the same
// way.
std::string f32le(float f)
{
    std::uint32_t u;
    // Copying the bytes is the defined way to view a float as an integer; reading it through a
    // cast pointer would break the aliasing rules.
    std::memcpy(&u, &f, 4);
    return u32le(u);
}

const std::string kPlyHead = "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                             "property float z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n";
// This header is 169 bytes long. Its two vertices of 12 bytes fill offsets 169 to 192 and the face
// record starts at 193. The byte offsets expected in the binary rows are counted from here, so any
// change in the text, even of a comment or a name, moves them.
const std::string kBinaryHead = "ply\nformat binary_little_endian 1.0\nelement vertex 2\nproperty float x\n"
                                "property float y\nproperty float z\nelement face 1\n"
                                "property list uchar int vertex_indices\nend_header\n";

// Builds the binary contents first, because they need computed bytes, and then returns them among
// the literal rows. Each of these strings has one defect placed at a known offset.
std::vector<BadFile> badFiles()
{
    // Both vertices are complete, so the reader gets as far as the face. Its count byte is at 169
    // + 24 = 193 and the indices should start at 194, the offset in the message; 12 bytes are due
    // there and 4 are present.
    std::string binaryTruncated = kBinaryHead;
    for (int i = 0; i < 6; ++i) binaryTruncated += f32le(1.0f);
    binaryTruncated += '\3' + u32le(0);  // two of the three indices missing
    std::string binaryNan = kBinaryHead;
    // Value 4 is the second value of the second vertex, hence "record 1" and property 'y'. The
    // reported offset is the start of that record, 169 + 12 = 181, not that of the value itself.
    for (int i = 0; i < 6; ++i) binaryNan += f32le(i == 4 ? std::nanf("") : 1.0f);
    // The face is complete and its indices 0, 1, 1 are in range for two vertices, so the file is
    // not cut short and the NaN is what must be reported.
    binaryNan += '\3' + u32le(0) + u32le(1) + u32le(1);
    // A list element comes before the vertices, so where they start is known only after the list
    // count has been read. The header is 160 bytes long.
    std::string listThenShort = "ply\nformat binary_little_endian 1.0\nelement extra 1\nproperty list uchar int tags\n"
                                "element vertex 2\nproperty float x\nproperty float y\nproperty float z\nend_header\n";
    // The list takes 1 + 5 * 4 = 21 bytes, which puts vertex 0 at 181 and the missing vertex 1 at
    // 193. The 33 data bytes would be enough for two vertices and an empty list (24 + 1), so a
    // check against the smallest possible sizes cannot find the shortage; the real list length has
    // to be counted.
    listThenShort += '\5' + std::string(20, '\0') + std::string(12, '\0');
    // The header announces two triangles but one 50-byte record follows: 80 + 4 + 50 = 134 bytes,
    // where 84 + 2 * 50 = 184 are needed. The leading spaces keep the file from starting with
    // 'solid'.
    std::string stlShort = std::string(80, ' ') + u32le(2) + std::string(50, '\0');

    // Lines count from 1, and vertices, faces and facets from 0, but the index within a face
    // counts from 1: in "3 0 1.5 2" the bad value is "index 2". When the text ends after a
    // newline, the reported line is the one after it. Truncated rows write 0.0 instead of 0 to
    // make the file longer: two points as "0 0 0", "1 1" take 10 bytes, too few for six numbers
    // with separators, so the count check could answer before the missing value is reached.
    return {
        // ---- ply2 --------------------------------------------------------
        {"empty", "ply2", "", ":1: unexpected end of file (truncated?): expected vertex count (an integer)"},
        {"word_count", "ply2", "three\n1\n", ":1: expected vertex count (an integer), found 'three'"},
        {"real_count", "ply2", "3.5\n1\n", ":1: expected vertex count (an integer), found '3.5'"},
        {"negative_vertices", "ply2", "-3\n1\n0 0 0\n", ":1: vertex count must not be negative, found -3"},
        {"negative_faces", "ply2", "3\n-1\n0 0 0 1 0 0 0 1 0\n", ":2: face count must not be negative, found -1"},
        {"huge_vertices", "ply2", "1000000000\n0\n0 0 0\n",
         ":1: vertex count 1000000000 is larger than the file could hold"},
        {"huge_faces", "ply2", "1\n99999999\n0 0 0\n", ":2: face count 99999999 is larger than the file could hold"},
        {"count_beyond_int", "ply2", "99999999999\n0\n", ":1: expected vertex count (an integer within the int range)"},
        {"not_a_number", "ply2", "3\n1\n0 0 0\n1 abc 0\n0 1 0\n3 0 1 2\n",
         ":4: expected vertex 1 y (a number), found 'abc'"},
        {"trailing_garbage", "ply2", "3\n1\n0 0 0\n1 0 0\n0 1 0z\n3 0 1 2\n",
         ":5: expected vertex 2 z (a number), found '0z'"},
        {"nan", "ply2", "3\n1\nnan 0 0\n1 0 0\n0 1 0\n3 0 1 2\n",
         ":3: expected vertex 0 x (a finite number within the float range), found 'nan'"},
        {"too_large", "ply2", "3\n1\n0 0 0\n1e39 0 0\n0 1 0\n3 0 1 2\n",
         ":4: expected vertex 1 x (a finite number within the float range), found '1e39'"},
        {"real_index", "ply2", "3\n1\n0 0 0\n1 0 0\n0 1 0\n3 0 1.5 2\n",
         ":6: expected face 0 index 2 (an integer), found '1.5'"},
        {"truncated_face", "ply2", "3\n1\n0.0 0.0 0.0\n1.0 0.0 0.0\n0.0 1.0 0.0\n3 0 1",
         ":6: unexpected end of file (truncated?): expected face 0 index 3 (an integer)"},
        {"truncated_vertex", "ply2", "2\n0\n0.0 0.0 0.0\n1.0 0.0\n",
         ":5: unexpected end of file (truncated?): expected vertex 1 z (a number)"},
        {"binary_garbage", "ply2", std::string("3\n1\n0.0 0.0 \x01\x02 1.0 0.0 0.0 0.0 1.0 0.0 3 0 1 2\n"), ":3: expected vertex 0 z (a number), found '\\x01\\x02'"},
        // ---- plyR, data, legacy ply ----------------------------------------
        {"marks_missing", "plyR", "3\n1\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n0\n",
         ":8: unexpected end of file (truncated?): expected ravine mark count (an integer)"},
        {"marks_negative", "plyR", "3\n1\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n-2\n0\n",
         ":7: ridge mark count must not be negative, found -2"},
        {"marks_huge", "plyR", "3\n1\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n5000\n0\n",
         ":7: ridge mark count 5000 is larger than the file could hold"},
        {"mark_not_int", "plyR", "3\n1\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n1\n0\nx\n",
         ":9: expected ridge-marked vertex 0 (an integer), found 'x'"},
        {"data_truncated", "data", "2\n0.0 0.0 0.0\n1.0 1.0\n",
         ":4: unexpected end of file (truncated?): expected point 1 z (a number)"},
        {"data_huge", "data", "100\n0 0 0\n", ":1: point count 100 is larger than the file could hold"},
        {"legacy_truncated", "ply", "1\n0\n1.0 2.0 3.0 0.5\n",
         ":4: unexpected end of file (truncated?): expected vertex 0 value 5 (a number)"},
        // ---- standard PLY ------------------------------------------------
        {"ply_no_end_header", "ply", "ply\nformat ascii 1.0\nelement vertex 0\n",
         ":4: unexpected end of file in the PLY header: expected 'end_header'"},
        {"ply_no_format", "ply", "ply\nelement vertex 0\nend_header\n", ":1: the PLY header has no 'format' line"},
        {"ply_bad_format", "ply", "ply\nformat text 1.0\nend_header\n", ":2: unknown PLY format 'text'"},
        {"ply_bad_type", "ply", "ply\nformat ascii 1.0\nelement vertex 1\nproperty float128 x\nend_header\n",
         ":4: unknown PLY type 'float128'"},
        {"ply_bad_keyword", "ply", "ply\nformat ascii 1.0\nelemnt vertex 1\nend_header\n",
         ":3: unknown PLY header keyword 'elemnt'"},
        {"ply_bad_count", "ply", "ply\nformat ascii 1.0\nelement vertex -4\nend_header\n",
         ":3: expected a non-negative element count, found '-4'"},
        {"ply_property_first", "ply", "ply\nformat ascii 1.0\nproperty float x\nend_header\n",
         ":3: property before any element"},
        {"ply_no_z", "ply",
         "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nproperty float y\nend_header\n1 2\n",
         ":3: the vertex element has no property 'z'"},
        {"ply_no_index_list", "ply",
         "ply\nformat ascii 1.0\nelement vertex 0\nproperty float x\nproperty float y\nproperty float z\n"
         "element face 1\nproperty list uchar int corners\nend_header\n3 0 1 2\n",
         ":7: the face element has no list property 'vertex_indices' or 'vertex_index'"},
        {"ply_float_indices", "ply",
         "ply\nformat ascii 1.0\nelement face 1\nproperty list uchar float vertex_indices\nend_header\n3 0 1 2\n",
         ":3: face property 'vertex_indices' must be a list of integers"},
        {"ply_huge_element", "ply",
         "ply\nformat ascii 1.0\nelement vertex 4000000000\nproperty float x\nproperty float y\n"
         "property float z\nend_header\n0 0 0\n",
         ":3: vertex count 4000000000 is larger than supported"},
        {"ply_count_too_large", "ply",
         "ply\nformat ascii 1.0\nelement vertex 1000\nproperty float x\nproperty float y\nproperty float z\n"
         "end_header\n0 0 0\n",
         ":3: element 'vertex' count 1000 is larger than the file could hold"},
        {"ply_ascii_not_number", "ply", kPlyHead + "0 0 0\n1 0 0\n0 1 zero\n3 0 1 2\n",
         ":12: expected vertex 2 z (a number), found 'zero'"},
        {"ply_ascii_bad_index", "ply", kPlyHead + "0 0 0\n1 0 0\n0 1 0\n3 0 one 2\n",
         ":13: expected face 0 vertex_indices (an integer), found 'one'"},
        {"ply_ascii_negative_list", "ply", kPlyHead + "0 0 0\n1 0 0\n0 1 0\n-3 0 1 2\n",
         ":13: face 0 vertex_indices: negative list count -3"},
        {"ply_ascii_huge_list", "ply", kPlyHead + "0 0 0\n1 0 0\n0 1 0\n200 0 1 2\n",
         ":13: face 0 vertex_indices: list count 200 is larger than the rest of the file could hold"},
        {"ply_ascii_truncated", "ply", kPlyHead + "0.0 0.0 0.0\n1.0 0.0 0.0\n0.0 1.0 0.0\n3 0 1      ",
         ":13: unexpected end of file (truncated?): expected face 0 vertex_indices (an integer)"},
        {"ply_binary_count_too_large", "ply",
         "ply\nformat binary_little_endian 1.0\nelement vertex 1000\nproperty float x\nproperty float y\n"
         "property float z\nend_header\n" + std::string(12, '\0'),
         ":3: element 'vertex' count 1000 is larger than the file could hold: its records need at least 12 bytes each, only 12 bytes of data are left"},
        {"ply_binary_truncated", "ply", binaryTruncated,
         ": element 'face' record 0 (byte offset 194): file ends early (truncated?): expected 12 bytes for property 'vertex_indices'"},
        {"ply_binary_nan", "ply", binaryNan,
         ": element 'vertex' record 1 (byte offset 181): property 'y' is not a finite number within the float range"},
        {"ply_binary_list_then_short", "ply", listThenShort,
         ": element 'vertex' record 1 (byte offset 193): file ends early (truncated?): expected 12-byte vertex records for 1 more vertices"},
        // ---- obj -----------------------------------------------------------
        {"obj_short_vertex", "obj", "# comment\nv 1 2\nv 1 2 3\n",
         ":2: expected vertex 0 z (a number), found the end of the line"},
        {"obj_bad_vertex", "obj", "v 1 2 3\nv 1 two 3\n", ":2: expected vertex 1 y (a number), found 'two'"},
        {"obj_bad_corner", "obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 a 3\n",
         ":4: expected face 0 corner (a vertex index such as 7, 7/2, 7/2/5 or 7//5), found 'a'"},
        {"obj_bad_corner_tail", "obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3/x\n",
         ":4: expected face 0 corner (a vertex index such as 7, 7/2, 7/2/5 or 7//5), found '3/x'"},
        {"obj_plain_text", "obj", "Dear reader,\nthis is a letter, not a mesh.\n",
         ": no vertices found: the file holds no obj mesh"},
        {"obj_random_bytes", "obj", std::string("\x7f\x45\x4c\x46\x02\x01\x00\xff\xfe\n\x90", 11),
         ": no vertices found: the file holds no obj mesh"},
        {"obj_faces_only", "obj", "f 1 2 3\n", ": no vertices found: the file holds no obj mesh"},
        // ---- off -----------------------------------------------------------
        {"off_empty", "off", "# nothing\n", ":2: unexpected end of file (truncated?): expected vertex count (an integer)"},
        {"off_bad_header", "off", "HELLO\n3 1 0\n", ":1: expected 'OFF' or the vertex count, found 'HELLO'"},
        {"off_variant", "off", "4OFF\n1 0 0\n0 0 0 1\n", ":1: unsupported OFF variant '4OFF'"},
        {"off_nvariant", "off", "nOFF\n3\n1 0 0\n0 0 0\n", ":1: unsupported OFF variant 'nOFF'"},
        {"off_binary", "off", "OFF BINARY\n", ":1: binary OFF is not supported"},
        {"off_negative", "off", "OFF\n-1 0 0\n", ":2: vertex count must not be negative, found -1"},
        {"off_huge", "off", "OFF\n# big\n50 1 0\n0 0 0\n", ":3: vertex count 50 is larger than the file could hold"},
        {"off_truncated", "off", "OFF\n3 1 0\n0.0 0.0 0.0\n1.0 0.0 0.0\n",
         ":5: unexpected end of file (truncated?): expected vertex 2 x (a number)"},
        {"off_bad_face", "off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 q\n",
         ":6: expected face 0 index 3 (an integer), found 'q'"},
        {"off_negative_face", "off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n-3 0 1 2\n",
         ":6: face 0 vertex count must not be negative, found -3"},
        {"off_huge_face", "off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n99 0 1 2\n",
         ":6: face 0 vertex count 99 is larger than the rest of the file could hold"},
        // ---- stl -----------------------------------------------------------
        {"stl_neither", "stl", "hello world\n", ": neither ASCII STL (no 'solid' at the start) nor binary STL (12 bytes"},
        {"stl_binary_truncated", "stl", stlShort,
         ": neither ASCII STL (no 'solid' at the start) nor binary STL: the header announces 2 triangles, which need 184 bytes, the file has 134 (truncated?)"},
        {"stl_ascii_truncated", "stl", "solid x\nfacet normal 0 0 1\n outer loop\n  vertex 0 0 0\n  vertex 1 0 0\n",
         ":6: unexpected end of file (truncated?): expected facet 0 vertex or endloop (a keyword)"},
        {"stl_ascii_bad_number", "stl",
         "solid x\nfacet normal 0 0 1\n outer loop\n  vertex 0 0 0\n  vertex 1 O 0\n",
         ":5: expected facet 0 vertex y (a number), found 'O'"},
        {"stl_ascii_bad_keyword", "stl", "solid x\nfacet normal 0 0 1\n inner loop\n",
         ":3: expected 'outer' in a facet, found 'inner'"},
        {"stl_ascii_no_facet", "stl", "solid x\n  face\n", ":2: expected 'facet' or 'endsolid', found 'face'"},
        {"stl_ascii_no_facets", "stl", "solid x\nendsolid x\n", ": no vertices found: the file holds no stl mesh"},
    };
}

// Googletest finds this overload through the type of its argument and uses it to show the
// parameter; otherwise it would print the raw bytes of the struct.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name << "." << c.extension; }

// The fixture holds no state; each row gets its own directory, reader and mesh inside the test
// body.
class ReaderErrors : public ::testing::TestWithParam<BadFile> {};

TEST_P(ReaderErrors, NameFilePositionAndExpectation)
{
    const BadFile& c = GetParam();
    TempDir dir;
    // The extension comes from the row because it takes part in choosing the format: the same kind
    // of text is expected to fail differently as ply2, off or data.
    const auto p = dir.write(std::string(c.name) + "." + c.extension, c.contents);
    TriangleMesh mesh = TriangleMesh{};
    // A count other than zero marks the mesh, so a reader that clears its target before it fails
    // is noticed. With an empty mesh that would look like no change.
    mesh.setVertexCount(2);
    // The message comes back as text, or as "(no error)" when nothing is thrown. That text does
    // not start with the path, so a bad file that is accepted fails the checks below as well.
    const std::string message = errorOf([&] {
        // The reader is called directly, not through readMesh, because readMesh returns a new mesh
        // and could not show what happens to an existing one.
        MeshFileIO io;
        io.setFile(p);
        io.read(mesh);
    });
    // Searching backwards from position 0 can match only at position 0, so this is a test for a
    // prefix.
    EXPECT_EQ(message.rfind(p.string(), 0), 0u) << "message should start with the file name: " << message;
    // Path and fragment are searched as one string, so the position must follow the file name with
    // nothing in between.
    EXPECT_NE(message.find(p.string() + c.expected), std::string::npos)
        << "message: " << message << "\nexpected fragment: " << c.expected;
    EXPECT_EQ(mesh.vertexCount, 2) << "a failed read must leave the mesh untouched";
}

// The row name becomes the last part of the test name, so a single row can be run with a filter.
// ValuesIn keeps its own copy of the rows, so passing a temporary vector is fine.
INSTANTIATE_TEST_SUITE_P(Table, ReaderErrors, ::testing::ValuesIn(badFiles()),
                         [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// A header that states zero vertices describes a real empty mesh.
TEST(EmptyByHeader, ReadsAsAnEmptyMesh)
{
    // The four zeros of plyR are the vertex, face, ridge mark and ravine mark counts. Obj and stl
    // are not in this list: they state no vertex count that could say "empty on purpose", and the
    // table above expects them to be refused when no vertices are found.
    const std::pair<const char*, const char*> files[] = {
        {"ply2", "0\n0\n"},
        {"plyR", "0\n0\n0\n0\n"},
        {"off", "OFF\n0 0 0\n"},
        {"data", "0\n"},
        {"ply", "ply\nformat ascii 1.0\nelement vertex 0\nproperty float x\nproperty float y\nproperty float z\n"
                "end_header\n"},
    };
    TempDir dir;
    for (const auto& file : files) {
        SCOPED_TRACE(file.first);
        const std::string name = std::string("e.") + file.first;
        TriangleMesh mesh;
        // Wrapping the read turns an exception into a comparison failure, so the remaining formats
        // are still tried. It also matters for the counts below: after a failed read the mesh is
        // still the default one, and its zero counts alone would look like success.
        EXPECT_EQ(errorOf([&] { mesh = readMesh(dir.write(name, file.second)); }),
                  "(no error)");
        EXPECT_EQ(mesh.vertexCount, 0);
        EXPECT_EQ(mesh.faceCount, 0);
    }
}

TEST(ReaderErrorsOpen, MissingFile)
{
    TempDir dir;
    // Only the path is formed here; nothing is written, so the file does not exist in the new
    // directory.
    const auto p = dir / "absent.ply2";
    const std::string message = errorOf([&] { readMesh(p); });
    // Compared as a whole, including the system's text for the error, so it relies on the English
    // wording of the platform. Unlike the format errors, this message has the path in quotes in
    // the middle.
    EXPECT_EQ(message, "cannot open mesh file '" + p.string() + "' for reading: No such file or directory");
}

TEST(ReaderErrorsOpen, Directory)
{
    TempDir dir;
    // The name has a known mesh extension, so the refusal must come from the kind of the entry and
    // not from an unknown format. On POSIX systems a directory can often be opened for reading and
    // fails only at the first read.
    std::filesystem::create_directory(dir / "d.off");
    const std::string message = errorOf([&] { readMesh(dir / "d.off"); });
    EXPECT_NE(message.find("not a regular file"), std::string::npos) << message;
}

TEST(ReaderErrorsOpen, FifoIsRefusedWithoutWaiting)
{
    TempDir dir;
    const auto p = dir / "pipe.ply2";
    // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody
    // does here. A reader that opened the path before checking its kind would hang the test
    // instead of failing it. This is an ASSERT because without the pipe the read below would only
    // report a missing file.
    ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
    const std::string message = errorOf([&] { readMesh(p); });
    EXPECT_NE(message.find("not a regular file"), std::string::npos) << message;
}

TEST(ReaderErrorsOpen, ErrorCarriesTheFile)
{
    TempDir dir;
    // A lone "x" is not a vertex count, so parsing fails on the first word.
    const auto p = dir.write("x.ply2", "x");
    try {
        readMesh(p);
        // Reached only if the read succeeds. FAIL records the failure and returns from the test,
        // so it does not end up in the handler below.
        FAIL() << "no error";
    } catch (const MeshFileError& e) {
        // Callers can take the path from the exception itself and need not cut it out of the
        // message.
        EXPECT_EQ(e.file(), p);
    }
}

// Truncating a valid file at every byte never crashes: it reads or it throws.
TEST(ReaderErrorsFuzz, EveryTruncationOfEveryFormatFailsCleanly)
{
    TempDir dir;
    // Big-endian with mixed types, to cover byte swapping of 8, 4 and 2 byte values and a list
    // count wider than one byte. One vertex takes 8 + 4 + 2 = 14 bytes.
    std::string binary = "ply\nformat binary_big_endian 1.0\nelement vertex 3\nproperty double x\n"
                         "property float y\nproperty short z\nelement face 1\n"
                         "property list ushort uint vertex_indices\nend_header\n";
    // With all bytes set to 1 the three types hold finite numbers (the short is 0x0101 = 257), so
    // the uncut file is not refused for its coordinates.
    binary += std::string(3 * 14, '\1');
    // The length 2 is needed because the literal begins with a zero byte and would otherwise give
    // an empty string. The bytes 00 03 are the count 3 in big-endian order; the 12 zero bytes are
    // three indices of 0.
    binary += std::string("\0\3", 2) + std::string(12, '\0');
    const std::pair<const char*, std::string> files[] = {
        {"ply2", "3\n1\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"},
        {"plyR", "3\n1\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n1\n1\n0\n2\n"},
        {"ply", kPlyHead + "0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"},
        {"ply", binary},
        {"off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n"},
        {"obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"},
        {"stl", "solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\n"
                "endfacet\nendsolid s\n"},
    };
    int failures = 0, reads = 0;
    // The cut length runs from 0 up to and including the full size, so the empty file and the
    // whole file are both tried. A text of 30 bytes gives 31 reads.
    for (const auto& [ext, contents] : files)
        for (std::size_t n = 0; n <= contents.size(); ++n) {
            // The name is reused for each cut of a format, so this relies on write replacing the
            // old contents; a leftover tail would undo the cut.
            const auto p = dir.write(std::string("cut.") + ext, contents.substr(0, n));
            try {
                // The mesh is dropped: a cut may leave a shorter but valid file, so either outcome
                // is accepted here.
                readMesh(p);
                ++reads;
            } catch (const MeshFileError&) {
                // Just this type is caught. Anything else, such as a std::bad_alloc from trusting
                // a stated count, leaves the loop and fails the test.
                ++failures;
            }
        }
    // Both outcomes must occur, otherwise the loop proves little: a reader that refused all files,
    // or accepted all of them, would pass without these two checks.
    EXPECT_GT(failures, 0);
    EXPECT_GT(reads, 0);
}

// Random byte changes of valid files: each read either succeeds (and then
// connectivity copes with whatever faces came out) or throws MeshFileError.
TEST(ReaderErrorsFuzz, RandomByteChangesFailCleanly)
{
    TempDir dir;
    // The vertex element carries a list of its own, so its records have no fixed length. Changing
    // one count byte moves where all later values are read.
    std::string binary = "ply\nformat binary_little_endian 1.0\nelement vertex 4\nproperty float x\n"
                         "property float y\nproperty float z\nproperty list uchar int extra\nelement face 2\n"
                         "property list uchar int vertex_indices\nend_header\n";
    for (int v = 0; v < 4; ++v) {
        // The bits of v give the corners of a unit square in the plane z = 0: v = 1 is (1, 0, 0),
        // v = 2 is (0, 1, 0) and v = 3 is (1, 1, 0).
        for (int k = 0; k < 3; ++k) binary += f32le(static_cast<float>((v >> k) & 1));
        // A list with one entry, which makes each vertex 12 + 1 + 4 = 17 bytes as long as the
        // count is unchanged.
        binary += '\1' + u32le(7);
    }
    // A triangle 0 1 2 and a quad 0 2 3 1, so that faces with different list lengths follow each
    // other: 13 and 17 bytes.
    binary += '\3' + u32le(0) + u32le(1) + u32le(2) + '\4' + u32le(0) + u32le(2) + u32le(3) + u32le(1);
    std::string stl = std::string(80, ' ') + u32le(2);
    for (int t = 0; t < 2; ++t) {
        // Twelve floats are the normal and three corners. With the two bytes added below, a record
        // has 12 * 4 + 2 = 50 bytes, and the file 84 + 100 = 184, which matches the announced two
        // triangles.
        for (int k = 0; k < 12; ++k) stl += f32le(static_cast<float>((k * 7 + t) % 3));
        stl += std::string(2, '\0');
    }
    // Two formats appear in more than one form under the same extension: ply without a header
    // line, as ASCII and as binary, and stl as text and as binary. An edit near the start can
    // therefore also change which form the reader takes the file for.
    const std::pair<const char*, std::string> files[] = {
        {"ply2", "4\n2\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n3 0 1 2\n3 1 3 2\n"},
        {"plyR", "3\n1\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n1\n1\n0\n2\n"},
        {"data", "2\n0 0 0\n1 2 3\n"},
        {"ply", "2\n1\n0 0 0 0 0\n1 0 0 0 0\n3 0 1 1\n"},
        {"ply", kPlyHead + "0 0 0\n1 0 0\n0 1 0\n4 0 1 2 0\n"},
        {"ply", binary},
        {"off", "OFF\n4 2 0\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n3 0 1 2\n4 0 1 3 2\n"},
        {"obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/1 2/2 3/3\nf -1 -2 -3\n"},
        {"stl", "solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\n"
                "endfacet\nendsolid s\n"},
        {"stl", stl},
    };
    // Mostly characters that mean something to the text parsers: digits, signs, exponent,
    // separators, the comment mark. It is a list of characters, not a string literal, so sizeof
    // gives exactly the 15 entries with no terminator added.
    const char alphabet[] = {'0', '1', '9', '-', '+', '.', 'e', ' ', '\n', '/', 'x', '\0', '\x7f', '\xff', '#'};
    // The fixed seed makes a failure repeatable, and plain remainders are used because the
    // standard distributions may differ between libraries. All files share one generator, so
    // adding a file or changing the number of trials alters the edits of those after it.
    std::mt19937 random(2024);
    int failures = 0, reads = 0;
    for (const auto& [ext, contents] : files)
        for (int trial = 0; trial < 400; ++trial) {
            std::string changed = contents;
            // One to three edits for each trial. They may hit the same byte twice or write the
            // value already there, so some files stay valid.
            const int edits = 1 + static_cast<int>(random() % 3);
            for (int e = 0; e < edits; ++e) {
                // Edits replace bytes and leave the length as it was. The contents must not be
                // empty, or the remainder would divide by zero.
                const std::size_t at = random() % changed.size();
                // About one edit in four may be any byte value; the others come from the alphabet,
                // which is more likely to give text that still parses in part.
                if (random() % 4 == 0) changed[at] = static_cast<char>(random() & 0xff);
                else changed[at] = alphabet[random() % sizeof alphabet];
            }
            const auto p = dir.write(std::string("fuzz.") + ext, changed);
            try {
                TriangleMesh m = readMesh(p);
                // The normals are computed from whatever faces the changed file produced, so a
                // vertex index out of range that got past the reader would be used here. The
                // result is not compared with anything.
                m.computeFaceNormals();
                m.computeVertexNormals();
                ++reads;
            } catch (const MeshFileError&) {
                // A refused file is a normal result. Other exception types are not caught and fail
                // the test.
                ++failures;
            }
        }
    EXPECT_GT(failures, 0);
    EXPECT_GT(reads, 0);
}

} // namespace
