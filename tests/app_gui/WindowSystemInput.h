// Input sent through the X server with xdotool, as a user's mouse and
// keyboard send it: the events reach the application through its window
// system connection, never straight to a widget. Each call starts xdotool
// and returns at once; the caller keeps the event loop running (the input
// is only read while it does) and asks `busy` before the next call.
#pragma once

#include <QPoint>
#include <QProcess>
#include <QStringList>

namespace polyfold::gui::testing {

class WindowSystemInput {
public:
    // True when xdotool is on the PATH.
    static bool available();

    // Moves the pointer to `global` (screen pixels) and clicks `button`
    // (1 left, 2 middle, 3 right) `count` times.
    void click(QPoint global, int button = 1, int count = 1);
    // Presses and releases a key by its X name ("Escape", "Return").
    void key(const QString& name);
    // Moves the pointer to `from`, holds `button`, moves to `to` in `steps`
    // steps and releases it there.
    void drag(QPoint from, QPoint to, int button, int steps);

    // True while the last xdotool call is still sending.
    bool busy() const { return process_.state() != QProcess::NotRunning; }
    // Exit status of the last finished call (0 when it sent everything).
    int lastExitCode() const { return process_.exitCode(); }

private:
    void run(const QStringList& arguments);

    QProcess process_;
};

} // namespace polyfold::gui::testing
