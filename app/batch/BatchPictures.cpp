// The batch commands that make pictures: `render` draws the current display
// mode headlessly through the first view's camera; `histogram` writes the
// histogram window's picture or its bins.
#include "app/batch/BatchSession.h"
#include "app/paint/GraphPainting.h"
#include "app/paint/ViewImage.h"
#include "io/FileAccess.h"
#include "render/ViewSetup.h"
#include "render/headless/HeadlessContext.h"

#include <QGuiApplication>

#include <cerrno>
#include <charconv>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>

namespace polyfold {

namespace {

// Text painting needs a QGuiApplication; the batch tool never shows a window.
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

// "WxH" with both sides in 1 .. 8192.
std::pair<int, int> parseSize(const std::string& text)
{
    const std::size_t x = text.find('x');
    int w = 0, h = 0;
    const bool ok = x != std::string::npos &&
                    std::from_chars(text.data(), text.data() + x, w).ptr == text.data() + x &&
                    std::from_chars(text.data() + x + 1, text.data() + text.size(), h).ptr ==
                        text.data() + text.size();
    if (!ok || w < 1 || h < 1 || w > 8192 || h > 8192)
        throw BatchError("expected a size WxH between 1x1 and 8192x8192, found \"" + text + "\"");
    return {w, h};
}

} // namespace

void BatchSession::render(const std::vector<std::string>& words)
{
    if (words.size() != 2 && words.size() != 3) throw BatchError("usage: render PATH.png [WxH]");
    if (!endsWith(words[1], ".png") && !io::isWrittenInPlace(words[1]))
        throw BatchError("render writes PNG files: \"" + words[1] + "\"");
    const auto [width, height] = words.size() == 3 ? parseSize(words[2]) : std::pair{800, 600};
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
        QImage image = imageFromPixels(context.readPixels(), width, height);
        drawCountsOverlay(image, view.shownVertexCount, view.shownFaceCount);
        savePng(image, words[1]);
    } catch (const std::exception& e) {
        throw BatchError(e.what());
    }
}

void BatchSession::histogramCommand(const std::vector<std::string>& words)
{
    if (words.size() != 2) throw BatchError("usage: histogram PATH.png|PATH.csv");
    if (!histogram.shown) throw BatchError("no histogram has been shown yet (run a colour-map command first)");
    GraphModel& graph = histogram.graph;
    graph.rebin(GraphModel::initialWidth);
    try {
        if (endsWith(words[1], ".csv")) {
            writeGraphCsv(graph, words[1]);
        } else if (endsWith(words[1], ".png") || io::isWrittenInPlace(words[1])) {
            ensureGuiApplication();
            savePng(renderGraphImage(graph, QSize(GraphModel::initialWidth, GraphModel::initialHeight)), words[1]);
        } else {
            throw BatchError("histogram writes .png or .csv files: \"" + words[1] + "\"");
        }
    } catch (const BatchError&) {
        throw;
    } catch (const std::exception& e) {
        throw BatchError(e.what());
    }
}

} // namespace polyfold
