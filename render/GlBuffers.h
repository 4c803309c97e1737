// Buffer objects for the arrays drawings keep between frames, uploaded once
// instead of copied from client memory by every draw call.
//
// Buffer names belong to the context that made them. So each context's host
// (render/headless/HeadlessContext, the Qt view) owns one GlBufferStore,
// makes and destroys it with that context current (destroying it deletes
// its buffers), and names it the thread's current store whenever it makes
// its context current. Drawing code uses only the current store; with none,
// or on a context without buffer objects, it draws from client memory as
// OpenGL 1.1 does.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace polyfold {

// Off: every drawing reads client memory (tests compare both paths).
// POLYFOLD_GL_BUFFERS=0 in the environment starts the process with it off.
void setBufferObjectUse(bool use);
bool bufferObjectUse();

using GlFunction = void (*)();
using GlFunctionLookup = GlFunction (*)(const char* name);

namespace detail {

// The kept arrays. An array is named by its slot, the change stamp of the
// mesh it was built from and the drawing's parameter: the same three always
// name the same values.
enum class BufferSlot {
    None,  // not kept: read from client memory
    MeshPositions,
    MeshVertexNormals,
    DrawableFaces,
    SurfaceCorners,
    SurfaceCornerNormals,
    BackdropCorners,
    BackdropCornerNormals,
    BackdropPositions,
    WireEdges,
    VertexMapColors,
    FaceMapCorners,
    FaceMapColors,
    PickLitCorners,
    PickLitNormals,
    PickRegionCorners,
    PickRegionColors,
    Count
};

struct ArrayKey {
    BufferSlot slot = BufferSlot::None;
    std::uint64_t stamp = 0;
    float parameter = 0.0f;
    bool operator==(const ArrayKey&) const = default;
};

} // namespace detail

class GlBufferStore {
public:
    // Reads the current context's version and extensions: buffer objects are
    // used where it has them (OpenGL 1.5, or GL_ARB_vertex_buffer_object),
    // their entry points found by lookUp while the context is current.
    explicit GlBufferStore(GlFunctionLookup lookUp);
    // Deletes the buffers; the store's context must be current.
    ~GlBufferStore();
    GlBufferStore(const GlBufferStore&) = delete;
    GlBufferStore& operator=(const GlBufferStore&) = delete;

    bool available() const { return bindBuffer_ != nullptr; }

    // The buffer holding `bytes` under `key`, uploaded through `target` when
    // the slot held another key; 0 when the upload ran out of memory.
    unsigned bufferFor(const detail::ArrayKey& key, unsigned target, std::span<const std::byte> bytes);
    void bind(unsigned target, unsigned buffer) const;

private:
    struct Entry {
        unsigned buffer = 0;
        detail::ArrayKey key;
    };
    std::array<Entry, static_cast<std::size_t>(detail::BufferSlot::Count)> entries_{};

    using Gen = void (*)(int, unsigned*);
    using Delete = void (*)(int, const unsigned*);
    using Bind = void (*)(unsigned, unsigned);
    using Data = void (*)(unsigned, std::ptrdiff_t, const void*, unsigned);
    Gen genBuffers_ = nullptr;
    Delete deleteBuffers_ = nullptr;
    Bind bindBuffer_ = nullptr;
    Data bufferData_ = nullptr;
};

// The store of the context current on this thread; null: none.
void setCurrentBufferStore(GlBufferStore* store);
GlBufferStore* currentBufferStore();

// Names a store current for its lifetime, the one before again at the end.
class BufferStoreScope {
public:
    explicit BufferStoreScope(GlBufferStore* store) : previous_(currentBufferStore()) { setCurrentBufferStore(store); }
    ~BufferStoreScope() { setCurrentBufferStore(previous_); }
    BufferStoreScope(const BufferStoreScope&) = delete;
    BufferStoreScope& operator=(const BufferStoreScope&) = delete;

private:
    GlBufferStore* previous_;
};

namespace detail {

// The current store when buffer objects are on and its context has them.
GlBufferStore* activeBufferStore();

} // namespace detail

} // namespace polyfold
