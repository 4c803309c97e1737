// A document's interfaces when a script drives it (the batch tool, Python):
// dialogs answered by the script, file names given by the script, the
// histogram kept in memory and a view without a window.
#pragma once

#include "app/core/Interfaces.h"
#include "render/GraphModel.h"

#include <functional>
#include <optional>
#include <string>

namespace polyfold {

// Confirms every dialog; the record a line names gets that line's values
// (already validated) when its dialog is shown. Errors are kept for the line.
class ScriptedDialogs : public DialogPresenter {
public:
    const RecordTable* pendingTable = nullptr;
    FieldAssignments pendingValues;
    std::optional<std::string> error;

    bool showModal(const RecordTable& table, void* record) override;
    void showError(const std::string& message) override;
    // Notices of the line being run, printed by the script runner as
    // warnings; the line still succeeds.
    std::vector<std::string> notices;
    void showStatus(const std::string& message) override { notices.push_back(message); }
};

class ScriptedFiles : public FileChooser {
public:
    std::optional<std::string> nextOpen;
    std::optional<std::string> nextSave;

    std::optional<std::string> openFileName(const std::string& filter) override;
    std::optional<std::string> saveFileName() override;
};

class HistogramStore : public HistogramSink {
public:
    GraphModel graph;
    bool shown = false;
    void showHistogram(std::vector<double> values, bool grayScale) override;
};

// The first view of a document without a window: its camera and settings,
// and a redraw that runs the scene's data steps (the picture itself is made
// only by the render command). Its size is that of the last render.
class OffscreenView : public ViewPort {
public:
    ViewCamera cameraState;
    int width = 800;
    int height = 600;
    float lineWidth = 1.0f;
    float pointSize = 3.0f;
    int shownVertexCount = 0;
    int shownFaceCount = 0;
    LightingMode lighting = LightingMode::Rgb;
    bool lightingRespecified = false;  // a lighting command ran since creation
    std::function<void()> onRedraw;

    ViewCamera& camera() override { return cameraState; }
    void redrawNow() override;
    void setLineWidthAndPointSize(float width, float size) override;
    void setShownCounts(int vertices, int faces) override;
    LightingMode lightingMode() const override { return lighting; }
    void setLightingMode(LightingMode mode) override
    {
        lighting = mode;
        lightingRespecified = true;
    }
};

} // namespace polyfold
