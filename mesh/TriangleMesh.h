// The indexed triangle mesh every subsystem works on: vertex and face slots
// plus every derived per-vertex and per-face attribute, each a flat array
// owned by the mesh. A derived array is current when it was computed for the
// geometry stamp the mesh holds now (isCurrent); the operation that fills it
// replaces it whole and records that stamp.
#pragma once

#include "mesh/Attribute.h"
#include "mesh/PairList.h"
#include "mesh/RingTable.h"
#include "mesh/Stamp.h"
#include "mesh/UninitializedVector.h"
#include "mesh/Vec3.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace polyfold {

struct LocalityOrder;

// The mesh's positions, normals, faces and curvature. resize() leaves new
// entries unwritten: the operations that size these arrays write every entry.
using Vec3fArray = UninitializedVector<Vec3f>;
using FaceArray = UninitializedVector<Face>;
using DoubleArray = UninitializedVector<double>;
using Vec3dArray = UninitializedVector<Vec3d>;

enum class VertexKind : int { Interior = 0, Boundary = 1, NonManifold = 2 };

// A point on the surface: face plus barycentric weights of corners 1 and 2.
struct StrokeSample {
    int face = -1;
    double b1 = 0.0;
    double b2 = 0.0;
};

// One corner of a vertex as seen from that vertex: the face's next and
// previous vertex in cyclic order, and the face.
struct FanCorner {
    int next;
    int prev;
    int face;
};

class TriangleMesh {
public:
    TriangleMesh() = default;
    TriangleMesh(const TriangleMesh&) = default;
    TriangleMesh(TriangleMesh&&) noexcept = default;
    TriangleMesh& operator=(const TriangleMesh&) = default;
    TriangleMesh& operator=(TriangleMesh&&) noexcept = default;
    virtual ~TriangleMesh() = default;

    // ---- slots ----------------------------------------------------------
    int faceCount = 0;    // face slots, live and deleted; equals faces.size()
    int vertexCount = 0;  // vertex slots, referenced or not; equals vertices.size()
    Vec3fArray vertices;
    FaceArray faces;  // a deleted face holds -1 three times

    // ---- connectivity ---------------------------------------------------
    RingTable vertexRing;  // ordered one-ring of neighbouring vertices
    RingTable faceRing;    // ordered incident faces
    UninitializedVector<std::array<int, 3>> faceNeighbours;  // face across edge k, -1 if none
    std::vector<VertexKind> vertexKind;                    // VertexKind per vertex
    RingTable vertexMeetFaces;  // per face: faces touching it at a corner only
    // The vertex renumbering the flows work in (mesh/LocalityOrder.h), built
    // on first use and valid while vertexRing keeps the stamp it records.
    // Immutable, so copies of the mesh share it.
    std::shared_ptr<const LocalityOrder> localityOrder;

    // ---- feature marks and line graphs ------------------------------------
    std::vector<int> ridgeMark;
    std::vector<int> ravineMark;
    std::vector<PairList> ridgeLines;   // per vertex: its graph neighbours
    std::vector<PairList> ravineLines;

    // ---- geometry -------------------------------------------------------
    Vec3fArray vertexNormals;
    Vec3fArray faceNormals;
    std::vector<Vec3f> faceCentroids;

    // ---- curvature --------------------------------------------------------
    DoubleArray maxCurvature;
    DoubleArray minCurvature;
    Vec3dArray maxDirection;
    Vec3dArray minDirection;
    std::vector<Vec3d> ridgeDirection;
    std::vector<Vec3d> ravineDirection;
    std::vector<std::array<double, 3>> edgeCurvature;  // per face edge k

    // ---- strokes ---------------------------------------------------------
    int strokeCount = 0;
    std::vector<StrokeSample> strokeSeeds;
    std::vector<std::vector<StrokeSample>> maxStrokes;
    std::vector<std::vector<StrokeSample>> minStrokes;
    std::vector<int> strokeMask;

    // ---- picking ---------------------------------------------------------
    std::vector<int> regionLabels;
    std::optional<PairList> pickRecord;  // first pair: (-1, picked face)

    // ---- change stamps ---------------------------------------------------
    // Renewed whenever positions, faces or normals may have changed: by the
    // operations below that change them, by every geometry edit, by the
    // flows, and after every document command. Drawings keep arrays built
    // from the mesh while it stays.
    ChangeStamp changeStamp;
    void markChanged() { changeStamp.renew(); }

    // Names the positions and faces: every change of either renews it
    // (geometryChanged), and each derived attribute records the value it was
    // computed for.
    ChangeStamp geometryStamp;
    void geometryChanged()
    {
        geometryStamp.renew();
        markChanged();
    }
    bool isCurrent(Attribute a) const { return computedFor_[index(a)] == geometryStamp.value(); }
    void markComputed(Attribute a) { computedFor_[index(a)] = geometryStamp.value(); }
    // The attribute describes no geometry (its storage was released).
    void forget(Attribute a) { computedFor_[index(a)] = 0; }
    // What each attribute was computed for, to tell afterwards which ones
    // an operation made.
    using AttributeStamps = std::array<std::uint64_t, kAttributeCount>;
    const AttributeStamps& attributeStamps() const { return computedFor_; }

