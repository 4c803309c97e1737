// The pictures the shell shows, painted here: the toolbar's 16 x 15 button
// images and the About box's picture.
#pragma once

#include <QPixmap>

namespace polyfold::gui {

enum class ToolbarImage { New, Open, Save, About };

QPixmap toolbarImage(ToolbarImage image);
// A shaded triangle mesh, 48 x 48 pixels.
QPixmap aboutPicture();

} // namespace polyfold::gui
