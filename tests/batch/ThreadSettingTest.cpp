// POLYFOLD_THREADS=1 and the default (every core) give byte-identical saved
// meshes, exports and histograms for every menu command with an operation.
#include "app/core/CPolyfoldDoc.h"
#include "app/core/MenuTree.h"
#include "tests/batch/BatchRunner.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>

#include <sched.h>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

// Positions and faces are compared in the saved binary PLY files.
const char* const attributes[] = {"vertexKind",   "vertexNormals", "faceNormals",    "faceNeighbours",
                                  "maxCurvature", "minCurvature",  "maxDirection",   "minDirection",
                                  "ridgeDirection", "ravineDirection", "edgeCurvature"};

// The menu paths of the document's commands with an operation (File/ aside),
// each once per item of its record's first list field (a method list), so
// every method runs.
void collectCommands(CPolyfoldDoc& doc, const std::vector<MenuEntry>& entries, const std::string& prefix,
                     std::vector<std::string>& lines)
{
    for (const MenuEntry& e : entries) {
        if (e.isSeparator()) continue;
        const std::string path = prefix.empty() ? plainMenuText(e.text) : prefix + "/" + plainMenuText(e.text);
        if (e.isSubmenu()) {
            collectCommands(doc, e.children, path, lines);
            continue;
        }
        if (!doc.hasCommand(e.id) || path.rfind("File/", 0) == 0) continue;
        const std::optional<BoundRecord> record = doc.recordOf(e.id);
        const ParameterField* list = nullptr;
        if (record)
            for (const ParameterField& f : record->table->fields)
                if (!list && f.kind == FieldKind::Text && !f.options.empty()) list = &f;
        if (!list) {
            lines.push_back("\"" + path + "\"");
            continue;
        }
        for (const std::string& item : list->options)
            if (!item.empty()) lines.push_back("\"" + path + "\" \"" + list->name + "=" + item + "\"");
    }
}

// One block per command on a freshly opened mesh: run it, save, export every
// attribute and the histogram (those that are absent fail alike).
std::string scriptFor(const std::vector<std::string>& commands)
{
    std::string script;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const std::string tag = "c" + std::to_string(i);
        script += "open mesh.ply\n" + commands[i] + "\nsave " + tag + ".ply\n";
        for (const char* a : attributes) script += std::string("export ") + a + " " + tag + "-" + a + ".csv\n";
        script += "histogram " + tag + "-histogram.csv\n";
    }
    return script;
}

// Sets or unsets an environment variable for its lifetime.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name)) saved_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        if (saved_) setenv(name_, saved_->c_str(), 1);
        else unsetenv(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(ThreadSetting, OneThreadAndEveryCoreWriteTheSameFiles)
{
    CPolyfoldDoc doc;
    std::vector<std::string> commands;
    collectCommands(doc, documentMenu(), "", commands);
    ASSERT_GT(commands.size(), 10u);
    const std::string script = scriptFor(commands);

    // Large enough that the vertex and face loops run on several threads.
    TriangleMesh mesh = makeIcosphere(1.0, 4);
    addDeterministicNoise(mesh, 0.01, 5);
    TempDir one, every;
    one.writeMesh("mesh.ply", mesh);
    every.writeMesh("mesh.ply", mesh);
    BatchResult single, all;
    {
        const ScopedEnvironment threads("POLYFOLD_THREADS", "1");
        single = runBatch(one, script, "--keep-going");
    }
    {
        const ScopedEnvironment threads("POLYFOLD_THREADS", nullptr);
        all = runBatch(every, script, "--keep-going");
    }
    EXPECT_EQ(single.out, all.out);
    EXPECT_EQ(single.err, all.err);
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(one.file(""))) {
        const std::string name = entry.path().filename().string();
        if (name == "stdout.txt" || name == "stderr.txt") continue;
        const std::string other = every.file(name);
        ASSERT_TRUE(std::filesystem::exists(other)) << name;
        EXPECT_TRUE(readText(entry.path().string()) == readText(other)) << name << " differs";
        ++compared;
    }
    EXPECT_GT(compared, static_cast<int>(commands.size()) * 3);
}

int processorsAvailable()
{
    cpu_set_t set;
    EXPECT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    return CPU_COUNT(&set);
}

// The lines of standard error that are ours (Qt's hashing library brings an
// OpenMP runtime of its own, which speaks of OMP_NUM_THREADS too).
std::string ownLines(const std::string& err)
{
    std::istringstream in(err);
    std::string own;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("polyfold: ", 0) == 0) own += line + "\n";
    return own;
}

// A setting that is not a positive integer is named in a warning with what is
// used instead (OMP_NUM_THREADS when it is valid, else every processor); the
// script still runs, and valid settings say nothing.
TEST(ThreadSetting, InvalidValuesAreNamedInAWarning)
{
    const std::string every = std::to_string(processorsAvailable()) + " threads (every processor)";
    const struct {
        const char* polyfold;
        const char* openMp;
        std::string warning;  // empty: none
    } cases[] = {
        {"0", nullptr, "polyfold: POLYFOLD_THREADS=\"0\" is not a positive integer; using " + every},
        {"-2", nullptr, "polyfold: POLYFOLD_THREADS=\"-2\" is not a positive integer; using " + every},
        {"abc", nullptr, "polyfold: POLYFOLD_THREADS=\"abc\" is not a positive integer; using " + every},
        {"2.5", nullptr, "polyfold: POLYFOLD_THREADS=\"2.5\" is not a positive integer; using " + every},
        {"", nullptr, "polyfold: POLYFOLD_THREADS=\"\" is not a positive integer; using " + every},
        {"abc", "3", "polyfold: POLYFOLD_THREADS=\"abc\" is not a positive integer; using 3 threads (OMP_NUM_THREADS)"},
        {"0", "4,2", "polyfold: POLYFOLD_THREADS=\"0\" is not a positive integer; using 4 threads (OMP_NUM_THREADS)"},
        {nullptr, "many", "polyfold: OMP_NUM_THREADS=\"many\" is not a positive integer; using " + every},
        {"2", "many", ""},
        {"3", nullptr, ""},
        {nullptr, "2", ""},
        {nullptr, nullptr, ""},
    };
    TempDir dir;
    dir.writeMesh("mesh.ply", makeIcosphere(1.0, 3));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("POLYFOLD_THREADS=") + (c.polyfold ? c.polyfold : "(unset)") +
                     " OMP_NUM_THREADS=" + (c.openMp ? c.openMp : "(unset)"));
        const ScopedEnvironment polyfold("POLYFOLD_THREADS", c.polyfold);
        const ScopedEnvironment openMp("OMP_NUM_THREADS", c.openMp);
        const BatchResult result = runBatch(dir, "open mesh.ply\n\"Edit/Smoothing/Shape\"\nsave out.ply\n");
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(ownLines(result.err), c.warning.empty() ? "" : c.warning + "\n");
    }
}

} // namespace
