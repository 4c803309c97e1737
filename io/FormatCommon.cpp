/*
 * Shared steps behind the text readers and writers: joining parsed chunks into a mesh, renumbering
 * what is written, and printing numbers. A reader fills MeshBuilders, joins them and calls finish.
 * A writer goes the other way: CompactNumbering first decides which faces stay and which new index
 * their vertices get, then writeTextVerticesAndFaces consults it slot by slot. The numbering must
 * therefore be complete before formatting starts.
 */
#include "io/Formats.h"

#include "io/ChunkedFormatting.h"
#include "io/FileAccess.h"
#include "mesh/Parallel.h"
#include "mesh/ParallelChunks.h"

#include <algorithm>
#include <atomic>
#include <charconv>

namespace polyfold::io {

// Moves both arrays out of the builder, so this is the last call on it.
TriangleMesh MeshBuilder::finish() { return TriangleMesh::fromSlots(std::move(vertices), std::move(faces)); }

void MeshBuilder::join(Vec3fArray read, std::vector<MeshBuilder>& parts)
{
    // Corner indices are not shifted here, so the parts must already hold indices into the whole
    // of `read`, not into their own chunk.
    vertices = std::move(read);
    std::vector<FaceArray> faceParts(parts.size());
    for (std::size_t c = 0; c < parts.size(); ++c) faceParts[c] = std::move(parts[c].faces);
    joinInOrder(faceParts, faces);
}

CompactNumbering::CompactNumbering(const TriangleMesh& mesh, std::span<const Vec3f> positions)
    : newIndex(static_cast<std::size_t>(mesh.vertexCount)), keepFace(mesh.faces.size()), positions(positions)
{
    const int n = mesh.vertexCount;
    // newIndex passes through three states: -1 for unused, 0 as a mark set by a kept face, then
    // the final number.
    parallelFor(newIndex.size(), [&](std::size_t v) { newIndex[v] = -1; });
    const Chunking faceChunks = chunksFor(mesh.faces.size());
    // One counter per chunk, summed after the loop, so the threads share no total.
    std::vector<int> kept(faceChunks.count, 0);
    parallelForChunks(faceChunks, [&](std::size_t c, std::size_t begin, std::size_t end) {
        int count = 0;
        for (std::size_t f = begin; f < end; ++f) {
            const Face& t = mesh.faces[f];
            // The range test must pass before the corners are used as subscripts of newIndex
            // below.
            const bool valid = t[0] >= 0 && t[0] < n && t[1] >= 0 && t[1] < n && t[2] >= 0 && t[2] < n &&
                               t[0] != t[1] && t[1] != t[2] && t[2] != t[0];
            keepFace[f] = valid;
            if (!valid) continue;
            ++count;
            // Every thread that marks a vertex writes the same 0.
            for (int k = 0; k < 3; ++k) std::atomic_ref<int>(newIndex[t[k]]).store(0, std::memory_order_relaxed);
        }
        kept[c] = count;
    });
    for (const int k : kept) liveFaces += k;
    // The used vertices numbered in index order: each chunk counts its own,
    // then numbers them from the count before it.
    const Chunking vertexChunks = chunksFor(newIndex.size());
    // The extra last slot turns into the total: counts 3, 0, 2 become 0, 3, 3, 5 after the prefix
    // sum, so chunk 2 numbers from 3 and usedVertices is 5.
    std::vector<int> first(vertexChunks.count + 1, 0);
    parallelForChunks(vertexChunks, [&](std::size_t c, std::size_t begin, std::size_t end) {
        int used = 0;
        for (std::size_t v = begin; v < end; ++v) used += newIndex[v] == 0;
        first[c] = used;
    });
    exclusivePrefixSum(std::span<int>(first));
    usedVertices = first[vertexChunks.count];
    parallelForChunks(vertexChunks, [&](std::size_t c, std::size_t begin, std::size_t end) {
        int next = first[c];
        for (std::size_t v = begin; v < end; ++v)
            if (newIndex[v] == 0) newIndex[v] = next++;
    });
}

char* putInt(char* p, long long v)
{
    // 24 characters hold any long long (at most 20 with the sign). No terminating NUL is written;
    // the returned pointer marks the end.
    return std::to_chars(p, p + 24, v).ptr;
}

char* putShortest(char* p, float v)
{
    return std::to_chars(p, p + kMaxShortest, v).ptr;
}

std::string formatCoordinate(float v)
{
    char buffer[kMaxShortest];
    // Built from a pointer pair, because the buffer has no NUL to stop at.
    return {buffer, putShortest(buffer, v)};
}

void writeTextVerticesAndFaces(const TriangleMesh& mesh, const CompactNumbering& map, OutputBuffer& out,
                               const TextMeshLayout& layout)
{
    const std::size_t vertexBytes = layout.vertexPrefix.size() + 3 * kMaxShortest + 3;
    // An int takes at most 11 characters and a separator, so the third index starts at offset 24
    // or earlier after the prefix, and putInt's limit of 24 still ends within the 48.
    const std::size_t faceBytes = layout.facePrefix.size() + 48;
    out.expect(out.view().size() + static_cast<std::size_t>(map.usedVertices) * vertexBytes +
               static_cast<std::size_t>(map.liveFaces) * faceBytes);
    appendFormatted(out, static_cast<std::size_t>(mesh.vertexCount), vertexBytes,
                    [&](std::size_t v, char* p) {
                        // Returning p unmoved gives an unused slot no text.
                        if (map.newIndex[v] < 0) return p;
                        p = std::copy(layout.vertexPrefix.begin(), layout.vertexPrefix.end(), p);
                        for (int k = 0; k < 3; ++k) {
                            p = putShortest(p, map.positions[v][k]);
                            *p++ = k < 2 ? ' ' : '\n';
                        }
                        return p;
                    });
    appendFormatted(out, mesh.faces.size(), faceBytes, [&](std::size_t f, char* p) {
        if (!map.keepFace[f]) return p;
        p = std::copy(layout.facePrefix.begin(), layout.facePrefix.end(), p);
        for (int k = 0; k < 3; ++k) {
            p = putInt(p, map.newIndex[mesh.faces[f][k]] + layout.indexBase);
            *p++ = k < 2 ? ' ' : '\n';
        }
        return p;
    });
}

} // namespace polyfold::io
