/*
 * Turns raw input bytes into runs of the mesh readers, the mesh writers and the script parser, and
 * ends the process when a result breaks an expectation. runTarget picks the body by name; the read
 * and round-trip bodies share one helper that parses and then prepares the mesh, while the script
 * body checks line by line against a document kept between inputs. Refused input is normal and
 * ends quietly, but exceptions of other types pass through to the caller. Target names and
 * round-trip selectors follow the reader's extension list, so its contents and order matter here.
 */
#include "tests/fuzz/FuzzBodies.h"

#include "app/session/Session.h"
#include "app/session/ScriptLexer.h"
#include "app/core/MenuTree.h"
#include "io/MeshFileIO.h"
#include "tests/support/HostileFiles.h"

#include <cstdio>
#include <cstdlib>

namespace polyfold::fuzz {

namespace {

// Aborts instead of throwing, so no catch clause on the way out can take a broken expectation for
// refused input.
[[noreturn]] void broken(const std::string& what)
{
    std::fprintf(stderr, "fuzz expectation broken: %s\n", what.c_str());
    std::abort();
}

std::string_view bytesOf(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// As MeshFileIO::read after parsing; nothing if the reader refuses the bytes.
bool readAsOpenDoes(std::string_view bytes, std::string_view extension, TriangleMesh& mesh)
{
    // Only the parse may refuse. The steps after it stand outside the try, so an error from them
    // is not counted as a refusal.
    try {
        mesh = parseMeshBytes(bytes, extension, "fuzz." + std::string(extension));
    } catch (const MeshFileError&) {
        return false;
    }
    mesh.normalize();
    mesh.buildConnectivity();
    mesh.buildFaceNeighbours();
    mesh.computeFaceNormals();
    mesh.computeVertexNormals();
    // Checked after normalising, since scaling and normal arithmetic can overflow or give NaN even
    // from finite numbers.
    for (int v = 0; v < mesh.vertexCount; ++v)
        if (!isFinite(mesh.vertices[v]) || !isFinite(mesh.vertexNormals[v])) broken("a non-finite vertex after reading");
    return true;
}

// Builds a string of one character, so selector 0 becomes a real zero byte and not an empty
// prefix.
std::string prefixed(char selector, const std::string& bytes) { return std::string(1, selector) + bytes; }

} // namespace

void readFile(std::string_view extension, const std::uint8_t* data, std::size_t size)
{
    TriangleMesh mesh;
    readAsOpenDoes(bytesOf(data, size), extension, mesh);
}

const std::vector<std::string>& roundTripExtensions()
{
    // The order is part of the input format: round-trip inputs select by index, so reordering the
    // list changes which reader a kept input reaches.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (std::string_view e : MeshFileIO::supportedReadExtensions()) n.emplace_back(e);
        return n;
    }();
    return names;
}

void readThenWriteEveryFormat(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return;
    // With the seven extensions ply2, ply, plyR, data, obj, off, stl, a first byte of 9 gives 9 %
    // 7 = 2, which is plyR.
    const std::string& extension = roundTripExtensions()[data[0] % roundTripExtensions().size()];
    TriangleMesh mesh;
    if (!readAsOpenDoes(bytesOf(data + 1, size - 1), extension, mesh)) return;
    // Writers drop vertices without a face and renumber the rest, so the expected positions are
    // the used ones in their old order: if vertex 1 is unused, used[1] is vertex 2.
    std::vector<Vec3f> used;
    for (int v = 0; v < mesh.vertexCount; ++v)
        if (!mesh.vertexRing[v].empty()) used.push_back(mesh.vertices[v]);
    const int live = mesh.countLiveFaces();
    for (std::string_view written : MeshFileIO::supportedWriteExtensions()) {
        std::string bytes;
        try {
            encodeMesh(mesh, written, bytes);
        } catch (const MeshFileError& e) {
            broken("writing " + std::string(written) + " failed: " + e.what());
        }
        TriangleMesh back;
        try {
            back = parseMeshBytes(bytes, written, "back." + std::string(written));
        } catch (const MeshFileError& e) {
            broken("a written " + std::string(written) + " file does not read back: " + e.what());
        }
        // Not normalised: the mesh was written in its normalised coordinates, and scaling again
        // could move the positions compared below.
        back.buildConnectivity();
        // This check must come first, as the loop below indexes back.vertices up to used.size().
        if (back.countLiveFaces() != live || back.countUsedVertices() != static_cast<int>(used.size()))
            broken(std::string(written) + " read back with other counts");
        for (std::size_t i = 0; i < used.size(); ++i)
            if (!(back.vertices[i] == used[i])) broken(std::string(written) + " read back with other coordinates");
    }
}

void parseScript(const std::uint8_t* data, std::size_t size)
{
    static CPolyfoldDoc doc;
    const std::string_view text = bytesOf(data, size);
    std::size_t start = 0;
    // A start of size + 1 marks the end. For "a\n" the second pass begins at 2, equal to the size,
    // and sees one empty line; then start becomes 3.
    while (start <= text.size()) {
        const std::size_t nl = text.find('\n', start);
        const std::string line(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        start = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        if (isCommentOrBlank(line)) continue;
        const LexedLine lexed = splitScriptLine(line);
        if (lexed.error || lexed.words.empty()) continue;
        // A lone "set" does not count as the set form, so words[1] is not read when it does not
        // exist; the word is looked up as a path instead.
        const bool set = lexed.words[0] == "set" && lexed.words.size() >= 2;
        const std::optional<int> id = commandAtMenuPath(lexed.words[set ? 1 : 0]);
        if (!id) continue;
        // Compares optionals, so a path that leads to no command fails here just like one that
        // leads to another command.
        if (const auto path = menuPathOf(*id); !path || commandAtMenuPath(*path) != id)
            broken("a menu path does not name its command back");
        const auto record = doc.recordOf(*id);
        if (!record) continue;
        try {
            const FieldAssignments values = parseAssignments(lexed.words, set ? 2 : 1);
            record->table->validate(record->record, values);
        } catch (const SessionError&) {
        }
    }
}

const std::vector<std::string>& targetNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (std::string_view e : MeshFileIO::supportedReadExtensions()) n.push_back("read_" + std::string(e));
        n.push_back("round_trip");
        n.push_back("script");
        return n;
    }();
    return names;
}

