#include "smoothing/FaceNormalAveraging.h"
#include "smoothing/MedianFaceNormals.h"
#include "smoothing/VertexMeetFaces.h"
#include "tests/smoothing/SmoothingFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

// Unit normal at angle theta from +z, turned by phi about z.
Vec3f tilted(double theta, double phi = 0.0)
{
    return static_cast<Vec3f>(Vec3d{std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)});
}

void expectNormal(Vec3f got, Vec3d want, double tol = 1e-6)
{
    expectNear(static_cast<Vec3d>(got), normalized(want), tol);
}

// The flat regular hexagon fan (face i = (0, 1 + i, 1 + (i + 1) % 6), all of
// area sqrt(3)/4): face 0 has edge neighbours 5 and 1 and vertex-meet faces
// 2, 3, 4. Face 0 keeps +z; the others get the given angles from +z, each
// turned about z by its own amount so that no two coincide.
TriangleMesh fanWithNormals(const double (&angle)[6])
{
    TriangleMesh mesh = makeHexagonFan();
    for (int f = 0; f < 6; ++f) mesh.faceNormals[f] = tilted(angle[f], 0.9 * f);
    return mesh;
}

constexpr double fanAngles[6] = {0.0, 0.3, 0.2, 0.4, 0.5, 0.6};

struct WeightCase {
    std::string name;
    NormalWeighting weighting;
    float meetAtVertex;
    // Weights of faces 1..5 (face 0 takes no part), up to the common area.
    double w1, w2, w3, w4, w5;
};

// Centroid distances from face 0: faces 1 and 5 at sqrt(3)/3, faces 2 and 4
// at 1, face 3 at 2 sqrt(3)/3; so Curvature multiplies d^2 by 3, 1 and 3/4.
const WeightCase weightCases[] = {
    {"ExpAngleEdgesOnly", {1.0f, WeightFunction::Exponential, NormalDifference::Angle}, 0.0f,
     std::exp(-0.09), 0, 0, 0, std::exp(-0.36)},
    {"ExpAngleHalfMeet", {1.0f, WeightFunction::Exponential, NormalDifference::Angle}, 0.5f,
     std::exp(-0.09), 0.5 * std::exp(-0.04), 0.5 * std::exp(-0.16), 0.5 * std::exp(-0.25), std::exp(-0.36)},
    {"SimilarAngleHalfMeet", {2.0f, WeightFunction::Similar, NormalDifference::Angle}, 0.5f,
     1 / (2 * 0.09 + 1), 0.5 / (2 * 0.04 + 1), 0.5 / (2 * 0.16 + 1), 0.5 / (2 * 0.25 + 1), 1 / (2 * 0.36 + 1)},
    {"ExpCurvatureEdgesOnly", {1.0f, WeightFunction::Exponential, NormalDifference::Curvature}, 0.0f,
     std::exp(-0.27), 0, 0, 0, std::exp(-1.08)},
    {"ExpCurvatureFullMeet", {1.0f, WeightFunction::Exponential, NormalDifference::Curvature}, 1.0f,
     std::exp(-0.27), std::exp(-0.04), std::exp(-0.16 * 0.75), std::exp(-0.25), std::exp(-1.08)},
};

class WeightedAverage : public ::testing::TestWithParam<WeightCase> {};

TEST_P(WeightedAverage, FaceTakesTheWeightedMeanOfItsNeighbours)
{
    const WeightCase& c = GetParam();
    TriangleMesh mesh = fanWithNormals(fanAngles);
    const Vec3fArray n = mesh.faceNormals;
    if (c.meetAtVertex == 0.0f)
        averageFaceNormals(mesh, c.weighting);
    else
        averageFaceNormalsWithVertexMeet(mesh, c.weighting, c.meetAtVertex);
    const Vec3d want = static_cast<Vec3d>(n[1]) * c.w1 + static_cast<Vec3d>(n[2]) * c.w2 +
                       static_cast<Vec3d>(n[3]) * c.w3 + static_cast<Vec3d>(n[4]) * c.w4 +
                       static_cast<Vec3d>(n[5]) * c.w5;
    expectNormal(mesh.faceNormals[0], want);
}

INSTANTIATE_TEST_SUITE_P(Cases, WeightedAverage, ::testing::ValuesIn(weightCases),
                         [](const auto& info) { return info.param.name; });

TEST(FaceNormalAveraging, LargerThresholdFavoursTheCloserNormal)
{
    TriangleMesh soft = fanWithNormals(fanAngles);
    TriangleMesh sharp = soft;
    const Vec3f closer = soft.faceNormals[1];  // 0.3 rad from face 0; face 5 is at 0.6
    averageFaceNormals(soft, {0.5f, WeightFunction::Exponential, NormalDifference::Angle});
    averageFaceNormals(sharp, {50.0f, WeightFunction::Exponential, NormalDifference::Angle});
    EXPECT_GT(normalAngle(soft.faceNormals[0], closer), 0.1);
    EXPECT_LT(normalAngle(sharp.faceNormals[0], closer), 0.01);
}

