// The vertex and face counts written over the view's picture, black on
// white, as a transparent child widget above the OpenGL picture so the
// drawing context is never touched by text painting.
#pragma once

#include <QStringList>
#include <QWidget>

namespace polyfold::gui {

class CountsOverlay : public QWidget {
    Q_OBJECT
public:
    explicit CountsOverlay(QWidget* parent);

    void setCounts(int shownVertexCount, int shownFaceCount);
    const QStringList& lines() const { return lines_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList lines_;
};

} // namespace polyfold::gui
