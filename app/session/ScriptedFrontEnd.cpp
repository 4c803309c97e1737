/*
 * Answers a document's requests without a user: dialogs take values set beforehand, file choosers
 * hand out a stored name once, and the view and histogram keep what they are given.
 */
#include "app/session/ScriptedFrontEnd.h"


namespace polyfold {

bool ScriptedDialogs::showModal(const RecordTable& table, void* record)
{
    // Matched by address, so the dialog of another table is confirmed and the values go on waiting
    // for theirs.
    if (pendingTable == &table) {
        if (auto failure = table.assign(record, pendingValues)) {
            error = failure;
            return false;
        }
        pendingTable = nullptr;
        pendingValues.clear();
    }
    return true;
}

void ScriptedDialogs::showError(const std::string& message)
{
    // Keeps the first error of a line; later ones are dropped.
    if (!error) error = message;
}

std::optional<std::string> ScriptedFiles::openFileName(const std::string&)
{
    auto name = nextOpen;
    nextOpen.reset();
    return name;
}

std::optional<std::string> ScriptedFiles::saveFileName()
{
    auto name = nextSave;
    nextSave.reset();
    return name;
}

void HistogramStore::showHistogram(std::vector<double> values, bool grayScale)
{
    shown = true;
    graph.grayScale = grayScale;
    graph.setData(std::move(values));
}

void OffscreenView::redrawNow()
{
    if (onRedraw) onRedraw();
}

void OffscreenView::setLineWidthAndPointSize(float width, float size)
{
    lineWidth = width;
    pointSize = size;
}

void OffscreenView::setShownCounts(int vertices, int faces)
{
    shownVertexCount = vertices;
    shownFaceCount = faces;
}

} // namespace polyfold
