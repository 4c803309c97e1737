// The picture half of the scene: the current mode's drawing operation.
#include "app/core/CPolyfoldDoc.h"

namespace polyfold {

void CPolyfoldDoc::DrawScene()
{
    prepareScene();
}

} // namespace polyfold
