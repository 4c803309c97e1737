/*
 * Supplies the dialog font and registers its fallback families with Qt, so that a missing family
 * resolves to a listed one.
 */
#include "app/gui/DialogFont.h"

namespace polyfold::gui {

namespace {

const QString dialogFamily = QStringLiteral("ＭＳ Ｐゴシック");

} // namespace

const QStringList& dialogFontFallbacks()
{
    static const QStringList families = {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                                         QStringLiteral("Noto Sans CJK JP")};
    return families;
}

QFont dialogFont()
{
    // A static initialiser runs once, so repeated calls do not append the families again.
    static const bool substituted = [] {
        QFont::insertSubstitutions(dialogFamily, dialogFontFallbacks());
        return true;
    }();
    (void)substituted;
    return QFont(dialogFamily, 9);
}

} // namespace polyfold::gui
