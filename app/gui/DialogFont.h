// The parameter dialogs' font: "ＭＳ Ｐゴシック" at 9 points. Where that
// family is missing (any system but Windows) it falls back to an installed
// Japanese Gothic face, so the half-width katakana of some titles and
// buttons ("ｷｬﾝｾﾙ") are drawn rather than shown as boxes.
#pragma once

#include <QFont>
#include <QStringList>

namespace polyfold::gui {

// The families tried in order when the dialog family is missing
// (scripts/install-deps installs the first).
const QStringList& dialogFontFallbacks();

QFont dialogFont();

} // namespace polyfold::gui
