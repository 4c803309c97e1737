/*
 * Derives line segments in model space from mesh arrays, leaving the drawing to callers.
 * facingTerms yields one signed value per vertex; contourSegments interpolates the zero crossings
 * of such an array, and hatchingSegments computes its own for the light and compares it with two
 * thresholds. Stroke samples are a face index with two barycentric weights and pass through
 * samplePosition, whose face check has to come before other indexing by that face. No state is
 * kept between calls, and arrays that do not fit the mesh give an empty result or an empty
 * optional.
 */
#include "render/ContourGeometry.h"

#include "render/MeshChecks.h"

#include <cmath>

namespace polyfold {

using namespace detail;

namespace {

// Barycentric blend of a per-vertex quantity at a sample of a drawable face.
template <typename Values>
double blend(const TriangleMesh& mesh, const StrokeSample& s, const Values& values)
{
    // Nothing is checked here: the caller must have accepted s.face as drawable and the size of
    // `values` beforehand. The first corner's weight is what b1 and b2 leave over from 1.
    const Face& f = mesh.faces[s.face];
    return (1.0 - s.b1 - s.b2) * values[f[0]] + s.b1 * values[f[1]] + s.b2 * values[f[2]];
}

const std::vector<std::vector<StrokeSample>>& family(const TriangleMesh& mesh, StrokeFamily which)
{
    return which == StrokeFamily::Maximum ? mesh.maxStrokes : mesh.minStrokes;
}

} // namespace

std::vector<float> facingTerms(const TriangleMesh& mesh, Vec3d point)
{
    if (mesh.vertexNormals.size() != mesh.vertices.size()) return {};
    std::vector<float> terms(mesh.vertices.size(), 0.0f);
    for (std::size_t v = 0; v < terms.size(); ++v) {
        // The point is narrowed to float before the subtraction, so the whole term is computed in
        // single precision.
        const Vec3f toVertex = mesh.vertices[v] - static_cast<Vec3f>(point);
        const float distance = length(toVertex);
        // A vertex exactly at the point keeps the initial 0; dividing would give 0/0 and spread a
        // not-a-number into every blend that uses it.
        if (distance > 0.0f) terms[v] = dot(mesh.vertexNormals[v], toVertex) / distance;
    }
    return terms;
}

std::vector<Segment> contourSegments(const TriangleMesh& mesh, std::span<const float> viewTerm)
{
    std::vector<Segment> segments;
    if (!hasGeometry(mesh) || !sizedFor(viewTerm, mesh.vertexCount)) return segments;
    for (const Face& face : mesh.faces) {
        if (!isDrawable(face, mesh.vertexCount)) continue;
        int crossings = 0;
        Segment s;
        for (int k = 0; k < 3; ++k) {
            const int a = face[k];
            const int b = face[(k + 1) % 3];
            const float va = viewTerm[a];
            const float vb = viewTerm[b];
            // Equal signs mean no crossing. Skipping the edge with two zeros also keeps wa + wb
            // from being zero in the division below.
            if (va * vb > 0.0f || (va == 0.0f && vb == 0.0f)) continue;
            const float wa = std::fabs(va);
            const float wb = std::fabs(vb);
            // Each end is weighted by the other end's magnitude, which puts x where the linear
            // term is zero: va = -1 and vb = 3 give (3a + 1b) / 4, a quarter of the way from a to
            // b. If va is 0, x is a itself.
            const Vec3f x = (wb * mesh.vertices[a] + wa * mesh.vertices[b]) / (wa + wb);
            (crossings++ == 0 ? s.start : s.end) = x;
        }
        if (crossings > 0) {
            if (crossings == 1) s.end = s.start;
            segments.push_back(s);
        }
    }
    return segments;
}

bool samplePosition(const TriangleMesh& mesh, const StrokeSample& sample, Vec3f& position)
{
    // On failure `position` is left untouched, so callers must carry the returned flag along with
    // the point.
    if (!isDrawableFace(mesh, sample.face)) return false;
    const Face& f = mesh.faces[sample.face];
    // The blend runs in double precision and is narrowed once at the end.
    const Vec3d p = (1.0 - sample.b1 - sample.b2) * static_cast<Vec3d>(mesh.vertices[f[0]]) +
                    sample.b1 * static_cast<Vec3d>(mesh.vertices[f[1]]) +
                    sample.b2 * static_cast<Vec3d>(mesh.vertices[f[2]]);
    position = static_cast<Vec3f>(p);
    return true;
}

std::vector<Segment> strokeSegments(const TriangleMesh& mesh, StrokeFamily which)
{
    std::vector<Segment> segments;
    if (!hasGeometry(mesh)) return segments;
    for (const std::vector<StrokeSample>& stroke : family(mesh, which)) {
        const int n = static_cast<int>(stroke.size());
        Vec3f previous;
        bool previousValid = n > 0 && samplePosition(mesh, stroke[0], previous);
        // With n = 5 this joins samples 0-1 and 1-2; with fewer than four samples it does nothing.
        // n is a signed int so that n - 3 can go negative instead of wrapping around.
        for (int j = 1; j <= n - 3; ++j) {
            Vec3f current;
            const bool valid = samplePosition(mesh, stroke[j], current);
            // One rejected sample removes the segment before it and the one after it; the gap is
            // not bridged.
            if (valid && previousValid) segments.push_back({previous, current});
            previous = current;
            previousValid = valid;
        }
    }
    return segments;
}

std::optional<std::vector<Segment>> hatchingSegments(const TriangleMesh& mesh, const HatchingRule& rule)
{
    const int v = mesh.vertexCount;
    // The three stroke arrays run in parallel, entry s of each belonging to seed s, hence the
    // equal sizes. A mesh that fits but keeps no stroke returns an empty vector, which callers can
    // tell from nullopt.
    if (!hasGeometry(mesh) || !sizedFor(mesh.vertexNormals, v) || !sizedFor(mesh.maxCurvature, v) ||
        !sizedFor(mesh.minCurvature, v) || !sizedFor(mesh.strokeMask, mesh.faceCount) ||
        mesh.maxStrokes.size() != mesh.strokeSeeds.size() || mesh.minStrokes.size() != mesh.strokeSeeds.size())
        return std::nullopt;

    const std::vector<float> lightTerm = facingTerms(mesh, rule.lightInModel);
    const double bright = rule.brightThreshold;
    const double shadow = rule.shadowThreshold;
    std::vector<Segment> segments;

    // Walks one stroke, keeping the segment into sample j when `keep` says so
    // for the sample's light value and its two curvatures.
    auto walk = [&](const std::vector<StrokeSample>& stroke, auto keep) {
        const int n = static_cast<int>(stroke.size());
        Vec3f previous;
        bool previousValid = n > 0 && samplePosition(mesh, stroke[0], previous);
        for (int j = 1; j <= n - 3; ++j) {
            const StrokeSample& s = stroke[j];
            Vec3f current;
            const bool valid = samplePosition(mesh, s, current);
            // The order of the tests matters: `valid` guards the strokeMask lookup and the blends,
            // which index the mesh by s.face without checking it.
            if (valid && previousValid && mesh.strokeMask[s.face] != 0 &&
                keep(blend(mesh, s, lightTerm), std::fabs(blend(mesh, s, mesh.maxCurvature)),
                     std::fabs(blend(mesh, s, mesh.minCurvature))))
                segments.push_back({previous, current});
            previous = current;
            previousValid = valid;
        }
    };

    for (std::size_t s = 0; s < mesh.strokeSeeds.size(); ++s) {
        const StrokeSample& seed = mesh.strokeSeeds[s];
        // Facing the light is negative, so a seed at -0.7 with the default threshold of -0.5 drops
        // both of its strokes, while one at -0.3 lets them be walked.
        if (!isDrawableFace(mesh, seed.face) || blend(mesh, seed, lightTerm) < bright) continue;
        // With the default thresholds, a sample at -0.2 is kept whatever its curvatures, and one
        // at -0.7 is kept if |minCurvature| does not exceed |maxCurvature| there.
        walk(mesh.maxStrokes[s], [&](double l, double k1, double k2) { return l >= bright || l > shadow || k2 <= k1; });
        // This family is thinned sooner: at -0.2 the sample already needs |minCurvature| >=
        // |maxCurvature|, and above the shadow threshold, say at 0.1, it is kept regardless.
        walk(mesh.minStrokes[s], [&](double l, double k1, double k2) { return l > shadow || k2 >= k1; });
    }
    return segments;
}

} // namespace polyfold
