/*
 * Turns a mesh name into a ready mesh and moves meshes between normalised and file coordinates.
 * Generated, refined and plain file meshes all pass through loadBenchMesh, which builds the
 * locality order last, once refinement has settled the connectivity. Loading in file coordinates
 * skips normalisation, normals and that order.
 */
#include "bench/tool/MeshInput.h"

#include "io/MeshFileIO.h"
#include "mesh/LocalityOrder.h"
#include "tests/support/MeshFiles.h"
#include "tests/support/MeshGenerators.h"

#ifdef POLYFOLD_BENCH_HAS_SUBDIVISION
#include "subdivision/Subdivider.h"
#endif

#include <stdexcept>

namespace polyfold::bench {

namespace {

TriangleMesh generatedSphere(int stacks, int slices)
{
    TriangleMesh mesh = testing::makeUVSphere(1.0, stacks, slices);
    mesh.normalize();
    mesh.computeFaceNormals();
    mesh.computeVertexNormals();
    return mesh;
}

// "loop:" before a name refines what the name gives once more.
TriangleMesh loopRefined(const std::string& file)
{
#ifdef POLYFOLD_BENCH_HAS_SUBDIVISION
    // Each level strips one prefix and refines on the way back: for "loop:loop:a.obj"
    // loadBenchMesh passes "loop:a.obj", the inner call reads and refines a.obj, and the outer
    // call refines that result.
    TriangleMesh mesh = file.rfind("loop:", 0) == 0 ? loopRefined(file.substr(5)) : testing::readMeshWithNormals(file);
    Subdivider subdivider;
    subdivider.setMesh(&mesh);
    subdivider.subdivideLoop();
    return mesh;
#else
    throw std::invalid_argument("loop:" + file + " needs the subdivision library");
#endif
}

} // namespace

TriangleMesh loadBenchMesh(const std::string& name)
{
    TriangleMesh mesh = name == "sphere100k" ? generatedSphere(224, 225)
                        : name == "sphere1m"  ? generatedSphere(708, 707)
                        : name.rfind("loop:", 0) == 0 ? loopRefined(name.substr(5))
                                                      : testing::readMeshWithNormals(name);
    // Built once per connectivity, as the document holds it after its first flow.
    localityOrderOf(mesh);
    return mesh;
}

TriangleMesh renumberedInLocalityOrder(const TriangleMesh& mesh)
{
    const std::vector<int> order = ringBreadthFirstOrder(mesh.vertexRing);
    std::vector<int> position(order.size());
    // Inverts order, which maps new index to old: order {2, 0, 1} gives position {1, 2, 0}, so old
    // vertex 2 becomes vertex 0.
    for (std::size_t i = 0; i < order.size(); ++i) position[order[i]] = static_cast<int>(i);
    TriangleMesh renumbered;
    renumbered.copyGeometryFrom(mesh);
    for (std::size_t i = 0; i < order.size(); ++i) renumbered.vertices[i] = mesh.vertices[order[i]];
    // A face whose first index is negative keeps its entries, since a negative index cannot
    // address position.
    for (Face& f : renumbered.faces)
        if (f[0] >= 0)
            for (int& v : f) v = position[v];
    return renumbered;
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
