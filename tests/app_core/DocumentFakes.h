// Recording stand-ins for the document's interfaces.
#pragma once

#include "app/core/CPolyfoldDoc.h"

#include <deque>
#include <functional>
#include <utility>
#include <string>
#include <vector>

namespace polyfold::testing {

// Plays the user at every modal dialog: it notes the title, takes the next queued answer and, on a
// yes, types the scripted edits into the record.
class FakeDialogs : public DialogPresenter {
public:
    // Answers, in order; once exhausted every dialog is confirmed unchanged.
    std::deque<bool> answers;
    std::vector<std::string> shownTitles;
    std::vector<std::string> errors;
    // Applied to the record when a dialog with this title is confirmed.
    std::string editTitle;
    // Field label and text pairs. They stay in force until a test replaces them, so a second
    // confirmed dialog of the same title gets them again.
    FieldAssignments edits;

    bool showModal(const RecordTable& table, void* record) override
    {
        // Recorded before the answer is known, so cancelled dialogs are listed too.
        shownTitles.push_back(table.title);
        bool ok = true;
        if (!answers.empty()) {
            ok = answers.front();
            answers.pop_front();
        }
        // A cancelled dialog must leave the record untouched. The title check keeps the edits out
        // of other dialogs that the same command opens.
        if (ok && table.title == editTitle) table.assign(record, edits);
        return ok;
    }
    void showError(const std::string& message) override { errors.push_back(message); }
};

// Counts redraws and keeps the last values it was given, without drawing anything.
class FakeView : public ViewPort {
public:
    ViewCamera cam;
    int redraws = 0;
    int lighting = 0;
    int lightingSetups = 0;
    float lineWidth = 1.0f, pointSize = 3.0f;
    // -1 means that no counts have been reported yet, which a real count of 0 could not express.
    int shownVertices = -1, shownFaces = -1;
    CPolyfoldDoc* doc = nullptr;  // when set, redraws run the scene's data steps

    ViewCamera& camera() override { return cam; }
    void redrawNow() override
    {
        ++redraws;
        // Runs at once inside the redraw, so a test can check the recomputed data as soon as the
        // command returns. With doc null the redraw is only counted.
        if (doc) doc->prepareScene();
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
    int lightingMode() const override { return lighting; }
    void setLightingMode(int mode) override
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
    // One entry per showing, oldest first.
    std::vector<std::vector<double>> shown;
    void showHistogram(std::vector<double> values) override { shown.push_back(std::move(values)); }
};

class FakeProgress : public ProgressSink {
public:
    // All calls in one list, so that tests can compare their order as well as their arguments.
    std::vector<std::string> calls;
    // When set, the first stepIt throws it: a run-time error in the middle of a run.
    std::function<void()> failOnStep;
    void setRange(int low, int high) override { calls.push_back("range " + std::to_string(low) + " " + std::to_string(high)); }
    void setStep(int step) override { calls.push_back("step " + std::to_string(step)); }
    void setPosition(int p) override { calls.push_back("position " + std::to_string(p)); }
    void stepIt() override
    {
        calls.push_back("stepIt");
        // The exchange empties the member before the call, so the throw happens once and a later
        // command on the same document runs through.
        if (failOnStep) std::exchange(failOnStep, nullptr)();
    }
    void show() override { calls.push_back("show"); }
    void hide() override { calls.push_back("hide"); }
};

class FakeHost : public DocumentHost {
public:
    std::vector<std::string> files;
    void documentFileChanged(const std::string& path) override { files.push_back(path); }
};

class FakeWarnings : public WarningSink {
public:
    std::vector<std::string> shown;
    void showWarning(const std::string& message) override { shown.push_back(message); }
};

// A document wired to fresh fakes.
struct DocumentFixture {
    // The document and the view hold plain pointers to members of this object. A copied or moved
    // fixture would still point into the old one, so build it where it is used.
    CPolyfoldDoc doc;
    FakeDialogs dialogs;
    FakeView view;
    FakeFiles files;
    FakeHistogram histogram;
    FakeProgress progress;
    FakeHost host;
    FakeWarnings warnings;

    DocumentFixture()
    {
        doc.dialogPresenter = &dialogs;
        doc.firstView = &view;
        doc.fileChooser = &files;
        doc.graphWindow = &histogram;
        doc.progressDialog = &progress;
        doc.host = &host;
        doc.warningSink = &warnings;
        view.doc = &doc;
    }
};

} // namespace polyfold::testing
