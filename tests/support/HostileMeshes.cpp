/*
 * Builds a table of named mesh factories, each tagged with a weight, that feed commands awkward
 * geometry. Filling the table builds none of the meshes: each entry holds a lambda, and the work
 * happens when a caller invokes it. Each lambda ends in TriangleMesh::fromSlots with only vertices
 * and faces, so connectivity and normals that a generator had computed for its own result are left
 * behind. The small helpers for fans, lattices and wings rely on fixed vertex numbering, and
 * several entries patch vertices or faces through those known indices.
 */
#include "tests/support/HostileMeshes.h"

#include "tests/support/MeshGenerators.h"

#include <cmath>
#include <numbers>

namespace polyfold::testing {

namespace {

// Scales about the origin first, so `offset` is in final units. The sum is rounded to float: near
// 1e6 neighbouring floats are 0.0625 apart, so a unit sphere moved there snaps to a coarse grid.
TriangleMesh scaledAndMoved(const TriangleMesh& mesh, float scale, Vec3f offset)
{
    Vec3fArray vertices = mesh.vertices;
    for (Vec3f& p : vertices) p = p * scale + offset;
    return TriangleMesh::fromSlots(std::move(vertices), mesh.faces);
}

// A closed disk of `n` triangles around vertex 0 at `centre`, the ring in a
// plane of constant z.
void addFan(Vec3fArray& v, FaceArray& f, int centre, int n, float z, bool flip)
{
    // Taken before the ring is appended, so that a second fan in the same arrays gets its own ring
    // and shares only `centre`.
    const int first = static_cast<int>(v.size());
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * std::numbers::pi * i / n;
        v.push_back({static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)), z});
    }
    for (int i = 0; i < n; ++i) {
        // The modulo closes the disk: with first = 1 and n = 6, the last triangle uses ring
        // vertices 6 and 1.
        const int a = first + i, b = first + (i + 1) % n;
        f.push_back(flip ? Face{centre, b, a} : Face{centre, a, b});
    }
}

// Two triangles per cell of an nx x ny lattice in the plane z = 0.
FaceArray latticeFaces(int nx, int ny)
{
    FaceArray f;
    for (int i = 0; i < ny; ++i)
        for (int j = 0; j < nx; ++j) {
            // Vertices are numbered row by row, nx + 1 to a row, as latticeVertices lays them out.
            // With nx = 4, cell i = 1, j = 2 has a = 7, b = 8, c = 13, d = 12.
            const int a = i * (nx + 1) + j, b = a + 1, c = a + nx + 2, d = a + nx + 1;
            f.push_back({a, b, c});
            f.push_back({a, c, d});
        }
    return f;
}

Vec3fArray latticeVertices(int nx, int ny, float dx, float dy)
{
    Vec3fArray v;
    for (int i = 0; i <= ny; ++i)
        for (int j = 0; j <= nx; ++j) v.push_back({j * dx, i * dy, 0.0f});
    return v;
}

// All `count` triangles share the edge 0-1, and their third corners are spread over a unit circle
// around it.
TriangleMesh wings(int count)
{
    Vec3fArray v = {{0, 0, 0}, {1, 0, 0}};
    FaceArray f;
    for (int i = 0; i < count; ++i) {
        const double a = 2.0 * std::numbers::pi * i / count;
        v.push_back({0.5f, static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))});
        // Alternating the direction of the shared edge gives two faces each way for count = 4, but
        // two against one for count = 3.
        f.push_back(i % 2 ? Face{1, 0, 2 + i} : Face{0, 1, 2 + i});
    }
    return TriangleMesh::fromSlots(std::move(v), std::move(f));
}

} // namespace

