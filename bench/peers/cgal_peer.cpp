// CGAL's nearest equivalents of the polyfold-bench operations.
#include "PeerTiming.h"

#include <CGAL/Polygon_mesh_processing/bbox.h>
#include <CGAL/Polygon_mesh_processing/smooth_shape.h>
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Subdivision_method_3/subdivision_methods_3.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/Surface_mesh_simplification/Policies/Edge_collapse/Count_stop_predicate.h>
#include <CGAL/Surface_mesh_simplification/Policies/Edge_collapse/GarlandHeckbert_plane_policies.h>
#include <CGAL/Surface_mesh_simplification/edge_collapse.h>

#include <algorithm>

using Kernel = CGAL::Simple_cartesian<double>;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;

namespace {

// The time step of one implicit mean-curvature step equivalent to
// polyfold's step of 0.5. Polyfold solves x + s sum_j (w_ij / (2 A_i)) (x - x_j)
// = x_old with w_ij = cot a + cot b and A_i the area of i's ring, in
// coordinates scaled so that the largest extent is 20; CGAL solves
// (M - t L) x = M x_old with L_ij = cot a + cot b and M_ii = A_i / 6 (a sixth
// of each face's area per corner), so t = s / 12 in those coordinates, and
// t = s / 12 * (extent / 20)^2 in the file's.
double equivalentTime(const Mesh& m)
{
    const CGAL::Bbox_3 box = CGAL::Polygon_mesh_processing::bbox(m);
    const double extent = std::max({box.xmax() - box.xmin(), box.ymax() - box.ymin(), box.zmax() - box.zmin()});
    const double polyfoldStep = 0.5;
    return polyfoldStep / 12.0 * (extent / 20.0) * (extent / 20.0);
}

void decimate(Mesh& m, std::size_t targetFaces)
{
    namespace SMS = CGAL::Surface_mesh_simplification;
    // The predicate counts edges; a closed triangle mesh has 3/2 edges per face.
    const SMS::Count_stop_predicate<Mesh> stop(targetFaces * 3 / 2);
    const SMS::GarlandHeckbert_plane_policies<Mesh, Kernel> policies(m);
    SMS::edge_collapse(m, stop,
                       CGAL::parameters::get_cost(policies.get_cost()).get_placement(policies.get_placement()));
    m.collect_garbage();
}

} // namespace

int main(int argc, char** argv)
{
    const peer::Arguments args = peer::parseArguments(argc, argv);
    Mesh input;
    if (!CGAL::IO::read_polygon_mesh(args.mesh, input)) peer::fail("cgal_peer", "read", args.mesh);
    peer::Session<Mesh> session(
        "cgal", args, input, [](const Mesh& m) { return std::size_t(m.number_of_vertices()); },
        [](const Mesh& m) { return std::size_t(m.number_of_faces()); });

    const double time = equivalentTime(input);
    session.run("implicit-mean-curvature", "smooth_shape(1 iteration, equivalent time)", [time](Mesh& m) {
        CGAL::Polygon_mesh_processing::smooth_shape(m, time, CGAL::parameters::number_of_iterations(1));
    });
    session.run("loop", "Loop_subdivision", [](Mesh& m) {
        CGAL::Subdivision_method_3::Loop_subdivision(m, CGAL::parameters::number_of_iterations(1));
    });
    session.run("decimate", "edge_collapse+GarlandHeckbert_plane_policies",
                [&](Mesh& m) { decimate(m, args.targetFaces); });
    if (args.selected("decimate") &&
        !CGAL::IO::write_polygon_mesh(args.decimated, session.last(), CGAL::parameters::stream_precision(17)))
        peer::fail("cgal_peer", "write", args.decimated);
    return 0;
}
