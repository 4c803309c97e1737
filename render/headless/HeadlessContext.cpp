/*
 * Creates an OpenGL context without a window or surface and gives it a framebuffer of its own to
 * draw into and read back. The constructor goes from display to context to framebuffer to buffer
 * store, each step needing the one before, and releases what it has made when a step throws. The
 * context is left current on the constructing thread; makeCurrent() and release() later switch it
 * together with the current buffer store.
 */
#include "render/headless/HeadlessContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace polyfold {

// The framebuffer entry points are not part of OpenGL 1.1; they are looked
// up once the context is current.
struct HeadlessContext::Egl {
    // The defaults show destroy() how far construction got: without a context there are no GL
    // objects to delete, and a null entry point was never looked up.
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
};

namespace {

// The display stays initialised until the process ends (eglInitialize on an
// initialised display does nothing): terminating it would unload Mesa's
// driver, which the next context then loads and compiles for again, and the
// driver's unload frees its state only in part.

[[noreturn]] void fail(const std::string& what)
{
    // eglGetError reports on this thread's latest EGL call and then resets, so fail() has to
    // follow the failing call with no other EGL call between them.
    char code[32];
    std::snprintf(code, sizeof code, " (EGL error 0x%04x)", static_cast<unsigned>(eglGetError()));
    throw HeadlessContextError("headless OpenGL: " + what + code);
}

// F is a function pointer type and must match the named function, since the cast checks nothing.
// Throwing on null lets createFramebuffer() call through the table without tests.
template <typename F>
F lookUp(const char* name)
{
    auto f = reinterpret_cast<F>(eglGetProcAddress(name));
    if (!f) throw HeadlessContextError(std::string("headless OpenGL: no entry point ") + name);
    return f;
}

} // namespace

HeadlessContext::HeadlessContext(int width, int height) : width_(width), height_(height)
{
    if (width <= 0 || height <= 0)
        throw HeadlessContextError("headless OpenGL: size " + std::to_string(width) + "x" +
                                   std::to_string(height) + " is not positive");
    // Asking without a display lists the client extensions. The answer is null where EGL does not
    // support that query, so it is tested before strstr.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!clientExtensions || !std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless"))
        throw HeadlessContextError("headless OpenGL: EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)");

    egl_ = new Egl;
    try {
        egl_->display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (egl_->display == EGL_NO_DISPLAY) fail("no surfaceless EGL display");
        if (!eglInitialize(egl_->display, nullptr, nullptr)) fail("eglInitialize failed");
        if (!eglBindAPI(EGL_OPENGL_API)) fail("desktop OpenGL is not available through EGL");

        // The surface type defaults to window support; 0 asks for none, so configurations that
        // cannot draw to a window also match.
        const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint configCount = 0;
        if (!eglChooseConfig(egl_->display, attributes, &config, 1, &configCount) || configCount < 1)
            fail("no EGL configuration for desktop OpenGL");
        egl_->context = eglCreateContext(egl_->display, config, EGL_NO_CONTEXT, nullptr);
        if (egl_->context == EGL_NO_CONTEXT) fail("eglCreateContext failed");
        if (!eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl_->context))
            fail("cannot make the context current without a surface");
        createFramebuffer();
        buffers_ = std::make_unique<GlBufferStore>(eglGetProcAddress);
        setCurrentBufferStore(buffers_.get());
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the partial state
        // is released here.
        destroy();
        throw;
    }
}

HeadlessContext::~HeadlessContext() { destroy(); }

void HeadlessContext::createFramebuffer()
{
    Egl& e = *egl_;
    e.genFramebuffers = lookUp<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
    e.deleteFramebuffers = lookUp<PFNGLDELETEFRAMEBUFFERSPROC>("glDeleteFramebuffers");
    e.bindFramebuffer = lookUp<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
    e.genRenderbuffers = lookUp<PFNGLGENRENDERBUFFERSPROC>("glGenRenderbuffers");
    e.deleteRenderbuffers = lookUp<PFNGLDELETERENDERBUFFERSPROC>("glDeleteRenderbuffers");
    e.bindRenderbuffer = lookUp<PFNGLBINDRENDERBUFFERPROC>("glBindRenderbuffer");
    e.renderbufferStorage = lookUp<PFNGLRENDERBUFFERSTORAGEPROC>("glRenderbufferStorage");
    e.framebufferRenderbuffer = lookUp<PFNGLFRAMEBUFFERRENDERBUFFERPROC>("glFramebufferRenderbuffer");
    e.checkFramebufferStatus = lookUp<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus");

    e.genRenderbuffers(1, &colorBuffer_);
    e.bindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    e.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    e.genRenderbuffers(1, &depthBuffer_);
    e.bindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    e.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    e.genFramebuffers(1, &framebuffer_);
    e.bindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    e.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    e.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    if (e.checkFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw HeadlessContextError("headless OpenGL: the framebuffer of " + std::to_string(width_) + "x" +
                                   std::to_string(height_) + " is incomplete");
    // Without a surface the default framebuffer has no storage, so drawing and reading both go to
    // the colour attachment. The viewport is set by hand because there is no window size to take
    // it from.
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glViewport(0, 0, width_, height_);
}

void HeadlessContext::destroy()
{
    if (!egl_) return;
    Egl& e = *egl_;
    if (e.context != EGL_NO_CONTEXT) {
        // GL objects are deleted while their own context is current, so it is made current first,
        // and the buffer store is released before the context is destroyed.
        if (eglMakeCurrent(e.display, EGL_NO_SURFACE, EGL_NO_SURFACE, e.context)) {
            if (framebuffer_ && e.deleteFramebuffers) e.deleteFramebuffers(1, &framebuffer_);
            if (colorBuffer_ && e.deleteRenderbuffers) e.deleteRenderbuffers(1, &colorBuffer_);
            if (depthBuffer_ && e.deleteRenderbuffers) e.deleteRenderbuffers(1, &depthBuffer_);
            buffers_.reset();
        }
        // Unbound first, because EGL puts off destroying a context that is still current.
        eglMakeCurrent(e.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(e.display, e.context);
    }
    delete egl_;
    // Null makes a second call return at once.
    egl_ = nullptr;
}

void HeadlessContext::makeCurrent()
{
    if (!eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl_->context))
        fail("cannot make the context current");
    // The framebuffer binding belongs to the context, so it is restored here in case other code
    // bound another one since.
    egl_->bindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    setCurrentBufferStore(buffers_.get());
}

void HeadlessContext::release()
{
    // The store is cleared before the context is unbound, so drawing code does not find buffers
    // whose context is no longer current.
    setCurrentBufferStore(nullptr);
    eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

std::vector<std::uint8_t> HeadlessContext::readPixels() const
{
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<std::uint8_t> bottomUp(row * height_);
    // Makes GL's row stride equal to row whatever alignment was set before; an alignment of 8
    // would pad a 3-pixel row from 12 to 16 bytes and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> topDown(bottomUp.size());
    // GL delivers the bottom row first. With height 3, output rows 0, 1 and 2 take input rows 2, 1
    // and 0.
    for (int y = 0; y < height_; ++y)
        std::memcpy(topDown.data() + y * row, bottomUp.data() + (height_ - 1 - y) * row, row);
    return topDown;
}

} // namespace polyfold
