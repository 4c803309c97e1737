/*
 * Draws a document with OpenGL and turns mouse, wheel and key input into changes of a single
 * camera. The input handlers edit that camera and repaint; painting passes it to the scene frame,
 * lets the document draw, and adds the legend bar below the overlay's texts. A change of the field
 * of view or the widget size must also go through applyProjection. Qt makes the context current
 * for the initialise, resize and paint callbacks, whereas other methods have to do so themselves
 * around GL calls.
 */
#include "app/gui/CPolyfoldView.h"

#include "app/gui/CountsOverlay.h"
#include "app/gui/DocumentShell.h"
#include "app/gui/LegendOverlay.h"
#include "app/core/ColorLegendOf.h"
#include "app/core/PickReadout.h"
#include "app/gui/RunEvents.h"
#include "render/CameraFit.h"
#include "render/ViewSetup.h"

#include <GL/gl.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QWheelEvent>

namespace polyfold::gui {

namespace {

Vec3f asFloat(Vec3d v) { return static_cast<Vec3f>(v); }

// Works only while a context is current, since currentContext() returns null otherwise.
GlFunction lookUpInCurrentContext(const char* name) { return QOpenGLContext::currentContext()->getProcAddress(name); }

} // namespace

QSurfaceFormat viewSurfaceFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    // OpenGL 2.1 still has the fixed-function matrices and lights that the lighting set-up depends
    // on.
    format.setVersion(2, 1);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setDepthBufferSize(24);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(0);
    format.setStencilBufferSize(0);
    return format;
}

// Both overlays are children of this view, so Qt deletes them with it and the raw pointers own
// nothing.
CPolyfoldView::CPolyfoldView(DocumentShell& shell, QWidget* parent)
    : QOpenGLWidget(parent), shell_(shell), overlay_(new CountsOverlay(this)), legendOverlay_(new LegendOverlay(this))
{
    // The format has to be set before the widget gets its context; later changes would not reach
    // it.
    setFormat(viewSurfaceFormat());
    // No alpha in the picture: the clear colour's zero alpha must not let
    // the window background through.
    setTextureFormat(GL_RGB8);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(64, 48);
}

CPolyfoldView::~CPolyfoldView()
{
    // This has to happen here, because the base destructor destroys the context the buffers belong
    // to. The disconnect then keeps that destruction from calling releaseBuffers on an object
    // whose derived part is gone.
    releaseBuffers();
    if (QOpenGLContext* c = context()) disconnect(c, nullptr, this, nullptr);
}

void CPolyfoldView::releaseBuffers()
{
    // Both the destructor and the context's aboutToBeDestroyed signal lead here; whichever comes
    // second finds the store empty and does nothing.
    if (!buffers_) return;
    makeCurrent();
    buffers_.reset();
    doneCurrent();
}

void CPolyfoldView::redrawNow()
{
    // This view is painted before repaint returns, while the document's other views are only
    // marked for a later update.
    repaint();
    shell_.updateViewsExcept(this);
    letEventsThrough();
}

void CPolyfoldView::setLineWidthAndPointSize(float lineWidth, float pointSize)
{
    if (!context()) return;
    makeCurrent();
    // The qualified name selects the free function; without it the call would find this member and
    // recurse.
    polyfold::setLineWidthAndPointSize(lineWidth, pointSize);
    doneCurrent();
}

void CPolyfoldView::setShownCounts(int vertices, int faces)
{
    shownVertexCount_ = vertices;
    shownFaceCount_ = faces;
    overlay_->setCounts(vertices, faces);
}

// The lights are specified again under the current model-view matrix, the
// camera's look-at once the view has been sized.
void CPolyfoldView::setLightingMode(LightingMode mode)
{
    // Stored before the context check, so that a mode chosen before there is a context is applied
    // by initializeGL.
    lightingMode_ = mode;
    if (!context()) return;
    makeCurrent();
    setupLighting(lightingMode_);
    doneCurrent();
}