void runTarget(const std::string& target, const std::uint8_t* data, std::size_t size)
{
    if (target == "round_trip") return readThenWriteEveryFormat(data, size);
    if (target == "script") return parseScript(data, size);
    // Tests for the prefix at position 0 only; "read_ply2" passes on "ply2".
    if (target.rfind("read_", 0) == 0) return readFile(target.substr(5), data, size);
    broken("unknown fuzz target " + target);
}

// A read target with no support file of its extension gets an empty list, which the replay test
// rejects, so a new format needs a sample file too.
std::vector<std::string> seedsOf(const std::string& target)
{
    std::vector<std::string> seeds;
    if (target == "script") {
        return {"open mesh.ply2\n\"Edit/Smoothing/Shape\" \"Method=Taubin Smoothing (k=0.1)\" Iteration=20 "
                "\"Step Size=0.5\"\n",
                "set \"Edit/Smoothing/Shape\" \"Animate flow=1\" per=0\n# comment\n\n",
                "\"Edit/Smoothing/Noise\" \"Noise Size=3e38\"\n\"Edit/Subdivision\" \"method=Linear\"\n",
                "\"Option/Visualization\" \"Line width=100\" Gray-Scale=1\n\"Option/View Direction\" Rx=1e39\n",
                "\"Edit/Simplification (not yet)\" \"Reduction rate (0-1)=1.5\"\nsave \"a b\\\".ply2\"\n"};
    }
    const std::vector<testing::HostileFile> files = [] {
        std::vector<testing::HostileFile> all = testing::validFiles();
        for (testing::HostileFile& f : testing::hostileFiles()) all.push_back(std::move(f));
        return all;
    }();
    for (const testing::HostileFile& f : files) {
        if (target == "round_trip") {
            const auto& names = roundTripExtensions();
            // The prefix is the index in the list, which the modulo leaves unchanged: an off file
            // gets byte 5 and is read as off again.
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i] == f.extension) seeds.push_back(prefixed(static_cast<char>(i), f.bytes));
        } else if (target == "read_" + f.extension) {
            seeds.push_back(f.bytes);
        }
    }
    return seeds;
}

} // namespace polyfold::fuzz
