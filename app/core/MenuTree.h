// The menus of the main window (no document open) and of a document window,
// with their texts exactly as shown (mnemonics and accelerator texts
// included) and the command id of each entry, built from the command rows.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace polyfold {

struct MenuEntry {
    std::string text;                // "" for a separator
    int id = 0;                      // command id; 0 for a submenu, a separator or an entry without one
    std::vector<MenuEntry> children; // non-empty for a submenu

    bool isSeparator() const { return text.empty(); }
    bool isSubmenu() const { return !children.empty(); }
};

namespace CommandId {
inline constexpr int FileNew = 57600;
inline constexpr int FileOpen = 57601;
inline constexpr int FileClose = 57602;
inline constexpr int FileSave = 57603;
inline constexpr int FileSaveAs = 57604;
inline constexpr int FileMruFirst = 57616;
inline constexpr int AppExit = 57665;
inline constexpr int AppAbout = 57664;
inline constexpr int EditUndoFramework = 57643;
inline constexpr int WindowNew = 57648;
inline constexpr int WindowArrange = 57649;
inline constexpr int WindowCascade = 57650;
inline constexpr int WindowTile = 57651;
inline constexpr int ViewToolbar = 59392;
inline constexpr int ViewStatusBar = 59393;

inline constexpr int Undo = 32800;
inline constexpr int Shape = 32772;
inline constexpr int ShapeAdaptive = 32773;
inline constexpr int CurvatureTensorSmoothing = 32791;
inline constexpr int Noise = 32794;
inline constexpr int LocalMax = 32776;
inline constexpr int FaceAngle = 32777;
inline constexpr int Subdivision = 32778;
inline constexpr int Simplification = 32779;
inline constexpr int Enhancement = 32780;
inline constexpr int FlatShading = 32781;
inline constexpr int SmoothShading = 32782;
inline constexpr int WireFrame = 32783;
inline constexpr int DirectionMax = 32787;
inline constexpr int DirectionMin = 32793;
inline constexpr int CurvatureMax = 32790;
inline constexpr int CurvatureMin = 32792;
inline constexpr int CurvatureMean = 32795;
inline constexpr int CurvatureGauss = 32796;
inline constexpr int CurvatureTotal = 32799;
inline constexpr int TensorMax = 32797;
inline constexpr int TensorMin = 32798;
inline constexpr int StrokeMax = 32805;
inline constexpr int StrokeMin = 32806;
inline constexpr int EdgeCurvature = 32803;
inline constexpr int Points = 32811;
inline constexpr int NonManifoldPoints = 32802;
inline constexpr int EdgeNotYet = 32784;
inline constexpr int Silhouette = 32804;
inline constexpr int LightingRgb = 32808;
inline constexpr int LightingRed = 32809;
inline constexpr int LightingGreen = 32807;
inline constexpr int LightingBlue = 32810;
inline constexpr int VisualizationOption = 32786;
inline constexpr int ViewDirection = 32801;
inline constexpr int ShowVertexError = 32815;
inline constexpr int ShowFaceError = 32813;
// The desktop's own view commands (no document operation).
inline constexpr int ViewFit = 32900;
inline constexpr int CurvatureShapeIndex = 32901;
inline constexpr int CurvatureCurvedness = 32902;
inline constexpr int ViewLegend = 32910;
inline constexpr int ViewGraph = 32911;
inline constexpr int ViewInfo = 32912;
inline constexpr int FileSaveView = 32913;
} // namespace CommandId

// Resource 128: the main window's menu with no document open.
const std::vector<MenuEntry>& mainMenu();
// Resource 129: the menu of a document window.
const std::vector<MenuEntry>& documentMenu();

// An entry's text without mnemonics ('&') and accelerator text ("\t..."):
// "&Open...\tCtrl+O" becomes "Open...".
std::string plainMenuText(const std::string& text);

// The id of the document-menu entry at a path of plain texts joined by '/'
// ("Edit/Smoothing/Shape"); nothing when no entry with a command is there.
std::optional<int> commandAtMenuPath(const std::string& path);
// The '/'-joined plain path of a command id in the document menu.
std::optional<std::string> menuPathOf(int id);

} // namespace polyfold
