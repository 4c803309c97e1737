// Recording stand-ins for the document's interfaces.
#pragma once

#include "app/core/CPolyfoldDoc.h"
#include "smoothing/SolverLog.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace polyfold::testing {

class FakeDialogs : public DialogPresenter {
public:
    // Answers, in order; once exhausted every dialog is confirmed unchanged.
    std::deque<bool> answers;
    std::vector<std::string> shownTitles;
    std::vector<std::string> errors;
    std::vector<std::string> statuses;
    // Applied to the record when a dialog with this title is confirmed.
    std::string editTitle;
    // Field label and text pairs. They stay in force until a test replaces them, so a second
    // confirmed dialog of the same title gets them again.
    FieldAssignments edits;

    bool showModal(const RecordTable& table, void* record) override
    {
        shownTitles.push_back(table.title);
        bool ok = true;
        if (!answers.empty()) {
            ok = answers.front();
            answers.pop_front();
        }
        if (ok && table.title == editTitle) table.assign(record, edits);
        return ok;
    }
    void showError(const std::string& message) override { errors.push_back(message); }
    void showStatus(const std::string& message) override { statuses.push_back(message); }
};

class FakeView : public ViewPort {
public:
    ViewCamera cam;
    int redraws = 0;
    LightingMode lighting = LightingMode::Rgb;
    int lightingSetups = 0;
    float lineWidth = 1.0f, pointSize = 3.0f;
    int shownVertices = -1, shownFaces = -1;
    CPolyfoldDoc* doc = nullptr;  // when set, redraws run the scene's data steps
    std::function<void()> onRedraw;  // called after each redraw

    ViewCamera& camera() override { return cam; }
    void redrawNow() override
    {
        ++redraws;
        if (doc) doc->prepareScene();
        if (onRedraw) onRedraw();
    }
    void setLineWidthAndPointSize(float w, float p) override
    {
        lineWidth = w;
        pointSize = p;
    }
    void setShownCounts(int v, int f) override
    {
        shownVertices = v;
        shownFaces = f;
    }
    LightingMode lightingMode() const override { return lighting; }
    void setLightingMode(LightingMode mode) override
    {
        lighting = mode;
        ++lightingSetups;
    }
};

// Hands out queued names one by one. An empty queue acts as a cancelled file dialog.
class FakeFiles : public FileChooser {
public:
    std::deque<std::string> openNames;
    std::deque<std::string> saveNames;
    std::string lastFilter;

    std::optional<std::string> openFileName(const std::string& filter) override
    {
        // Noted before the queue is checked, so a cancelled open records its filter as well.
        lastFilter = filter;
        if (openNames.empty()) return std::nullopt;
        std::string n = openNames.front();
        openNames.pop_front();
        return n;
    }
    std::optional<std::string> saveFileName() override
    {
        if (saveNames.empty()) return std::nullopt;
        std::string n = saveNames.front();
        saveNames.pop_front();
        return n;
    }
};

class FakeHistogram : public HistogramSink {
public:
    std::vector<std::vector<double>> shown;
    std::vector<bool> grayScale;  // per shown histogram
    void showHistogram(std::vector<double> values, bool gray) override
    {
        shown.push_back(std::move(values));
        grayScale.push_back(gray);
    }
};

class FakeProgress : public ProgressSink {
public:
    std::vector<std::string> calls;
    // When set, the first stepIt throws it: a run-time error in the middle of a run.
    std::function<void()> failOnStep;
    // When positive, cancelRequested answers true once this many steps were made.
    int cancelAfterSteps = 0;
    int steps = 0;
    void setRange(int low, int high) override { calls.push_back("range " + std::to_string(low) + " " + std::to_string(high)); }
    void setStep(int step) override { calls.push_back("step " + std::to_string(step)); }
    void setPosition(int p) override { calls.push_back("position " + std::to_string(p)); }
    void stepIt() override
    {
        calls.push_back("stepIt");
        ++steps;
        if (failOnStep) std::exchange(failOnStep, nullptr)();
    }
    void show() override { calls.push_back("show"); }
    void hide() override { calls.push_back("hide"); }
    bool cancelRequested() override { return cancelAfterSteps > 0 && steps >= cancelAfterSteps; }
};

class FakeHost : public DocumentHost {
public:
    std::vector<std::string> files;
    void documentFileChanged(const std::string& path) override { files.push_back(path); }
};

// Recorded call lists: `block` `times` times over, and lists end to end.
inline std::vector<std::string> repeated(std::vector<std::string> block, int times)
{
    std::vector<std::string> out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), block.begin(), block.end());
    return out;
}

inline std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A document wired to fresh fakes.
struct DocumentFixture {
    CPolyfoldDoc doc;
    FakeDialogs dialogs;
    FakeView view;
    FakeFiles files;
    FakeHistogram histogram;
    FakeProgress progress;
    FakeHost host;

    DocumentFixture()
    {
        doc.setDialogPresenter(&dialogs);
        doc.setFirstView(&view);
        doc.setFileChooser(&files);
        doc.setHistogramSink(&histogram);
        doc.setProgressSink(&progress);
        doc.setHost(&host);
        view.doc = &doc;
    }

    // Runs a command whose dialog titled `title` is confirmed with `edits`
    // (other dialogs unchanged), keeping the solver's lines off standard
    // output; fails the test when the command reported an error.
    void run(int id, FieldAssignments edits = {}, const std::string& title = "")
    {
        dialogs.editTitle = title;
        dialogs.edits = std::move(edits);
        setSolverProgressStream(nullptr);
        doc.runCommand(id);
        setSolverProgressStream(stdout);
        ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errors.front();
    }
};

// A document holding `mesh` whose command `id` runs with `edits` applied to
// the dialog titled `title`.
struct CommandRun {
    CommandRun(TriangleMesh mesh, std::string title, int id) : command(id)
    {
        fx.doc.adoptMesh(std::make_unique<TriangleMesh>(std::move(mesh)));
        fx.view.redraws = 0;
        fx.dialogs.editTitle = std::move(title);
    }
    void run(FieldAssignments edits)
    {
        fx.dialogs.edits = std::move(edits);
        fx.doc.runCommand(command);
    }
    const TriangleMesh& mesh() const { return *fx.doc.currentMesh(); }

    DocumentFixture fx;
    int command;
};

} // namespace polyfold::testing
