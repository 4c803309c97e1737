// The README's claims that a script can check, read from the README itself
// and checked against the tool, so that the text and the behaviour cannot
// drift apart: exact round trips at the scales and in the formats it lists,
// `info` after an edit as its example shows, the keys of `info`, the units of
// every export, and the folders of its layout.
#include "io/MeshFileIO.h"
#include "tests/batch/BatchRunner.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

const std::filesystem::path kSource = POLYFOLD_SOURCE_DIR;

std::string readme() { return readText((kSource / "README.md").string()); }

// The text under `heading` ("## Mesh files"), up to the next heading of the
// same or a higher level.
std::string section(const std::string& text, const std::string& heading)
{
    const std::size_t start = text.find("\n" + heading + "\n");
    if (start == std::string::npos) return {};
    const std::string level = heading.substr(0, heading.find(' ') + 1);
    std::size_t end = start + heading.size() + 1;
    for (;;) {
        end = text.find("\n#", end + 1);
        if (end == std::string::npos) break;
        const std::size_t hashes = text.find_first_not_of('#', end + 1) - end - 1;
        if (hashes <= level.size() - 1 && text[end + 1 + hashes] == ' ') break;
    }
    return text.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

std::string trimmed(std::string s, const char* blanks = " ")
{
    s.erase(0, s.find_first_not_of(blanks));
    s.erase(s.find_last_not_of(blanks) + 1);
    return s;
}

// The rows of the table whose header row starts with `| first |`, as cells.
std::vector<std::vector<std::string>> tableRows(const std::string& text, const std::string& first)
{
    std::vector<std::vector<std::string>> rows;
    bool inTable = false;
    for (const std::string& line : linesOf(text)) {
        if (!inTable) {
            inTable = line.rfind("| " + first + " |", 0) == 0;
            continue;
        }
        if (line.empty() || line[0] != '|') break;
        if (line.rfind("|---", 0) == 0) continue;
        std::vector<std::string> cells;
        std::istringstream in(line.substr(1));
        for (std::string cell; std::getline(in, cell, '|');) cells.push_back(trimmed(cell));
        rows.push_back(cells);
    }
    return rows;
}


// Every name in backticks, in order.
std::vector<std::string> namesOf(const std::string& text)
{
    std::vector<std::string> names;
    const std::regex name("`([A-Za-z/]+)`");
    for (std::sregex_iterator it(text.begin(), text.end(), name), end; it != end; ++it) names.push_back((*it)[1]);
    return names;
}

// The names in backticks of a table cell ("`boxMin`, `boxMax`" gives both),
// or the cell's text when it has none.
std::vector<std::string> namesIn(const std::string& cell)
{
    std::vector<std::string> names = namesOf(cell);
    if (names.empty()) names.push_back(trimmed(cell, " `"));
    return names;
}

// The first fenced block of a text.
std::string codeBlock(const std::string& text)
{
    const std::size_t open = text.find("```\n");
    if (open == std::string::npos) return {};
    return text.substr(open + 4, text.find("```", open + 4) - open - 4);
}

Vec3f vectorOf(const std::string& cell)
{
    Vec3f v;
    std::istringstream in(cell);
    in >> v.x >> v.y >> v.z;
    return v;
}

std::string exactSection() { return section(readme(), "### Exact and rounded"); }

// Open, save, open, save in every format the README writes, on a sphere of
// every size and centre it lists: the file's own floats come back and the
// two saves agree byte for byte.
TEST(ReadmeClaims, RoundTripsAreExactAtEveryListedScaleAndFormat)
{
    std::vector<std::string> formats;
    for (const auto& row : tableRows(section(readme(), "## Mesh files"), "extension"))
        if (row.size() > 2 && row[2] == "yes") formats.push_back(namesIn(row[0]).at(0));
    const auto scales = tableRows(exactSection(), "case");
    ASSERT_FALSE(formats.empty()) << "no format table in the README";
    ASSERT_FALSE(scales.empty()) << "no table of scales in the README";
    for (const auto& scale : scales) {
        ASSERT_EQ(scale.size(), 3u);
        TriangleMesh sphere = makeIcosphere(1.0, 2);
        const double radius = std::stod(scale[1]);
        const Vec3f centre = vectorOf(scale[2]);
        for (Vec3f& p : sphere.vertices) p = static_cast<Vec3f>(static_cast<Vec3d>(p) * radius + static_cast<Vec3d>(centre));
        for (const std::string& ext : formats) {
            SCOPED_TRACE(scale[0] + " in ." + ext);
            TempDir dir;
            dir.writeMesh("a." + ext, sphere);
            const BatchResult r =
                runBatch(dir, "open a." + ext + "\nsave b." + ext + "\nopen b." + ext + "\nsave c." + ext + "\n");
            ASSERT_EQ(r.exitCode, 0) << r.err;
            EXPECT_EQ(parseMeshFile(dir.file("b." + ext), ext).vertices, sphere.vertices);
            EXPECT_EQ(readText(dir.file("b." + ext)), readText(dir.file("c." + ext)));
        }
    }
}

// The example script of "Exact and rounded", run as printed from a folder
// that holds the samples: its two `info` lines agree on every key the text
// names, and the box shrank with the smoothing.
TEST(ReadmeClaims, InfoAfterAnEditIsWhatTheExampleShows)
{
    const std::string text = exactSection();
    const std::string script = codeBlock(text);
    ASSERT_FALSE(script.empty());
    const std::size_t claim = text.find("prints the same");
    const std::size_t claimEnd = text.find("on both", claim);
    ASSERT_NE(claimEnd, std::string::npos);
    const std::vector<std::string> keys = namesIn(text.substr(claim, claimEnd - claim));
    ASSERT_FALSE(keys.empty());

    TempDir dir;
    std::filesystem::create_directory_symlink(kSource / "samples", dir.file("samples"));
    const BatchResult r = runBatch(dir, script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> info = linesOf(r.out);
    ASSERT_EQ(info.size(), 2u);
    for (const std::string& key : keys) {
        EXPECT_FALSE(infoNumbers(info[0], key).empty()) << key;
        EXPECT_EQ(infoNumbers(info[0], key), infoNumbers(info[1], key)) << key;
    }
    const auto low = infoNumbers(info[0], "boxMin"), high = infoNumbers(info[0], "boxMax");
    const auto openedLow = infoNumbers(info[0], "normalisationBoxMin");
    const auto openedHigh = infoNumbers(info[0], "normalisationBoxMax");
    ASSERT_EQ(low.size(), 3u);
    ASSERT_EQ(openedLow.size(), 3u);
    EXPECT_LT(high.at(0) - low.at(0), openedHigh.at(0) - openedLow.at(0));
}

// The keys the README lists for `info`, in its order, are the keys printed.
TEST(ReadmeClaims, InfoKeysAreTheListedOnes)
{
    std::vector<std::string> listed;
    for (const auto& row : tableRows(section(readme(), "## The batch tool"), "key"))
        for (const std::string& name : namesIn(row.at(0))) listed.push_back(name);
    TempDir dir;
    dir.writeMesh("t.ply2", makeTetrahedron());
    const BatchResult r = runBatch(dir, "open t.ply2\ninfo\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> printed;
    const std::regex key("\"([A-Za-z]+)\":");
    for (std::sregex_iterator it(r.out.begin(), r.out.end(), key), end; it != end; ++it) printed.push_back((*it)[1]);
    EXPECT_EQ(listed, printed);
}

// The README's unit of every export attribute is the one --help gives, and
// every attribute --help lists is in the README.
TEST(ReadmeClaims, ExportUnitsAreTheHelpsUnits)
{
    std::map<std::string, std::string> readmeUnits, helpUnits;
    for (const auto& row : tableRows(section(readme(), "## The batch tool"), "attribute"))
        for (const std::string& name : namesIn(row.at(0))) readmeUnits[name] = row.at(1);
    TempDir dir;
    const BatchResult help = runBatch(dir, "", "--help");
    const std::size_t start = help.out.find("Export attributes and their units");
    ASSERT_NE(start, std::string::npos);
    const std::vector<std::string> lines = linesOf(help.out.substr(start));
    for (std::size_t i = 2; i < lines.size() && lines[i].rfind("  ", 0) == 0; ++i) {
        std::istringstream row(lines[i]);
        std::string name, unit;
        row >> name;
        std::getline(row >> std::ws, unit);
        helpUnits[name] = unit;
    }
    EXPECT_EQ(readmeUnits, helpUnits);
}

// Every folder the layout names exists, and every folder that builds a
// library is named.
TEST(ReadmeClaims, LayoutNamesTheFoldersThatExist)
{
    const std::string block = codeBlock(section(readme(), "## Layout"));
    std::vector<std::string> named;
    for (const std::string& line : linesOf(block)) {
        const std::string first = line.substr(0, line.find(' '));
        if (!first.empty() && first.back() == '/') named.push_back(first.substr(0, first.size() - 1));
    }
    ASSERT_FALSE(named.empty());
    for (const std::string& folder : named) EXPECT_TRUE(std::filesystem::is_directory(kSource / folder)) << folder;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource)) {
        const std::filesystem::path rel = std::filesystem::relative(entry.path(), kSource);
        if (rel.begin()->string() == "build" || rel.begin()->string().starts_with(".")) continue;
        if (entry.path().filename() != "CMakeLists.txt") continue;
        if (readText(entry.path().string()).find("polyfold_library(") == std::string::npos) continue;
        const std::string folder = rel.parent_path().string();
        EXPECT_NE(std::find(named.begin(), named.end(), folder), named.end()) << folder << " is not in the layout";
    }
}

// The folders a folder's CMakeLists links (polyfold_* targets, its own left
// out), named as the layout names them.
std::set<std::string> linkedFolders(const std::filesystem::path& cmakeLists)
{
    const std::map<std::string, std::string> folderOf = {
        {"polyfold_app", "app/core"},       {"polyfold_paint", "app/paint"},     {"polyfold_gui", "app/gui"},
        {"polyfold_session", "app/session"}, {"polyfold_batch", "app/batch"},    {"polyfold_python", "python"},
        {"polyfold_render_headless", "render/headless"}};
    const std::string text = readText(cmakeLists.string());
    std::set<std::string> own, linked;
    const std::regex defined(R"((?:polyfold_library|add_library|pybind11_add_module)\(\s*(polyfold_[a-z_]+))");
    for (std::sregex_iterator it(text.begin(), text.end(), defined), end; it != end; ++it) own.insert((*it)[1]);
    const std::regex target(R"(\bpolyfold_[a-z_]+\b)");
    for (std::sregex_iterator it(text.begin(), text.end(), target), end; it != end; ++it) {
        const std::string name = it->str();
        if (own.count(name) || name == "polyfold_library" || name == "polyfold_test") continue;
        const auto mapped = folderOf.find(name);
        linked.insert(mapped != folderOf.end() ? mapped->second : name.substr(std::string("polyfold_").size()));
    }
    linked.erase("mesh");  // every folder uses it
    return linked;
}

// Each "`A` uses `B`, `C`..." of the dependency paragraph is what A's
// CMakeLists links (beyond `mesh`); "use nothing else" means only `mesh`.
TEST(ReadmeClaims, LayoutStatesTheCMakeLinks)
{
    const std::string layout = section(readme(), "## Layout");
    const std::size_t start = layout.find("Dependencies point one way");
    ASSERT_NE(start, std::string::npos);
    std::string paragraph = layout.substr(start, layout.find("\n\n", start) - start);
    std::replace(paragraph.begin(), paragraph.end(), '\n', ' ');
    const std::regex clause(R"((.*?)\buses?\b(.*))");
    int checked = 0;
    std::istringstream clauses(paragraph);
    for (std::string text; std::getline(clauses, text, ';');) {
        std::smatch m;
        if (!std::regex_match(text, m, clause)) continue;
        std::vector<std::string> subjects = namesOf(m[1]);
        if (subjects.empty()) continue;
        std::set<std::string> stated;
        for (const std::string& name : namesOf(m[2]))
            if (std::filesystem::is_directory(kSource / name) && name != "mesh") stated.insert(name);
        const bool nothingElse = m[2].str().find("nothing else") != std::string::npos;
        if (stated.empty() && !nothingElse) continue;  // "all of these"
        for (const std::string& folder : subjects) {
            if (!std::filesystem::exists(kSource / folder / "CMakeLists.txt")) continue;
            EXPECT_EQ(stated, linkedFolders(kSource / folder / "CMakeLists.txt")) << folder << ":" << text;
            ++checked;
        }
    }
    EXPECT_GE(checked, 10) << "the dependency paragraph was not read";
}

} // namespace
