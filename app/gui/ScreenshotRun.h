// The hidden "--screenshots DIR FILE" run: opens FILE in the real windows,
// shows it in a few display modes and saves pictures of the main window,
// the "Graph" window in colour and grey, the Visualization menu, a dialog,
// the progress window, the save question, the Open dialog and the About box
// as PNG files in DIR.
#pragma once

#include <QString>

namespace polyfold::gui {

// 0 when every picture was written; messages go to standard error.
int runScreenshots(const QString& directory, const QString& meshFile);

} // namespace polyfold::gui
