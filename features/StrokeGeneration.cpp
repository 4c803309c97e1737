// Area-weighted random seeds by inverse transform sampling of the running sums
// of the face areas (Turk 1992, "Re-tiling polygonal surfaces"), each traced
// along both principal directions.
#include "features/StrokeGeneration.h"

#include "curvature/Curvature.h"
#include "features/StrokeTracing.h"
#include "mesh/ClassicRandom.h"
#include "mesh/Parallel.h"

#include <algorithm>
#include <numeric>

namespace polyfold {

namespace {

const FieldLineOptions kStrokeLines{.length = 1.0f, .step = 0.01f};

// A seed's two strokes of up to 400 steps each cost about as much as this
// many elements of a loop over the vertices.
constexpr std::size_t strokeWeight = 512;

// Face indices by area ascending (deleted faces count as 0, ties by index)
// with the running float sums of their areas.
struct AreaTable {
    std::vector<int> faces;
    std::vector<float> runningSums;

    explicit AreaTable(const TriangleMesh& mesh)
    {
        std::vector<float> area(mesh.faceCount);
        parallelFor(area.size(), [&](std::size_t f) {
            area[f] = mesh.isLive(static_cast<int>(f)) ? static_cast<float>(mesh.faceArea(static_cast<int>(f))) : 0.0f;
        });
        faces.resize(mesh.faceCount);
        std::iota(faces.begin(), faces.end(), 0);
        std::stable_sort(faces.begin(), faces.end(), [&](int a, int b) { return area[a] < area[b]; });
        runningSums.resize(mesh.faceCount);
        float sum = 0.0f;
        for (int i = 0; i < mesh.faceCount; ++i) runningSums[i] = sum += area[faces[i]];
    }

    float total() const { return runningSums.empty() ? 0.0f : runningSums.back(); }

    // The first face, among all but the last, whose running sum exceeds r;
    // the last face when there is none. The sums never decrease, so a binary
    // search finds the same face as a scan.
    int faceAt(float r) const
    {
        const auto last = runningSums.end() - 1;
        return faces[std::upper_bound(runningSums.begin(), last, r) - runningSums.begin()];
    }
};

} // namespace

void generateStrokes(TriangleMesh& mesh, int seedCount)
{
    mesh.strokeSeeds = std::vector<StrokeSample>();
    mesh.maxStrokes = std::vector<std::vector<StrokeSample>>();
    mesh.minStrokes = std::vector<std::vector<StrokeSample>>();
    mesh.strokeCount = 0;
    mesh.markComputed(Attribute::Strokes);
    if (seedCount <= 0 || mesh.faceCount <= 0) return;

    const AreaTable table(mesh);
    const float total = table.total();
    if (!(total > 0.0f)) return;

    if (mesh.faceNormals.size() != static_cast<std::size_t>(mesh.faceCount)) mesh.computeFaceNormals();
    const auto vertexSlots = static_cast<std::size_t>(mesh.vertexCount);
    if (mesh.maxDirection.size() != vertexSlots || mesh.minDirection.size() != vertexSlots) computeCurvature(mesh);

    mesh.strokeSeeds.resize(seedCount);
    mesh.maxStrokes.resize(seedCount);
    mesh.minStrokes.resize(seedCount);
    mesh.strokeCount = seedCount;

    // The seeds follow one random sequence, so they are drawn in order; each
    // is then traced on its own, its strokes stored at its index.
    constexpr float randomRange = static_cast<float>(ClassicRandom::maxValue);
    ClassicRandom random(100);
    for (int k = 0; k < seedCount; ++k) {
        const float r = static_cast<float>(random.next()) * total / randomRange;
        const int face = table.faceAt(r);
        const double alpha = random.next() / static_cast<double>(ClassicRandom::maxValue);
        const double beta = random.next() * (1.0 - alpha) / ClassicRandom::maxValue;
        mesh.strokeSeeds[k] = {face, alpha, beta};
    }
    const FieldLineOptions options = kStrokeLines;
    const TriangleMesh& traced = mesh;
    parallelFor(static_cast<std::size_t>(seedCount), [&](std::size_t k) {
        mesh.maxStrokes[k] = traceFieldLine(traced, traced.strokeSeeds[k], traced.maxDirection, options);
        mesh.minStrokes[k] = traceFieldLine(traced, traced.strokeSeeds[k], traced.minDirection, options);
    }, strokeWeight);
}

std::uint64_t strokeBytesEstimate(int seedCount)
{
    const auto samplesPerLine = static_cast<std::uint64_t>(kStrokeLines.length / kStrokeLines.step) + 1;
    const std::uint64_t perSeed = sizeof(StrokeSample) * (1 + 2 * samplesPerLine) + 2 * sizeof(std::vector<StrokeSample>);
    return perSeed * static_cast<std::uint64_t>(seedCount > 0 ? seedCount : 0);
}

} // namespace polyfold
