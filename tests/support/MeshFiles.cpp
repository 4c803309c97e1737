/*
 * Reads a mesh file through MeshFileIO, then computes its face normals first and its vertex
 * normals second.
 */
#include "tests/support/MeshFiles.h"

#include "io/MeshFileIO.h"

namespace polyfold::testing {

TriangleMesh readMeshWithNormals(const std::filesystem::path& file)
{
    TriangleMesh mesh;
    MeshFileIO io;
    io.setFile(file);
    io.read(mesh);
    mesh.computeFaceNormals();
    mesh.computeVertexNormals();
    return mesh;
}

} // namespace polyfold::testing