TEST(FaceNormalAveraging, FlatRegionKeepsEveryNormal)
{
    for (int mode = 0; mode < 4; ++mode) {
        TriangleMesh mesh = makeGrid(6, 5, 0.5);
        const Vec3fArray before = mesh.faceNormals;
        const NormalWeighting weighting{1.0f, WeightFunction::Exponential,
                                        mode % 2 ? NormalDifference::Angle : NormalDifference::Curvature};
        if (mode < 2)
            averageFaceNormals(mesh, weighting);
        else
            averageFaceNormalsWithVertexMeet(mesh, weighting, 0.5f);
        EXPECT_EQ(mesh.faceNormals, before) << "mode " << mode;
        medianFaceNormals(mesh, {mode % 2 == 0, weighting.difference});
        EXPECT_EQ(mesh.faceNormals, before) << "median, mode " << mode;
    }
}

TEST(FaceNormalAveraging, FaceWithoutUsableNeighboursKeepsItsNormal)
{
    TriangleMesh single = makeSingleTriangle();
    single.faceNormals[0] = tilted(0.4);
    const Vec3f lone = single.faceNormals[0];
    averageFaceNormalsWithVertexMeet(single, {}, 0.5f);
    medianFaceNormals(single, {});
    EXPECT_EQ(single.faceNormals[0], lone);

    // Every weight underflows to zero.
    TriangleMesh mesh = fanWithNormals(fanAngles);
    const Vec3f kept = mesh.faceNormals[0];
    averageFaceNormals(mesh, {1e30f, WeightFunction::Exponential, NormalDifference::Angle});
    EXPECT_EQ(mesh.faceNormals[0], kept);
}

// Face 0 = (0, 1, 2); face 1 = (1, 0, 3) with vertex 3 on vertex 2, so its
// centroid is face 0's; face 2 = (2, 1, 4) across edge 1-2.
TriangleMesh coincidentCentroids()
{
    TriangleMesh mesh = meshFrom({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}, {1, 1, 0}},
                                 {{0, 1, 2}, {1, 0, 3}, {2, 1, 4}});
    mesh.faceNormals = {{0, 0, 1}, {0, 0, 1}, {1, 0, 0}};
    return mesh;
}

TEST(FaceNormalAveraging, NeighbourAtTheSameCentroidIsSkipped)
{
    const NormalWeighting curvature{1.0f, WeightFunction::Exponential, NormalDifference::Curvature};
    const NormalWeighting angle{1.0f, WeightFunction::Exponential, NormalDifference::Angle};
    TriangleMesh plain = coincidentCentroids();
    ASSERT_EQ(plain.faceNeighbours[0][0], 1);
    ASSERT_EQ(plain.faceNeighbours[0][1], 2);
    averageFaceNormals(plain, curvature);
    EXPECT_EQ(plain.faceNormals[0], (Vec3f{1, 0, 0}));

    TriangleMesh meet = coincidentCentroids();
    averageFaceNormalsWithVertexMeet(meet, angle, 0.5f);
    EXPECT_EQ(meet.faceNormals[0], (Vec3f{1, 0, 0}));

    // With Angle and edge neighbours only, the coincident face counts.
    TriangleMesh counted = coincidentCentroids();
    averageFaceNormals(counted, angle);
    expectNormal(counted.faceNormals[0], Vec3d{std::exp(-std::pow(std::acos(0.0), 2)), 0, 1});
}

TEST(FaceNormalAveraging, EntriesOutsideTheFaceRangeAreSkipped)
{
    TriangleMesh clean = fanWithNormals(fanAngles);
    buildVertexMeetFaces(clean);
    TriangleMesh dirty = clean;
    std::vector<int> list(clean.vertexMeetFaces[0].begin(), clean.vertexMeetFaces[0].end());
    list.insert(list.begin(), -4);
    list.push_back(6);
    list.push_back(1000);
    dirty.vertexMeetFaces.assign(0, list);
    const NormalWeighting weighting{1.0f, WeightFunction::Exponential, NormalDifference::Angle};
    averageFaceNormalsWithVertexMeet(clean, weighting, 0.5f);
    averageFaceNormalsWithVertexMeet(dirty, weighting, 0.5f);
    EXPECT_EQ(dirty.faceNormals[0], clean.faceNormals[0]);
    TriangleMesh median = dirty;
    medianFaceNormals(median, {});
    EXPECT_TRUE(isFinite(median.faceNormals[0]));
}

// ---- median ------------------------------------------------------------

