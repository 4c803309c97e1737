/*
 * Holds the table of operations the tool can time, each with a name, a description and a function
 * that changes a mesh in place. Feature macros decide which libraries are included and which
 * entries exist, so the table's length depends on the build. Smoothing and subdivision entries go
 * through small helpers that attach a short-lived worker object to the mesh, and lookups return
 * pointers or a view into the table itself.
 */
#include "bench/tool/Operations.h"

#ifdef POLYFOLD_BENCH_HAS_CURVATURE
#include "curvature/Curvature.h"
#endif
#ifdef POLYFOLD_BENCH_HAS_SMOOTHING
#include "smoothing/Smoother.h"
#endif
#ifdef POLYFOLD_BENCH_HAS_SUBDIVISION
#include "subdivision/Subdivider.h"
#endif
#ifdef POLYFOLD_BENCH_HAS_SIMPLIFY
#include "simplify/Decimator.h"
#endif

namespace polyfold::bench {

namespace {

#ifdef POLYFOLD_BENCH_HAS_SMOOTHING
// The descriptions in the table spell these values out as text, so a change to any of these
// constants needs the same change there.
constexpr int flowIterations = 20;
constexpr float flowStep = 0.5f;
// The cotangent flow's step is an area-scaled time: 0.5 diverges on a mesh
// normalised to a 20-unit box, 1e-3 stays stable on the benchmark meshes.
constexpr float curvatureFlowStep = 1e-3f;
constexpr float taubinLambda = 0.5f;
constexpr float taubinK = 0.1f;
constexpr float implicitStep = 0.5f;

// Flow is any callable taking a Smoother&. The Smoother lives only for this call and works through
// a pointer to the caller's mesh, so the result is in mesh on return, and creating the Smoother is
// part of the operation's cost.
template <typename Flow>
void smooth(TriangleMesh& mesh, Flow flow)
{
    Smoother smoother;
    smoother.setMesh(&mesh);
    flow(smoother);
}
#endif

#ifdef POLYFOLD_BENCH_HAS_SUBDIVISION
// Takes the scheme as a member pointer, so the four subdivision entries share one body. Each run
// refines the mesh it is given, so running it twice on the same mesh would refine two levels.
void subdivide(TriangleMesh& mesh, void (Subdivider::*scheme)())
{
    Subdivider subdivider;
    subdivider.setMesh(&mesh);
    (subdivider.*scheme)();
}
#endif

// The lambdas capture nothing, which lets them sit in a constexpr table; the constants they use
// are at namespace scope and need no capture. Entries without a macro around them, such as
// normals, are present in every build.
constexpr Operation table[] = {
    {"normals", "computeVertexNormals",
     [](TriangleMesh& m, const OperationSettings&) { m.computeVertexNormals(); }},
#ifdef POLYFOLD_BENCH_HAS_CURVATURE
    {"curvature", "computeCurvature (principal curvatures and directions)",
     [](TriangleMesh& m, const OperationSettings&) { computeCurvature(m); }},
#endif
#ifdef POLYFOLD_BENCH_HAS_SMOOTHING
    {"laplacian", "laplacianFlow, 20 iterations, step 0.5",
     [](TriangleMesh& m, const OperationSettings&) {
         smooth(m, [](Smoother& s) { s.laplacianFlow(flowIterations, flowStep); });
     }},
    {"laplacian-1", "laplacianFlow, one iteration, step 0.5",
     [](TriangleMesh& m, const OperationSettings&) { smooth(m, [](Smoother& s) { s.laplacianFlow(1, flowStep); }); }},
    {"mean-curvature", "meanCurvatureFlow, 20 iterations, step 0.001",
     [](TriangleMesh& m, const OperationSettings&) {
         // Uses the smaller curvatureFlowStep; the other explicit flows here take flowStep, 500
         // times larger.
         smooth(m, [](Smoother& s) { s.meanCurvatureFlow(flowIterations, curvatureFlowStep); });
     }},
    {"modified-mean-curvature", "modifiedMeanCurvatureFlow, 20 iterations, step 0.5",
     [](TriangleMesh& m, const OperationSettings&) {
         smooth(m, [](Smoother& s) { s.modifiedMeanCurvatureFlow(flowIterations, flowStep); });
     }},
    {"bilaplacian", "bilaplacianFlow, 20 iterations, step 0.5",
     [](TriangleMesh& m, const OperationSettings&) {
         smooth(m, [](Smoother& s) { s.bilaplacianFlow(flowIterations, flowStep); });
     }},
    {"taubin-uniform", "taubinSmoothing, 20 pass pairs, lambda 0.5, k 0.1, uniform weights",
     [](TriangleMesh& m, const OperationSettings&) {
         // The three taubin entries differ only in the weight, so their timings compare the cost
         // of the weights directly.
         smooth(m, [](Smoother& s) { s.taubinSmoothing(flowIterations, taubinLambda, taubinK, TaubinWeight::Uniform); });
     }},
    {"taubin-inverse-distance", "taubinSmoothing, 20 pass pairs, lambda 0.5, k 0.1, weights 1/d",
     [](TriangleMesh& m, const OperationSettings&) {
         smooth(m, [](Smoother& s) {
             s.taubinSmoothing(flowIterations, taubinLambda, taubinK, TaubinWeight::InverseDistance);
         });
     }},
    {"taubin-cotangent", "taubinSmoothing, 20 pass pairs, lambda 0.5, k 0.1, cotangent weights",
     [](TriangleMesh& m, const OperationSettings&) {
         smooth(m, [](Smoother& s) { s.taubinSmoothing(flowIterations, taubinLambda, taubinK, TaubinWeight::Cotangent); });
     }},
    {"implicit-laplacian", "implicitLaplacianFlow, one step of 0.5",
     [](TriangleMesh& m, const OperationSettings&) {
         // A single step, with no iteration count, so this time isn't comparable per iteration
         // with the 20-iteration entries without dividing those by 20.
         smooth(m, [](Smoother& s) { s.implicitLaplacianFlow(implicitStep); });
     }},
    {"implicit-mean-curvature", "implicitMeanCurvatureFlow, one step of 0.5",
     [](TriangleMesh& m, const OperationSettings&) {
         smooth(m, [](Smoother& s) { s.implicitMeanCurvatureFlow(implicitStep); });
     }},
#endif
#ifdef POLYFOLD_BENCH_HAS_SUBDIVISION
    {"loop", "Subdivider::subdivideLoop, one level",
     [](TriangleMesh& m, const OperationSettings&) { subdivide(m, &Subdivider::subdivideLoop); }},
    {"butterfly", "Subdivider::subdivideButterfly, one level",
     [](TriangleMesh& m, const OperationSettings&) { subdivide(m, &Subdivider::subdivideButterfly); }},
    {"linear", "Subdivider::subdivideLinear, one level",
     [](TriangleMesh& m, const OperationSettings&) { subdivide(m, &Subdivider::subdivideLinear); }},
    {"normal-averaging", "Subdivider::subdivideNormalAveraging, one level",
     [](TriangleMesh& m, const OperationSettings&) { subdivide(m, &Subdivider::subdivideNormalAveraging); }},
#endif
#ifdef POLYFOLD_BENCH_HAS_SIMPLIFY
    {"decimate",
     "Decimator::decimate(rate) then compactFrom; rate = fraction of the used vertices removed (0.9 keeps 10%)",
     [](TriangleMesh& m, const OperationSettings& settings) {
         // The one entry that reads its settings. At rate 0.9, a mesh of 1,000 used vertices is
         // asked to lose 900 and keep 100.
         Decimator decimator;
         decimator.setMesh(&m);
         decimator.decimate(settings.rate);
         // compactFrom reads m while filling its target, so the result is built in a second mesh
         // and then moved back. Compaction is therefore part of the measured operation, and the
         // caller gets the compacted mesh.
         TriangleMesh compacted;
         compacted.compactFrom(m);
         m = std::move(compacted);
     }},
#endif
};

} // namespace

// The view stays valid for the whole run, because the table has static storage.
std::span<const Operation> operations() { return table; }

// Matches the full name exactly, so "laplacian" never finds "laplacian-1". Returns null for an
// unknown name and for an operation whose library isn't in this build; "all" and comma-joined
// lists aren't names in the table, so they must be expanded before the lookup.
const Operation* findOperation(std::string_view name)
{
    for (const Operation& op : table)
        if (op.name == name) return &op;
    return nullptr;
}

} // namespace polyfold::bench
