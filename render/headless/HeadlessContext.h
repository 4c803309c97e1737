// An OpenGL context without a display: EGL on Mesa's surfaceless platform,
// drawing into a framebuffer object with an RGBA8 colour buffer and a 24-bit
// depth buffer of a fixed size. The context is current after construction.
// It owns the buffer store of the drawings (render/GlBuffers.h) and names
// it current with itself, so buffers made here are used only here and are
// deleted with the context.
#pragma once

#include "render/GlBuffers.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace polyfold {

class HeadlessContextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class HeadlessContext {
public:
    // Throws HeadlessContextError when EGL, the surfaceless platform, a
    // desktop OpenGL context or the framebuffer cannot be had.
    HeadlessContext(int width, int height);
    ~HeadlessContext();
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    // Makes the context current on this thread with its framebuffer bound,
    // and its buffer store the current store.
    void makeCurrent();
    // Leaves no context (and no buffer store) current on this thread.
    void release();

    // The colour buffer as RGBA8, rows from the top down (width * height * 4
    // bytes). The context must be current.
    std::vector<std::uint8_t> readPixels() const;

private:
    struct Egl;
    Egl* egl_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    unsigned framebuffer_ = 0;
    unsigned colorBuffer_ = 0;
    unsigned depthBuffer_ = 0;
    std::unique_ptr<GlBufferStore> buffers_;

    void createFramebuffer();
    void destroy();
};

} // namespace polyfold
