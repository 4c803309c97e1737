// The commands a session offers and the names of their field kinds.
#include "app/core/MenuTree.h"
#include "app/session/Session.h"

namespace polyfold {

namespace {

// Walks the menu tree depth first and builds each path from the plain texts, so "Undo" inside
// "Edit" becomes "Edit/Undo". Entries the document has no command for are left out, as is
// everything below a top-level "File", nested submenus included, because the test looks at the
// full path.
void collectMenuCommands(std::vector<std::string>& out, const CPolyfoldDoc& doc, const std::vector<MenuEntry>& entries,
                         const std::string& prefix)
{
    for (const MenuEntry& e : entries) {
        if (e.isSeparator()) continue;
        const std::string path = prefix.empty() ? plainMenuText(e.text) : prefix + "/" + plainMenuText(e.text);
        if (e.isSubmenu())
            collectMenuCommands(out, doc, e.children, path);
        else if (doc.hasCommand(e.id) && path.rfind("File/", 0) != 0)
            out.push_back(path);
    }
}

} // namespace

std::vector<std::string> menuCommandPaths()
{
    // An empty document serves only to answer hasCommand.
    const CPolyfoldDoc doc;
    std::vector<std::string> paths;
    collectMenuCommands(paths, doc, documentMenu(), "");
    return paths;
}

const char* fieldKindName(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Int: return "integer";
    case FieldKind::Float: return "number";
    case FieldKind::Flag: return "0 or 1";
    case FieldKind::Choice: return "choice";
    case FieldKind::Text: return "text";
    }
    // Reached only by a value outside the listed kinds.
    return "";
}

} // namespace polyfold
