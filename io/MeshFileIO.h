// Mesh files: reads ply, ply2, plyR, data, obj, off and stl files into a
// TriangleMesh and writes ply2, plyR, obj, off and ply, the format chosen by
// the extension, compared exactly and case-sensitively.
//
// Every failure is a MeshFileError
// whose message names the file, the position and what was expected: a file
// that cannot be opened, a truncated or malformed file, a negative count or one
// larger than the file could hold (checked before anything is allocated), an
// unsupported extension (the message lists the supported ones). Faces with
// out-of-range or repeated indices are not errors: buildConnectivity marks them
// deleted. A failed read leaves the target mesh untouched; a failed write
// leaves any existing file untouched and no temporary file behind.
//
// Typical use (the document's Open and Save As):
//     MeshFileIO io;
//     io.setFile(path);             // extension taken from the path
//     io.read(mesh);                // throws MeshFileError
//     const auto target = MeshFileIO::resolveSavePath(chosen);   // adds ".ply2"
//     io.setFile(target, MeshFileIO::saveExtensionOf(target));
//     io.write(mesh, fileCoordinates(mesh));   // mesh/FileCoordinates.h
#pragma once

#include "io/FileAccess.h"
#include "io/MeshFileError.h"
#include "mesh/TriangleMesh.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace polyfold {

class MeshFileIO {
public:
    virtual ~MeshFileIO() = default;

    // The file of the next read or write (read and write open and close the
    // file themselves).
    std::filesystem::path path;
    // Without the dot; "ply2", not "PLY2".
    std::string extension;

    void setFile(std::filesystem::path file, std::string ext)
    {
        path = std::move(file);
        extension = std::move(ext);
    }
    // The extension is the one of the path (extensionOf).
    void setFile(std::filesystem::path file)
    {
        extension = extensionOf(file);
        path = std::move(file);
    }

    // Reads `path` by `extension` into a fresh mesh, then normalize,
    // buildConnectivity, buildFaceNeighbours; on success the fresh mesh
    // replaces `mesh` whole (every attribute of the old one is gone), on
    // failure `mesh` is as it was and MeshFileError is thrown. A file that
    // yields no vertices is a failure unless its format states the vertex
    // count in a header (ply2, plyR, ply, data, off) and that count is 0:
    // text or random bytes named .obj or .stl are not an empty mesh. Returns
    // the warnings about data the reader read past (text after the declared
    // counts of a headerless file), each "FILE:LINE: what was ignored".
    std::vector<std::string> read(TriangleMesh& mesh) const;

    // Writes the mesh's current coordinates to `path` by `extension`: the
    // faces buildConnectivity keeps (live, indices in range and distinct) and
    // the vertices they use, renumbered in index order. Does not modify the
    // mesh. Throws MeshFileError; the file is replaced only by a complete write.
    void write(const TriangleMesh& mesh) const;
    // The same at `positions`, one per vertex slot, instead of the mesh's own.
    void write(const TriangleMesh& mesh, std::span<const Vec3f> positions) const;

    // "ply2", "ply", "plyR", "data", "obj", "off", "stl" (read) and
    // "ply2", "plyR", "obj", "off", "ply" (write; ply is binary little-endian).
    static std::span<const std::string_view> supportedReadExtensions();
    static std::span<const std::string_view> supportedWriteExtensions();

    // The extension of a file name without the dot: the text after the last
    // dot of the file name ("" for "mesh", "mesh." and ".hidden").
    static std::string extensionOf(const std::filesystem::path& file);

    // The path a save uses: a name without extension gets ".ply2" appended
    // ("mesh" -> "mesh.ply2", "mesh." -> "mesh.ply2") when it is a new or a
    // regular file; a device, pipe or socket (after following links) and the
    // process's own descriptors (/dev/stdout) are kept as they are, and a
    // directory is refused (MeshFileError naming it), as is a name with a NUL.
    static std::filesystem::path resolveSavePath(const std::filesystem::path& file);
    // The format a save to a resolved path writes: its extension, or "ply2"
    // for a name without one (a device, a pipe, a socket).
    static std::string saveExtensionOf(const std::filesystem::path& resolved);
};

// The reader step alone, for tools, tests and benchmarks: the vertex and face
// slots as in the file (plyR also its marks), not normalised, no connectivity;
// warnings as for MeshFileIO::read are appended to `warnings` when given.
TriangleMesh parseMeshFile(const std::filesystem::path& file, std::string_view extension,
                           std::vector<std::string>* warnings = nullptr);
// The same on bytes already in memory; `file` only names them in messages.
TriangleMesh parseMeshBytes(std::string_view bytes, std::string_view extension,
                            const std::filesystem::path& file, std::vector<std::string>* warnings = nullptr);

// The writer step alone: appends the file's bytes to `out`, at the mesh's
// positions or at `positions` (one per vertex slot).
void encodeMesh(const TriangleMesh& mesh, std::string_view extension, std::string& out,
                const std::filesystem::path& file = {});
void encodeMesh(const TriangleMesh& mesh, std::span<const Vec3f> positions, std::string_view extension,
                std::string& out, const std::filesystem::path& file = {});
void encodeMesh(const TriangleMesh& mesh, std::span<const Vec3f> positions, std::string_view extension,
                io::OutputBuffer& out, const std::filesystem::path& file = {});

} // namespace polyfold
