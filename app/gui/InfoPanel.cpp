/*
 * Turns a mesh summary into lines of text in a label whose contents can be selected with the
 * mouse. The text is rebuilt as a whole on each call, so nothing from an earlier document remains.
 */
#include "app/gui/InfoPanel.h"

#include <QStringList>

namespace polyfold::gui {

namespace {

// Six significant digits, with an exponent where that is shorter: 0.5 stays "0.5" and 1234567
// becomes "1.23457e+06".
QString number(double value) { return QString::number(value, 'g', 6); }

QString triple(Vec3d v) { return QStringLiteral("(%1, %2, %3)").arg(number(v.x), number(v.y), number(v.z)); }

} // namespace

InfoPanel::InfoPanel(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setWordWrap(true);
    setMargin(6);
    setMinimumWidth(220);
}

void InfoPanel::showSummary(const std::optional<MeshSummary>& summary, const QString& modeName, const QString& pick)
{
    // No summary clears the panel, and the mode name and pick are then ignored.
    if (!summary) {
        setText(QString());
        return;
    }
    const MeshSummary& s = *summary;
    QStringList lines = {
        QStringLiteral("Vertices: %1").arg(s.usedVertices),
        QStringLiteral("Faces: %1").arg(s.liveFaces),
        QStringLiteral("Components: %1").arg(s.components),
        QStringLiteral("Boundary loops: %1").arg(s.boundaryLoops),
        QStringLiteral("Box min: %1").arg(triple(s.boxMin)),
        QStringLiteral("Box max: %1").arg(triple(s.boxMax)),
        QStringLiteral("Extent: %1").arg(triple(s.extent)),
        QStringLiteral("Volume: %1").arg(number(s.volume)),
        QStringLiteral("Display: %1").arg(modeName),
    };
    // The pick line is left out entirely when there is no read-out.
    if (!pick.isEmpty()) lines << QStringLiteral("Pick: %1").arg(pick);
    setText(lines.join(QLatin1Char('\n')));
}

} // namespace polyfold::gui
