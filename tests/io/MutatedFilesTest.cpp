// Damaged files of every format: random byte edits, insertions, cuts and
// truncations of valid files. Each must either read as a mesh that the
// builders handle, or be refused with a MeshFileError; nothing may crash.
#include "io/MeshFileIO.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace polyfold;

namespace {

// A valid file of the format: written by the project's writer where there is
// one, hand-written for the read-only formats.
std::string encoded(const std::string& extension)
{
    if (extension == "data") return "4\n0 0 0\n1 0 0\n0 1 0\n0 0 1\n";
    if (extension == "stl")
        return "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\n"
               "endfacet\nfacet normal 0 0 1\nouter loop\nvertex 1 0 0\nvertex 1 1 0\nvertex 0 1 0\nendloop\n"
               "endfacet\nendsolid t\n";
    TriangleMesh mesh = polyfold::testing::makeTorus(2.0, 0.5, 6, 4);
    mesh.ridgeMark.assign(mesh.vertexCount, 0);
    mesh.ridgeMark[3] = 1;
    std::string bytes;
    encodeMesh(mesh, extension, bytes);
    return bytes;
}

std::string mutated(std::string s, std::mt19937& rng)
{
    static const char kTokens[] = "0123456789-+.eE \n\t";
    const int edits = 1 + static_cast<int>(rng() % 8);
    for (int e = 0; e < edits; ++e) {
        const std::size_t at = s.empty() ? 0 : rng() % s.size();
        switch (rng() % 4) {
        case 0:
            if (!s.empty()) s[at] = static_cast<char>(rng() % 256);
            break;
        case 1: s.insert(at, 1, kTokens[rng() % (sizeof kTokens - 1)]); break;
        case 2:
            if (!s.empty()) s.erase(at, 1 + rng() % 16);
            break;
        default: s.resize(s.size() * (rng() % 100) / 100); break;
        }
    }
    return s;
}

class MutatedFiles : public ::testing::TestWithParam<const char*> {};

TEST_P(MutatedFiles, ReadOrRefusedNeverCrash)
{
    const std::string extension = GetParam();
    const std::string original = encoded(extension);
    std::mt19937 rng(2026);
    int read = 0;
    for (int i = 0; i < 1500; ++i) {
        const std::string damaged = mutated(original, rng);
        try {
            TriangleMesh mesh = parseMeshBytes(damaged, extension, "damaged." + extension);
            mesh.normalize();
            mesh.buildConnectivity();
            mesh.buildFaceNeighbours();
            mesh.computeFaceNormals();
            mesh.computeVertexNormals();
            for (const Vec3f& n : mesh.vertexNormals) ASSERT_TRUE(isFinite(n));
            ++read;
        } catch (const MeshFileError& error) {
            ASSERT_NE(std::string(error.what()).find("damaged." + extension), std::string::npos) << error.what();
        }
    }
    EXPECT_GT(read, 0);  // some damage (a changed digit) still reads
}

INSTANTIATE_TEST_SUITE_P(Formats, MutatedFiles, ::testing::Values("ply2", "plyR", "ply", "obj", "off", "data", "stl"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
