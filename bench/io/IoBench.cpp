// Reading meshes: parsing speed (bytes per second) of ply2, ascii PLY and
// binary PLY for a generated ~1M-face UV sphere and for the shared
// dragon-870k.ply (when present); connectivity (faces per second); vertex
// normals against a plain loop over the face array; the whole read (parse,
// normalise, connectivity) plus normals; the formatting of a save in every
// written format and the save itself. On POLYFOLD_THREADS threads (default:
// every core).
// Run: build/<preset>/bench/io/polyfold-io-bench [--benchmark_filter=Parse]
#include "io/FileAccess.h"
#include "io/MeshFileIO.h"
#include "tests/support/MeshGenerators.h"
#include "tests/support/TestData.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

using namespace polyfold;

namespace {

// One mesh file to measure. It is reachable both by path and as bytes in memory, so that parsing
// can be timed with and without the file read.
struct InputFile {
    std::string label;
    std::filesystem::path path;
    std::string extension;
    std::string bytes;  // the file held in memory
};

// prepareInputs fills this list once. Registered benchmarks keep pointers to its elements, and
// parsed() uses those addresses as keys, so nothing may be added or removed after registration:
// growth would move the elements.
std::vector<InputFile>& inputs()
{
    static std::vector<InputFile> files;
    return files;
}

// The stream is binary so that the bytes match the file exactly. A file that cannot be opened
// gives an empty string, not an error.
std::string slurp(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// An ascii PLY of the mesh: the standard header, then the ply2 body layout.
void writeAsciiPly(const TriangleMesh& mesh, const std::filesystem::path& p)
{
    std::string body;
    encodeMesh(mesh, "ply2", body);
    // Skips the two count lines, since the PLY header below carries the counts. For a body
    // starting "8\n12\n" the newlines are at 1 and 4, so the copy starts at 5.
    const std::size_t afterCounts = body.find('\n', body.find('\n') + 1) + 1;
    std::FILE* f = std::fopen(p.c_str(), "wb");
    std::fprintf(f,
                 "ply\nformat ascii 1.0\nelement vertex %d\nproperty float x\nproperty float y\nproperty float z\n"
                 "element face %d\nproperty list uchar int vertex_indices\nend_header\n",
                 mesh.vertexCount, mesh.faceCount);
    std::fwrite(body.data() + afterCounts, 1, body.size() - afterCounts, f);
    std::fclose(f);
}

// Set by prepareInputs and removed at the end of main. The files must stay until the benchmarks
// have run, because parseFile and openMesh read them again on each iteration.
std::filesystem::path g_tempDir;

void prepareInputs()
{
    g_tempDir = std::filesystem::temp_directory_path() / ("polyfold-io-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(g_tempDir);
    // 2 x 707 x 707 = 999,698 faces, 499,851 vertices.
    const TriangleMesh sphere = testing::makeUVSphere(1.0, 708, 707);
    MeshFileIO io;
    io.setFile(g_tempDir / "sphere.ply2");
    io.write(sphere);
    io.setFile(g_tempDir / "sphere.ply");
    io.write(sphere);
    writeAsciiPly(sphere, g_tempDir / "sphere-ascii.ply");
    inputs().push_back({"sphere1M.ply2", g_tempDir / "sphere.ply2", "ply2", {}});
    inputs().push_back({"sphere1M-ascii.ply", g_tempDir / "sphere-ascii.ply", "ply", {}});
    inputs().push_back({"sphere1M-binary.ply", g_tempDir / "sphere.ply", "ply", {}});
    const std::filesystem::path dragon = testing::sharedMesh("dragon-870k.ply");
    if (!dragon.empty()) {
        // The shared file is an ascii PLY; its binary twin is what Save writes.
        TriangleMesh mesh = parseMeshFile(dragon, "ply");
        io.setFile(g_tempDir / "dragon-binary.ply");
        io.write(mesh);
        inputs().push_back({"dragon-870k.ply", dragon, "ply", {}});
        inputs().push_back({"dragon-870k-binary.ply", g_tempDir / "dragon-binary.ply", "ply", {}});
    } else {
        std::fprintf(stderr, "dragon-870k.ply not available: skipped\n");
    }
    for (InputFile& f : inputs()) f.bytes = slurp(f.path);
}

// Parsing alone, from bytes in memory.
void parseBytes(benchmark::State& state, const InputFile* f)
{
    int faces = 0;
    for (auto _ : state) {
        // The mesh is made and destroyed inside the loop, so the time includes allocating and
        // freeing its arrays.
        TriangleMesh m = parseMeshBytes(f->bytes, f->extension, f->path);
        faces = m.faceCount;
        // Makes the result count as used, so the compiler cannot drop the work that produced it.
        benchmark::DoNotOptimize(m.vertices.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(f->bytes.size()));
    state.counters["faces"] = faces;
}

// Parsing including reading the (cached) file.
void parseFile(benchmark::State& state, const InputFile* f)
{
    for (auto _ : state) {
        TriangleMesh m = parseMeshFile(f->path, f->extension);
        benchmark::DoNotOptimize(m.vertices.data());
    }
    // The size comes from the copy in memory, which prepareInputs read from this same path.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(f->bytes.size()));
}

// MeshFileIO::read (parse, normalise, connectivity, face neighbours) plus
// face and vertex normals: what Open costs.
void openMesh(benchmark::State& state, const InputFile* f)
{
    MeshFileIO io;
    io.setFile(f->path, f->extension);
    int faces = 0;
    for (auto _ : state) {
        // A new mesh each time, so no pass can reuse arrays from the one before.
        TriangleMesh m;
        io.read(m);
        m.computeFaceNormals();
        m.computeVertexNormals();
        faces = m.faceCount;
        benchmark::DoNotOptimize(m.vertexNormals.data());
    }
    state.SetItemsProcessed(state.iterations() * faces);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(f->bytes.size()));
}

// The bytes of a save in each written format, without the file: what the
// formatting costs (opened mesh, file coordinates as on a save).
void encode(benchmark::State& state, const InputFile* f, const char* extension)
{
    const TriangleMesh mesh = parseMeshBytes(f->bytes, f->extension, f->path);
    std::size_t size = 0;
    for (auto _ : state) {
        io::OutputBuffer out;
        encodeMesh(mesh, mesh.vertices, extension, out);
        size = out.view().size();
        benchmark::DoNotOptimize(out.view().data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
    state.SetItemsProcessed(state.iterations() * mesh.faceCount);
}

// MeshFileIO::write: formatting plus the safe write of the file.
void save(benchmark::State& state, const InputFile* f, const char* extension)
{
    const TriangleMesh mesh = parseMeshBytes(f->bytes, f->extension, f->path);
    MeshFileIO io;
    io.setFile(g_tempDir / (std::string("saved.") + extension));
    for (auto _ : state) io.write(mesh);
    state.SetItemsProcessed(state.iterations() * mesh.faceCount);
}

// Returns the normalised mesh with its connectivity, built on first request and shared by the
// later benchmarks of the same input. Callers that modify the mesh take their own copy. References
// stay valid as the cache grows, because std::map does not move its elements.
const TriangleMesh& parsed(const InputFile* f)
{
    static std::map<const InputFile*, TriangleMesh> cache;
    auto it = cache.find(f);
    if (it == cache.end()) {
        TriangleMesh m = parseMeshBytes(f->bytes, f->extension, f->path);
        m.normalize();
        m.buildConnectivity();
        m.buildFaceNeighbours();
        it = cache.emplace(f, std::move(m)).first;
    }
    return it->second;
}

// Rebuilds on one mesh, so every pass after the first starts from a mesh that already has its
// connectivity. connectivityFresh measures the other case.
void connectivity(benchmark::State& state, const InputFile* f)
{
    TriangleMesh m;
    m.copyGeometryFrom(parsed(f));
    for (auto _ : state) {
        m.buildConnectivity();
        m.buildFaceNeighbours();
        // Treats all memory as read here, so the writes to the mesh arrays cannot be optimised
        // away.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * m.faceCount);
}

// The same on a mesh that has never had rings, as after a read: every array
// is new, so this includes the first touch of its memory.
void connectivityFresh(benchmark::State& state, const InputFile* f)
{
    int faces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            // The inner block bounds the mesh's lifetime: it is filled and destroyed while the
            // clock is paused, and only the two build calls are timed.
            TriangleMesh m;
            m.copyGeometryFrom(parsed(f));
            faces = m.faceCount;
            state.ResumeTiming();
            m.buildConnectivity();
            m.buildFaceNeighbours();
            benchmark::ClobberMemory();
            state.PauseTiming();
        }
        // The clock must be running again when the iteration ends, since the next one begins by
        // pausing it.
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * faces);
}

// The first of the two steps that connectivity times together; faceNeighboursOnly times the
// second.
void connectivityRingsOnly(benchmark::State& state, const InputFile* f)
{
    TriangleMesh m;
    m.copyGeometryFrom(parsed(f));
    for (auto _ : state) {
        m.buildConnectivity();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * m.faceCount);
}

// Starts from a copy of the cached mesh, on which buildConnectivity has already run, so the loop
// holds the neighbour step alone.
void faceNeighboursOnly(benchmark::State& state, const InputFile* f)
{
    TriangleMesh m = parsed(f);
    for (auto _ : state) {
        m.buildFaceNeighbours();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * m.faceCount);
}

void vertexNormals(benchmark::State& state, const InputFile* f)
{
    TriangleMesh m = parsed(f);
    for (auto _ : state) {
        m.computeVertexNormals();
        benchmark::DoNotOptimize(m.vertexNormals.data());
    }
    state.SetItemsProcessed(state.iterations() * m.faceCount);
}

// The same quantity as computeVertexNormals (double sums of float-difference
// cross products, normalised), as one plain loop over the face array.
void vertexNormalsPlainLoop(benchmark::State& state, const InputFile* f)
{
    const TriangleMesh& m = parsed(f);
    std::vector<Vec3d> sum;
    std::vector<Vec3f> normals;
    for (auto _ : state) {
        // Sets the sums back to zero for each pass. After the first pass the capacity is there, so
        // no allocation is timed.
        sum.assign(static_cast<std::size_t>(m.vertexCount), Vec3d{});
        for (const Face& t : m.faces) {
            // A negative first corner marks an entry without a usable face; as an index it would
            // read before the array.
            if (t[0] < 0) continue;
            const Vec3f a = m.vertices[t[0]], b = m.vertices[t[1]], c = m.vertices[t[2]];
            // The cross product is left unnormalised, so its length is twice the face's area and
            // larger faces weigh more: legs of 1 and 2 at a right angle give length 2 for area 1.
            const Vec3d n = cross(differenceAsDouble(a, b), differenceAsDouble(a, c));
            sum[t[0]] += n;
            sum[t[1]] += n;
            sum[t[2]] += n;
        }
        normals.resize(sum.size());
        for (std::size_t v = 0; v < sum.size(); ++v) normals[v] = static_cast<Vec3f>(normalized(sum[v]));
        benchmark::DoNotOptimize(normals.data());
    }
    state.SetItemsProcessed(state.iterations() * m.faceCount);
}

// io::writeFileSafely of a 4 KB file into a folder that holds `entries`
// other files: the temporary file, its flush and rename, and the look for
// stale temporary files of the target, which reads the folder.
void safeWriteIntoFolder(benchmark::State& state)
{
    const auto entries = static_cast<int>(state.range(0));
    const std::filesystem::path folder = g_tempDir / ("folder-" + std::to_string(entries));
    std::filesystem::create_directories(folder);
    for (int i = 0; i < entries; ++i) std::ofstream(folder / ("other-" + std::to_string(i) + ".ply2"));
    const std::string bytes(4096, 'x');
    for (auto _ : state) io::writeFileSafely(folder / "target.csv", bytes, {.kind = "CSV file"});
    state.SetItemsProcessed(state.iterations());
    std::filesystem::remove_all(folder);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    prepareInputs();
    for (const InputFile& f : inputs()) {
        const InputFile* p = &f;
        benchmark::RegisterBenchmark(("Parse/" + f.label).c_str(), parseBytes, p)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ParseFile/" + f.label).c_str(), parseFile, p)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Open/" + f.label).c_str(), openMesh, p)->Unit(benchmark::kMillisecond);
    }
    for (const InputFile& f : inputs()) {
        if (f.label != "dragon-870k.ply" && f.label != "sphere1M.ply2") continue;  // one mesh each
        const InputFile* p = &f;
        for (const char* extension : {"ply", "ply2", "obj", "off"}) {
            benchmark::RegisterBenchmark(("Encode/" + f.label + "/" + extension).c_str(),
                                         [p, extension](benchmark::State& s) { encode(s, p, extension); })
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("Save/" + f.label + "/" + extension).c_str(),
                                         [p, extension](benchmark::State& s) { save(s, p, extension); })
                ->Unit(benchmark::kMillisecond);
        }
    }
    for (const InputFile& f : inputs()) {
        if (f.label == "sphere1M-ascii.ply" || f.label == "dragon-870k-binary.ply" || f.label == "sphere1M-binary.ply") continue;  // same mesh
        const InputFile* p = &f;
        benchmark::RegisterBenchmark(("Connectivity/" + f.label).c_str(), connectivity, p)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ConnectivityFresh/" + f.label).c_str(), connectivityFresh, p)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BuildConnectivity/" + f.label).c_str(), connectivityRingsOnly, p)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BuildFaceNeighbours/" + f.label).c_str(), faceNeighboursOnly, p)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("VertexNormals/" + f.label).c_str(), vertexNormals, p)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("VertexNormalsPlainLoop/" + f.label).c_str(), vertexNormalsPlainLoop, p)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("SafeWrite/entries", safeWriteIntoFolder)
        ->Arg(0)
        ->Arg(1000)
        ->Arg(100000)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(g_tempDir, ec);
    return 0;
}
