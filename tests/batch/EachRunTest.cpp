// polyfold-batch --each as a user runs it: a small collection with a missing
// file, a file that holds no mesh and names with a space and a double quote,
// run one mesh at a time, on three workers, resumed and interrupted.
#include "tests/batch/EachRunner.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

using namespace polyfold;
using namespace polyfold::testing;
namespace fs = std::filesystem;

namespace {

// A word for a script line that reads back as `text`.
std::string quoted(const std::string& text)
{
    // Double quotes and backslashes get a backslash in front, so to"rus.obj becomes "to\"rus.obj"
    // and spaces need no escape inside the quotes.
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The script of the tests, with its paths given: placeholders for --each,
// a mesh's own paths for the plain tool.
std::string curvatureScript(const std::string& file = "{file}", const std::string& out = "{out}",
                            const std::string& stem = "{stem}")
{
    return "# curvature statistics per mesh\n"
           "open " + quoted(file) + "\n"
           "\"Edit/Smoothing/Shape\" \"Method=Taubin Smoothing (k=0.1)\" Iteration=4\n"
           "\"Visualization/Curvature/Curvature/mean\"\n"
           "record meanMax maxCurvature mean\n"
           "record lowestMin minCurvature min\n"
           "record faces info.liveFaces\n"
           "record vertexRows vertexKind count\n"
           "export minCurvature " + quoted(out + "/kmin.csv") + "\n"
           "render " + quoted(out + "/" + stem + ".png") + " 96x72\n"
           "save " + quoted(out + "/" + stem + ".ply2") + "\n";
}

// Four usable meshes and two inputs that fail, so a full run ends with exit code 1. Members are
// initialized in order: files needs dir, and list needs files, so their order must stay.
struct Collection {
    TempDir dir;
    // Tests address these by position, such as files[4] for the cylinder and files[5] for the
    // block, and the table of expected rows follows the same order.
    std::vector<std::string> files{dir.writeMesh("ico sphere.off", makeIcosphere(1.0, 2)),
                                   dir.writeMesh("to\"rus.obj", makeTorus(3.0, 1.0, 16, 8)),
                                   dir.file("missing.off"),
                                   dir.write("notes.obj", "this file holds no mesh\n"),
                                   dir.writeMesh("cylinder.ply2", makeCylinder(1.0, 2.0, 16, 6)),
                                   dir.writeMesh("block.ply", makeNoisyBlock(2.0, 4, 0.02, 7))};
    std::string list = writeList();
    std::string script = dir.write("script.batch", curvatureScript());

    // Writes the current files to list.txt, one path per line. A test that changes files has to
    // call it again before a run.
    std::string writeList() const
    {
        std::string text;
        for (const std::string& f : files) text += f + "\n";
        return dir.write("list.txt", text);
    }

    // --each with the run's table and output folder under `name`.
    ToolRun each(const std::string& name, std::vector<std::string> flags = {}) const
    {
        // The table lies beside the output folder, not in it, so filesUnder on the folder sees
        // mesh outputs alone. A second call with the same name meets the first call's table and
        // resumes from it.
        std::vector<std::string> args{"--each", list, "--results", table(name), "--out", dir.file(name)};
        args.insert(args.end(), flags.begin(), flags.end());
        args.push_back(script);
        return runTool(dir, args);
    }
    std::string table(const std::string& name) const { return dir.file(name + ".csv"); }
};

// Every file under `root` by relative path, with its bytes.
std::map<std::string, std::string> filesUnder(const std::string& root)
{
    std::map<std::string, std::string> out;
    // Keys are relative to root, so the maps of two output folders compare equal when names and
    // bytes agree. Directories are not entered, so an empty one makes no difference.
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) out[fs::relative(entry.path(), root).string()] = readText(entry.path().string());
    return out;
}

std::size_t column(const std::vector<std::string>& header, const std::string& name)
{
    // An absent name gives header.size(), one past the last cell, so callers must ask for a name
    // the header holds.
    return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
}

TEST(EachRun, OneAtATimeAndOnThreeWorkersGiveTheSameOutputsAndTable)
{
    const Collection c;
    const ToolRun one = c.each("one", {"--jobs", "1"});
    const ToolRun three = c.each("three", {"--jobs", "3"});
    EXPECT_EQ(one.exitCode(), 1) << one.err;
    EXPECT_EQ(three.exitCode(), 1) << three.err;
    // Times differ from run to run, so they are left out; the order of the rows still counts,
    // however the workers finish.
    EXPECT_EQ(tableWithoutTimings(c.table("one")), tableWithoutTimings(c.table("three")));
    const auto outputs = filesUnder(c.dir.file("one"));
    EXPECT_EQ(outputs, filesUnder(c.dir.file("three")));
    // Four meshes succeed and each leaves three files: kmin.csv, the picture and the saved mesh.
    // The failed ones must leave none.
    EXPECT_EQ(outputs.size(), 4u * 3u);

    // The plain tool on each mesh, its paths quoted into the script by hand,
    // writes the same files and prints the values the table recorded.
    const auto table = parseCsv(readText(c.table("one")));
    // Row 0 is the header, so files[i] belongs to table[i + 1].
    for (std::size_t i = 0; i < c.files.size(); ++i) {
        if (table[i + 1][1] != "ok") continue;
        const std::string name = fs::path(c.files[i]).filename().string();
        const std::string stem = fs::path(c.files[i]).stem().string();
        // Mirrors the folder per file name that --each makes under its output folder; otherwise
        // the relative paths would differ in the last comparison.
        const std::string out = c.dir.file("plain/" + name);
        fs::create_directories(out);
        const std::string script = curvatureScript(c.files[i], out, stem);
        // The script goes beside the plain folder rather than into it, as it would count there as
        // an extra output.
        const std::string scriptPath = c.dir.write("plain-" + std::to_string(i) + ".batch", script);
        const ToolRun plain = runTool(c.dir, {scriptPath});
        ASSERT_EQ(plain.exitCode(), 0) << plain.err << script;
        const auto& header = table[0];
        // The equals sign and the line end enclose the value, so a recorded 320 does not match a
        // printed 3200.
        for (const char* record : {"meanMax", "lowestMin", "faces", "vertexRows"})
            EXPECT_NE(plain.out.find(std::string(record) + "=" + table[i + 1][column(header, record)] + "\n"),
                      std::string::npos)
                << record << " of " << name << ":\n" << plain.out;
    }
    EXPECT_EQ(filesUnder(c.dir.file("plain")), outputs);
}

TEST(EachRun, TableHoldsOneRowPerMeshInListOrderWithFailuresAndValues)
{
    const Collection c;
    const ToolRun run = c.each("t");
    ASSERT_EQ(run.exitCode(), 1) << run.err;
    const auto table = parseCsv(readText(c.table("t")));
    ASSERT_EQ(table.size(), c.files.size() + 1);
    const auto& header = table[0];
    ASSERT_EQ(header, resultColumns({"meanMax", "lowestMin", "faces", "vertexRows"}));
    EXPECT_EQ(header[0], "input");
    EXPECT_EQ(header.back(), "vertexRows");
    struct Expected {
        const char* status;
        const char* faces;  // liveFaces, and the recorded faces
        const char* messagePart;
    };
    // In list order. The counts follow from the generators: an icosphere split twice has 20 * 4 *
    // 4 = 320 faces, and a torus of 16 by 8 quads has 16 * 8 * 2 = 256.
    const Expected expected[] = {{"ok", "320", ""},
                                 {"ok", "256", ""},
                                 {"failed", "", "missing.off"},
                                 {"failed", "", "notes.obj"},
                                 {"ok", "192", ""},
                                 {"ok", "192", ""}};
    for (std::size_t i = 0; i < c.files.size(); ++i) {
        const auto& row = table[i + 1];
        SCOPED_TRACE(c.files[i]);
        ASSERT_EQ(row.size(), header.size());
        EXPECT_EQ(row[0], c.files[i]);
        EXPECT_EQ(row[1], expected[i].status);
        // The built-in column and the script's own record read the same quantity, so they must
        // agree, and both stay empty for a mesh that failed.
        EXPECT_EQ(row[column(header, "liveFaces")], expected[i].faces);
        EXPECT_EQ(row[column(header, "faces")], expected[i].faces);
        // Checked for failed rows too: they also report their memory, and an empty cell would make
        // stol throw.
        EXPECT_GT(std::stol(row[column(header, "peakMemoryKiB")]), 0);
        if (row[1] == "ok") {
            EXPECT_EQ(row[2], "");
            // The count statistic takes in one value per vertex slot, so it has to equal the
            // built-in slot count.
            EXPECT_EQ(row[column(header, "vertexRows")], row[column(header, "vertexSlots")]);
            EXPECT_LT(std::stod(row[column(header, "lowestMin")]), std::stod(row[column(header, "meanMax")]));
        } else {
            // rfind with position 0 can match at the start alone, so the message must begin with
            // the line number.
            EXPECT_EQ(row[2].rfind("line 2: ", 0), 0u) << row[2];
            EXPECT_NE(row[2].find(expected[i].messagePart), std::string::npos) << row[2];
            EXPECT_NE(run.err.find(c.files[i] + ": line 2: "), std::string::npos) << run.err;
        }
    }
    // The double quote survives both in the mesh's folder name and in the name built from {stem}.
    EXPECT_TRUE(fs::exists(c.dir.file("t/to\"rus.obj/to\"rus.ply2")));
    EXPECT_NE(run.err.find("6 meshes: 4 ok, 2 failed"), std::string::npos) << run.err;
}

TEST(EachRun, ResumeSkipsMeshesWhoseRowIsOkAndRunsTheRest)
{
    const Collection c;
    ASSERT_EQ(c.each("r", {"--jobs", "2"}).exitCode(), 1);
    const std::string first = readText(c.table("r"));
    auto rows = parseCsv(first);
    // The sphere's outputs are gone but its row stays: it is not run again.
    fs::remove_all(c.dir.file("r/ico sphere.off"));
    // The cylinder's row is gone, and a row cut short by a crash follows.
    std::string text = csvLine(rows[0]);
    // Every other row is kept, the block's complete one included. That leaves three ok rows:
    // sphere, torus and block.
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (rows[i][0] != c.files[4]) text += csvLine(rows[i]);
    // This row has too few cells and no line end. It must neither count as a finished mesh nor
    // displace the block's complete row above it.
    text += c.files[5] + ",ok,,0.1";
    c.dir.write("r.csv", text);

    const ToolRun resumed = c.each("r", {"--jobs", "2"});
    EXPECT_EQ(resumed.exitCode(), 1) << resumed.err;
    // Three ok rows are kept and the cylinder runs again, which makes 4 ok. The two failed meshes
    // are tried again and fail again.
    EXPECT_NE(resumed.err.find("6 meshes: 4 ok (3 before), 2 failed"), std::string::npos) << resumed.err;
    // The folder would be back if the sphere had run: the row decides what is skipped, not the
    // presence of outputs.
    EXPECT_FALSE(fs::exists(c.dir.file("r/ico sphere.off")));
    EXPECT_TRUE(fs::exists(c.dir.file("r/cylinder.ply2/cylinder.ply2")));
    const auto again = parseCsv(readText(c.table("r")));
    ASSERT_EQ(again.size(), rows.size());
    EXPECT_EQ(again[1], rows[1]);  // timings too: the row was kept, not made again
    // tableWithoutTimings takes a path, so the first table's text is written to a file of its own
    // before comparing.
    EXPECT_EQ(tableWithoutTimings(c.table("r")), [&] {
        c.dir.write("first.csv", first);
        return tableWithoutTimings(c.dir.file("first.csv"));
    }());
}

TEST(EachRun, ProblemsFoundBeforeAnyMeshRunsAreUsageErrors)
{
    struct Case {
        const char* script;
        const char* list;  // null: the collection's list
        const char* message;
    };
    const Case cases[] = {
        {"open {file}\nsave {out}/{name}.ply2\n", nullptr, "script.batch:2: unknown placeholder {name}"},
        {"open mesh.off\n", nullptr, "script.batch: the script never names {file}"},
        {"open {file}\nrecord n info.liveFaces\nrecord n info.usedVertices\n", nullptr,
         "script.batch:3: record: the name \"n\" is recorded twice"},
        {"open {file}\nrecord n vertexKind median\n", nullptr, "script.batch:2: record: unknown statistic \"median\""},
        {"open {file}\nrecord liveFaces info.liveFaces\n", nullptr, "is a column of every results table"},
        {"open \"{file}\n", nullptr, "script.batch:1: unterminated double quote"},
        {"open {file}\n", "a.off\n\nb.off\na.off\n", "list.txt:4: \"a.off\" is listed twice (first on line 1)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.script);
        // Each case gets a new folder, so no table or script of an earlier case remains. The
        // writes below replace the files that the collection's script and list paths name.
        Collection c;
        c.dir.write("script.batch", k.script);
        if (k.list) c.dir.write("list.txt", k.list);
        const ToolRun run = c.each("u");
        // Exit code 2 means that nothing was run, as opposed to 1 for a run in which some mesh
        // failed. No table may appear either.
        EXPECT_EQ(run.exitCode(), 2);
        EXPECT_NE(run.err.find(k.message), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(c.table("u")));
    }
}

TEST(EachRun, TableOfAnotherScriptIsLeftAlone)
{
    const Collection c;
    // A well-formed table with an ok row, but its three columns are not those of the collection's
    // script. It must come through byte for byte.
    const std::string foreign = "input,status,seconds\nx.off,ok,1\n";
    c.dir.write("f.csv", foreign);
    const ToolRun run = c.each("f");
    EXPECT_EQ(run.exitCode(), 2);
    EXPECT_NE(run.err.find("other columns"), std::string::npos) << run.err;
    EXPECT_EQ(readText(c.table("f")), foreign);
}

// Processes whose command line names `text`.
std::vector<pid_t> processesNaming(const std::string& text)
{
    std::vector<pid_t> pids;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Entries of /proc whose names are all digits are processes; the others are skipped.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        // Arguments in cmdline are separated by null bytes, so text has to lie within a single
        // argument to be found.
        if (readText(entry.path().string() + "/cmdline").find(text) != std::string::npos)
            pids.push_back(std::stoi(name));
    }
    return pids;
}

// The processes whose parent is `parent`.
std::vector<pid_t> childrenOf(pid_t parent)
{
    std::vector<pid_t> pids;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        if (entry.path().filename().string().find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string stat = readText(entry.path().string() + "/stat");
        // The line reads "pid (name) state ppid ...", and the name may itself hold spaces and
        // parentheses. Searching for the last parenthesis gets past it: "12 (a) b) S 7" yields
        // state S and parent 7.
        const std::size_t end = stat.rfind(')');
        // Without this check an empty text would make substr throw, since npos + 2 wraps round to
        // 1.
        if (end == std::string::npos) continue;
        std::istringstream fields(stat.substr(end + 2));
        std::string state;
        pid_t ppid = 0;
        fields >> state >> ppid;
        if (ppid == parent) pids.push_back(std::stoi(entry.path().filename().string()));
    }
    return pids;
}

std::size_t threadsOf(pid_t pid)
{
    std::size_t n = 0;
    // The task folder of a process has one entry per thread. The process must still exist, as the
    // iterator throws for a missing folder.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task")) ++n;
    return n;
}

TEST(EachRun, InterruptEndsTheWorkersAndLeavesAConsistentTableThatResumes)
{
    Collection c;
    // Five splits give 20 * 4^5 = 20480 faces, and with 300 iterations on twelve such meshes the
    // run should still be busy when the signal comes.
    const TriangleMesh sphere = makeIcosphere(1.0, 5);
    c.files.clear();
    for (int i = 0; i < 12; ++i) c.files.push_back(c.dir.writeMesh("s" + std::to_string(i) + ".ply", sphere));
    c.list = c.writeList();
    c.script = c.dir.write("script.batch", "open {file}\n"
                                           "\"Edit/Smoothing/Shape\" \"Method=Taubin Smoothing (k=0.1)\" Iteration=300\n"
                                           "record faces info.liveFaces\n"
                                           "save {out}/{stem}.ply\n");
    const std::string table = c.table("i");
    // Started without waiting, so that it can be watched and signalled. Table and output folder
    // are those of c.each("i"), which lets the later call resume this run.
    const pid_t pid = spawnBatch({"--each", c.list, "--jobs", "2", "--results", table, "--out", c.dir.file("i"),
                                  c.script},
                                 c.dir.file("i-out.txt"), c.dir.file("i-err.txt"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // Three rows are the header and two finished meshes. The deadline keeps a stuck run from
    // hanging the test; the row count asserted further down then fails.
    while (parseCsv(readText(table)).size() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The workers run on one thread each: none has started a thread team.
    const std::vector<pid_t> workers = childrenOf(pid);
    // Children are looked up before the signal, while they live. With an empty list the loop below
    // would check nothing and pass.
    EXPECT_FALSE(workers.empty());
    for (pid_t worker : workers) EXPECT_EQ(threadsOf(worker), 1u) << "worker " << worker;
    ASSERT_EQ(kill(pid, SIGINT), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // The process must die of SIGINT itself rather than exit with a code, so that its parent can
    // tell it was interrupted.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << readText(c.dir.file("i-err.txt"));
    EXPECT_NE(readText(c.dir.file("i-err.txt")).find("the same command resumes"), std::string::npos);
    // The list's path lies in this test's own folder, so it marks this run's processes. The main
    // process has been waited for and can no longer show up.
    EXPECT_EQ(processesNaming(c.list), std::vector<pid_t>{}) << "workers outlived the run";

    const auto rows = parseCsv(readText(table));
    ASSERT_GE(rows.size(), 3u);
    // Twelve meshes and the header would make 13 rows; at least one mesh has to be missing for the
    // resume to have work.
    ASSERT_LT(rows.size(), c.files.size() + 1) << "the run ended before the signal";
    std::size_t previous = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), rows[0].size());
        EXPECT_EQ(rows[i][1], "ok");
        const std::size_t at = static_cast<std::size_t>(
            std::find(c.files.begin(), c.files.end(), rows[i][0]) - c.files.begin());
        // Positions must rise but may have gaps, as one worker can finish s2 while another is
        // still on s1. The first row has no predecessor, and its position may be 0.
        EXPECT_TRUE(at < c.files.size() && (i == 1 || at > previous)) << "rows out of list order";
        previous = at;
        // The folder bears the mesh's file name and the script saves {stem}.ply, so s0.ply ends up
        // at i/s0.ply/s0.ply.
        EXPECT_TRUE(fs::exists(c.dir.file("i/" + fs::path(rows[i][0]).filename().string() + "/" +
                                          fs::path(rows[i][0]).filename().string())));
    }
    for (const auto& entry : fs::recursive_directory_iterator(c.dir.file("")))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();

    const ToolRun resumed = c.each("i", {"--jobs", "3"});
    // No mesh of this list fails, so the completed run ends with 0, and a different number of
    // workers does not hinder resuming.
    EXPECT_EQ(resumed.exitCode(), 0) << resumed.err;
    const auto done = parseCsv(readText(table));
    ASSERT_EQ(done.size(), c.files.size() + 1);
    // Whole rows are compared, times included, so the meshes finished before the signal were kept
    // rather than run again. The new rows have to fill the gaps in list order.
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_NE(std::find(done.begin(), done.end(), rows[i]), done.end());
    for (std::size_t i = 0; i < c.files.size(); ++i) EXPECT_EQ(done[i + 1][0], c.files[i]);
}

} // namespace
