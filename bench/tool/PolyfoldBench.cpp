// polyfold-bench: times one operation on one mesh in-process and prints one
// machine-readable line of key=value fields, for the side-by-side comparison
// with other geometry tools in bench/peers.
#include "bench/simplify/SurfaceDistance.h"
#include "bench/tool/BenchOptions.h"
#include "bench/tool/MemoryFloor.h"
#include "bench/tool/MeshInput.h"
#include "bench/tool/Operations.h"
#include "bench/tool/Timing.h"
#include "mesh/Parallel.h"
#include "mesh/ProcessMemory.h"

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

// Resolves names in the order given, so a repeated name is selected twice. An empty string yields
// no operations, because getline finds nothing to read. An unknown name ends the run before
// anything is timed.
std::vector<const Operation*> selectedOperations(const std::string& names)
{
    std::vector<const Operation*> selected;
    if (names == "all") {
        for (const Operation& op : operations()) selected.push_back(&op);
        return selected;
    }
    std::istringstream list(names);
    for (std::string name; std::getline(list, name, ',');) {
        const Operation* op = findOperation(name);
        if (!op) throw std::invalid_argument("unknown operation " + name + " (see --list)");
        selected.push_back(op);
    }
    return selected;
}

// One line per operation, in the order given.
std::string runOperations(const BenchOptions& o)
{
    const TriangleMesh input = loadBenchMesh(o.mesh);
    const OperationSettings settings{o.rate};
    std::ostringstream lines;
    for (const Operation* op : selectedOperations(o.op)) {
        TriangleMesh result;
        // input stays const through the loop, so each operation starts from the same mesh whatever
        // ran before it.
        const Timing t = timeOperation(input, o.repeat, [&](TriangleMesh& m) { op->run(m, settings); }, result);
        lines << "op=" << op->name << " mesh=" << o.mesh << " vertices=" << input.countUsedVertices()
              << " faces=" << input.countLiveFaces() << " threads=" << threadCount() << " repeat=" << o.repeat
              << " wall_ms=" << t.median.wallMs << " cpu_ms=" << t.median.cpuMs << " min_wall_ms=" << t.minWallMs
              << " minor_faults=" << t.median.minorFaults;
        if (op->name == "decimate") lines << " rate=" << o.rate;
        // The out_ fields describe the mesh the operation left, while vertices and faces above
        // describe the input.
        lines << " out_vertices=" << result.countUsedVertices() << " out_faces=" << result.countLiveFaces() << '\n';
        // Has to follow the counts above, since result is moved from here. Only decimate writes
        // its mesh; save has no effect on other operations.
        if (op->name == "decimate" && !o.save.empty()) saveInFileCoordinates(std::move(result), o.save);
    }
    std::string text = lines.str();
    // Each operation ended its line with a newline; the last is dropped because main adds one. The
    // test covers an empty selection, where pop_back on an empty string would be undefined.
    if (!text.empty()) text.pop_back();
    return text;
}

std::string measureFloor(const BenchOptions& o)
{
    const TriangleMesh mesh = loadBenchMesh(o.mesh);
    const MemoryFloor floor = laplacianFloor(mesh);
    std::ostringstream line;
    line << "op=memory-floor mesh=" << o.mesh << " vertices=" << mesh.countUsedVertices()
         << " faces=" << mesh.countLiveFaces() << " threads=" << threadCount() << " bandwidth_gbs=" << floor.gigabytesPerSecond
         << " laplacian_bytes=" << floor.bytesPerIteration << " floor_ms=" << floor.milliseconds;
    return line.str();
}

std::string measureDistance(const BenchOptions& o)
{
    // Neither file is normalised, so a shift or scale between the two counts as distance.
    return distanceFields(symmetricDistance(loadInFileCoordinates(o.first), loadInFileCoordinates(o.second)));
}

} // namespace

// Parses the options, runs one mode and reports through the exit code: 0 on success, 2 with the
// usage text for invalid arguments, 1 for other exceptions.
int main(int argc, char** argv)
{
    keepFreedMemoryForReuse();
    // The thread setting is read now, so that a warning about it comes first.
    threadCount();
    try {
        const BenchOptions o = parseOptions(argc, argv);
        std::string line;
        switch (o.mode) {
        // List and Export return from inside the switch, so they leave line unused and never write
        // to o.out.
        case BenchMode::List: listOperations(); return 0;
        case BenchMode::Export: {
            const TriangleMesh mesh = loadBenchMesh(o.mesh);
            saveInFileCoordinates(o.localityOrder ? renumberedInLocalityOrder(mesh) : mesh, o.exportTo);
            return 0;
        }
        case BenchMode::Floor: line = measureFloor(o); break;
        case BenchMode::Distance: line = measureDistance(o); break;
        case BenchMode::Run: line = runOperations(o); break;
        }
        if (o.out.empty()) {
            std::cout << line << std::endl;
        } else {
            std::ofstream(o.out) << line << '\n';
        }
        return 0;
    } catch (const std::invalid_argument& e) {
        // This handler has to precede the one for std::exception, a base class that would
        // otherwise take these errors too. It also receives the throws for an unknown operation
        // and for a "loop:" mesh without the subdivision library.
        std::cerr << "polyfold-bench: " << e.what() << '\n' << usageText;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "polyfold-bench: " << e.what() << '\n';
        return 1;
    }
}
