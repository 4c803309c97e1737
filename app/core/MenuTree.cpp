#include "app/core/MenuTree.h"

namespace polyfold {

namespace {

MenuEntry item(std::string text, int id = 0) { return {std::move(text), id, {}}; }
MenuEntry submenu(std::string text, std::vector<MenuEntry> children) { return {std::move(text), 0, std::move(children)}; }
MenuEntry separator() { return {}; }

MenuEntry viewMenu()
{
    return submenu("&View", {item("&Toolbar", CommandId::ViewToolbar), item("&Status Bar", CommandId::ViewStatusBar)});
}

// A document window's View menu also fits the view to the mesh.
MenuEntry documentViewMenu()
{
    MenuEntry menu = viewMenu();
    menu.children.push_back(separator());
    menu.children.push_back(item("&Fit view\tCtrl+H", CommandId::ViewFit));
    return menu;
}

MenuEntry helpMenu() { return submenu("&Help", {item("&About Polyfold...", CommandId::AppAbout)}); }

bool findPath(const std::vector<MenuEntry>& entries, int id, std::string prefix, std::string& out)
{
    for (const MenuEntry& e : entries) {
        if (e.isSeparator()) continue;
        const std::string path = prefix.empty() ? plainMenuText(e.text) : prefix + "/" + plainMenuText(e.text);
        if (e.isSubmenu()) {
            if (findPath(e.children, id, path, out)) return true;
        } else if (e.id == id) {
            out = path;
            return true;
        }
    }
    return false;
}

} // namespace

const std::vector<MenuEntry>& mainMenu()
{
    static const std::vector<MenuEntry> menu = {
        submenu("&File", {item("&New\tCtrl+N", CommandId::FileNew), item("&Open...\tCtrl+O", CommandId::FileOpen),
                          separator(), item("Recent File", CommandId::FileMruFirst), separator(),
                          item("E&xit", CommandId::AppExit)}),
        viewMenu(),
        helpMenu(),
    };
    return menu;
}

const std::vector<MenuEntry>& documentMenu()
{
    using namespace CommandId;
    static const std::vector<MenuEntry> menu = {
        submenu("&File", {item("&New\tCtrl+N", FileNew), item("&Open...\tCtrl+O", FileOpen),
                          item("&Close", FileClose), item("Save &As... ", FileSaveAs), separator(),
                          item("Recent File", FileMruFirst), separator(), item("E&xit", AppExit)}),
        submenu("&Edit",
                {item("Undo (1 history only)", Undo),
                 separator(),
                 submenu("Smoothing", {item("Shape", Shape), item("Shape(Adaptive)", ShapeAdaptive),
                                       item("Curvature Tensor", CurvatureTensorSmoothing), item("Noise", Noise)}),
                 submenu("Edge Detection", {item("Local Max", LocalMax), item("Face Angle", FaceAngle)}),
                 item("Subdivision", Subdivision),
                 item("Simplification (not yet)", Simplification),
                 item("Enhancement (not yet)", Enhancement),
                 item("Edge Flip")}),
        submenu("Visualization",
                {item("Flat Shading", FlatShading),
                 item("Smooth Shading", SmoothShading),
                 item("Wire Frame", WireFrame),
                 item("Points", Points),
                 item("Non-Manifold Points", NonManifoldPoints),
                 item("Edge (not yet)", EdgeNotYet),
                 separator(),
                 submenu("Curvature",
                         {submenu("Direction", {item("max", DirectionMax), item("min", DirectionMin)}),
                          submenu("Curvature", {item("max", CurvatureMax), item("min", CurvatureMin),
                                                item("mean", CurvatureMean), item("gauss", CurvatureGauss),
                                                item("total", CurvatureTotal), item("shape index", CurvatureShapeIndex),
                                                item("curvedness", CurvatureCurvedness)}),
                          submenu("Tensor", {item("max", TensorMax), item("min", TensorMin)}),
                          submenu("Stroke", {item("max", StrokeMax), item("min", StrokeMin)})}),
                 item("Edge Curvature", EdgeCurvature),
                 item("Diffrences of Normals"),
                 item("Silhouette", Silhouette),
                 separator(),
                 submenu("Ligthing", {item("RGB", LightingRgb), item("Red", LightingRed),
                                      item("Green", LightingGreen), item("Blue", LightingBlue)})}),
        submenu("Option", {item("Visualization", VisualizationOption), item("View Direction", ViewDirection)}),
        submenu("&Window", {item("&New Window", WindowNew), item("&Cascade", WindowCascade),
                            item("&Tile", WindowTile), item("&Arrange Icons", WindowArrange)}),
        documentViewMenu(),
        helpMenu(),
        submenu("EXPERIMET", {item("Show Vertex Error", ShowVertexError), item("Show Face Error", ShowFaceError),
                              item("Set Ideal Mesh"), item("Error (Do not select this!!)")}),
    };
    return menu;
}

std::string plainMenuText(const std::string& text)
{
    std::string out;
    for (char c : text.substr(0, text.find('\t')))
        if (c != '&') out += c;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::optional<int> commandAtMenuPath(const std::string& path)
{
    const std::vector<MenuEntry>* level = &documentMenu();
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const MenuEntry* found = nullptr;
        for (const MenuEntry& e : *level)
            if (!e.isSeparator() && plainMenuText(e.text) == part) {
                found = &e;
                break;
            }
        if (!found) return std::nullopt;
        if (slash == std::string::npos) {
            if (found->isSubmenu() || found->id == 0) return std::nullopt;
            return found->id;
        }
        if (!found->isSubmenu()) return std::nullopt;
        level = &found->children;
        start = slash + 1;
    }
}

std::optional<std::string> menuPathOf(int id)
{
    std::string out;
    if (findPath(documentMenu(), id, "", out)) return out;
    return std::nullopt;
}

} // namespace polyfold
