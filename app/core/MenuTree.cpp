/*
 * Turns the flat command rows into nested menu trees and translates between command ids and
 * plain-text paths. Each tree is built once, on first use, and then handed out by reference. Both
 * lookups walk the document menu and compare plain texts, while building compares the raw texts,
 * mnemonics included.
 */
#include "app/core/MenuTree.h"

#include "app/core/CommandRows.h"

#include <algorithm>
#include <string_view>

namespace polyfold {

namespace {

// The tree the rows describe: each row's levels found or added in order.
std::vector<MenuEntry> menuOf(std::span<const CommandRow> rows)
{
    std::vector<MenuEntry> menu;
    for (const CommandRow& row : rows) {
        if (!row.menuPath) continue;
        // Inserting into *level can move its entries but not the vector itself, so the pointer
        // stays valid while a row descends.
        std::vector<MenuEntry>* level = &menu;
        std::string_view path = row.menuPath;
        for (std::size_t slash; (slash = path.find('/')) != std::string_view::npos; path.remove_prefix(slash + 1)) {
            const std::string_view text = path.substr(0, slash);
            // A plain command with the same text is not reused as a submenu. A submenu added here
            // counts as one once this row has put an entry below it.
            auto it = std::find_if(level->begin(), level->end(),
                                   [&](const MenuEntry& e) { return e.isSubmenu() && e.text == text; });
            if (it == level->end()) it = level->insert(level->end(), MenuEntry{std::string(text), 0, {}});
            level = &it->children;
        }
        level->push_back(path == "-" ? MenuEntry{} : MenuEntry{std::string(path), row.id, {}});
    }
    return menu;
}

// Depth-first search; the first entry with the id wins, and `out` is written only on success.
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
    static const std::vector<MenuEntry> menu = menuOf(mainMenuRows());
    return menu;
}

const std::vector<MenuEntry>& documentMenu()
{
    static const std::vector<MenuEntry> menu = menuOf(documentCommandRows());
    return menu;
}

std::string plainMenuText(const std::string& text)
{
    std::string out;
    // Without a tab, find gives npos and substr keeps the whole text.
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
            // The path must end on a command: a submenu's own path, or an entry without an id,
            // gives nothing.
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
