// Hatching strokes as field lines of the principal directions, walked face by
// face in barycentric coordinates, after Hertzmann and Zorin 2000,
// "Illustrating smooth surfaces".
#include "features/StrokeTracing.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace polyfold {

namespace {

// Where the walk stands: a face, the weights of corners 1 and 2, and the
// field directions at the three corners with signs chosen to agree.
struct WalkState {
    int face = -1;
    double alpha = 0.0;
    double beta = 0.0;
    std::array<Vec3d, 3> directions{};
};

Vec3d alignedTo(Vec3d direction, Vec3d reference)
{
    return dot(direction, reference) < 0.0 ? -direction : direction;
}

// Flips the other two corner directions to agree with the one at `anchor`.
void alignAround(std::array<Vec3d, 3>& directions, int anchor)
{
    for (int k = 0; k < 3; ++k)
        if (k != anchor) directions[k] = alignedTo(directions[k], directions[anchor]);
}

// Edges by the index of faceNeighbours: edge k runs from corner k to corner k + 1.
constexpr int edgeC0C1 = 0;
constexpr int edgeC1C2 = 1;
constexpr int edgeC2C0 = 2;

// The edge through which a step (da, db) from (a, b) leaves the face, read
// from the sides of the line of motion on which the three corners lie; the
// step ends at (a1, b1). Empty when the line meets the face in one corner.
std::optional<int> exitEdge(double a, double b, double da, double db, double a1, double b1)
{
    const double z0 = b * da - a * db;
    const double z1 = (1.0 - a) * db + b * da;
    const double z2 = -a * db - (1.0 - b) * da;
    if (z1 * z2 <= 0.0) {
        if (z2 * z0 <= 0.0) {
            if (z1 * z0 <= 0.0) return std::nullopt;
            return a1 <= 0.0 ? edgeC2C0 : edgeC1C2;
        }
        return b1 <= 0.0 ? edgeC0C1 : edgeC1C2;
    }
    return b1 > 0.0 ? edgeC2C0 : edgeC0C1;
}

// The point where the line of motion meets the exit edge, each weight limited
// to [0, 1]. Empty when the motion runs parallel to that edge.
std::optional<FaceIncrement> exitPoint(int edge, double a, double b, double da, double db)
{
    FaceIncrement e;
    if (edge == edgeC1C2) {
        const double s = da + db;
        if (s == 0.0) return std::nullopt;
        e = {(a * db - b * da + da) / s, (db - a * db + b * da) / s};
    } else if (edge == edgeC2C0) {
        if (da == 0.0) return std::nullopt;
        e = {0.0, (b * da - a * db) / da};
    } else {
        if (db == 0.0) return std::nullopt;
        e = {(a * db - b * da) / db, 0.0};
    }
    return FaceIncrement{std::clamp(e.alpha, 0.0, 1.0), std::clamp(e.beta, 0.0, 1.0)};
}

bool isWalkableFace(const TriangleMesh& mesh, int face)
{
    if (face < 0 || face >= mesh.faceCount) return false;
    for (int v : mesh.faces[face])
        if (v < 0 || v >= mesh.vertexCount) return false;
    return true;
}

int cornerOf(const Face& face, int vertex)
{
    for (int k = 0; k < 3; ++k)
        if (face[k] == vertex) return k;
    return -1;
}

class HalfWalk {
public:
    HalfWalk(const TriangleMesh& mesh, std::span<const Vec3d> field, const FieldLineOptions& options)
        : mesh_(mesh), field_(field), options_(options),
          hasNeighbours_(mesh.faceNeighbours.size() == static_cast<std::size_t>(mesh.faceCount))
    {
    }

    // The state at `start` with the field multiplied by `sign`, corners
    // aligned to corner 0.
    WalkState startState(const StrokeSample& start, double sign) const
    {
        WalkState s{start.face, start.b1, start.b2, cornerField(start.face)};
        for (Vec3d& d : s.directions) d = d * sign;
        alignAround(s.directions, 0);
        return s;
    }

    // Appends the records of one half to `records`.
    void walk(WalkState state, std::vector<StrokeSample>& records) const
    {
        const double step = options_.step;
        const double halfLength = options_.length / 2.0f;
        const std::size_t maxRecords = static_cast<std::size_t>(std::max(options_.maxRecordsPerHalf, 0));
        double travelled = 0.0;
        Vec3d here = facePointPosition(mesh_, {state.face, state.alpha, state.beta});
        Vec3d beforeHere{};  // position of the record before the last one
        while (records.size() < maxRecords) {
            const double a = state.alpha;
            const double b = state.beta;
            const std::array<Vec3d, 3>& d = state.directions;
            Vec3d motion = (1.0 - a - b) * d[0] + a * d[1] + b * d[2];
            const Vec3d normal = static_cast<Vec3d>(mesh_.faceNormals[state.face]);
            motion -= normal * dot(motion, normal);
            const double motionLength = length(motion);
            if (motionLength == 0.0 || !std::isfinite(motionLength)) break;
            motion *= step / motionLength;

            const std::optional<FaceIncrement> inc = toFaceCoordinates(mesh_, state.face, motion);
            if (!inc) break;
            const double a1 = a + inc->alpha;
            const double b1 = b + inc->beta;
            StrokeSample record{state.face, a1, b1};
            WalkState next = state;
            Vec3d recordPosition;
            if (a1 >= 0.0 && b1 >= 0.0 && a1 + b1 <= 1.0) {
                next.alpha = a1;
                next.beta = b1;
                recordPosition = facePointPosition(mesh_, record);
                travelled += step;
            } else {
                const std::optional<int> edge = exitEdge(a, b, inc->alpha, inc->beta, a1, b1);
                if (!edge) break;
                const std::optional<FaceIncrement> exit = exitPoint(*edge, a, b, inc->alpha, inc->beta);
                if (!exit) break;
                record.b1 = exit->alpha;
                record.b2 = exit->beta;
                recordPosition = facePointPosition(mesh_, record);
                travelled += length(recordPosition - here);
                const std::optional<WalkState> across = crossEdge(state, *edge, *exit);
                if (!across) break;
                next = *across;
            }
            if (records.size() >= 2 && dot(recordPosition - here, beforeHere - here) > 0.0) break;
            if (next.alpha < 0.0 || next.alpha > 1.0 || next.beta < 0.0 || next.beta > 1.0) break;
            records.push_back(record);
            beforeHere = here;
            here = recordPosition;
            state = next;
            if (travelled >= halfLength) break;
        }
    }

private:
    std::array<Vec3d, 3> cornerField(int face) const
    {
        const Face& f = mesh_.faces[face];
        return {field_[f[0]], field_[f[1]], field_[f[2]]};
    }

