#include "app/gui/CommandPrompts.h"

#include "app/core/MenuTree.h"

#include <map>

namespace polyfold::gui {

CommandPrompt promptOf(int commandId)
{
    using namespace CommandId;
    static const std::map<int, QString> prompts = {
        {FileNew, QStringLiteral("Create a new document\nNew")},
        {FileOpen, QStringLiteral("Open an existing document\nOpen")},
        {FileClose, QStringLiteral("Close the active document\nClose")},
        {FileSave, QStringLiteral("Save the active document\nSave")},
        {FileSaveAs, QStringLiteral("Save the active document with a new name\nSave As")},
        {FileMruFirst, QStringLiteral("Open this document")},
        {FileMruFirst + 1, QStringLiteral("Open this document")},
        {FileMruFirst + 2, QStringLiteral("Open this document")},
        {FileMruFirst + 3, QStringLiteral("Open this document")},
        {AppAbout, QStringLiteral("Display program information, version number and copyright\nAbout")},
        {AppExit, QStringLiteral("Quit the application; prompts to save documents\nExit")},
        {EditUndoFramework, QStringLiteral("Undo the last action\nUndo")},
        {WindowNew, QStringLiteral("Open another window for the active document\nNew Window")},
        {WindowArrange, QStringLiteral("Arrange icons at the bottom of the window\nArrange Icons")},
        {WindowCascade, QStringLiteral("Arrange windows so they overlap\nCascade Windows")},
        {WindowTile, QStringLiteral("Arrange windows as non-overlapping tiles\nTile Windows")},
        {ViewToolbar, QStringLiteral("Show or hide the toolbar\nToggle ToolBar")},
        {ViewStatusBar, QStringLiteral("Show or hide the status bar\nToggle StatusBar")},
        {ViewFit, QStringLiteral("Turn the view back and zoom so the whole mesh fills it\nFit view")},
        {Undo, QStringLiteral("Put back the mesh as it was before the last smoothing, noise, subdivision or simplification")},
        {Shape, QStringLiteral("Smooth the mesh with the chosen flow")},
        {ShapeAdaptive, QStringLiteral("Smooth the mesh by filtering its face normals and fitting the vertices to them")},
        {CurvatureTensorSmoothing, QStringLiteral("Smooth the principal curvatures and their directions")},
        {Noise, QStringLiteral("Move every vertex by Gaussian noise along its normal")},
        {LocalMax, QStringLiteral("Find ridge and ravine vertices at extrema of principal curvature")},
        {FaceAngle, QStringLiteral("Find creases where neighbouring faces meet at a sharp angle")},
        {Subdivision, QStringLiteral("Split every triangle into four with the chosen scheme")},
        {Simplification, QStringLiteral("Remove vertices by quadric edge collapse to the chosen reduction rate")},
        {Enhancement, QStringLiteral("Redraw the view")},
        {FlatShading, QStringLiteral("Show the mesh shaded per face")},
        {SmoothShading, QStringLiteral("Show the mesh shaded with vertex normals")},
        {WireFrame, QStringLiteral("Show the edges with hidden lines removed")},
        {Points, QStringLiteral("Show the vertices as points")},
        {NonManifoldPoints, QStringLiteral("Show the boundary and non-manifold vertices")},
        {EdgeNotYet, QStringLiteral("Show the ridge and ravine vertices the mesh holds")},
        {DirectionMax, QStringLiteral("Show the directions of maximal curvature")},
        {DirectionMin, QStringLiteral("Show the directions of minimal curvature")},
        {CurvatureMax, QStringLiteral("Colour the mesh by its maximal curvature, with its histogram")},
        {CurvatureMin, QStringLiteral("Colour the mesh by its minimal curvature, with its histogram")},
        {CurvatureMean, QStringLiteral("Colour the mesh by its mean curvature, with its histogram")},
        {CurvatureGauss, QStringLiteral("Colour the mesh by its Gaussian curvature, with its histogram")},
        {CurvatureTotal, QStringLiteral("Colour the mesh by its total curvature, with its histogram")},
        {CurvatureShapeIndex, QStringLiteral("Colour the mesh by its shape index, from cup to cap, with its histogram")},
        {CurvatureCurvedness, QStringLiteral("Colour the mesh by its curvedness, with its histogram")},
        {TensorMax, QStringLiteral("Show tensor lines along the directions of maximal curvature")},
        {TensorMin, QStringLiteral("Show tensor lines along the directions of minimal curvature")},
        {StrokeMax, QStringLiteral("Show hatching strokes along the directions of maximal curvature")},
        {StrokeMin, QStringLiteral("Show hatching strokes along the directions of minimal curvature")},
        {EdgeCurvature, QStringLiteral("Colour every edge by its curvature, with its histogram")},
        {Silhouette, QStringLiteral("Show a pen-and-ink drawing with contours and hatching")},
        {LightingRgb, QStringLiteral("Light the mesh with red, green and blue lights")},
        {LightingRed, QStringLiteral("Light the mesh with a red light and grey lights")},
        {LightingGreen, QStringLiteral("Light the mesh with a green light and grey lights")},
        {LightingBlue, QStringLiteral("Light the mesh with a blue light and grey lights")},
        {VisualizationOption, QStringLiteral("Set the line width, the point size and the grey-scale colour maps")},
        {ViewDirection, QStringLiteral("Set the three rotation angles of the view")},
        {ShowVertexError, QStringLiteral("Colour the vertices by their distance to the mesh as it was opened")},
        {ShowFaceError, QStringLiteral("Colour the faces by their distance to the mesh as it was opened")},
    };
    const auto it = prompts.find(commandId);
    if (it == prompts.end()) return {};
    const qsizetype newline = it->second.indexOf(QLatin1Char('\n'));
    if (newline < 0) return {it->second, {}};
    return {it->second.left(newline), it->second.mid(newline + 1)};
}

} // namespace polyfold::gui
