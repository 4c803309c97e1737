// The view's OpenGL set-up: projection and look-at camera, the six
// directional lights with their material, the model transform and the frame
// around the scene. Each call needs the view's context current.
#pragma once

#include "render/ViewCamera.h"

namespace polyfold {

// The colours of the lighting commands.
enum class LightingMode : int { Rgb = 0, Red = 1, Green = 2, Blue = 3 };

// Viewport, perspective projection (near 10, far 4000) and the look-at
// model-view matrix. A zero height is taken as 1, and a field of view outside
// 0.01 .. 179.99 degrees is clamped for the projection, so the matrix stays
// finite.
void setupProjection(int width, int height, const ViewCamera& camera);

// Clear colour white, lights 0..5 for the mode (specified under the current
// model-view matrix), material, depth test, smoothing, line width 1 and
// point size 3. A mode outside 0..3 is taken as RGB.
void setupLighting(LightingMode lightingMode);

// Multiplies the model-view matrix by the model transform: translation, then
// rotation 1, 2 and 3 about their axes.
void applyModelTransform(const ViewCamera& camera);

// Clears the colour and depth buffers, pushes the model-view matrix and
// applies the model transform: everything the view does before the scene.
void beginSceneFrame(const ViewCamera& camera);
// Pops the model-view matrix and flushes.
void endSceneFrame();

// Line width and point size for all later drawing.
void setLineWidthAndPointSize(float width, float size);

} // namespace polyfold
