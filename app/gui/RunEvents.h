// Event processing inside a running command. The window system's pending
// events are let through: paints, timers, and the input of the window the
// command has shown (its progress window or a dialog, which blocks the
// others). With no such window up, user input is dropped, as a window
// blocked by a modal one drops it, so no command starts inside another.
//
// Input is never merely held back (Qt's ExcludeUserInputEvents): on X11 the
// held events are only released when the next event arrives after a call
// that takes input, so Escape or a click on Cancel could wait for ever.
#pragma once

namespace polyfold::gui {

void letEventsThrough();

} // namespace polyfold::gui