// Qt calls this again when the widget receives a new context, so everything is rebuilt from the
// members: the stored lighting mode and a fresh buffer store. The connection belongs to that one
// context, so each new context needs its own.
void CPolyfoldView::initializeGL()
{
    setupLighting(lightingMode_);
    buffers_ = std::make_unique<GlBufferStore>(lookUpInCurrentContext);
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &CPolyfoldView::releaseBuffers);
}

void CPolyfoldView::resizeGL(int, int) { applyProjection(); }

void CPolyfoldView::applyProjection()
{
    // Widget sizes are in logical pixels but the projection needs device pixels: a 400 by 300
    // widget at ratio 1.5 gives 600 by 450.
    const qreal ratio = devicePixelRatio();
    setupProjection(static_cast<int>(width() * ratio), static_cast<int>(height() * ratio), camera_);
}

void CPolyfoldView::paintGL()
{
    const BufferStoreScope buffers(buffers_.get());
    beginSceneFrame(camera_);
    shell_.document().DrawScene();
    endSceneFrame();
    const std::optional<ColorLegend>& legend = currentLegend();
    // The bar is laid out in logical pixels because the overlay, an ordinary widget, places its
    // texts by the same rectangle.
    const LegendBar bar = legendBarFor(width(), height());
    if (legend) drawColorLegendBar(bar, legend->grayScale, width(), height());
    // Called without a legend too, since that is how the overlay learns to hide.
    legendOverlay_->setLegend(legend, bar);
}

const std::optional<ColorLegend>& CPolyfoldView::currentLegend()
{
    const CPolyfoldDoc& doc = shell_.document();
    if (!shell_.showsLegend || !shell_.showsLegend() || !doc.currentMesh()) {
        // The key is cleared together with the legend. If it stayed, switching the legend back on
        // with an unchanged mesh would match the old key and return the empty legend.
        legendKey_ = {};
        legend_.reset();
        return legend_;
    }
    const LegendKey key{doc.currentMesh()->changeStamp.value(), static_cast<int>(doc.displayMode()),
                        doc.parameters<VisualizationDialog>().grayScale != 0};
    if (!(key == legendKey_)) {
        legend_ = colorLegendOf(doc);
        legendKey_ = key;
    }
    return legend_;
}

void CPolyfoldView::fitToMesh()
{
    if (const TriangleMesh* mesh = shell_.document().currentMesh()) fitCameraToMesh(camera_, *mesh);
    else camera_ = ViewCamera{};
    // Without a context the projection can wait, because Qt calls resizeGL once the context
    // exists.
    if (context()) {
        makeCurrent();
        applyProjection();
        doneCurrent();
    }
    update();
}

void CPolyfoldView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        leftButtonDown_ = true;
        // A new drag must not inherit pixels left over from the previous one.
        dragRemainder_ = {};
    }
    else if (event->button() == Qt::RightButton) rightButtonDown_ = true;
    else if (event->button() == Qt::MiddleButton) middleButtonDown_ = true;
    else return QOpenGLWidget::mousePressEvent(event);
    // All three drags measure from this point, so a press has to reset it or the first move would
    // jump.
    lastMouse_ = event->position().toPoint();
    repaint();
}

void CPolyfoldView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) leftButtonDown_ = false;
    else if (event->button() == Qt::RightButton) rightButtonDown_ = false;
    else if (event->button() == Qt::MiddleButton) middleButtonDown_ = false;
    QOpenGLWidget::mouseReleaseEvent(event);
}

