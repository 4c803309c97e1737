// Strong and weak curvature thresholds for feature marks, hysteresis style
// (Canny 1986), with the histogram variant picking them at quantiles.
#include "features/MarkThresholds.h"

#include "mesh/ParallelChunks.h"
#include "mesh/RankSelect.h"

#include <algorithm>
#include <array>
#include <limits>

namespace polyfold {

namespace {

bool marksMatch(const TriangleMesh& mesh)
{
    const std::size_t n = static_cast<std::size_t>(mesh.vertexCount);
    return mesh.ridgeMark.size() == n && mesh.ravineMark.size() == n &&
           mesh.maxCurvature.size() == n && mesh.minCurvature.size() == n;
}

// The values of one sign, as floats, in index order, gathered on every core.
std::vector<float> valuesOfSign(std::span<const double> values, bool positive)
{
    const Chunking chunks = chunksFor(values.size());
    std::vector<std::vector<float>> parts(chunks.count);
    parallelForChunks(chunks, [&](std::size_t c, std::size_t begin, std::size_t end) {
        std::vector<float> mine;  // moved to its slot at the end: no thread writes beside another
        for (std::size_t i = begin; i < end; ++i)
            if (positive ? values[i] > 0.0 : values[i] < 0.0) mine.push_back(static_cast<float>(values[i]));
        parts[c] = std::move(mine);
    });
    std::vector<float> out;
    joinInOrder(parts, out);
    return out;
}

// The elements at the truncated positions `fractions` of the way through
// the ascending order of `values`, which must not be empty.
std::array<float, 2> quantiles(const std::vector<float>& values, std::array<float, 2> fractions)
{
    const int last = static_cast<int>(values.size()) - 1;
    std::size_t ranks[2];
    for (int k = 0; k < 2; ++k)
        ranks[k] = static_cast<std::size_t>(std::clamp(static_cast<int>(static_cast<float>(last) * fractions[k]), 0, last));
    std::array<float, 2> out;
    valuesAtRanks(values, ranks, out);
    return out;
}

} // namespace

void thresholdMarksConstant(TriangleMesh& mesh, float threshold)
{
    if (!marksMatch(mesh)) return;
    parallelFor(static_cast<std::size_t>(mesh.vertexCount), [&](std::size_t v) {
        if (!(mesh.maxCurvature[v] > threshold)) mesh.ridgeMark[v] = 0;
        if (!(mesh.minCurvature[v] < -threshold)) mesh.ravineMark[v] = 0;
    });
}

WeakThresholds thresholdMarksByHistogram(TriangleMesh& mesh, const HistogramFractions& fractions)
{
    constexpr float infinity = std::numeric_limits<float>::infinity();
    if (!marksMatch(mesh)) return {};
    const std::vector<float> positive = valuesOfSign(mesh.maxCurvature, true);
    const std::vector<float> negative = valuesOfSign(mesh.minCurvature, false);
    // Strong, then weak, per sign.
    const std::array<float, 2> ridge =
        positive.empty() ? std::array<float, 2>{infinity, infinity} : quantiles(positive, {fractions.strong, fractions.weak});
    const std::array<float, 2> ravine = negative.empty() ? std::array<float, 2>{-infinity, -infinity}
                                                         : quantiles(negative, {1.0f - fractions.strong, 1.0f - fractions.weak});
    const WeakThresholds weak{ridge[1], ravine[1]};

    if (mesh.vertexKind.size() != mesh.ridgeMark.size()) return weak;
    parallelFor(static_cast<std::size_t>(mesh.vertexCount), [&](std::size_t v) {
        if (mesh.vertexKind[v] != VertexKind::Interior) return;
        if (!(mesh.maxCurvature[v] > ridge[0])) mesh.ridgeMark[v] = 0;
        if (!(mesh.minCurvature[v] < ravine[0])) mesh.ravineMark[v] = 0;
    });
    return weak;
}

WeakThresholds applyThresholdRule(TriangleMesh& mesh, const ThresholdOptions& options)
{
    switch (options.rule) {
    case ThresholdRule::None:
        // Threshold 0 still clears ridge marks without positive maxCurvature and ravine marks
        // without negative minCurvature.
        thresholdMarksConstant(mesh, 0.0f);
        return {0.0, 0.0};
    case ThresholdRule::Constant:
        thresholdMarksConstant(mesh, options.constant);
        return {options.constant, options.constant};
    case ThresholdRule::Histogram:
        break;
    }
    return thresholdMarksByHistogram(mesh, options.fractions);
}

} // namespace polyfold
