/*
 * Builds each pointer or key action as a single xdotool argument list and hands it to one shared
 * process, so that the calls run one after another.
 */
#include "WindowSystemInput.h"

#include <QStandardPaths>

namespace polyfold::gui::testing {

namespace {

QStringList pointerAt(QPoint global)
{
    return {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
            QString::number(global.y())};
}

} // namespace

bool WindowSystemInput::available() { return !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(); }

void WindowSystemInput::click(QPoint global, int button, int count)
{
    run(pointerAt(global) + QStringList{QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(count),
                                        QStringLiteral("--delay"), QStringLiteral("80"), QString::number(button)});
}

void WindowSystemInput::key(const QString& name) { run({QStringLiteral("key"), name}); }

void WindowSystemInput::drag(QPoint from, QPoint to, int button, int steps)
{
    QStringList arguments = pointerAt(from) + QStringList{QStringLiteral("mousedown"), QString::number(button)};
    for (int i = 1; i <= steps; ++i) {
        // Dividing a QPoint rounds to whole pixels: 10 pixels in 4 steps give 3, 5, 8 and 10.
        // Multiplying first makes the last step land exactly on `to`.
        const QPoint at = from + (to - from) * i / steps;
        arguments << QStringLiteral("sleep") << QStringLiteral("0.02") << pointerAt(at);
    }
    arguments << QStringLiteral("mouseup") << QString::number(button);
    run(arguments);
}

void WindowSystemInput::run(const QStringList& arguments)
{
    // A QProcess cannot be started while it is still running, so the previous call is waited for
    // first.
    process_.waitForFinished();
    process_.start(QStringLiteral("xdotool"), arguments);
    process_.waitForStarted();
}

} // namespace polyfold::gui::testing
