#include "io/MeshFileIO.h"

#include "io/FileAccess.h"
#include "io/Formats.h"
#include "io/TextScanner.h"

#include <algorithm>
#include <array>

namespace polyfold {

namespace {

using Reader = TriangleMesh (*)(io::Bytes, const io::Path&);
using Writer = void (*)(const TriangleMesh&, std::string&);

// A format whose header states the vertex count can describe an empty mesh;
// one that only lists records (obj, stl) yields nothing from a file that is
// not a mesh at all, and that is refused.
struct ReadFormat {
    std::string_view extension;
    Reader read;
    bool statesVertexCount;
};
struct WriteFormat {
    std::string_view extension;
    Writer write;
};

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
    const std::string ext = file.extension().string();  // ".ply2", "." or ""
    return ext.size() > 1 ? ext.substr(1) : std::string();
}

std::filesystem::path MeshFileIO::resolveSavePath(const std::filesystem::path& file)
{
    if (!extensionOf(file).empty()) return file;
    std::filesystem::path out = file;
    out += file.extension() == "." ? "ply2" : ".ply2";
    return out;
}

TriangleMesh parseMeshBytes(std::string_view bytes, std::string_view extension,
                            const std::filesystem::path& file)
{
    return readerFor(extension, file)(bytes, file);
}

TriangleMesh parseMeshFile(const std::filesystem::path& file, std::string_view extension)
{
    const Reader read = readerFor(extension, file);  // before touching the file
    const io::FileBytes bytes = io::readWholeFile(file);
    return read(bytes.view(), file);
}

void encodeMesh(const TriangleMesh& mesh, std::string_view extension, std::string& out,
                const std::filesystem::path& file)
{
    writerFor(extension, file)(mesh, out);
}

void MeshFileIO::read(TriangleMesh& mesh) const
{
    const ReadFormat& format = readFormatFor(extension, path);
    TriangleMesh fresh = parseMeshFile(path, extension);
    if (fresh.vertexCount == 0 && !format.statesVertexCount)
        throw MeshFileError(path, io::displayName(path) + ": no vertices found: the file holds no " +
                                      std::string(extension) + " mesh");
    fresh.normalize();
    fresh.buildConnectivity();
    fresh.buildFaceNeighbours();
    mesh = std::move(fresh);
}

void MeshFileIO::write(const TriangleMesh& mesh) const
{
    const Writer write = writerFor(extension, path);  // before touching the file
    std::string bytes;
    write(mesh, bytes);
    io::writeFileAtomically(path, bytes);
}

} // namespace polyfold
