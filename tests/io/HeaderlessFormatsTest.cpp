// The headerless formats on small hand-written files, and the decided behaviour around them
// (extensions, save paths, failed reads and writes).
#include "tests/io/IoTestHelpers.h"
#include "tests/support/MeshGenerators.h"

#include <csignal>

#include <sys/resource.h>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

// Vertex count, face count, one line per vertex, then one per face: its corner count 3 followed by
// indices that start at 0.
const char* kUnitTriangle = "3\n1\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n";
// Written back in the same layout, each coordinate as its shortest text.
const char* kUnitTriangleWritten = kUnitTriangle;

// The document's Save As: restore file coordinates, write, normalise.
void saveAs(TriangleMesh& mesh, const std::filesystem::path& chosen)
{
    MeshFileIO io;
    io.setFile(MeshFileIO::resolveSavePath(chosen));
    // The writer puts out coordinates as they stand, so without this step the file would hold the
    // normalised ones. If the write throws, normalize is not reached and the mesh stays in file
    // coordinates.
    mesh.restoreFileCoordinates();
    io.write(mesh);
    mesh.normalize();
}

TEST(HeaderlessFormats, Ply2UnitTriangleReadsNormalisesAndSavesBack)
{
    TempDir dir;
    TriangleMesh mesh = readMesh(dir.write("tri.ply2", kUnitTriangle));
    ASSERT_EQ(mesh.vertexCount, 3);
    ASSERT_EQ(mesh.faceCount, 1);
    EXPECT_EQ(mesh.countLiveFaces(), 1);
    EXPECT_EQ(mesh.countUsedVertices(), 3);
    EXPECT_EQ(mesh.faces[0], (Face{0, 1, 2}));
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (const Vec3f& v : mesh.vertices)
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], v[k]);
            hi[k] = std::max(hi[k], v[k]);
        }
    // Normalising scales the longest side of the bounding box to 20 and, as the next check shows,
    // centres the box on the origin.
    EXPECT_FLOAT_EQ(std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]}), 20.0f);
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(hi[k] + lo[k], 0.0f);
    EXPECT_EQ(mesh.vertexKind.size(), 3u);
    EXPECT_EQ(mesh.faceNeighbours.size(), 1u);

    saveAs(mesh, dir / "again.ply2");
    // An exact text match needs the restored values to be exactly 0 and 1 again; a rounding error
    // would show up as extra digits.
    EXPECT_EQ(readFileText(dir / "again.ply2"), kUnitTriangleWritten);
    // The box side is 1, so the scale is 20 and the centre 0.5: (1 - 0.5) * 20 = 10.
    EXPECT_FLOAT_EQ(mesh.vertices[1].x, 10.0f);  // normalised again after the save
}

TEST(HeaderlessFormats, LegacyPlySwapsSecondAndThirdValue)
{
    TempDir dir;
    const auto p = dir.write("v.ply", "1\n0\n1 2 3 0.5 0.7\n");
    // Parsing alone leaves the file's own coordinates. Each vertex line has five values, of which
    // the last two are read past.
    const TriangleMesh raw = parseMeshFile(p, "ply");
    ASSERT_EQ(raw.vertexCount, 1);
    EXPECT_EQ(raw.vertices[0], (Vec3f{1, 3, 2}));
    EXPECT_EQ(raw.faceCount, 0);
    // The whole read still normalises and builds connectivity.
    const TriangleMesh mesh = readMesh(p);
    EXPECT_EQ(mesh.vertexCount, 1);
    EXPECT_EQ(mesh.vertexKind.size(), 1u);
}

TEST(HeaderlessFormats, LegacyPlyFacesAsPly2)
{
    TempDir dir;
    // Both counts may share a line. The corner order 2 1 0 is kept as written although two
    // coordinate axes are swapped.
    const TriangleMesh raw =
        parseMeshFile(dir.write("t.ply", "3 1\n0 0 0 9 9\n1 0 0 9 9\n0 1 0 9 9\n3 2 1 0\n"), "ply");
    ASSERT_EQ(raw.faceCount, 1);
    EXPECT_EQ(raw.faces[0], (Face{2, 1, 0}));
    EXPECT_EQ(raw.vertices[2], (Vec3f{0, 0, 1}));
}

// Data after what the counts declare is read past with a warning naming the
// line where it starts; trailing white space is not data.
struct Trailing {
    const char* extension;
    const char* contents;
    // Searched for as a part of the reported text, so the message may carry more around it, such
    // as the folder.
    const char* warning;  // nullptr: none
};

