// The cursor while commands run: the wait cursor for the whole command, and
// the ordinary arrow over a dialog that asks something in the middle of it.
#pragma once

#include <QElapsedTimer>
#include <QGuiApplication>

namespace polyfold::gui {

class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Also adds up the time spent asking, so that a command's time can leave
// out the time its dialogs were open.
class AskingCursor {
public:
    AskingCursor() { QGuiApplication::setOverrideCursor(Qt::ArrowCursor); timer_.start(); }
    ~AskingCursor()
    {
        total() += timer_.nsecsElapsed();
        QGuiApplication::restoreOverrideCursor();
    }
    AskingCursor(const AskingCursor&) = delete;
    AskingCursor& operator=(const AskingCursor&) = delete;

    // Nanoseconds spent asking since the program started.
    static qint64 totalNanoseconds() { return total(); }

private:
    static qint64& total()
    {
        static qint64 nanoseconds = 0;
        return nanoseconds;
    }
    QElapsedTimer timer_;
};

} // namespace polyfold::gui