// A left drag turns the model one whole degree per three pixels; the pixels
// left over from one move count towards the next, so a slow drag turns as
// far as a fast one. A right drag changes the field of view by 0.05 degrees
// per pixel. A middle drag moves the model with the pointer, as far as a
// pixel spans at the depth of the look-at centre.
void CPolyfoldView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    // With several buttons held, left takes precedence over right, and right over middle.
    if (leftButtonDown_) {
        // Two moves of 2 pixels show the carry: the first gives 0 degrees and leaves 2, the second
        // sees 4, turns 1 degree and leaves 1. Division truncates towards zero, so -4 gives -1
        // degree and leaves -1, the same in both directions.
        const QPoint moved = position - lastMouse_ + dragRemainder_;
        const int dx = moved.x() / 3;
        const int dy = moved.y() / 3;
        dragRemainder_ = moved - QPoint(dx * 3, dy * 3);
        camera_.rotationAngles[2] += static_cast<float>(dx);
        camera_.rotationAngles[1] += static_cast<float>(dy);
        lastMouse_ = position;
        repaint();
    } else if (rightButtonDown_) {
        const int dy = position.y() - lastMouse_.y();
        lastMouse_ = position;
        camera_.fieldOfView += static_cast<float>(dy) * 0.05f;
        // Mouse events arrive without the context being current, unlike resizeGL.
        makeCurrent();
        applyProjection();
        doneCurrent();
        repaint();
    } else if (middleButtonDown_) {
        const QPoint moved = position - lastMouse_;
        lastMouse_ = position;
        // The lower bound of 1 avoids dividing by a zero height. With 10 units visible over 500
        // pixels, a pixel spans 0.02 units, so a drag of 50 pixels moves the model 1 unit.
        const double perPixel = camera_.visibleHeightAtCenter() / std::max(1, height());
        // Screen y grows downwards, hence the minus sign on the up vector.
        const Vec3d shift = camera_.rightVector() * (moved.x() * perPixel) - camera_.upVector() * (moved.y() * perPixel);
        camera_.translation += asFloat(shift);
        repaint();
    }
    QOpenGLWidget::mouseMoveEvent(event);
}

// A left double-click hands the ray through the pixel to the document's pick
// and keeps it.
void CPolyfoldView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // For other buttons Qt's default handler treats the double-click as a press, so it comes back
    // through mousePressEvent.
    if (event->button() != Qt::LeftButton) return QOpenGLWidget::mouseDoubleClickEvent(event);
    const QPoint position = event->position().toPoint();
    lastPickRay_ = computePickRay(camera_, {width(), height(), position.x(), position.y()});
    CPolyfoldDoc& doc = shell_.document();
    // Read before the pick, so that the read-out gets the mode in force at the click even if
    // picking changes it.
    const DisplayMode modeBefore = doc.displayMode();
    const int face = doc.pick(lastPickRay_->origin, lastPickRay_->direction);
    const auto readout = pickReadout(doc, face, lastPickRay_->origin, lastPickRay_->direction, modeBefore);
    // Without a read-out the previous pick line stays, although lastPickRay_ already holds the new
    // ray.
    if (!readout) return;
    shell_.lastPick = QString::fromStdString(pickReadoutLine(*readout));
    if (shell_.pickReported) shell_.pickReported(shell_.lastPick);
}

void CPolyfoldView::wheelEvent(QWheelEvent* event)
{
    // A usual wheel notch reports 120, which turns the model by 6 degrees.
    camera_.rotationAngles[0] += static_cast<float>(event->angleDelta().y() / 20);
    repaint();
    event->accept();
}

// The arrows move the model one unit along the screen's axes; every key
// redraws.
void CPolyfoldView::keyPressEvent(QKeyEvent* event)
{
    const Vec3f up = asFloat(camera_.upVector());
    const Vec3f right = asFloat(camera_.rightVector());
    switch (event->key()) {
    case Qt::Key_Left: camera_.translation -= right; break;
    case Qt::Key_Up: camera_.translation += up; break;
    case Qt::Key_Right: camera_.translation += right; break;
    case Qt::Key_Down: camera_.translation -= up; break;
    default: break;
    }
    repaint();
    // Accepting the event keeps the key from travelling on to the parent widget.
    event->accept();
}

} // namespace polyfold::gui
