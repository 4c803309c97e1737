// CGAL's point-to-surface distance, the peer of our vertex errors on one
// thread: each vertex of a mesh, moved by Gaussian noise of 0.1% of the
// largest extent (as bench/peers/open3d_distance.py moves them), against the
// mesh itself, through an AABB tree built and prepared for distance queries
// once outside the timing (as our meter keeps its ideal). Prints the medians
// of --repeat calls.
//
//   g++ -O2 -DNDEBUG -std=c++17 bench/peers/cgal_distance.cpp -o cgal_distance
//   ./cgal_distance MESH.ply [--repeat R]
#include "PeerTiming.h"

#include <CGAL/AABB_face_graph_triangle_primitive.h>
#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/Polygon_mesh_processing/bbox.h>
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using Kernel = CGAL::Simple_cartesian<double>;
using Point = Kernel::Point_3;
using Mesh = CGAL::Surface_mesh<Point>;
using Primitive = CGAL::AABB_face_graph_triangle_primitive<Mesh>;
using Tree = CGAL::AABB_tree<CGAL::AABB_traits<Kernel, Primitive>>;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s MESH [--repeat R]\n", argv[0]);
        return 2;
    }
    const std::string file = argv[1];
    int repeat = 5;
    for (int i = 2; i + 1 < argc; i += 2)
        if (std::strcmp(argv[i], "--repeat") == 0) repeat = std::max(1, std::atoi(argv[i + 1]));
    Mesh mesh;
    if (!CGAL::IO::read_polygon_mesh(file, mesh)) peer::fail("cgal_distance", "read", file);

    const CGAL::Bbox_3 box = CGAL::Polygon_mesh_processing::bbox(mesh);
    const double extent = std::max({box.xmax() - box.xmin(), box.ymax() - box.ymin(), box.zmax() - box.zmin()});
    std::mt19937_64 generator(11);
    std::normal_distribution<double> noise(0.0, 0.001 * extent);
    std::vector<Point> queries;
    for (const auto v : mesh.vertices()) {
        const Point& p = mesh.point(v);
        queries.emplace_back(p.x() + noise(generator), p.y() + noise(generator), p.z() + noise(generator));
    }

    Tree tree(faces(mesh).first, faces(mesh).second, mesh);
    tree.accelerate_distance_queries();
    std::vector<double> distances(queries.size());
    std::vector<polyfold::bench::Times> times;
    // The first call is not counted: it is where a lazily built tree would be built.
    for (int r = 0; r <= repeat; ++r) {
        const double cpuStart = polyfold::bench::processCpuMs();
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < queries.size(); ++i) distances[i] = std::sqrt(tree.squared_distance(queries[i]));
        const auto end = std::chrono::steady_clock::now();
        if (r > 0)
            times.push_back({std::chrono::duration<double, std::milli>(end - start).count(),
                             polyfold::bench::processCpuMs() - cpuStart, 0.0});
    }
    const polyfold::bench::Times t = polyfold::bench::medianTimes(times);
    std::printf("tool=cgal op=vertex-errors call=AABB_tree::squared_distance vertices=%zu faces=%zu wall_ms=%.1f "
                "cpu_ms=%.1f\n",
                queries.size(), static_cast<std::size_t>(mesh.number_of_faces()), t.wallMs, t.cpuMs);
    return 0;
}
