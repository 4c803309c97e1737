// The OpenGL view of a document: the camera and model transform changed by
// the mouse, the wheel and the arrow keys, the lighting set-up, the scene
// drawn by the document and the vertex and face counts written over it.
#pragma once

#include "app/core/Interfaces.h"
#include "render/ColorLegend.h"
#include "render/GlBuffers.h"
#include "render/PickRay.h"

#include <QOpenGLWidget>
#include <QPoint>
#include <QSurfaceFormat>

#include <cstdint>
#include <memory>
#include <optional>

namespace polyfold::gui {

class CountsOverlay;
class LegendOverlay;

// Compatibility profile, double buffer, 24 depth bits, no alpha or stencil:
// the views' format, also set as the default before the application starts.
QSurfaceFormat viewSurfaceFormat();

class DocumentShell;

class CPolyfoldView : public QOpenGLWidget, public ViewPort {
    Q_OBJECT
public:
    CPolyfoldView(DocumentShell& shell, QWidget* parent = nullptr);
    ~CPolyfoldView() override;

    DocumentShell& shell() { return shell_; }

    ViewCamera& camera() override { return camera_; }
    const ViewCamera& camera() const { return camera_; }
    void redrawNow() override;
    void setLineWidthAndPointSize(float lineWidth, float pointSize) override;
    void setShownCounts(int vertices, int faces) override;
    LightingMode lightingMode() const override { return lightingMode_; }
    void setLightingMode(LightingMode mode) override;

    // Rotation, translation and field of view reset so that the document's
    // mesh fills the view as a freshly opened one does; redraws.
    void fitToMesh();

    int shownVertexCount() const { return shownVertexCount_; }
    int shownFaceCount() const { return shownFaceCount_; }
    const CountsOverlay& countsOverlay() const { return *overlay_; }
    // The colour legend over the picture: shown for the colour-map modes
    // while the shell asks for it (View, Colour Legend).
    const LegendOverlay& legendOverlay() const { return *legendOverlay_; }
    // The ray of the last double-click, if any.
    const std::optional<PickRay>& lastPickRay() const { return lastPickRay_; }

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The legend of the current mode, recomputed only when the mesh, the
    // mode or the ramp changed; nothing when the legend is off.
    const std::optional<ColorLegend>& currentLegend();
    // The projection for the current client size; needs the context current.
    void applyProjection();
    // Deletes the buffers of the drawings in their context.
    void releaseBuffers();

    DocumentShell& shell_;
    CountsOverlay* overlay_;
    LegendOverlay* legendOverlay_;
    struct LegendKey {
        std::uint64_t stamp = 0;
        int mode = -1;
        bool grayScale = false;
        bool operator==(const LegendKey&) const = default;
    };
    LegendKey legendKey_;
    std::optional<ColorLegend> legend_;
    ViewCamera camera_;
    LightingMode lightingMode_ = LightingMode::Rgb;
    int shownVertexCount_ = 0;
    int shownFaceCount_ = 0;
    QPoint lastMouse_;
    // Pixels of the left drag not yet turned into whole degrees.
    QPoint dragRemainder_;
    bool leftButtonDown_ = false;
    bool rightButtonDown_ = false;
    bool middleButtonDown_ = false;
    std::optional<PickRay> lastPickRay_;
    // The drawings' buffer objects, made in the widget's context and used
    // only while it paints; released before Qt destroys that context (a new
    // top-level window gives the widget a new one) or the widget.
    std::unique_ptr<GlBufferStore> buffers_;
};

} // namespace polyfold::gui
