// The pictures the shell shows, painted here: the toolbar's 16 x 15 button
// images, the About box's picture and the application icon.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace polyfold::gui {

enum class ToolbarImage { New, Open, Save, About };

QPixmap toolbarImage(ToolbarImage image);
// A shaded triangle mesh, `size` x `size` pixels.
QPixmap meshPicture(int size);
// The mesh picture, 48 x 48 pixels.
QPixmap aboutPicture();
// The mesh picture in the usual icon sizes.
QIcon applicationIcon();

} // namespace polyfold::gui
