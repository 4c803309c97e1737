// OpenMesh's nearest equivalents of the polyfold-bench operations.
#include "PeerTiming.h"

#include <OpenMesh/Core/IO/MeshIO.hh>
#include <OpenMesh/Core/Mesh/TriMesh_ArrayKernelT.hh>
#include <OpenMesh/Tools/Decimater/DecimaterT.hh>
#include <OpenMesh/Tools/Decimater/ModQuadricT.hh>
#include <OpenMesh/Tools/Smoother/JacobiLaplaceSmootherT.hh>
#include <OpenMesh/Tools/Subdivider/Uniform/LoopT.hh>
#include <OpenMesh/Tools/Subdivider/Uniform/ModifiedButterFlyT.hh>

using Mesh = OpenMesh::TriMesh_ArrayKernelT<>;
using Smoother = OpenMesh::Smoother::JacobiLaplaceSmootherT<Mesh>;

namespace {

// Shared by both smoother runs, so the C0 and C1 timings cover the same number of sweeps.
constexpr int iterations = 20;

void smooth(Mesh& m, Smoother::Continuity continuity)
{
    Smoother smoother(m);
    // Must come before smooth(): it computes the weights and fixes the component and continuity
    // the sweeps use.
    smoother.initialize(Smoother::Tangential_and_Normal, continuity);
    smoother.smooth(iterations);
}

// Works for any scheme with OpenMesh's attach, call and detach interface. attach() adds the
// working properties to the mesh, the call refines it by one level, and detach() removes them
// again, so the order is fixed.
template <typename Scheme>
void subdivide(Mesh& m)
{
    Scheme scheme;
    scheme.attach(m);
    scheme(1);
    scheme.detach();
}

void decimate(Mesh& m, std::size_t targetFaces)
{
    OpenMesh::Decimater::DecimaterT<Mesh> decimater(m);
    OpenMesh::Decimater::ModQuadricT<Mesh>::Handle quadric;
    decimater.add(quadric);
    decimater.initialize();
    // A vertex target of 0 leaves the face count as the only limit; the collapses also end when no
    // legal one remains.
    decimater.decimate_to_faces(0, targetFaces);
    // Collapses only mark elements as deleted, and n_vertices() and n_faces() still count those
    // until they are removed here.
    m.garbage_collection();
}

} // namespace

int main(int argc, char** argv)
{
    const peer::Arguments args = peer::parseArguments(argc, argv);
    Mesh input;
    // update_normals() fills only normals the mesh has storage for, and vertex normals are derived
    // from face normals, so both are requested.
    input.request_vertex_normals();
    input.request_face_normals();
    if (!OpenMesh::IO::read_mesh(input, args.mesh)) peer::fail("openmesh_peer", "read", args.mesh);
    peer::Session<Mesh> session(
        "openmesh", args, input, [](const Mesh& m) { return m.n_vertices(); },
        [](const Mesh& m) { return m.n_faces(); });

    session.run("normals", "update_normals", [](Mesh& m) { m.update_normals(); });
    session.run("laplacian", "JacobiLaplaceSmootherT(C0)", [](Mesh& m) { smooth(m, Smoother::C0); });
    session.run("bilaplacian", "JacobiLaplaceSmootherT(C1)", [](Mesh& m) { smooth(m, Smoother::C1); });
    session.run("loop", "LoopT", [](Mesh& m) { subdivide<OpenMesh::Subdivider::Uniform::LoopT<Mesh>>(m); });
    session.run("butterfly", "ModifiedButterflyT",
                [](Mesh& m) { subdivide<OpenMesh::Subdivider::Uniform::ModifiedButterflyT<Mesh>>(m); });
    session.run("decimate", "DecimaterT+ModQuadricT", [&](Mesh& m) { decimate(m, args.targetFaces); });
    // Has to follow the decimate run directly, since session.last() is taken here as that run's
    // mesh.
    if (args.selected("decimate") &&
        !OpenMesh::IO::write_mesh(session.last(), args.decimated, OpenMesh::IO::Options::Binary))
        peer::fail("openmesh_peer", "write", args.decimated);
    return 0;
}
