#include "bench/tool/MeshInput.h"

#include "io/MeshFileIO.h"
#include "tests/support/MeshFiles.h"
#include "tests/support/MeshGenerators.h"

namespace polyfold::bench {

TriangleMesh loadBenchMesh(const std::string& name)
{
    if (name != "sphere100k") return testing::readMeshWithNormals(name);
    TriangleMesh mesh = testing::makeUVSphere(1.0, 224, 225);
    mesh.normalize();
    mesh.computeFaceNormals();
    mesh.computeVertexNormals();
    return mesh;
}

TriangleMesh loadInFileCoordinates(const std::filesystem::path& file)
{
    TriangleMesh mesh = parseMeshFile(file, MeshFileIO::extensionOf(file));
    mesh.buildConnectivity();
    return mesh;
}

void saveInFileCoordinates(TriangleMesh mesh, const std::filesystem::path& file)
{
    mesh.restoreFileCoordinates();
    MeshFileIO io;
    io.setFile(file);
    io.write(mesh);
}

} // namespace polyfold::bench
