/*
 * Covers the offscreen context itself: the row order of the pixels it reads back, the sizes it
 * rejects and its survival next to a second context.
 */
#include "tests/render/GlFixture.h"

#include <GL/gl.h>

namespace polyfold::testing {
namespace {

using HeadlessView = GlFixture;

TEST_F(HeadlessView, ReadPixelsReturnsRowsFromTheTopDown)
{
    glClearColor(1, 1, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, width, 10);  // GL rows 0..9 are the bottom of the picture
    glClearColor(0, 0, 1, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // glClear obeys the scissor box, so leaving it enabled would restrict clears in later tests
    // that share this context.
    glDisable(GL_SCISSOR_TEST);
    pixels = context->readPixels();
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width) * height * 4);
    EXPECT_TRUE(near(pixelAt(5, height - 1), blue));
    // Picture row 140 is GL row 9, the last blue one; row 139 is already white.
    EXPECT_TRUE(near(pixelAt(5, height - 10), blue));
    EXPECT_TRUE(near(pixelAt(5, height - 11), white));
    EXPECT_TRUE(near(pixelAt(5, 0), white));
    glClearColor(1, 1, 1, 0);
}

TEST(HeadlessContext, SizeMustBePositive)
{
    EXPECT_THROW(HeadlessContext(0, 10), HeadlessContextError);
    EXPECT_THROW(HeadlessContext(10, -1), HeadlessContextError);
}

TEST_F(HeadlessView, SecondContextLeavesTheFirstUsable)
{
    {
        HeadlessContext other(16, 16);
        EXPECT_EQ(other.width(), 16);
    }
    // The other context is destroyed by now, so the shared one is made current again before
    // drawing.
    context->makeCurrent();
    renderFrame([] {});
    EXPECT_TRUE(near(pixelAt(3, 3), white));
}

} // namespace
} // namespace polyfold::testing
