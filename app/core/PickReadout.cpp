/*
 * Turns a picked face and its pick ray into values a user can read. pickReadout turns away a face
 * it cannot report, meets the ray with the face's plane, weighs the three corners at that point
 * and blends the vertex fields with those weights. Unit conversion happens while the struct is
 * filled, so the two formatters, one for JSON and one for the status bar, only print what it
 * holds.
 */
#include "app/core/PickReadout.h"

#include "app/core/CPolyfoldDoc.h"
#include "app/core/ScalarFields.h"

#include <cmath>
#include <cstdio>

namespace polyfold {

namespace {

// JSON has no infinity or NaN: such a value is null.
std::string number(double value)
{
    if (!std::isfinite(value)) return "null";
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.9g", value);
    return buffer;
}

// Infinity and NaN come out as printf spells them, so this form is for the status line and not for
// JSON.
std::string shortNumber(double value)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.4g", value);
    return buffer;
}

// Barycentric weights of x in the triangle a, b, c (x on its plane).
std::array<double, 3> barycentricOf(Vec3d x, Vec3d a, Vec3d b, Vec3d c)
{
    // The dot product of n with itself is its squared length, so each sub-triangle's cross product
    // dotted with n and divided by it is an area ratio. For a (0,0,0), b (1,0,0), c (0,1,0) and x
    // (0.25,0.25,0) the weights are 0.5, 0.25, 0.25.
    const Vec3d n = cross(b - a, c - a);
    const double area2 = dot(n, n);
    // A triangle without area would divide by zero; its corners count equally instead.
    if (area2 == 0.0) return {1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0};
    const double wa = dot(cross(b - x, c - x), n) / area2;
    const double wb = dot(cross(c - x, a - x), n) / area2;
    return {wa, wb, 1.0 - wa - wb};
}

} // namespace

std::optional<PickReadout> pickReadout(const CPolyfoldDoc& doc, int face, Vec3f origin, Vec3f direction,
                                       DisplayMode modeBefore)
{
    if (!doc.currentMesh() || face < 0 || face >= doc.currentMesh()->faceCount || !doc.currentMesh()->isLive(face)) return std::nullopt;
    const TriangleMesh& mesh = *doc.currentMesh();
    const Face& corners = mesh.faces[face];
    PickReadout r;
    r.face = face;
    r.vertices = {corners[0], corners[1], corners[2]};
    r.mode = modeBefore;
    const Vec3d a = static_cast<Vec3d>(mesh.vertices[corners[0]]);
    const Vec3d b = static_cast<Vec3d>(mesh.vertices[corners[1]]);
    const Vec3d c = static_cast<Vec3d>(mesh.vertices[corners[2]]);
    const Vec3d o = static_cast<Vec3d>(origin);
    const Vec3d d = static_cast<Vec3d>(direction);
    const Vec3d n = cross(b - a, c - a);
    const double facing = dot(d, n);
    // The length of the direction cancels out, so it need not be normalised. A ray parallel to the
    // plane, or a face without area, gives zero here and the centroid stands in for the hit.
    const Vec3d hit = facing == 0.0 ? (a + b + c) / 3.0 : o + (dot(n, a - o) / facing) * d;
    r.barycentric = barycentricOf(hit, a, b, c);
    r.point = static_cast<Vec3d>(mesh.toFileCoordinates(static_cast<Vec3f>(hit)));

    const auto perVertex = [&](const std::string& name, const auto& field, double toFile) {
        // A field whose size does not match the vertices is left out, not reported as zero.
        if (field.size() != static_cast<std::size_t>(mesh.vertexCount)) return;
        double value = 0.0;
        for (int k = 0; k < 3; ++k) value += r.barycentric[k] * static_cast<double>(field[corners[k]]);
        r.values.emplace_back(name, value * toFile);
    };
    // Curvature is one over a length, so it is divided by the scale, and Gauss curvature twice:
    // with fileScale 2 the factors are 0.5 and 0.25.
    const double perLength = 1.0 / mesh.fileScale;
    // vertexField indexes both arrays by the size of the first, so their sizes must agree before
    // it is called.
    const bool curvature = mesh.maxCurvature.size() == static_cast<std::size_t>(mesh.vertexCount) &&
                           mesh.minCurvature.size() == mesh.maxCurvature.size();
    if (curvature) {
        perVertex("maxCurvature", mesh.maxCurvature, perLength);
        perVertex("minCurvature", mesh.minCurvature, perLength);
        perVertex("meanCurvature", vertexField(mesh, CurvatureField::Mean), perLength);
        perVertex("gaussCurvature", vertexField(mesh, CurvatureField::Gauss), perLength * perLength);
    }
    perVertex("vertexError", doc.errors().vertexErrors, 1.0);
    if (doc.errors().faceErrors.size() == static_cast<std::size_t>(mesh.faceCount))
        r.values.emplace_back("faceError", doc.errors().faceErrors[face]);
    if (modeBefore == DisplayMode::EdgeCurvature && mesh.edgeCurvature.size() == static_cast<std::size_t>(mesh.faceCount))
        for (int k = 0; k < 3; ++k)
            r.values.emplace_back("edgeCurvature" + std::to_string(k), mesh.edgeCurvature[face][k] * perLength);
    return r;
}

std::string pickReadoutJson(const PickReadout& r)
{
    std::string out = "{\"face\":" + std::to_string(r.face) + ",\"vertices\":[" + std::to_string(r.vertices[0]) +
                      "," + std::to_string(r.vertices[1]) + "," + std::to_string(r.vertices[2]) + "],\"point\":[" +
                      number(r.point.x) + "," + number(r.point.y) + "," + number(r.point.z) +
                      "],\"mode\":" + std::to_string(static_cast<int>(r.mode)) + ",\"values\":{";
    // Names are written without escaping, so they must stay plain identifiers like those
    // pickReadout adds.
    for (std::size_t i = 0; i < r.values.size(); ++i)
        out += (i ? ",\"" : "\"") + r.values[i].first + "\":" + number(r.values[i].second);
    return out + "}}";
}

std::string pickReadoutLine(const PickReadout& r)
{
    std::string out = "Face " + std::to_string(r.face) + " (" + std::to_string(r.vertices[0]) + ", " +
                      std::to_string(r.vertices[1]) + ", " + std::to_string(r.vertices[2]) + ") at (" +
                      shortNumber(r.point.x) + ", " + shortNumber(r.point.y) + ", " + shortNumber(r.point.z) + ")";
    for (std::size_t i = 0; i < r.values.size(); ++i)
        out += (i ? ", " : ": ") + r.values[i].first + " " + shortNumber(r.values[i].second);
    return out;
}

} // namespace polyfold
