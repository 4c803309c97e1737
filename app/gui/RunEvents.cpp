#include "app/gui/RunEvents.h"

#include <QApplication>
#include <QEvent>

namespace polyfold::gui {

namespace {

bool isUserInput(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: return true;
    case QEvent::Close: return event.spontaneous();
    default: return false;
    }
}

// Drops user input while no modal window or popup is up; with one up, Qt's
// own blocking keeps the input to that window.
class InputOfTheShownWindow : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!isUserInput(*event)) return false;
        if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
        // An accepted override and an ignored close are the answers that
        // stop a shortcut and a window closing.
        if (event->type() == QEvent::Close) event->ignore();
        else event->accept();
        return true;
    }
};

} // namespace

void letEventsThrough()
{
    InputOfTheShownWindow filter;
    QCoreApplication::instance()->installEventFilter(&filter);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::instance()->removeEventFilter(&filter);
}

} // namespace polyfold::gui