TEST(HeaderlessFormats, DataAfterTheDeclaredCountsIsAWarning)
{
    const Trailing cases[] = {
        {"ply2", "3\n1\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n \n\t", nullptr},
        {"ply2", "3\n1\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n1\n0\n2\n",
         "t.ply2:7: data after the 3 vertices and 1 face that the file declares was ignored (from '1' on)"},
        {"plyR", "3\n1\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n1\n0\n2\n5 5\n",
         "t.plyR:10: data after the 3 vertices and 1 face, 1 ridge mark and 0 ravine marks that the file "
         "declares was ignored (from '5' on)"},
        {"data", "2\n0 0 0\n1 1 1\nextra", "t.data:4: data after the 2 points that the file declares was ignored"},
        {"ply", "3 1\n0 0 0 9 9\n1 0 0 9 9\n0 1 0 9 9\n3 0 1 2 3 4 5\n",
         "t.ply:5: data after the 3 vertices and 1 face that the file declares was ignored (from '3' on)"},
    };
    TempDir dir;
    for (const Trailing& c : cases) {
        SCOPED_TRACE(c.contents);
        const auto p = dir.write(std::string("t.") + c.extension, c.contents);
        MeshFileIO io;
        io.setFile(p);
        TriangleMesh mesh;
        const std::vector<std::string> warnings = io.read(mesh);
        // One side is made a std::string because comparing two char pointers would compare
        // addresses and not text.
        EXPECT_EQ(mesh.vertexCount, c.extension == std::string("data") ? 2 : 3);
        if (!c.warning) {
            EXPECT_TRUE(warnings.empty());
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
    }
}

TEST(HeaderlessFormats, DataFileGivesPointsAndSavesTwoZeroCounts)
{
    TempDir dir;
    TriangleMesh mesh = readMesh(dir.write("p.data", "3\n0 0 0\n1 2 3\n4 5 6\n"));
    EXPECT_EQ(mesh.vertexCount, 3);
    EXPECT_EQ(mesh.faceCount, 0);
    EXPECT_EQ(mesh.countUsedVertices(), 0);
    saveAs(mesh, dir / "p.ply2");
    // Saving keeps only vertices that a face uses, so a pure point set leaves no vertices at all.
    EXPECT_EQ(readFileText(dir / "p.ply2"), "0\n0\n");
}

TEST(HeaderlessFormats, UnreferencedLastVertexIsDroppedOnSave)
{
    TempDir dir;
    // The fourth vertex belongs to no face but still counts for the box: the longest side is 5, so
    // the scale is 20 / 5 = 4 instead of 20.
    TriangleMesh mesh = readMesh(dir.write("u.ply2", "4\n1\n0 0 0\n1 0 0\n0 1 0\n5 5 5\n3 0 1 2\n"));
    EXPECT_EQ(mesh.vertexCount, 4);
    EXPECT_EQ(mesh.countUsedVertices(), 3);
    saveAs(mesh, dir / "u2.ply2");
    const TriangleMesh back = parseMeshFile(dir / "u2.ply2", "ply2");
    EXPECT_EQ(back.vertexCount, 3);
    ASSERT_EQ(back.faceCount, 1);
    EXPECT_EQ(back.faces[0], (Face{0, 1, 2}));
    // The box of the saved file differs (the dropped vertex widened it), so
    // the written coordinates are the file coordinates of the three vertices.
    EXPECT_EQ(readFileText(dir / "u2.ply2"), kUnitTriangleWritten);
}

TEST(HeaderlessFormats, InvalidFacesAreDeletedNotErrors)
{
    TempDir dir;
    // With four vertices the valid indices are 0 to 3. The second face uses 4, twice, the third 99
    // and the fourth -1.
    TriangleMesh mesh = readMesh(
        dir.write("bad.ply2", "4\n4\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n3 0 1 2\n3 4 4 1\n3 0 1 99\n3 -1 2 3\n"));
    // A deleted face keeps its slot with -1 in each corner, so faceCount stays 4 and the indices
    // of later faces do not shift.
    EXPECT_EQ(mesh.faceCount, 4);
    EXPECT_EQ(mesh.countLiveFaces(), 1);
    EXPECT_EQ(mesh.faces[1], (Face{-1, -1, -1}));
    EXPECT_EQ(mesh.faces[2], (Face{-1, -1, -1}));
    EXPECT_EQ(mesh.faces[3], (Face{-1, -1, -1}));
    saveAs(mesh, dir / "good.ply2");
    // Vertex 3 was named only by a deleted face, so it goes as well and the plain unit triangle
    // remains.
    EXPECT_EQ(readFileText(dir / "good.ply2"), kUnitTriangleWritten);
}

TEST(HeaderlessFormats, PlyRMarksAreReadAndWrittenInNewIndexOrder)
{
    TempDir dir;
    // Vertex 1 is unreferenced, so after compaction 2 -> 1 and 4 -> 3.
    const char* file = "5\n2\n0 0 0\n7 7 7\n1 0 0\n0 1 0\n1 1 0\n3 0 2 3\n3 2 4 3\n2\n1\n4\n2\n9\n";
    // After the faces come both mark counts, then the ridge indices, then the ravine indices: here
    // 2 and 1, then 4 and 2, then 9. In memory the marks are one flag per vertex, so the order 4,
    // 2 is lost and they are written in rising order.
    TriangleMesh mesh = readMesh(dir.write("m.plyR", file));
    ASSERT_EQ(mesh.ridgeMark.size(), 5u);
    EXPECT_EQ(mesh.ridgeMark, (std::vector<int>{0, 0, 1, 0, 1}));
    EXPECT_EQ(mesh.ravineMark, (std::vector<int>{0, 0, 0, 0, 0}));  // 9 is out of range: skipped
    saveAs(mesh, dir / "out.plyR");
    const std::string written = readFileText(dir / "out.plyR");
    // The last face 2 4 3 becomes 1 3 2 after renumbering. Its line has 8 characters with the line
    // end, so the rest is the marks: 2 ridges, 0 ravines, then vertices 1 and 3.
    EXPECT_EQ(written.substr(written.find("3 1 3 2\n") + 8), "2\n0\n1\n3\n");
    const TriangleMesh back = parseMeshFile(dir / "out.plyR", "plyR");
    EXPECT_EQ(back.ridgeMark, (std::vector<int>{0, 1, 0, 1}));
}

TEST(HeaderlessFormats, PlyRWithoutMarksWritesTwoZeroCounts)
{
    TempDir dir;
    TriangleMesh mesh = readMesh(dir.write("t.ply2", kUnitTriangle));
    saveAs(mesh, dir / "t.plyR");
    // The two counts are written even when the mesh has no marks, since the reader expects them
    // after the faces.
    EXPECT_EQ(readFileText(dir / "t.plyR"), std::string(kUnitTriangleWritten) + "0\n0\n");
}

TEST(HeaderlessFormats, FlaggedUnreferencedVertexIsWrittenAsMinusOne)
{
    TempDir dir;
    TriangleMesh mesh = readMesh(dir.write("t.ply2", "4\n1\n0 0 0\n1 0 0\n0 1 0\n1 1 1\n3 0 1 2\n"));
    // Vertex 3 is flagged but in no face, so it has no index in the written file. It still counts
    // as a mark, which keeps the count of 2 in step with the two entries that follow.
    mesh.ridgeMark = {0, 1, 0, 1};
    mesh.restoreFileCoordinates();
    MeshFileIO io;
    io.setFile(dir / "t.plyR");
    io.write(mesh);
    EXPECT_EQ(readFileText(dir / "t.plyR"), std::string(kUnitTriangleWritten) + "2\n0\n1\n-1\n");
}

TEST(HeaderlessFormats, SaveWithoutExtensionAppendsPly2)
{
    TempDir dir;
    EXPECT_EQ(MeshFileIO::resolveSavePath(dir / "mesh"), dir / "mesh.ply2");
    // A trailing dot counts as no extension, and the result has one dot, not two.
    EXPECT_EQ(MeshFileIO::resolveSavePath(dir / "mesh."), dir / "mesh.ply2");
    EXPECT_EQ(MeshFileIO::resolveSavePath(dir / "mesh.off"), dir / "mesh.off");
    // Only the file name is searched for a dot; the one in the folder name does not count.
    EXPECT_EQ(MeshFileIO::resolveSavePath("a.b/mesh"), std::filesystem::path("a.b/mesh.ply2"));
    TriangleMesh mesh = readMesh(dir.write("tri.ply2", kUnitTriangle));
    saveAs(mesh, dir / "noext");
    EXPECT_EQ(readFileText(dir / "noext.ply2"), kUnitTriangleWritten);
    EXPECT_FALSE(std::filesystem::exists(dir / "noext"));
}

TEST(HeaderlessFormats, ExtensionOf)
{
    EXPECT_EQ(MeshFileIO::extensionOf("a/b.ply2"), "ply2");
    // Only the part after the last dot is the extension. Names that merely begin or end with a dot
    // have none.
    EXPECT_EQ(MeshFileIO::extensionOf("a/b.tar.plyR"), "plyR");
    EXPECT_EQ(MeshFileIO::extensionOf("a.d/b"), "");
    EXPECT_EQ(MeshFileIO::extensionOf(".hidden"), "");
    EXPECT_EQ(MeshFileIO::extensionOf("b."), "");
}

TEST(Extensions, SupportedLists)
{
    const auto r = MeshFileIO::supportedReadExtensions();
    const auto w = MeshFileIO::supportedWriteExtensions();
    // The order is checked too: error messages list the extensions in it, and the round-trip fuzz
    // target picks its reader by position.
    EXPECT_EQ(std::vector<std::string_view>(r.begin(), r.end()),
              (std::vector<std::string_view>{"ply2", "ply", "plyR", "data", "obj", "off", "stl"}));
    EXPECT_EQ(std::vector<std::string_view>(w.begin(), w.end()),
              (std::vector<std::string_view>{"ply2", "plyR", "obj", "off", "ply"}));
}

TEST(Extensions, CapitalsAreUnsupportedOnRead)
{
    TempDir dir;
    const auto p = dir.write("tri.PLY2", kUnitTriangle);
    TriangleMesh mesh = makeSingleTriangle();
    // The contents are a correct ply2 file, so the refusal rests on the name alone: extensions are
    // matched with their case, as in plyR.
    const std::string message = errorOf([&] { readMesh(p); });
    EXPECT_NE(message.find("unsupported extension 'PLY2'"), std::string::npos) << message;
    EXPECT_NE(message.find("supported for reading: ply2, ply, plyR, data, obj, off, stl"), std::string::npos)
        << message;
    EXPECT_NE(message.find("tri.PLY2"), std::string::npos) << message;
}

TEST(Extensions, UnknownExtensionOnWriteIsAnErrorAndCreatesNoFile)
{
    TempDir dir;
    const TriangleMesh mesh = makeSingleTriangle();
    // stl can be read but not written, so this fails only if the write list is the one consulted.
    const std::string message = errorOf([&] { writeMesh(mesh, dir / "out.stl"); });
    EXPECT_NE(message.find("cannot write mesh file"), std::string::npos) << message;
    EXPECT_NE(message.find("unsupported extension 'stl'"), std::string::npos) << message;
    EXPECT_NE(message.find("supported for writing: ply2, plyR, obj, off, ply"), std::string::npos) << message;
    EXPECT_TRUE(dir.entries().empty());
    // writeMesh does not add an extension itself; that happens in resolveSavePath, which a caller
    // has to use first.
    EXPECT_NE(errorOf([&] { writeMesh(mesh, dir / "noext"); }).find("no extension"), std::string::npos);
    EXPECT_TRUE(dir.entries().empty());
}

TEST(FailedRead, LeavesTheTargetMeshUntouched)
{
    TempDir dir;
    TriangleMesh mesh = makeTetrahedron();
    const Vec3fArray vertices = mesh.vertices;
    const FaceArray faces = mesh.faces;
    // The fault sits in the very last coordinate, after three good vertices, so a reader that
    // filled the target while parsing would already have changed it.
    const auto p = dir.write("half.ply2", "4\n4\n0.0 0.0 0.0\n1.0 0.0 0.0\n0.0 1.0 0.0\n0.0 0.0 x\n");
    MeshFileIO io;
    io.setFile(p);
    EXPECT_THROW(io.read(mesh), MeshFileError);
    EXPECT_EQ(mesh.vertices, vertices);
    EXPECT_EQ(mesh.faces, faces);
    // The connectivity must survive as well, or the old vertices and faces would no longer agree
    // with it.
    EXPECT_EQ(mesh.vertexRing.elementCount(), 4);
    EXPECT_EQ(mesh.faceNeighbours.size(), 4u);
    io.setFile(dir / "missing.ply2");
    EXPECT_THROW(io.read(mesh), MeshFileError);
    EXPECT_EQ(mesh.vertices, vertices);
}

TEST(FailedRead, SuccessReplacesEveryAttribute)
{
    TempDir dir;
    TriangleMesh mesh = makeTetrahedron();
    // These arrays have four entries; left in place, they would not match the three vertices that
    // are read next.
    mesh.maxCurvature.assign(4, 1.0);
    mesh.ridgeMark.assign(4, 1);
    MeshFileIO io;
    io.setFile(dir.write("t.ply2", kUnitTriangle));
    io.read(mesh);
    EXPECT_EQ(mesh.vertexCount, 3);
    EXPECT_TRUE(mesh.maxCurvature.empty());
    EXPECT_TRUE(mesh.ridgeMark.empty());
    EXPECT_EQ(mesh.vertexRing.elementCount(), 3);
    EXPECT_EQ(mesh.faceNeighbours.size(), 1u);
    // File units per normalised unit: the box side of 1 became 20, so the factor back is 1 / 20 =
    // 0.05.
    EXPECT_FLOAT_EQ(static_cast<float>(mesh.fileScale), 0.05f);
    // A read does not compute normals, so a caller that needs them has to do so afterwards.
    EXPECT_TRUE(mesh.vertexNormals.empty());
}

TEST(Write, DoesNotModifyTheMesh)
{
    TempDir dir;
    TriangleMesh mesh = makeIcosphere(1.0, 1);
    // A deleted face gives the writers something to leave out, which they must do without
    // compacting the mesh itself.
    mesh.faces[3] = {-1, -1, -1};
    const Vec3fArray vertices = mesh.vertices;
    const FaceArray faces = mesh.faces;
    for (const char* ext : {"ply2", "plyR", "obj", "off", "ply"}) {
        writeMesh(mesh, dir / (std::string("m.") + ext));
        EXPECT_EQ(mesh.vertices, vertices) << ext;
        EXPECT_EQ(mesh.faces, faces) << ext;
    }
}

TEST(Write, ReplacesAnExistingFileWhole)
{
    TempDir dir;
    // The old content is far longer than the new, so a write over it that did not cut the file
    // would leave a tail of x behind.
    const auto p = dir.write("m.ply2", std::string(100000, 'x'));
    writeMesh(makeSingleTriangle(), p);
    EXPECT_EQ(readFileText(p), kUnitTriangleWritten);
    // The folder listing also shows that no temporary file is left.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"m.ply2"}));
}

TEST(Write, KeepsThePermissionsOfTheReplacedFile)
{
    TempDir dir;
    const auto p = dir.write("m.ply2", "old");
    // Read access for the group but not for others differs from what a new file gets under the
    // common umask 022, so permissions that were not carried over would show.
    std::filesystem::permissions(p, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                        std::filesystem::perms::group_read);
    writeMesh(makeSingleTriangle(), p);
    EXPECT_EQ(std::filesystem::status(p).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
}

TEST(Write, FollowsASymbolicLink)
{
    TempDir dir;
    const auto real = dir.write("real.ply2", "old");
    std::filesystem::create_symlink(real, dir / "link.ply2");
    writeMesh(makeSingleTriangle(), dir / "link.ply2");
    // Renaming a new file onto the link's path would turn the link into a regular file and leave
    // the old text in real.ply2.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.ply2"));
    EXPECT_EQ(readFileText(real), kUnitTriangleWritten);
}

TEST(FailedWrite, IntoAMissingFolderIsAnError)
{
    TempDir dir;
    // The missing folder is not created on the way; the test folder stays empty.
    const std::string message = errorOf([&] { writeMesh(makeSingleTriangle(), dir / "no" / "such.ply2"); });
    EXPECT_NE(message.find("cannot write mesh file"), std::string::npos) << message;
    EXPECT_NE(message.find("such.ply2"), std::string::npos) << message;
    EXPECT_TRUE(dir.entries().empty() || dir.entries() == std::vector<std::string>{});
}

TEST(FailedWrite, OntoADirectoryIsAnError)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "d.ply2");
    const std::string message = errorOf([&] { writeMesh(makeSingleTriangle(), dir / "d.ply2"); });
    EXPECT_NE(message.find("it is a directory"), std::string::npos) << message;
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"d.ply2"}));
}

// A write that fails half-way (here: the file size limit, which holds for
// root too) leaves the old file byte-identical and no temporary file behind.
TEST(FailedWrite, LeavesAnExistingFileByteIdentical)
{
    TempDir dir;
    const std::string old = "3\n1\n1 1 1\n2 2 2\n3 3 3\n3 0 1 2\n";
    const auto p = dir.write("keep.ply2", old);
    // Its text must be longer than the 4096 bytes allowed below, or the write would succeed and
    // nothing would be tested.
    const TriangleMesh big = makeIcosphere(1.0, 3);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write call fail with an error instead.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so a process without privileges can
    // raise the soft one again afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string message = errorOf([&] { writeMesh(big, p); });
    // Restored before the checks, because the limit holds for the whole process and would also hit
    // test output and later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_NE(message.find("cannot write mesh file"), std::string::npos) << message;
    EXPECT_NE(message.find("keep.ply2"), std::string::npos) << message;
    EXPECT_EQ(readFileText(p), old);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"keep.ply2"}));
}

} // namespace