std::vector<HostileMesh> hostileMeshes(int largeFaces)
{
    using W = MeshWeight;
    std::vector<HostileMesh> meshes = {
        {"Empty", W::Tiny, [] { return TriangleMesh::fromSlots({}, {}); }},
        {"OneVertex", W::Tiny, [] { return TriangleMesh::fromSlots({{1, 2, 3}}, {}); }},
        {"PointsOnly", W::Tiny,
         [] {
             Vec3fArray v;
             for (int i = 0; i < 50; ++i)
                 v.push_back({static_cast<float>(std::cos(0.3 * i)), static_cast<float>(std::sin(0.3 * i)), 0.1f * i});
             return TriangleMesh::fromSlots(std::move(v), {});
         }},
        {"OneTriangle", W::Tiny, [] { return TriangleMesh::fromSlots({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}); }},
        {"AllFacesInvalid", W::Tiny,
         [] {
             // The four vertices allow indices 0 to 3, so 7 and -5 are out of range; the other
             // three faces repeat a corner.
             return TriangleMesh::fromSlots({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                            {{0, 1, 7}, {2, 2, 3}, {-5, 1, 2}, {0, 0, 0}, {3, 1, 3}});
         }},
        {"DuplicateFaces", W::Tiny,
         [] {
             TriangleMesh t = makeTetrahedron();
             FaceArray f = t.faces;
             // Appends to the copy `f` while reading t.faces, so the loop does not run over its
             // own output. Four faces become twelve: each original, a duplicate and a reversed
             // one.
             for (const Face& face : t.faces) {
                 f.push_back(face);
                 f.push_back({face[0], face[2], face[1]});
             }
             return TriangleMesh::fromSlots(t.vertices, std::move(f));
         }},
        {"EdgeOnThreeFaces", W::Tiny, [] { return wings(3); }},
        {"EdgeOnFourFaces", W::Tiny, [] { return wings(4); }},
        {"BowTies", W::Tiny,
         [] {
             Vec3fArray v = {{0, 0, 0}};
             FaceArray f;
             addFan(v, f, 0, 6, 1.0f, false);
             // Both cones meet only in vertex 0. The flip gives the lower cone normals with
             // negative z, where the upper one's are positive.
             addFan(v, f, 0, 6, -1.0f, true);
             return TriangleMesh::fromSlots(std::move(v), std::move(f));
         }},
        {"InconsistentOrientation", W::Tiny,
         [] {
             FaceArray f = latticeFaces(4, 4);
             // Even faces are the first triangle of each cell, and every interior edge joins an
             // even face to an odd one. Reversing the even ones therefore makes both faces run
             // along each interior edge in the same direction.
             for (std::size_t i = 0; i < f.size(); i += 2) std::swap(f[i][1], f[i][2]);
             Vec3fArray v = latticeVertices(4, 4, 1.0f, 1.0f);
             for (std::size_t i = 0; i < v.size(); ++i) v[i].z = 0.2f * static_cast<float>(i % 3);
             return TriangleMesh::fromSlots(std::move(v), std::move(f));
         }},
        {"ZeroAreaAndCollinearFaces", W::Tiny,
         [] {
             // A lattice whose middle row lies on the line of the row below,
             // and a face with two corners at one position.
             Vec3fArray v = latticeVertices(4, 3, 1.0f, 1.0f);
             // Rows hold five vertices, so 5 to 9 are the row y = 1. Moved to y = 0 they coincide
             // with vertices 0 to 4, and the first row of cells loses its area.
             for (int j = 0; j <= 4; ++j) v[5 + j].y = 0.0f;
             // The lattice has 5 x 4 = 20 vertices, so this copy gets index 20, which the face {0,
             // 20, 1} below refers to.
             v.push_back(v[0]);
             FaceArray f = latticeFaces(4, 3);
             f.push_back({0, 20, 1});
             f.push_back({0, 1, 2});
             return TriangleMesh::fromSlots(std::move(v), std::move(f));
         }},
        {"CoincidentAndIsolatedVertices", W::Tiny,
         [] {
             // Every face of the right half uses its own copy of the middle
             // column: a crack of coincident vertices; five vertices unused.
             Vec3fArray v = latticeVertices(4, 4, 1.0f, 1.0f);
             FaceArray f = latticeFaces(4, 4);
             const int copies = static_cast<int>(v.size());
             for (int i = 0; i <= 4; ++i) v.push_back(v[i * 5 + 2]);
             for (Face& face : f) {
                 // Compares the centroid with the middle column x = 2 without dividing. Faces
                 // touching that column from the left sum to 4 or 5, those from the right to 7 or
                 // 8.
                 const bool right = v[face[0]].x + v[face[1]].x + v[face[2]].x > 6.0f;
                 for (int& c : face)
                     if (right && c % 5 == 2) c = copies + c / 5;
             }
             for (int i = 0; i < 5; ++i) v.push_back({100.0f + i, -50.0f, 7.0f});
             return TriangleMesh::fromSlots(std::move(v), std::move(f));
         }},
        // One vertex of valence 1000 makes every command slow: defaults only.
        {"FanOfValence1000", W::Large,
         [] {
             Vec3fArray v = {{0, 0, 0.3f}};
             FaceArray f;
             addFan(v, f, 0, 1000, 0.0f, false);
             return TriangleMesh::fromSlots(std::move(v), std::move(f));
         }},
        {"LongThinStrip", W::Medium,
         [] { return TriangleMesh::fromSlots(latticeVertices(2000, 1, 0.5f, 0.0005f), latticeFaces(2000, 1)); }},
        {"NearAMillion", W::Tiny, [] { return scaledAndMoved(makeIcosphere(1.0, 1), 1.0f, {1e6f, -1e6f, 1e6f}); }},
        {"NearE30", W::Tiny, [] { return scaledAndMoved(makeIcosphere(1.0, 1), 1e30f, {1e30f, -1e30f, 0.0f}); }},
        {"Extent1e-7", W::Tiny, [] { return scaledAndMoved(makeIcosphere(1.0, 1), 5e-8f, {0.3f, 0.0f, -2.0f}); }},
        {"HundredComponents", W::Medium,
         [] {
             const TriangleMesh t = makeTetrahedron();
             Vec3fArray v;
             FaceArray f;
             // A 10 x 10 layout with spacing 3 keeps the tetrahedra, which are 2 wide, apart.
             // Component 37 sits at (21, 9, 0) and its indices start at 148.
             for (int c = 0; c < 100; ++c) {
                 const Vec3f at{3.0f * (c % 10), 3.0f * (c / 10), 0.0f};
                 const int base = static_cast<int>(v.size());
                 for (const Vec3f& p : t.vertices) v.push_back(p + at);
                 for (const Face& face : t.faces) f.push_back({face[0] + base, face[1] + base, face[2] + base});
             }
             return TriangleMesh::fromSlots(std::move(v), std::move(f));
         }},
    };
    // A UV sphere has 2 slices (stacks - 1) faces; slices = 2 stacks.
    const int stacks = std::max(3, static_cast<int>(std::sqrt(largeFaces / 4.0)));
    // Captures `stacks` by value, since the lambda outlives this call. For 1000000 requested faces
    // stacks is 500, giving 2 * 1000 * 499 = 998000; the lower limit of 3 stacks gives 24.
    meshes.push_back({"Large", W::Large, [stacks] {
                          const TriangleMesh s = makeUVSphere(1.0, stacks, 2 * stacks);
                          return TriangleMesh::fromSlots(s.vertices, s.faces);
                      }});
    return meshes;
}

} // namespace polyfold::testing
