/*
 * Turns an extension into a reader or writer and runs the steps around it. Reading goes from the
 * whole file in memory through the format's parser to a fresh mesh, which is normalised, connected
 * and only then moved into the caller's. Writing goes through encodeMesh, which checks the
 * positions, numbers what is kept and formats it into a buffer before the file is opened for
 * writing. Both directions look the extension up in constant tables, and failures found here are
 * thrown as MeshFileError.
 */
#include "io/MeshFileIO.h"

#include "io/FileAccess.h"
#include "io/Formats.h"
#include "io/TextScanner.h"
#include "mesh/Parallel.h"

#include <algorithm>
#include <array>
#include <atomic>

namespace polyfold {

namespace {

using Reader = TriangleMesh (*)(io::Bytes, const io::Path&, io::Warnings&);
using Writer = void (*)(const TriangleMesh&, const io::CompactNumbering&, io::OutputBuffer&);

// A format whose header states the vertex count can describe an empty mesh;
// one that only lists records (obj, stl) yields nothing from a file that is
// not a mesh at all, and that is refused.
struct ReadFormat {
    std::string_view extension;
    Reader read;
    // When false, MeshFileIO::read refuses a result without vertices; the parse functions alone do
    // not check it.
    bool statesVertexCount;
};
struct WriteFormat {
    std::string_view extension;
    Writer write;
};

// Searched from the front with an exact comparison, so "PLY" matches no entry.
constexpr std::array<ReadFormat, 7> kReaders{{{"ply2", io::readPly2, true},
                                              {"ply", io::readPly, true},
                                              {"plyR", io::readPlyR, true},
                                              {"data", io::readData, true},
                                              {"obj", io::readObj, false},
                                              {"off", io::readOff, true},
                                              {"stl", io::readStl, false}}};
constexpr std::array<WriteFormat, 5> kWriters{{{"ply2", io::writePly2},
                                               {"plyR", io::writePlyR},
                                               {"obj", io::writeObj},
                                               {"off", io::writeOff},
                                               {"ply", io::writeBinaryPly}}};

// These two lists repeat the extensions of the tables above for error messages and the public
// queries. A format added to a table has to be added here as well, or it works without being
// listed.
constexpr std::array<std::string_view, 7> kReadNames{"ply2", "ply", "plyR", "data", "obj", "off", "stl"};
constexpr std::array<std::string_view, 5> kWriteNames{"ply2", "plyR", "obj", "off", "ply"};

std::string joined(std::span<const std::string_view> names)
{
    std::string s;
    for (std::string_view n : names) {
        if (!s.empty()) s += ", ";
        s += n;
    }
    return s;
}

// Being noreturn, it can end the lookup functions below without a return statement after it.
[[noreturn]] void unsupported(const std::filesystem::path& file, std::string_view extension, bool reading)
{
    const std::string what = extension.empty() ? std::string("no extension")
                                               : "unsupported extension '" + std::string(extension) + "'";
    throw MeshFileError(file, "cannot " + std::string(reading ? "read" : "write") + " mesh file '" +
                                  file.string() + "': " + what + "; supported for " +
                                  (reading ? "reading" : "writing") + ": " +
                                  joined(reading ? std::span<const std::string_view>(kReadNames)
                                                 : std::span<const std::string_view>(kWriteNames)) +
                                  " (case-sensitive)");
}

// A file holds numbers that read back: a vertex it would write with an
// infinite or undefined coordinate refuses the whole write.
void requireFiniteCoordinates(const TriangleMesh& mesh, const io::CompactNumbering& map,
                              const std::filesystem::path& file)
{
    // The parallel pass only answers whether a bad vertex exists. Which thread finds one first
    // varies from run to run, so the serial pass below looks for the lowest one and the message
    // stays the same each time.
    std::atomic<bool> anyBad{false};
    parallelFor(static_cast<std::size_t>(mesh.vertexCount), [&](std::size_t v) {
        if (map.newIndex[v] >= 0 && !isFinite(map.positions[v])) anyBad.store(true, std::memory_order_relaxed);
    });
    if (!anyBad.load()) return;
    for (int v = 0; v < mesh.vertexCount; ++v) {
        // Vertices without a new index are skipped, so a NaN in a slot that no kept face uses does
        // not block the write.
        if (map.newIndex[v] < 0 || isFinite(map.positions[v])) continue;
        const Vec3f p = map.positions[v];
        // The number reported is the slot in the mesh, not the new index in the file.
        throw MeshFileError(file, "cannot write mesh file '" + file.string() + "': vertex " + std::to_string(v) +
                                      " has a coordinate that is not a finite number (" + io::formatCoordinate(p.x) +
                                      " " + io::formatCoordinate(p.y) + " " + io::formatCoordinate(p.z) +
                                      "); nothing was written");
    }
}

// The reference points into the constant table, so callers may keep it.
const ReadFormat& readFormatFor(std::string_view extension, const std::filesystem::path& file)
{
    for (const ReadFormat& f : kReaders)
        if (f.extension == extension) return f;
    unsupported(file, extension, true);
}

Reader readerFor(std::string_view extension, const std::filesystem::path& file)
{
    return readFormatFor(extension, file).read;
}

Writer writerFor(std::string_view extension, const std::filesystem::path& file)
{
    for (const WriteFormat& f : kWriters)
        if (f.extension == extension) return f.write;
    unsupported(file, extension, false);
}

} // namespace

std::span<const std::string_view> MeshFileIO::supportedReadExtensions() { return kReadNames; }
std::span<const std::string_view> MeshFileIO::supportedWriteExtensions() { return kWriteNames; }

std::string MeshFileIO::extensionOf(const std::filesystem::path& file)
{
    // path::extension starts at the last dot, so "a.b.ply" gives ".ply". A lone "." has size 1 and
    // counts as no extension.
    const std::string ext = file.extension().string();  // ".ply2", "." or ""
    return ext.size() > 1 ? ext.substr(1) : std::string();
}

std::filesystem::path MeshFileIO::resolveSavePath(const std::filesystem::path& file)
{
    io::requireNoNul(file, "write mesh file");
    // The extension is tested first, so a name that has one is returned without asking what kind
    // of file it is.
    if (!extensionOf(file).empty() || io::isWrittenInPlace(file)) return file;
    std::error_code ec;
    // The error_code overload does not throw on a name that does not exist yet; it returns false,
    // and the new name goes on to get its suffix.
    if (std::filesystem::is_directory(file, ec))
        throw MeshFileError(file, "cannot write mesh file '" + file.string() + "': it is a directory");
    std::filesystem::path out = file;
    // += joins text without a path separator. "mesh." already has its dot and gets only "ply2",
    // while ".hidden" has no extension by the rules of std::filesystem and becomes ".hidden.ply2".
    out += file.extension() == "." ? "ply2" : ".ply2";
    return out;
}

std::string MeshFileIO::saveExtensionOf(const std::filesystem::path& resolved)
{
    const std::string extension = extensionOf(resolved);
    return extension.empty() ? std::string("ply2") : extension;
}

TriangleMesh parseMeshBytes(std::string_view bytes, std::string_view extension,
                            const std::filesystem::path& file, std::vector<std::string>* warnings)
{
    // Readers take the list by reference, so a caller that passes none still needs somewhere for
    // the warnings to go.
    io::Warnings ignored;
    return readerFor(extension, file)(bytes, file, warnings ? *warnings : ignored);
}

TriangleMesh parseMeshFile(const std::filesystem::path& file, std::string_view extension,
                           std::vector<std::string>* warnings)
{
    io::requireNoNul(file, "read mesh file");
    const Reader read = readerFor(extension, file);  // before touching the file
    // `bytes` has to live until the parse is over, since the reader works on a view of it.
    const io::FileBytes bytes = io::readWholeFile(file);
    io::Warnings ignored;
    return read(bytes.view(), file, warnings ? *warnings : ignored);
}

void encodeMesh(const TriangleMesh& mesh, std::span<const Vec3f> positions, std::string_view extension,
                io::OutputBuffer& out, const std::filesystem::path& file)
{
    const Writer write = writerFor(extension, file);
    // More positions than vertex slots are accepted and the surplus is not read. Fewer are refused
    // here, because the finite check and the writers index positions by slot.
    if (positions.size() < static_cast<std::size_t>(mesh.vertexCount))
        throw MeshFileError(file, "cannot write mesh file '" + file.string() + "': " +
                                      std::to_string(positions.size()) + " positions for " +
                                      std::to_string(mesh.vertexCount) + " vertices; nothing was written");
    // The map keeps a span of `positions`, not a copy, so the caller's array must outlive the
    // write. It is built before the finite check, which needs to know the vertices in use.
    const io::CompactNumbering map(mesh, positions);
    requireFiniteCoordinates(mesh, map, file);
    write(mesh, map, out);
}

void encodeMesh(const TriangleMesh& mesh, std::span<const Vec3f> positions, std::string_view extension,
                std::string& out, const std::filesystem::path& file)
{
    // Encoding into a buffer of its own leaves `out` as it was when a check throws. On success the
    // bytes are added after what `out` already holds.
    io::OutputBuffer bytes;
    encodeMesh(mesh, positions, extension, bytes, file);
    out.append(bytes.view());
}

void encodeMesh(const TriangleMesh& mesh, std::string_view extension, std::string& out,
                const std::filesystem::path& file)
{
    encodeMesh(mesh, mesh.vertices, extension, out, file);
}

std::vector<std::string> MeshFileIO::read(TriangleMesh& mesh) const
{
    io::requireNoNul(path, "read mesh file");
    // Looked up here for statesVertexCount; parseMeshFile finds the reader again by the same
    // extension. An unsupported extension therefore fails before the file is read.
    const ReadFormat& format = readFormatFor(extension, path);
    std::vector<std::string> warnings;
    TriangleMesh fresh = parseMeshFile(path, extension, &warnings);
    // An .obj file without vertices is refused here, while an .off file whose header gives 0
    // passes as an empty mesh.
    if (fresh.vertexCount == 0 && !format.statesVertexCount)
        throw MeshFileError(path, io::displayName(path) + ": no vertices found: the file holds no " +
                                      std::string(extension) + " mesh");
    // Asked before normalize, so the answer reflects what the reader set; it decides below whether
    // the marks are declared current again.
    const bool marksRead = fresh.isCurrent(Attribute::FeatureMarks);
    fresh.normalize();
    // Marks a file carries describe its shape, which normalising keeps.
    if (marksRead) fresh.markComputed(Attribute::FeatureMarks);
    fresh.buildConnectivity();
    fresh.buildFaceNeighbours();
    // The first change to the caller's mesh, made after parsing, the vertex check and both build
    // steps. An exception from any of those leaves it alone.
    mesh = std::move(fresh);
    return warnings;
}

void MeshFileIO::write(const TriangleMesh& mesh) const
{
    write(mesh, mesh.vertices);
}

void MeshFileIO::write(const TriangleMesh& mesh, std::span<const Vec3f> positions) const
{
    io::requireNoNul(path, "write mesh file");
    // The whole file is built in memory first, so a wrong extension, too few positions or a
    // non-finite coordinate throws while the file on disk is still as it was.
    io::OutputBuffer bytes;
    encodeMesh(mesh, positions, extension, bytes, path);  // before touching the file
    io::writeFileSafely(path, bytes.view());
}

} // namespace polyfold
