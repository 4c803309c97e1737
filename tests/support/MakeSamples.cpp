// polyfold-make-samples [FOLDER]: writes the bundled sample meshes (generated
// by the project itself, see samples/README.md) as ply2 files through
// MeshFileIO, into FOLDER or the source tree's samples/ folder.
#include "io/MeshFileIO.h"
#include "tests/support/MeshGenerators.h"
#include "tests/support/TestData.h"

#include <cstdio>
#include <functional>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

// One row of the table: `file` is joined to the output folder, `description` is only printed, and
// `make` runs when main reaches the row.
struct Sample {
    const char* file;
    const char* description;
    std::function<TriangleMesh()> make;
};

const Sample kSamples[] = {
    {"icosphere.ply2", "unit icosphere, 3 refinements (closed, 1280 faces)", [] { return makeIcosphere(1.0, 3); }},
    {"torus.ply2", "torus R = 2, r = 0.5, 48 x 24 (closed, genus 1, 2304 faces)",
     [] { return makeTorus(2.0, 0.5, 48, 24); }},
    {"grid.ply2", "flat 20 x 20 grid, spacing 0.1 (open, one boundary loop, 800 faces)",
     [] { return makeGrid(20, 20, 0.1); }},
    {"block.ply2", "cube of side 2, 10 x 10 squares per side (closed, sharp edges, 1200 faces)",
     [] { return makeBlock(2.0, 10); }},
    {"noisy-icosphere.ply2", "the icosphere moved along its normals by up to 0.02 (seed 1)", [] {
         // The same shape as icosphere.ply2, so the two samples have equal faces and differ only
         // in vertex positions.
         TriangleMesh m = makeIcosphere(1.0, 3);
         addDeterministicNoise(m, 0.02, 1);
         return m;
     }},
    {"turned-part.ply2", "a turned part: ball, waisted neck, ledge, fillet, cylinder, cone, base (closed, creases)",
     [] { return makeTurnedPart(48, 0.1); }},
};

} // namespace

// Returns 2 after printing the usage text, also for --help, 1 when an exception ends the run, and
// 0 otherwise. Any other single argument is taken as the folder.
int main(int argc, char** argv)
{
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
        std::fprintf(stderr, "usage: polyfold-make-samples [FOLDER]\n");
        return 2;
    }
    const std::filesystem::path folder = argc == 2 ? std::filesystem::path(argv[1]) : samplesDir();
    try {
        // Creates missing parent folders too, and accepts a folder that already exists.
        std::filesystem::create_directories(folder);
        // Samples are written one by one, so a failure ends the loop but leaves the earlier files
        // in place.
        for (const Sample& s : kSamples) {
            const TriangleMesh mesh = s.make();
            MeshFileIO io;
            io.setFile(folder / s.file);
            io.write(mesh);
            std::printf("%s: %s\n", (folder / s.file).c_str(), s.description);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "polyfold-make-samples: %s\n", e.what());
        return 1;
    }
    return 0;
}
