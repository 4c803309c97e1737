/*
 * Prepares the fixed-function state in layers that depend on call order. setupProjection leaves
 * the look-at matrix as the model-view matrix, setupLighting fixes the lights under whatever
 * matrix is then current, and each frame stacks the model transform on top and takes it off again.
 * Every beginSceneFrame therefore needs one endSceneFrame.
 */
#include "render/ViewSetup.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

namespace polyfold {

void setupProjection(int width, int height, const ViewCamera& camera)
{
    const int h = std::max(height, 1);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The height is at least 1 here to avoid a division by zero: a 640 x 0 view gets an aspect
    // ratio of 640.
    gluPerspective(std::clamp(static_cast<double>(camera.fieldOfView), 0.01, 179.99),
                   static_cast<double>(width) / h, 10.0, 4000.0);
    glMatrixMode(GL_MODELVIEW);
    // gluLookAt multiplies the current matrix, so without the reset repeated calls would pile up.
    glLoadIdentity();
    const Vec3d up = camera.upVector();
    gluLookAt(camera.eye.x, camera.eye.y, camera.eye.z, camera.center.x, camera.center.y, camera.center.z, up.x,
              up.y, up.z);
}

void setupLighting(LightingMode lightingMode)
{
    // A fourth component of 0 makes a light directional. Lights 3 to 5 are the negated directions
    // of lights 0 to 2, so i and i + 3 shine from opposite sides.
    static constexpr GLfloat positions[6][4] = {{-52, -16, -50, 0}, {-26, -48, -50, 0}, {16, -52, -50, 0},
                                                {52, 16, 50, 0},    {26, 48, 50, 0},    {-16, 52, 50, 0}};
    static constexpr GLfloat red[4] = {1, 0, 0, 1};
    static constexpr GLfloat green[4] = {0, 1, 0, 1};
    static constexpr GLfloat blue[4] = {0, 0, 1, 1};
    static constexpr GLfloat grey[4] = {0.4f, 0.4f, 0.4f, 1};
    static constexpr const GLfloat* rgbColors[6] = {red, green, blue, red, green, blue};
    static constexpr const GLfloat* chosen[4] = {red, red, green, blue};

    const bool rgb = lightingMode == LightingMode::Rgb;
    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    for (int i = 0; i < 6; ++i) {
        const GLenum light = GL_LIGHT0 + i;
        const GLfloat* color = rgb ? rgbColors[i] : (i == 0 || i == 3 ? chosen[static_cast<int>(lightingMode)] : grey);
        const GLfloat spot[3] = {-positions[i][0], -positions[i][1], -positions[i][2]};
        // OpenGL transforms the direction by the current model-view matrix at this call. With only
        // the look-at matrix there, the lights stay fixed in the world while the model turns.
        glLightfv(light, GL_POSITION, positions[i]);
        glLightfv(light, GL_SPOT_DIRECTION, spot);
        glLightfv(light, GL_DIFFUSE, color);
        glLightfv(light, GL_SPECULAR, color);
    }
    const GLfloat ambient[4] = {0.3f, 0.3f, 0.3f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);

    const GLfloat specular[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    const GLfloat diffuse[4] = {1, 1, 1, 0.5f};
    const GLfloat noAmbient[4] = {0, 0, 0, 0};
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, noAmbient);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 128.0f);

    glEnable(GL_LIGHTING);
    for (int i = 0; i < 6; ++i) glEnable(GL_LIGHT0 + i);
    glEnable(GL_DEPTH_TEST);
    // Equal depths pass, so marks drawn later at the same depth as a surface, such as the picked
    // face's corners, can still show.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glShadeModel(GL_SMOOTH);
    glLineWidth(1.0f);
    glPointSize(3.0f);
}

void applyModelTransform(const ViewCamera& camera)
{
    glTranslatef(camera.translation.x, camera.translation.y, camera.translation.z);
    // Each glRotatef multiplies on the right, so the matrix is T R1 R2 R3 and rotation 3 reaches
    // the vertex first.
    for (int i = 0; i < 3; ++i) {
        const Vec3f& a = camera.rotationAxes[i];
        glRotatef(camera.rotationAngles[i], a.x, a.y, a.z);
    }
}

void beginSceneFrame(const ViewCamera& camera)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    // The saved look-at matrix is what keeps one frame's model transform out of the next.
    glPushMatrix();
    applyModelTransform(camera);
}

void endSceneFrame()
{
    // The mode is set again because the pop acts on whichever stack is selected, and scene drawing
    // may have changed it.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glFlush();
}

void setLineWidthAndPointSize(float width, float size)
{
    glLineWidth(width);
    glPointSize(size);
}

} // namespace polyfold
