// The OpenGL implementation the views draw with, for the About box.
#pragma once

#include <QString>

namespace polyfold::gui {

// "RENDERER, OpenGL VERSION" of a context in the views' format, made once on
// an offscreen surface; "no OpenGL context" when none can be made.
QString openGlRendererDescription();

} // namespace polyfold::gui