    // ---- normalisation record (file coordinates) ---------------------------
    float boxMax[3] = {0.0f, 0.0f, 0.0f};
    float boxMin[3] = {0.0f, 0.0f, 0.0f};
    double fileScale = 1.0;
    // Per vertex slot, the position normalize found (the file's own values),
    // so that vertices no command moved go back to exactly these
    // (mesh/FileCoordinates.h). Immutable, so copies of the mesh share it;
    // null when normalize never ran.
    std::shared_ptr<const Vec3fArray> fileVertices;

    // ---- container -------------------------------------------------------
    // A mesh holding these slots as they are (nothing derived, no connectivity).
    static TriangleMesh fromSlots(Vec3fArray vertices, FaceArray faces);
    std::span<Vec3f> setVertexCount(int n);
    std::span<Face> setFaceCount(int n);
    void setVertex(int i, float x, float y, float z) { vertices[i] = {x, y, z}; }
    void setFace(int i, int a, int b, int c) { faces[i] = {a, b, c}; }
    int getFaceCount() const { return faceCount; }
    int countUsedVertices() const;
    int countLiveFaces() const;
    bool isLive(int f) const { return faces[f][0] >= 0; }
    int vertexRingSize(int v) const { return vertexRing.absent() ? 0 : vertexRing.count(v); }
    int faceRingSize(int v) const { return faceRing.absent() ? 0 : faceRing.count(v); }
    std::span<const int> vertexRingOf(int v) const { return vertexRing[v]; }
    // Both rings of v; true when v is not NonManifold (its rings are proper fans).
    bool ringsOf(int v, std::span<const int>& vertexList, std::span<const int>& faceList) const;
    void copyGeometryFrom(const TriangleMesh& source);
    void compactFrom(const TriangleMesh& source);
    void releaseArrays();

    // ---- connectivity ----------------------------------------------------
    void buildConnectivity();
    void buildFaceNeighbours();

    // ---- geometry --------------------------------------------------------
    void normalize();
    // Moves every vertex slot to its file coordinates (fileCoordinates).
    void restoreFileCoordinates();
    // One working-coordinate point mapped back: centre + fileScale * p.
    Vec3f toFileCoordinates(Vec3f p) const;
    void computeFaceNormals();
    void computeVertexNormals();
    void computeFaceCentroids();
    Vec3d faceCentroid(int f) const;
    Vec3f faceCentroidFloat(int f) const;
    double faceArea(int f) const;
    // Mean of the ring positions minus the vertex; zero for an empty ring.
    Vec3d umbrellaVector(int v) const;
    // The cotangent mean-curvature vector; zero unless v is Interior.
    Vec3d meanCurvatureVector(int v) const;

private:
    static std::size_t index(Attribute a) { return static_cast<std::size_t>(a); }
    AttributeStamps computedFor_{};
};

// The two operators over any position array and ring naming its entries (the
// mesh's own or a renumbered copy). Inline: the smoothing flows call them
// once per vertex and iteration.
inline Vec3d umbrellaVector(const Vec3f* x, std::span<const int> ring, Vec3f p)
{
    if (ring.empty()) return {};
    double sx = 0.0, sy = 0.0, sz = 0.0;
    for (int u : ring) {
        const Vec3f& q = x[u];
        sx += q.x;
        sy += q.y;
        sz += q.z;
    }
    const double n = static_cast<double>(ring.size());
    return {sx / n - p.x, sy / n - p.y, sz / n - p.z};
}

// For a vertex whose ring is a closed fan; ring triangles of zero area are skipped.
inline Vec3d meanCurvatureVector(const Vec3f* x, std::span<const int> ring, Vec3f p)
{
    const int n = static_cast<int>(ring.size());
    Vec3d k{};
    double s = 0.0;
    for (int i = 0; i < n; ++i) {
        const Vec3f a = x[ring[i]];
        const Vec3f b = x[ring[(i + 1) % n]];
        const Vec3d ea = static_cast<Vec3d>(a - p);
        const Vec3d eb = static_cast<Vec3d>(b - p);
        const Vec3d d = static_cast<Vec3d>(a - b);
        const double area = 0.5 * length(cross(differenceAsDouble(p, b), differenceAsDouble(p, a)));
        if (area == 0.0) continue;
        s += area * 0.5;
        const double ca = -dot(d, ea) / area;
        const double cb = dot(d, eb) / area;
        k += cb * ea + ca * eb;
    }
    return s == 0.0 ? Vec3d{} : k / s;
}

// Sorts the n corners of one vertex into a fan (`corners` is reordered in
// place), writes the fan's faces (one per corner) to faceOut and its vertex
// ring (n, n + 1 or 2 n entries) to vertexOut, with the ring's length in
// vertexLength, and returns the vertex's kind. The outputs have room for n
// and 2 n entries.
VertexKind orderVertexFan(std::span<FanCorner> corners, int* faceOut, int* vertexOut, int& vertexLength);

double vectorLength(Vec3d a);

// Row-major 3x3 product C = A B; C must not alias A or B.
void matrixProduct3(const double a[9], const double b[9], double c[9]);

} // namespace polyfold
