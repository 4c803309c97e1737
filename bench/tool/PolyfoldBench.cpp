// polyfold-bench: times one operation on one mesh in-process and prints one
// machine-readable line of key=value fields, for the side-by-side comparison
// with other geometry tools in bench/peers.
#include "bench/simplify/SurfaceDistance.h"
#include "bench/tool/BenchOptions.h"
#include "bench/tool/MeshInput.h"
#include "bench/tool/Operations.h"
#include "bench/tool/Timing.h"
#include "mesh/Parallel.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>

using namespace polyfold;
using namespace polyfold::bench;

namespace {

void listOperations()
{
    for (const Operation& op : operations()) std::cout << op.name << '\t' << op.what << '\n';
}

std::string distanceFields(const SurfaceDistance& d)
{
    std::ostringstream s;
    s << "rms=" << d.rms << " max=" << d.max;
    return s.str();
}

std::string runOperation(const BenchOptions& o)
{
    const Operation* op = findOperation(o.op);
    if (!op) throw std::invalid_argument("unknown operation " + o.op + " (see --list)");
    const TriangleMesh input = loadBenchMesh(o.mesh);
    const OperationSettings settings{o.rate};
    TriangleMesh result;
    const Timing t = timeOperation(input, o.repeat, [&](TriangleMesh& m) { op->run(m, settings); }, result);

    std::ostringstream line;
    line << "op=" << op->name << " mesh=" << o.mesh << " vertices=" << input.countUsedVertices()
         << " faces=" << input.countLiveFaces() << " threads=" << threadCount() << " repeat=" << o.repeat
         << " median_ms=" << t.medianMs
         << " min_ms=" << t.minMs;
    if (op->name == "decimate") {
        // Distances in file units: both meshes share the input's normalisation.
        result.buildConnectivity();
        SurfaceDistance d = symmetricDistance(input, result);
        d.rms *= input.fileScale;
        d.max *= input.fileScale;
        line << " rate=" << o.rate << ' ' << distanceFields(d);
    }
    line << " out_vertices=" << result.countUsedVertices() << " out_faces=" << result.countLiveFaces();
    if (!o.save.empty()) saveInFileCoordinates(std::move(result), o.save);
    return line.str();
}

std::string measureDistance(const BenchOptions& o)
{
    return distanceFields(symmetricDistance(loadInFileCoordinates(o.first), loadInFileCoordinates(o.second)));
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const BenchOptions o = parseOptions(argc, argv);
        std::string line;
        switch (o.mode) {
        case BenchMode::List: listOperations(); return 0;
        case BenchMode::Export: saveInFileCoordinates(loadBenchMesh(o.mesh), o.exportTo); return 0;
        case BenchMode::Distance: line = measureDistance(o); break;
        case BenchMode::Run: line = runOperation(o); break;
        }
        if (o.out.empty()) {
            std::cout << line << std::endl;
        } else {
            std::ofstream(o.out) << line << '\n';
        }
        return 0;
    } catch (const std::invalid_argument& e) {
        std::cerr << "polyfold-bench: " << e.what() << '\n' << usageText;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "polyfold-bench: " << e.what() << '\n';
        return 1;
    }
}