TEST(MedianFaceNormals, FifteenCandidatesOfAWeightedInteriorFaceTakeTheEighth)
{
    TriangleMesh mesh = makeTorus(3.0, 1.0, 12, 8);
    buildVertexMeetFaces(mesh);
    const int f = 40;
    for (Vec3f& n : mesh.faceNormals) n = tilted(1.5);
    mesh.faceNormals[f] = tilted(0.0);
    // Edge neighbours at 0.9, 0.95, 1.3; the nine corner faces spread around.
    const double edgeAngles[3] = {0.9, 0.95, 1.3};
    const double meetAngles[9] = {0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 1.0, 1.1};
    for (int k = 0; k < 3; ++k) mesh.faceNormals[mesh.faceNeighbours[f][k]] = tilted(edgeAngles[k], k);
    ASSERT_EQ(mesh.vertexMeetFaces.count(f), 9);
    for (int k = 0; k < 9; ++k) mesh.faceNormals[mesh.vertexMeetFaces[f][k]] = tilted(meetAngles[k], k);
    TriangleMesh unweighted = mesh;

    // 15 candidates, 8th smallest: 0.2 ... 0.8, then 0.9 (twice).
    medianFaceNormals(mesh, {true, NormalDifference::Curvature});
    EXPECT_NEAR(normalAngle(mesh.faceNormals[f], tilted(0.0)), 0.9, 1e-6);
    EXPECT_EQ(mesh.faceNormals[f], tilted(0.9, 0));
    // 12 candidates, 6th smallest: 0.7.
    medianFaceNormals(unweighted, {false, NormalDifference::Curvature});
    EXPECT_EQ(unweighted.faceNormals[f], tilted(0.7, 5));
}

TEST(MedianFaceNormals, AngleDividesByTheCentroidDistanceAndCurvatureDoesNot)
{
    // Five candidates (edge faces 5 and 1, corner faces 2, 3, 4), third wins.
    // Angles: 1: 0.3, 2: 0.4, 3: 0.5, 4: 0.35, 5: 0.5. Divided by the centroid
    // distances (sqrt(3)/3, 1, 2 sqrt(3)/3, 1, sqrt(3)/3): 0.52, 0.4, 0.433,
    // 0.35, 0.866.
    const double angles[6] = {0.0, 0.3, 0.4, 0.5, 0.35, 0.5};
    TriangleMesh byAngle = fanWithNormals(angles);
    TriangleMesh byCurvature = byAngle;
    const Vec3fArray n = byAngle.faceNormals;
    medianFaceNormals(byAngle, {false, NormalDifference::Angle});
    EXPECT_EQ(byAngle.faceNormals[0], n[3]);
    medianFaceNormals(byCurvature, {false, NormalDifference::Curvature});
    EXPECT_EQ(byCurvature.faceNormals[0], n[2]);
}

TEST(MedianFaceNormals, EqualValuesKeepTheCandidateOrder)
{
    const double angles[6] = {0.0, 0.3, 0.3, 0.3, 0.3, 0.3};
    TriangleMesh mesh = fanWithNormals(angles);
    buildVertexMeetFaces(mesh);
    const Vec3fArray n = mesh.faceNormals;
    // Candidates 5, 1, then the corner list: the third is the list's first.
    const int third = mesh.vertexMeetFaces[0][0];
    medianFaceNormals(mesh, {false, NormalDifference::Curvature});
    EXPECT_EQ(mesh.faceNormals[0], n[third]);
    // Weighted: 5, 5, 1, 1, corner list; m = 7, the fourth is face 1.
    TriangleMesh weighted = fanWithNormals(angles);
    medianFaceNormals(weighted, {true, NormalDifference::Curvature});
    EXPECT_EQ(weighted.faceNormals[0], n[1]);
}

TEST(MedianFaceNormals, RecomputesTheCentroids)
{
    TriangleMesh mesh = makeHexagonFan();
    mesh.faceCentroids.clear();
    medianFaceNormals(mesh, {});
    ASSERT_EQ(static_cast<int>(mesh.faceCentroids.size()), mesh.faceCount);
    expectNear(static_cast<Vec3d>(mesh.faceCentroids[0]), mesh.faceCentroid(0), 1e-6);
}

} // namespace

namespace {

// The selection sort as written out: the k smallest values swapped to the
// front one by one.
int plainSelection(std::vector<polyfold::MedianCandidate> c)
{
    const std::size_t k = (c.size() + 1) / 2;
    for (std::size_t i = 0; i < k; ++i) {
        std::size_t smallest = i;
        for (std::size_t j = i + 1; j < c.size(); ++j)
            if (c[j].value < c[smallest].value) smallest = j;
        std::swap(c[i], c[smallest]);
    }
    return c[k - 1].face;
}

} // namespace

// High-valence faces take the tree path; ties between equal values must
// resolve exactly as the written-out selection resolves them.
TEST(MedianCandidate, LongListsPickTheFaceThePlainSelectionPicks)
{
    std::mt19937 random(5);
    for (int size : {65, 66, 100, 257, 1001}) {
        for (int levels : {2, 5, 1000}) {
            std::vector<polyfold::MedianCandidate> list;
            for (int i = 0; i < size; ++i)
                list.push_back({static_cast<double>(random() % levels), i});
            std::vector<polyfold::MedianCandidate> copy = list;
            EXPECT_EQ(polyfold::medianCandidate(copy), plainSelection(list)) << size << " " << levels;
        }
    }
}
