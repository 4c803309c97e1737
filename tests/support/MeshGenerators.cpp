/*
 * Builds test surfaces from formulas: each builder lays out vertices in a known order, derives
 * face indices from that order, and reaches meshFrom directly or through another builder. There
 * the arrays become a TriangleMesh with connectivity, face neighbours and normals. Curved
 * positions are computed in double and narrowed to float when stored. Shared corners come from
 * shared indices, never from comparing positions, so closed shapes have no seams. Noise is the one
 * step applied to a finished mesh, and it refreshes the normals itself.
 */
#include "tests/support/MeshGenerators.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <random>
#include <utility>

namespace polyfold::testing {

namespace {

Vec3f point(double x, double y, double z)
{
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

// Triangulates a (rows + 1) x (cols + 1) vertex lattice whose index function
// is `at(i, j)`; each cell becomes two counter-clockwise triangles.
template <typename Index>
void addLatticeFaces(FaceArray& faces, int rows, int cols, Index at)
{
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            // `at` is asked for the same lattice point by several cells and must answer with the
            // same index each time. The face normal points along column direction x row direction,
            // so callers choose the two to face outwards.
            const int a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
            faces.push_back({a, b, c});
            faces.push_back({a, c, d});
        }
}

// Appends `piece(t)` for t in (0, 1] in n equal steps, n the piece's length
// (the chord sum of a fine sampling) over `step`, rounded up; the pieces are
// parametrised close to arc length. The point at t = 0 is the previous
// piece's last point.
template <typename Piece>
void appendPiece(std::vector<ProfilePoint>& profile, double step, Piece piece)
{
    double length = 0.0;
    ProfilePoint last = piece(0.0);
    for (int i = 1; i <= 256; ++i) {
        const ProfilePoint q = piece(i / 256.0);
        length += std::hypot(q.radius - last.radius, q.height - last.height);
        last = q;
    }
    // A length of 0.4 with step 0.15 gives n = 3. The lower limit of 1 keeps the end point of a
    // piece that has no length.
    const int n = std::max(1, static_cast<int>(std::ceil(length / step)));
    // Starts at 1 because t = 0 would repeat the previous piece's last point and create a ring of
    // zero-height cells. At i = n the argument is exactly 1.
    for (int i = 1; i <= n; ++i) profile.push_back(piece(static_cast<double>(i) / n));
}

ProfilePoint along(ProfilePoint a, ProfilePoint b, double t)
{
    return {a.radius + (b.radius - a.radius) * t, a.height + (b.height - a.height) * t};
}

} // namespace

// Fills the derived arrays, connectivity before face neighbours and face normals before vertex
// normals. Code that only moves vertices afterwards needs just the last two steps, as
// addDeterministicNoise does.
void finishMesh(TriangleMesh& mesh)
{
    mesh.buildConnectivity();
    mesh.buildFaceNeighbours();
    mesh.computeFaceNormals();
    mesh.computeVertexNormals();
}

// Takes the arrays by value so that builders can move theirs in without a copy.
TriangleMesh meshFrom(Vec3fArray vertices, FaceArray faces)
{
    TriangleMesh mesh = TriangleMesh::fromSlots(std::move(vertices), std::move(faces));
    mesh.fileScale = 1.0;
    finishMesh(mesh);
    return mesh;
}

TriangleMesh makeSingleTriangle()
{
    return meshFrom({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
}

// Four alternate corners of the cube [-1, 1]^3, wound so that the normals point outwards.
TriangleMesh makeTetrahedron()
{
    return meshFrom({{1, 1, 1}, {-1, -1, 1}, {-1, 1, -1}, {1, -1, -1}},
                    {{0, 1, 3}, {0, 2, 1}, {0, 3, 2}, {1, 2, 3}});
}

// Each level splits every triangle into four, giving 20 * 4^levels faces and 10 * 4^levels + 2
// vertices: 1280 and 642 for three levels. Zero levels leaves the icosahedron.
TriangleMesh makeIcosphere(double radius, int levels)
{
    const double t = (1.0 + std::sqrt(5.0)) / 2.0;
    std::vector<Vec3d> p = {{-1, t, 0}, {1, t, 0},   {-1, -t, 0}, {1, -t, 0},
                            {0, -1, t}, {0, 1, t},   {0, -1, -t}, {0, 1, -t},
                            {t, 0, -1}, {t, 0, 1},   {-t, 0, -1}, {-t, 0, 1}};
    FaceArray faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                               {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                               {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                               {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    // Points stay on the unit sphere through all levels; `radius` is applied only when they are
    // stored.
    for (Vec3d& q : p) q = normalized(q);
    for (int level = 0; level < levels; ++level) {
        // Maps an edge to its midpoint so that the two faces at the edge share one vertex. It
        // starts empty at each level because the edges of the previous level have all been split.
        std::map<std::pair<int, int>, int> midpoint;
        auto mid = [&](int a, int b) {
            // Sorting the ends makes a-b and b-a the same key. std::minmax returns references
            // here, to the lambda's own parameters, which live until it returns.
            const auto key = std::minmax(a, b);
            // The index is the size of `p` before the push, so it is right only as long as a fresh
            // entry is followed by exactly one push_back.
            auto [it, fresh] = midpoint.try_emplace(key, static_cast<int>(p.size()));
            if (fresh) p.push_back(normalized(p[a] + p[b]));
            return it->second;
        };
        FaceArray refined;
        refined.reserve(faces.size() * 4);
        for (const Face& f : faces) {
            const int ab = mid(f[0], f[1]), bc = mid(f[1], f[2]), ca = mid(f[2], f[0]);
            // Three corner triangles and the middle one, all with the winding of `f`.
            refined.push_back({f[0], ab, ca});
            refined.push_back({f[1], bc, ab});
            refined.push_back({f[2], ca, bc});
            refined.push_back({ab, bc, ca});
        }
        faces = std::move(refined);
    }
    Vec3fArray vertices;
    vertices.reserve(p.size());
    for (const Vec3d& q : p) vertices.push_back(point(q.x * radius, q.y * radius, q.z * radius));
    return meshFrom(std::move(vertices), std::move(faces));
}

// Has 2 + (stacks - 1) * slices vertices and 2 * slices * (stacks - 1) faces. It needs at least
// two stacks; with exactly two, the band loop is empty and both caps use the single ring.
TriangleMesh makeUVSphere(double radius, int stacks, int slices)
{
    Vec3fArray v;
    v.push_back(point(0, 0, radius));
    for (int i = 1; i < stacks; ++i) {
        const double theta = std::numbers::pi * i / stacks;
        for (int j = 0; j < slices; ++j) {
            const double phi = 2.0 * std::numbers::pi * j / slices;
            v.push_back(point(radius * std::sin(theta) * std::cos(phi),
                              radius * std::sin(theta) * std::sin(phi), radius * std::cos(theta)));
        }
    }
    const int south = static_cast<int>(v.size());
    v.push_back(point(0, 0, -radius));
    // Ring 0 lies next to the north pole, which is vertex 0. The modulo joins the last slice to
    // the first: with 8 slices, ringVertex(1, 8) is 9, the same as ringVertex(1, 0).
    auto ringVertex = [slices](int ring, int j) { return 1 + ring * slices + (j % slices); };
    FaceArray f;
    for (int j = 0; j < slices; ++j) f.push_back({0, ringVertex(0, j), ringVertex(0, j + 1)});
    for (int i = 0; i + 1 < stacks - 1; ++i)
        for (int j = 0; j < slices; ++j) {
            const int a = ringVertex(i, j), b = ringVertex(i + 1, j), c = ringVertex(i + 1, j + 1),
                      d = ringVertex(i, j + 1);
            f.push_back({a, b, c});
            f.push_back({a, c, d});
        }
    // Takes j + 1 before j, the reverse of the north cap, so that this cap faces outwards as well.
    for (int j = 0; j < slices; ++j)
        f.push_back({south, ringVertex(stacks - 2, j + 1), ringVertex(stacks - 2, j)});
    return meshFrom(std::move(v), std::move(f));
}

TriangleMesh makeTorus(double majorRadius, double minorRadius, int nu, int nv)
{
    Vec3fArray v;
    for (int i = 0; i < nu; ++i) {
        const double u = 2.0 * std::numbers::pi * i / nu;
        for (int j = 0; j < nv; ++j) {
            const double w = 2.0 * std::numbers::pi * j / nv;
            const double r = majorRadius + minorRadius * std::cos(w);
            v.push_back(point(r * std::cos(u), r * std::sin(u), minorRadius * std::sin(w)));
        }
    }
    FaceArray f;
    // Lattice rows run around the tube and columns around the main circle, although vertices are
    // stored tube circle by tube circle. Both indices wrap, which closes the surface: with nu = 48
    // and nv = 24, at(24, 48) is vertex 0.
    addLatticeFaces(f, nv, nu, [nu, nv](int i, int j) { return (j % nu) * nv + (i % nv); });
    return meshFrom(std::move(v), std::move(f));
}

// An open tube centred on z = 0, without caps: only the index around the axis wraps, so both end
// rings are boundary loops.
TriangleMesh makeCylinder(double radius, double height, int around, int along)
{
    Vec3fArray v;
    for (int i = 0; i <= along; ++i)
        for (int j = 0; j < around; ++j) {
            const double phi = 2.0 * std::numbers::pi * j / around;
            v.push_back(point(radius * std::cos(phi), radius * std::sin(phi),
                              height * i / along - 0.5 * height));
        }
    FaceArray f;
    addLatticeFaces(f, along, around,
                    [around](int i, int j) { return i * around + (j % around); });
    return meshFrom(std::move(v), std::move(f));
}

TriangleMesh makeGrid(int nx, int ny, double step)
{
    Vec3fArray v;
    for (int i = 0; i <= ny; ++i)
        for (int j = 0; j <= nx; ++j) v.push_back(point(j * step, i * step, 0.0));
    FaceArray f;
    addLatticeFaces(f, ny, nx, [nx](int i, int j) { return i * (nx + 1) + j; });
    return meshFrom(std::move(v), std::move(f));
}

// Columns up to nx / 2 stay in the plane z = 0, and the rest turn about that column, up towards +z
// for positive angles. The spacing along the surface stays `step`.
TriangleMesh makeFoldedGrid(int nx, int ny, double step, double foldDegrees)
{
    const double fold = foldDegrees * std::numbers::pi / 180.0;
    const int foldColumn = nx / 2;
    Vec3fArray v;
    for (int i = 0; i <= ny; ++i)
        for (int j = 0; j <= nx; ++j) {
            // Distance past the fold, zero on the flat side. With nx = 4, step 1 and 90 degrees,
            // column 4 has beyond = 2 and lands at x = 2, z = 2.
            const double beyond = std::max(j - foldColumn, 0) * step;
            v.push_back(point(foldColumn * step + std::min(j - foldColumn, 0) * step + beyond * std::cos(fold),
                              i * step, beyond * std::sin(fold)));
        }
    FaceArray f;
    addLatticeFaces(f, ny, nx, [nx](int i, int j) { return i * (nx + 1) + j; });
    return meshFrom(std::move(v), std::move(f));
}

TriangleMesh makeBlock(double side, int n)
{
    Vec3fArray v;
    // Keyed by integer grid position, so cube faces that meet at an edge or corner find the same
    // vertex. For n = 10 this leaves 6 * 100 + 2 = 602 vertices.
    std::map<std::array<int, 3>, int> index;
    auto vertexAt = [&](std::array<int, 3> g) {
        auto [it, fresh] = index.try_emplace(g, static_cast<int>(v.size()));
        if (fresh)
            v.push_back(point(side * g[0] / n - side / 2, side * g[1] / n - side / 2,
                              side * g[2] / n - side / 2));
        return it->second;
    };
    FaceArray f;
    // Each cube face: fixed axis, its value (0 or n), and two in-plane axes
    // ordered so that (u x w) points outwards.
    const int faceAxes[6][4] = {{0, 0, 2, 1}, {0, 1, 1, 2}, {1, 0, 0, 2},
                                {1, 1, 2, 0}, {2, 0, 1, 0}, {2, 1, 0, 1}};
    // The first row, for example, is the side x = 0 with columns along z and rows along y; z x y
    // is -x, which points out of the cube.
    for (const auto& fa : faceAxes) {
        const int axis = fa[0], at = fa[1] * n, u = fa[2], w = fa[3];
        addLatticeFaces(f, n, n, [&](int i, int j) {
            std::array<int, 3> g{};
            g[axis] = at;
            g[u] = j;
            g[w] = i;
            return vertexAt(g);
        });
    }
    return meshFrom(std::move(v), std::move(f));
}

TriangleMesh makeNoisyBlock(double side, int n, double amplitude, unsigned seed)
{
    TriangleMesh mesh = makeBlock(side, n);
    addDeterministicNoise(mesh, amplitude, seed);
    return mesh;
}

TriangleMesh makeHexagonFan()
{
    Vec3fArray v = {{0, 0, 0}};
    for (int i = 0; i < 6; ++i) {
        const double a = std::numbers::pi / 3.0 * i;
        v.push_back(point(std::cos(a), std::sin(a), 0.0));
    }
    FaceArray f;
    for (int i = 0; i < 6; ++i) f.push_back({0, 1 + i, 1 + (i + 1) % 6});
    return meshFrom(std::move(v), std::move(f));
}

TriangleMesh makeFoldedStrips(const FoldedStrips& shape)
{
    const int width = 2 * shape.halfWidth;
    Vec3fArray v;
    FaceArray f;
    int previousFoldEnd = -1;
    int y0 = 0;
    for (float slope : shape.slopes) {
        // The fold lies at z = 0 and the sides rise from it for valleys or fall from it for
        // ridges.
        const float height = shape.valleys ? slope : -slope;
        // Vertex index of each lattice point of this strip. A table is needed because a reused
        // fold vertex breaks the regular numbering.
        std::vector<int> index((shape.rows + 1) * (width + 1));
        for (int i = 0; i <= shape.rows; ++i)
            for (int j = 0; j <= width; ++j) {
                const int x = j - shape.halfWidth;
                int& slot = index[i * (width + 1) + j];
                // Joined strips share only this one vertex. The other points of the touching rows
                // stay separate even where they coincide, because different slopes put them at
                // different heights.
                if (shape.joined && i == 0 && x == 0 && previousFoldEnd >= 0) {
                    slot = previousFoldEnd;
                    continue;
                }
                slot = static_cast<int>(v.size());
                v.push_back(point(x, y0 + i, height * static_cast<float>(std::abs(x))));
            }
        addLatticeFaces(f, shape.rows, width, [&](int i, int j) { return index[i * (width + 1) + j]; });
        previousFoldEnd = index[shape.rows * (width + 1) + shape.halfWidth];
        // Joined strips start at the y where the last one ended: with rows = 4 the second starts
        // at 4. Separate strips start at 6, leaving a gap of 2.
        y0 += shape.joined ? shape.rows : shape.rows + 2;
    }
    return meshFrom(std::move(v), std::move(f));
}

// Turns the profile about the z axis. The profile should run from top to bottom, or from the axis
// outwards on an open sheet, for the normals to face outwards or up; the reverse order turns them
// round.
TriangleMesh makeSurfaceOfRevolution(const std::vector<ProfilePoint>& profile, int slices)
{
    const int n = static_cast<int>(profile.size());
    // Only a radius of exactly 0 at either end becomes a single pole vertex; inside the profile it
    // would give a ring of coincident points.
    const bool firstPole = n > 0 && profile.front().radius == 0.0;
    // The n > 1 test keeps a profile of one point on the axis from counting as two poles and
    // making `rings` negative.
    const bool lastPole = n > 1 && profile.back().radius == 0.0;
    const int rings = n - firstPole - lastPole;
    Vec3fArray v;
    if (firstPole) v.push_back(point(0.0, 0.0, profile.front().height));
    for (int k = 0; k < rings; ++k) {
        const ProfilePoint& q = profile[k + firstPole];
        for (int j = 0; j < slices; ++j) {
            const double phi = 2.0 * std::numbers::pi * j / slices;
            v.push_back(point(q.radius * std::cos(phi), q.radius * std::sin(phi), q.height));
        }
    }
    const int ringStart = firstPole ? 1 : 0;
    auto ringVertex = [&](int k, int j) { return ringStart + k * slices + (j % slices); };
    FaceArray f;
    if (firstPole && rings > 0)
        for (int j = 0; j < slices; ++j) f.push_back({0, ringVertex(0, j), ringVertex(0, j + 1)});
    // Between rings k and k + 1 each cell (k, j), (k, j + 1), (k + 1, j + 1),
    // (k + 1, j) is split along its diagonal from (k, j) to (k + 1, j + 1).
    for (int k = 0; k + 1 < rings; ++k)
        for (int j = 0; j < slices; ++j) {
            const int a = ringVertex(k, j), b = ringVertex(k, j + 1), c = ringVertex(k + 1, j + 1),
                      d = ringVertex(k + 1, j);
            f.push_back({a, d, c});
            f.push_back({a, c, b});
        }
    if (lastPole && rings > 0) {
        // The last pole is appended after all rings, so ringVertex needs no correction for it.
        const int pole = static_cast<int>(v.size());
        v.push_back(point(0.0, 0.0, profile.back().height));
        for (int j = 0; j < slices; ++j)
            f.push_back({pole, ringVertex(rings - 1, j + 1), ringVertex(rings - 1, j)});
    }
    return meshFrom(std::move(v), std::move(f));
}

TriangleMesh makeRoundedCrest(double amplitude, int slices)
{
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= 60; ++i) {
        // Divided out rather than accumulated, so the first radius is exactly 0, which makes a
        // pole, and i = 30 hits the crest at radius 3, where the height is `amplitude`. The rim at
        // radius 6 stays open.
        const double rho = i / 10.0;
        profile.push_back({rho, amplitude * std::exp(-(rho - 3.0) * (rho - 3.0) / 0.49)});
    }
    return makeSurfaceOfRevolution(profile, slices);
}

TriangleMesh makeTurnedPart(int slices, double step)
{
    const double pi = std::numbers::pi;
    const double ballRadius = 0.55, ballCentre = 2.65, neckRadius = 0.3, waist = 0.22;
    // Angle from the top of the ball at which its radius has shrunk to the neck's. The subtraction
    // from pi picks the crossing on the lower half.
    const double ballEnd = pi - std::asin(neckRadius / ballRadius);
    const double neckTop = ballCentre + ballRadius * std::cos(ballEnd), neckBottom = 1.5;
    const double neckMiddle = 0.5 * (neckTop + neckBottom), neckHalf = 0.5 * (neckTop - neckBottom);
    const double fillet = 0.15;
    const ProfilePoint ledgeOut{1.0 - fillet, neckBottom}, cylinderTop{1.0, neckBottom - fillet},
        cylinderBottom{1.0, 0.6}, coneOut{1.35, 0.4}, baseBottom{1.35, 0.0}, bottomPole{0.0, 0.0};

    // The top pole is entered by hand because appendPiece leaves out the point at t = 0.
    std::vector<ProfilePoint> profile = {{0.0, ballCentre + ballRadius}};
    appendPiece(profile, step, [&](double t) {
        const double theta = ballEnd * t;
        return ProfilePoint{ballRadius * std::sin(theta), ballCentre + ballRadius * std::cos(theta)};
    });
    appendPiece(profile, step, [&](double t) {
        // `u` runs from 1 to -1, so the radius is neckRadius at both ends and narrows to `waist`
        // halfway.
        const double z = neckTop - 2.0 * neckHalf * t, u = (z - neckMiddle) / neckHalf;
        return ProfilePoint{waist + (neckRadius - waist) * u * u, z};
    });
    appendPiece(profile, step, [&](double t) { return along({neckRadius, neckBottom}, ledgeOut, t); });
    // Four times finer on the fillet, so that it bends by less than 15 degrees
    // from face to face and stays a smooth band rather than a crease.
    appendPiece(profile, 0.25 * step, [&](double t) {
        // Sweeps from pi / 2 down to 0, from the ledge's end (0.85, 1.5) to the cylinder's top (1,
        // 1.35). With step 0.1 the arc of about 0.236 gets 10 segments of 9 degrees.
        const double phi = 0.5 * pi * (1.0 - t);
        return ProfilePoint{ledgeOut.radius + fillet * std::cos(phi), cylinderTop.height + fillet * std::sin(phi)};
    });
    appendPiece(profile, step, [&](double t) { return along(cylinderTop, cylinderBottom, t); });
    appendPiece(profile, step, [&](double t) { return along(cylinderBottom, coneOut, t); });
    appendPiece(profile, step, [&](double t) { return along(coneOut, baseBottom, t); });
    // At t = 1 the radius is 1.35 + (0 - 1.35), exactly 0, so makeSurfaceOfRevolution closes the
    // base with a pole.
    appendPiece(profile, step, [&](double t) { return along(baseBottom, bottomPole, t); });
    return makeSurfaceOfRevolution(profile, slices);
}

// Keeps the indices of `a` and shifts those of `b` by a.vertexCount: for two tetrahedra, face {0,
// 1, 3} of the second becomes {4, 5, 7}. Vertices that coincide are not merged.
TriangleMesh joinMeshes(const TriangleMesh& a, const TriangleMesh& b, Vec3f offset)
{
    Vec3fArray vertices = a.vertices;
    FaceArray faces = a.faces;
    for (const Vec3f& p : b.vertices) vertices.push_back(p + offset);
    for (const Face& f : b.faces) faces.push_back({f[0] + a.vertexCount, f[1] + a.vertexCount, f[2] + a.vertexCount});
    return meshFrom(std::move(vertices), std::move(faces));
}

void addDeterministicNoise(TriangleMesh& mesh, double amplitude, unsigned seed)
{
    // One draw per vertex in index order makes the result repeatable for a given seed. The
    // generator's sequence is fixed by the C++ standard but the distribution's is not, so another
    // standard library may give other offsets.
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> offset(-amplitude, amplitude);
    if (mesh.vertexNormals.empty()) mesh.computeVertexNormals();
    for (int i = 0; i < mesh.vertexCount; ++i) {
        // These are still the normals from before the noise, since they are recomputed only after
        // the loop. No vertex's direction depends on how its neighbours have moved.
        const Vec3d n = static_cast<Vec3d>(mesh.vertexNormals[i]);
        mesh.vertices[i] = static_cast<Vec3f>(static_cast<Vec3d>(mesh.vertices[i]) + n * offset(generator));
    }
    mesh.computeFaceNormals();
    mesh.computeVertexNormals();
}

} // namespace polyfold::testing
