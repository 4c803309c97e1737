// The session's pictures: `render` draws the current display
// mode headlessly through the first view's camera; `histogram` writes the
// histogram window's picture or its bins.
#include "app/session/Session.h"
#include "app/core/ColorLegendOf.h"
#include "app/paint/ColorLegendText.h"
#include "app/paint/GraphPainting.h"
#include "app/paint/ViewImage.h"
#include "io/FileAccess.h"
#include "render/ViewSetup.h"
#include "render/headless/HeadlessContext.h"

#include <QGuiApplication>

#include <algorithm>

#include <cerrno>
#include <charconv>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>

namespace polyfold {

namespace {

// Text painting needs a QGuiApplication; a session never shows a window.
// Without a session's runtime folder Qt falls back to /tmp/runtime-USER with
// a warning on every run; the tool makes that folder itself, silently.
void ensureGuiApplication()
{
    if (QGuiApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const std::string runtime = "/tmp/runtime-" + std::to_string(getuid());
        if (mkdir(runtime.c_str(), 0700) == 0 || errno == EEXIST) qputenv("XDG_RUNTIME_DIR", runtime.c_str());
    }
    static int argc = 1;
    static char name[] = "polyfold-batch";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
}

bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

std::pair<int, int> parseRenderSize(const std::string& text)
{
    const std::size_t x = text.find('x');
    int w = 0, h = 0;
    const bool ok = x != std::string::npos &&
                    std::from_chars(text.data(), text.data() + x, w).ptr == text.data() + x &&
                    std::from_chars(text.data() + x + 1, text.data() + text.size(), h).ptr ==
                        text.data() + text.size();
    if (!ok || w < 1 || h < 1 || w > 8192 || h > 8192)
        throw SessionError("expected a size WxH between 1x1 and 8192x8192, found \"" + text + "\"");
    return {w, h};
}

// With `withLegend` the colour-map modes get their colour legend at the
// right edge; without it the picture is the view's alone.
void Session::render(const std::string& path, int width, int height, bool withLegend)
{
    if (!endsWith(path, ".png") && !io::isWrittenInPlace(path))
        throw SessionError("render writes PNG files: \"" + path + "\"");
    if (width < 1 || height < 1 || width > 8192 || height > 8192)
        throw SessionError("expected a size between 1x1 and 8192x8192, found " + std::to_string(width) + "x" +
                           std::to_string(height));
    view.width = width;
    view.height = height;
    ensureGuiApplication();
    try {
        HeadlessContext context(width, height);
        // At creation the lights are fixed relative to the camera; after a
        // lighting command they were specified again under the look-at matrix.
        if (!view.lightingRespecified) setupLighting(view.lighting);
        setupProjection(width, height, view.cameraState);
        if (view.lightingRespecified) setupLighting(view.lighting);
        setLineWidthAndPointSize(view.lineWidth, view.pointSize);
        beginSceneFrame(view.cameraState);
        doc.DrawScene();
        endSceneFrame();
        const std::optional<ColorLegend> legend = withLegend ? colorLegendOf(doc) : std::nullopt;
        const LegendBar bar = legendBarFor(width, height);
        if (legend) drawColorLegendBar(bar, legend->grayScale, width, height);
        QImage image = imageFromPixels(context.readPixels(), width, height);
        drawCountsOverlay(image, view.shownVertexCount, view.shownFaceCount);
        if (legend) drawColorLegendText(image, *legend, bar);
        savePng(image, path);
    } catch (const std::exception& e) {
        throw SessionError(e.what(), SessionError::Kind::File);
    }
}

void Session::writeHistogram(const std::string& path)
{
    if (!histogram.shown) throw SessionError("no histogram has been shown yet (run a colour-map command first)");
    GraphModel& graph = histogram.graph;
    graph.rebin(GraphModel::initialWidth);
    try {
        if (endsWith(path, ".csv")) {
            writeGraphCsv(graph, path);
        } else if (endsWith(path, ".png") || io::isWrittenInPlace(path)) {
            ensureGuiApplication();
            savePng(renderGraphImage(graph, QSize(GraphModel::initialWidth, GraphModel::initialHeight)), path);
        } else {
            throw SessionError("histogram writes .png or .csv files: \"" + path + "\"");
        }
    } catch (const SessionError&) {
        throw;
    } catch (const std::exception& e) {
        throw SessionError(e.what(), SessionError::Kind::File);
    }
}

} // namespace polyfold
