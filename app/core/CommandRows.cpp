// The command rows of the menus.
#include "app/core/CommandRows.h"

#include "app/core/CPolyfoldDoc.h"
#include "app/core/MenuTree.h"

#include <algorithm>

namespace polyfold {

// Holds the table that command lookup, the running of commands and the list of parameter records
// all work from. It is a static member of the document because its rows take the addresses of
// private operations and private records, which a free function could not name. Row order matters:
// records() walks the rows from top to bottom, so moving a row can change the order in which the
// records are listed. A new operation is connected by adding a row here; runCommand then finds it
// by its id without further code.
std::span<const CommandRow> CPolyfoldDoc::commandRows()
{
    using namespace CommandId;
    using D = CPolyfoldDoc;
    using M = polyfold::DisplayMode;
    using L = LightingMode;
    // The columns are menu path, id, help text, operation, record, display mode and lighting. A
    // path nests its entry by slashes, and a last part of "-" is a separator with id 0. Named
    // entries with id 0, such as "Edge Flip", have no command behind them. A null path, as for
    // FileSave, gives an id its row without a place in the menu. A row with an id but a null
    // operation, such as WindowTile, can be looked up, yet hasCommand and runCommand answer false
    // for it, so it must be handled outside the document.
    static const CommandRow rows[] = {
        {"&File/&New\tCtrl+N", FileNew, "Create a new document\nNew", nullptr, nullptr, std::nullopt, std::nullopt},
        {"&File/&Open...\tCtrl+O", FileOpen, "Open an existing document\nOpen", &D::onFileOpen, nullptr, std::nullopt, std::nullopt},
        {"&File/&Close", FileClose, "Close the active document\nClose", nullptr, nullptr, std::nullopt, std::nullopt},
        {"&File/Save &As... ", FileSaveAs, "Save the active document with a new name\nSave As", &D::onFileSave, nullptr, std::nullopt, std::nullopt},
        {"&File/Save &View As...", FileSaveView, "Save the view as a PNG picture\nSave View As", nullptr, nullptr, std::nullopt, std::nullopt},
        {"&File/-", 0, nullptr, nullptr, nullptr, std::nullopt, std::nullopt},
        {"&File/Recent File", FileMruFirst, "Open this document", nullptr, nullptr, std::nullopt, std::nullopt},
        {"&File/-", 0, nullptr, nullptr, nullptr, std::nullopt, std::nullopt},
        {"&File/E&xit", AppExit, "Quit the application; prompts to save documents\nExit", nullptr, nullptr, std::nullopt, std::nullopt},
        {nullptr, FileSave, "Save the active document\nSave", &D::onFileSave, nullptr, std::nullopt, std::nullopt},
        {nullptr, EditUndoFramework, "Undo the last action\nUndo", nullptr, nullptr, std::nullopt, std::nullopt},
        {"&Edit/Undo (1 history only)", Undo, "Put back the mesh as it was before the last smoothing, noise, subdivision or simplification", &D::onUndo, nullptr, std::nullopt, std::nullopt},
        {"&Edit/-", 0, nullptr, nullptr, nullptr, std::nullopt, std::nullopt},
        {"&Edit/Smoothing/Shape", Shape, "Smooth the mesh with the chosen flow", &D::onShape, record<&D::smoothingDialog>, std::nullopt, std::nullopt},
        {"&Edit/Smoothing/Shape(Adaptive)", ShapeAdaptive, "Smooth the mesh by filtering its face normals and fitting the vertices to them", &D::onShapeAdaptive, record<&D::adaptiveSmoothingDialog>, std::nullopt, std::nullopt},
        {"&Edit/Smoothing/Curvature Tensor", CurvatureTensorSmoothing, "Smooth the principal curvatures and their directions", &D::onCurvatureTensorSmoothing, record<&D::tensorSmoothDialog>, std::nullopt, std::nullopt},
        {"&Edit/Smoothing/Noise", Noise, "Move every vertex by Gaussian noise along its normal", &D::onNoise, record<&D::noiseDialog>, std::nullopt, std::nullopt},
        {"&Edit/Edge Detection/Local Max", LocalMax, "Find ridge and ravine vertices at extrema of principal curvature", &D::onLocalMax, record<&D::ridgeDialog>, std::nullopt, std::nullopt},
        {"&Edit/Edge Detection/Face Angle", FaceAngle, "Find creases where neighbouring faces meet at a sharp angle", &D::onFaceAngle, record<&D::angleDialog>, std::nullopt, std::nullopt},
        {"&Edit/Subdivision", Subdivision, "Split every triangle into four with the chosen scheme", &D::onSubdivision, record<&D::subdivisionDialog>, std::nullopt, std::nullopt},
        {"&Edit/Simplification (not yet)", Simplification, "Remove vertices by quadric edge collapse to the chosen reduction rate", &D::onSimplification, record<&D::decimationDialog>, std::nullopt, std::nullopt},
        {"&Edit/Enhancement (not yet)", Enhancement, "Redraw the view", &D::onEnhancement, nullptr, std::nullopt, std::nullopt},
        {"&Edit/Edge Flip", 0, nullptr, nullptr, nullptr, std::nullopt, std::nullopt},
        {"Visualization/Flat Shading", FlatShading, "Show the mesh shaded per face", &D::onFlatShading, nullptr, M::FlatShading, std::nullopt},
        {"Visualization/Smooth Shading", SmoothShading, "Show the mesh shaded with vertex normals", &D::onSmoothShading, nullptr, M::SmoothShading, std::nullopt},
        {"Visualization/Wire Frame", WireFrame, "Show the edges with hidden lines removed", &D::onWireFrame, nullptr, M::WireFrame, std::nullopt},
        {"Visualization/Points", Points, "Show the vertices as points", &D::onPoints, nullptr, M::Points, std::nullopt},
        {"Visualization/Non-Manifold Points", NonManifoldPoints, "Show the boundary and non-manifold vertices", &D::onNonManifoldPoints, nullptr, M::BoundaryAndNonManifold, std::nullopt},
        {"Visualization/Edge (not yet)", EdgeNotYet, "Show the ridge and ravine vertices the mesh holds", &D::onEdgeNotYet, nullptr, M::RidgePoints, std::nullopt},
        {"Visualization/-", 0, nullptr, nullptr, nullptr, std::nullopt, std::nullopt},
        {"Visualization/Curvature/Direction/max", DirectionMax, "Show the directions of maximal curvature", &D::onCurvatureMode, nullptr, M::MaxDirection, std::nullopt},
        {"Visualization/Curvature/Direction/min", DirectionMin, "Show the directions of minimal curvature", &D::onCurvatureMode, nullptr, M::MinDirection, std::nullopt},
        {"Visualization/Curvature/Curvature/max", CurvatureMax, "Colour the mesh by its maximal curvature, with its histogram", &D::onCurvatureMode, nullptr, M::MaxCurvature, std::nullopt},
        {"Visualization/Curvature/Curvature/min", CurvatureMin, "Colour the mesh by its minimal curvature, with its histogram", &D::onCurvatureMode, nullptr, M::MinCurvature, std::nullopt},
        {"Visualization/Curvature/Curvature/mean", CurvatureMean, "Colour the mesh by its mean curvature, with its histogram", &D::onCurvatureMode, nullptr, M::MeanCurvature, std::nullopt},
        {"Visualization/Curvature/Curvature/gauss", CurvatureGauss, "Colour the mesh by its Gaussian curvature, with its histogram", &D::onCurvatureMode, nullptr, M::GaussCurvature, std::nullopt},
        {"Visualization/Curvature/Curvature/total", CurvatureTotal, "Colour the mesh by its total curvature, with its histogram", &D::onCurvatureMode, nullptr, M::TotalCurvature, std::nullopt},
        {"Visualization/Curvature/Curvature/shape index", CurvatureShapeIndex, "Colour the mesh by its shape index, from cup to cap, with its histogram", &D::onCurvatureMode, nullptr, M::ShapeIndex, std::nullopt},
        {"Visualization/Curvature/Curvature/curvedness", CurvatureCurvedness, "Colour the mesh by its curvedness, with its histogram", &D::onCurvatureMode, nullptr, M::Curvedness, std::nullopt},
        {"Visualization/Curvature/Tensor/max", TensorMax, "Show tensor lines along the directions of maximal curvature", &D::onCurvatureMode, nullptr, M::MaxTensorLines, std::nullopt},
        {"Visualization/Curvature/Tensor/min", TensorMin, "Show tensor lines along the directions of minimal curvature", &D::onCurvatureMode, nullptr, M::MinTensorLines, std::nullopt},
        {"Visualization/Curvature/Stroke/max", StrokeMax, "Show hatching strokes along the directions of maximal curvature", &D::onStrokeMax, record<&D::seedDialog>, M::MaxStrokes, std::nullopt},
        {"Visualization/Curvature/Stroke/min", StrokeMin, "Show hatching strokes along the directions of minimal curvature", &D::onStrokeMin, record<&D::seedDialog>, M::MinStrokes, std::nullopt},
        {"Visualization/Edge Curvature", EdgeCurvature, "Colour every edge by its curvature, with its histogram", &D::onEdgeCurvature, nullptr, M::EdgeCurvature, std::nullopt},
        {"Visualization/Diffrences of Normals", 0, nullptr, nullptr, nullptr, std::nullopt, std::nullopt},
        {"Visualization/Silhouette", Silhouette, "Show a pen-and-ink drawing with contours and hatching", &D::onSilhouette, nullptr, M::Silhouette, std::nullopt},
        {"Visualization/-", 0, nullptr, nullptr, nullptr, std::nullopt, std::nullopt},
        {"Visualization/Ligthing/RGB", LightingRgb, "Light the mesh with red, green and blue lights", &D::onLightingRgb, nullptr, std::nullopt, L::Rgb},
        {"Visualization/Ligthing/Red", LightingRed, "Light the mesh with a red light and grey lights", &D::onLightingRed, nullptr, std::nullopt, L::Red},
        {"Visualization/Ligthing/Green", LightingGreen, "Light the mesh with a green light and grey lights", &D::onLightingGreen, nullptr, std::nullopt, L::Green},
        {"Visualization/Ligthing/Blue", LightingBlue, "Light the mesh with a blue light and grey lights", &D::onLightingBlue, nullptr, std::nullopt, L::Blue},
        {"Option/Visualization", VisualizationOption, "Set the line width, the point size and the grey-scale colour maps", &D::onVisualizationOption, record<&D::visualizationDialog>, std::nullopt, std::nullopt},
        {"Option/View Direction", ViewDirection, "Set the three rotation angles of the view", &D::onViewDirection, record<&D::viewAngleDialog>, std::nullopt, std::nullopt},
        {"&Window/&New Window", WindowNew, "Open another window for the active document\nNew Window", nullptr, nullptr, std::nullopt, std::nullopt},
        {"&Window/&Cascade", WindowCascade, "Arrange windows so they overlap\nCascade Windows", nullptr, nullptr, std::nullopt, std::nullopt},
        {"&Window/&Tile", WindowTile, "Arrange windows as non-overlapping tiles\nTile Windows", nullptr, nullptr, std::nullopt, std::nullopt},
        {"&Window/&Arrange Icons", WindowArrange, "Arrange icons at the bottom of the window\nArrange Icons", nullptr, nullptr, std::nullopt, std::nullopt},
        {"&View/&Toolbar", ViewToolbar, "Show or hide the toolbar\nToggle ToolBar", nullptr, nullptr, std::nullopt, std::nullopt},
        {"&View/&Status Bar", ViewStatusBar, "Show or hide the status bar\nToggle StatusBar", nullptr, nullptr, std::nullopt, std::nullopt},
        {"&View/-", 0, nullptr, nullptr, nullptr, std::nullopt, std::nullopt},
        {"&View/&Fit view\tCtrl+H", ViewFit, "Turn the view back and zoom so the whole mesh fills it\nFit view", nullptr, nullptr, std::nullopt, std::nullopt},
        {"&View/-", 0, nullptr, nullptr, nullptr, std::nullopt, std::nullopt},
        {"&View/Colour &Legend", ViewLegend, "Show or hide the colour legend of colour maps in the views\nColour Legend", nullptr, nullptr, std::nullopt, std::nullopt},
        {"&View/&Graph", ViewGraph, "Show or hide the histogram of the displayed field\nGraph", nullptr, nullptr, std::nullopt, std::nullopt},
        {"&View/&Info Panel", ViewInfo, "Show or hide the counts, bounding box, volume and last pick of the mesh\nInfo Panel", nullptr, nullptr, std::nullopt, std::nullopt},
        {"&Help/&About Polyfold...", AppAbout, "Display program information, version number and copyright\nAbout", nullptr, nullptr, std::nullopt, std::nullopt},
        {"EXPERIMET/Show Vertex Error", ShowVertexError, "Colour the vertices by their distance to the mesh as it was opened", &D::onShowVertexError, nullptr, M::VertexError, std::nullopt},
        {"EXPERIMET/Show Face Error", ShowFaceError, "Colour the faces by their distance to the mesh as it was opened", &D::onShowFaceError, nullptr, M::FaceError, std::nullopt},
        {"EXPERIMET/Set Ideal Mesh", 0, nullptr, nullptr, nullptr, std::nullopt, std::nullopt},
        {"EXPERIMET/Error (Do not select this!!)", 0, nullptr, nullptr, nullptr, std::nullopt, std::nullopt},
    };
    // The span refers to a static array, so it and any pointer into it stay valid until the
    // program ends. commandRow relies on this when it hands out a row's address.
    return rows;
}

// Gives code outside the document the same rows without going through the class. It returns the
// same array and not a copy, so row addresses taken through either function agree.
std::span<const CommandRow> documentCommandRows() { return CPolyfoldDoc::commandRows(); }

// Gives the rows of a second, shorter menu. They carry no operation, record, mode or help text, so
// nothing can be run from them directly. Each nonzero id used here also has a row in the document
// table, and looking the id up with commandRow yields that fuller row, help text included. An
// entry added here with a new id would not be found by commandRow until the document table has it
// as well.
std::span<const CommandRow> mainMenuRows()
{
    using namespace CommandId;
    // Separators have id 0 here too, and the paths repeat those of the document table letter for
    // letter; a renamed entry or a changed shortcut text has to be edited in both tables to stay
    // the same.
    static const CommandRow rows[] = {
        {"&File/&New\tCtrl+N", FileNew, nullptr, nullptr, nullptr, std::nullopt, std::nullopt},
        {"&File/&Open...\tCtrl+O", FileOpen, nullptr, nullptr, nullptr, std::nullopt, std::nullopt},
        {"&File/-", 0, nullptr, nullptr, nullptr, std::nullopt, std::nullopt},
        {"&File/Recent File", FileMruFirst, nullptr, nullptr, nullptr, std::nullopt, std::nullopt},
        {"&File/-", 0, nullptr, nullptr, nullptr, std::nullopt, std::nullopt},
        {"&File/E&xit", AppExit, nullptr, nullptr, nullptr, std::nullopt, std::nullopt},
        {"&View/&Toolbar", ViewToolbar, nullptr, nullptr, nullptr, std::nullopt, std::nullopt},
        {"&View/&Status Bar", ViewStatusBar, nullptr, nullptr, nullptr, std::nullopt, std::nullopt},
        {"&Help/&About Polyfold...", AppAbout, nullptr, nullptr, nullptr, std::nullopt, std::nullopt},
    };
    return rows;
}

// Searches the document table from the top and returns the first row with this id, or null when
// there is none. An id must therefore appear in one row only: a second row with the same id would
// never be reached, and its operation and record would be ignored. The caller doesn't own the row.
// A result that isn't null says only that the id is known; whether the document can run it depends
// on the row's operation, which operationRow in the document checks.
const CommandRow* commandRow(int id)
{
    // Separators and entries without a command all share id 0. Without this test, a lookup of 0
    // would return the first separator of the File menu as if it were a command.
    if (id == 0) return nullptr;
    const std::span<const CommandRow> rows = documentCommandRows();
    // A linear search is enough for a table of this size, and it lets the rows stay in menu order
    // instead of being sorted by id.
    const auto it = std::find_if(rows.begin(), rows.end(), [id](const CommandRow& r) { return r.id == id; });
    // The address is that of the row in the static table, so it may be kept; the end iterator must
    // not be dereferenced and becomes null.
    return it == rows.end() ? nullptr : &*it;
}

// Reads the mode column of the command's row. The column matters beyond menu check marks: the
// eleven rows that share onCurvatureMode differ in their mode, and that operation takes the mode
// to show from the running command's row. A wrong mode in such a row would therefore show the
// wrong field.
std::optional<DisplayMode> displayModeOfCommand(int commandId)
{
    const CommandRow* row = commandRow(commandId);
    // Nothing comes back in two cases: the id has no row, or its row sets no mode. WireFrame gives
    // the wire frame mode, while LightingRed has a row but an empty mode column.
    return row ? row->mode : std::nullopt;
}

// The counterpart for the last column, which is filled in the four lighting rows alone. No row
// fills both the mode and the lighting column, so for a given id at most one of the two lookups
// returns a value.
std::optional<LightingMode> lightingModeOfCommand(int commandId)
{
    const CommandRow* row = commandRow(commandId);
    // LightingBlue gives the blue lighting; FlatShading has a row without lighting and gives
    // nothing, as does id 0, for which the row is null.
    return row ? row->lighting : std::nullopt;
}

} // namespace polyfold