    // The walk carried over edge `edge` of the current face at the exit point:
    // the shared corners keep their weights, the corner where the edge starts
    // keeps its direction and the others are aligned to it. Empty at a
    // boundary edge or a neighbour that does not share the edge.
    std::optional<WalkState> crossEdge(const WalkState& from, int edge, FaceIncrement exit) const
    {
        if (!hasNeighbours_) return std::nullopt;
        const int next = mesh_.faceNeighbours[from.face][edge];
        if (!isWalkableFace(mesh_, next)) return std::nullopt;
        const Face& f = mesh_.faces[from.face];
        const Face& g = mesh_.faces[next];
        const int start = cornerOf(g, f[edge]);
        const int end = cornerOf(g, f[(edge + 1) % 3]);
        if (start < 0 || end < 0) return std::nullopt;

        const std::array<double, 3> weights{1.0 - exit.alpha - exit.beta, exit.alpha, exit.beta};
        std::array<double, 3> carried{0.0, 0.0, 0.0};
        carried[start] = weights[edge];
        carried[end] = weights[(edge + 1) % 3];

        WalkState s{next, carried[1], carried[2], cornerField(next)};
        s.directions[start] = alignedTo(s.directions[start], from.directions[edge]);
        alignAround(s.directions, start);
        return s;
    }

    const TriangleMesh& mesh_;
    std::span<const Vec3d> field_;
    const FieldLineOptions& options_;
    bool hasNeighbours_;
};

} // namespace

Vec3d facePointPosition(const TriangleMesh& mesh, const StrokeSample& sample)
{
    const Face& f = mesh.faces[sample.face];
    return (1.0 - sample.b1 - sample.b2) * static_cast<Vec3d>(mesh.vertices[f[0]]) +
           sample.b1 * static_cast<Vec3d>(mesh.vertices[f[1]]) + sample.b2 * static_cast<Vec3d>(mesh.vertices[f[2]]);
}

std::optional<FaceIncrement> toFaceCoordinates(const TriangleMesh& mesh, int face, Vec3d v)
{
    if (!isWalkableFace(mesh, face)) return std::nullopt;
    const Face& f = mesh.faces[face];
    const Vec3d p0 = static_cast<Vec3d>(mesh.vertices[f[0]]);
    const Vec3d e1 = static_cast<Vec3d>(mesh.vertices[f[1]]) - p0;
    const Vec3d e2 = static_cast<Vec3d>(mesh.vertices[f[2]]) - p0;
    const Vec3d n = cross(e1, e2);
    const double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    if (ay >= ax && ay >= az) {
        if (n.y == 0.0) return std::nullopt;
        return FaceIncrement{(v.z * e2.x - v.x * e2.z) / n.y, (e1.z * v.x - e1.x * v.z) / n.y};
    }
    if (ax >= az) return FaceIncrement{(v.y * e2.z - v.z * e2.y) / n.x, (e1.y * v.z - e1.z * v.y) / n.x};
    return FaceIncrement{(v.x * e2.y - v.y * e2.x) / n.z, (e1.x * v.y - e1.y * v.x) / n.z};
}

std::vector<StrokeSample> traceFieldLine(const TriangleMesh& mesh, const StrokeSample& start,
                                         std::span<const Vec3d> field, const FieldLineOptions& options)
{
    if (!isWalkableFace(mesh, start.face) || field.size() != static_cast<std::size_t>(mesh.vertexCount) ||
        mesh.faceNormals.size() != static_cast<std::size_t>(mesh.faceCount))
        return {start};

    // The halves get room for their records up front and the line is
    // allocated once: a stroke costs three allocations, not one per doubling.
    const HalfWalk walk(mesh, field, options);
    const std::size_t room = static_cast<std::size_t>(std::clamp(options.maxRecordsPerHalf, 0, 1024));
    std::vector<StrokeSample> forward;
    std::vector<StrokeSample> backward;
    forward.reserve(room);
    backward.reserve(room);
    walk.walk(walk.startState(start, 1.0), forward);
    walk.walk(walk.startState(start, -1.0), backward);

    std::vector<StrokeSample> line;
    line.reserve(backward.size() + 1 + forward.size());
    line.assign(backward.rbegin(), backward.rend());
    line.push_back(start);
    line.insert(line.end(), forward.begin(), forward.end());
    return line;
}

} // namespace polyfold
