/*
 * Asks the OpenGL driver for its name and version by making a short-lived context on an offscreen
 * surface, in the format the views use. The result is kept for the life of the program, so the
 * context is made on the first call alone. That call needs a running GUI application and belongs
 * on the GUI thread.
 */
#include "app/gui/RendererInfo.h"

#include "app/gui/CPolyfoldView.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace polyfold::gui {

namespace {

QString glString(QOpenGLFunctions& gl, GLenum name)
{
    // glGetString returns null on an error, which becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(gl.glGetString(name));
    return text ? QString::fromUtf8(text) : QString();
}

QString describe()
{
    // Making the temporary context current displaces the caller's, so the old context and its
    // surface are noted here and made current again once the strings are read.
    QOpenGLContext* previous = QOpenGLContext::currentContext();
    QSurface* previousSurface = previous ? previous->surface() : nullptr;
    QOffscreenSurface surface;
    surface.setFormat(viewSurfaceFormat());
    surface.create();
    QOpenGLContext context;
    context.setFormat(viewSurfaceFormat());
    if (!context.create() || !context.makeCurrent(&surface)) return QStringLiteral("no OpenGL context");
    QOpenGLFunctions* gl = context.functions();
    const QString text = glString(*gl, GL_RENDERER) + QStringLiteral(", OpenGL ") + glString(*gl, GL_VERSION);
    context.doneCurrent();
    if (previous && previousSurface) previous->makeCurrent(previousSurface);
    return text;
}

} // namespace

QString openGlRendererDescription()
{
    static const QString description = describe();
    return description;
}

} // namespace polyfold::gui
