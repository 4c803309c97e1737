/*
 * Runs one script over a list of meshes, each in a child process, and collects a CSV row per mesh.
 * runEach reads the script and the list, takes over the rows an earlier run finished, starts the
 * remaining meshes on a pool and stores each result under its list index. The rows vector ties
 * these steps together: an empty row means that the mesh has no result yet, and both the
 * scheduling loop and tableText go by that. Thread settings must be in place before the first
 * worker starts, because the workers inherit them.
 */
#include "app/batch/EachRun.h"

#include "app/batch/MeshList.h"
#include "app/batch/PoolProgress.h"
#include "app/batch/ProcessPool.h"
#include "app/session/MeshScript.h"
#include "app/session/ResultTable.h"
#include "io/FileAccess.h"
#include "mesh/Parallel.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <filesystem>
#include <map>
#include <numeric>
#include <sched.h>
#include <sstream>
#include <sys/stat.h>

namespace polyfold {

namespace {

// Returns the exit status for a bad invocation, so a caller can report and leave in one statement.
int usageError(const std::string& message)
{
    std::cerr << "polyfold-batch: " << message << '\n';
    return 2;
}

int coreCount()
{
    cpu_set_t set;
    // The affinity mask counts the cores this process may use, which can be fewer than the machine
    // has: under "taskset -c 0,1" the result is 2. If the call fails, the answer is 1.
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return 1;
}

// The format must take exactly one double; text beyond 39 characters is cut off.
std::string fixed(double value, const char* format)
{
    char text[40];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The stream of `path`, standard input for "-"; null when it cannot be opened.
std::istream* openInput(const std::string& path, std::ifstream& file)
{
    if (path == "-") return &std::cin;
    file.open(path);
    return file ? &file : nullptr;
}

bool isRegularFile(const std::string& path)
{
    struct stat info{};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The rows of an earlier run of the same script whose status is ok, by input.
std::map<std::string, std::vector<std::string>> finishedRows(const std::string& path,
                                                             const std::vector<std::string>& columns)
{
    std::map<std::string, std::vector<std::string>> rows;
    std::ifstream in(path, std::ios::binary);
    // A table that cannot be opened, as on a first run, means there is nothing to resume.
    if (!in) return rows;
    std::ostringstream text;
    text << in.rdbuf();
    const auto records = parseCsv(text.str());
    if (records.empty()) return rows;
    if (records.front() != columns)
        throw std::runtime_error("'" + path +
                                 "' holds a table with other columns than this script's (another script's "
                                 "results?): remove it or choose another --results");
    // A row with the wrong number of cells, as a write cut short may leave, is ignored and its
    // mesh runs again, like one that failed. If an input occurs twice, the later row wins.
    for (std::size_t i = 1; i < records.size(); ++i)
        if (records[i].size() == columns.size() && records[i][1] == "ok") rows[records[i][0]] = records[i];
    return rows;
}

std::string tableText(const std::vector<std::string>& columns, const std::vector<std::vector<std::string>>& rows)
{
    std::string text = csvLine(columns);
    for (const auto& row : rows)
        if (!row.empty()) text += csvLine(row);
    return text;
}

// The list's indices, largest file first: the longest meshes start early, so
// the last ones to finish are short and the workers stay busy to the end.
std::vector<std::size_t> largestFirst(const std::vector<std::string>& files)
{
    std::vector<std::uintmax_t> sizes;
    for (const std::string& f : files) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(f, error);
        // A file whose size cannot be read counts as 0, so it goes towards the end but is still
        // run.
        sizes.push_back(error ? 0 : size);
    }
    std::vector<std::size_t> order(files.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sizes 10, 30, 30 give the order 1, 2, 0: the stable sort keeps list order among equals.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
    return order;
}

} // namespace

int runEach(const EachOptions& options)
{
    if (options.list == "-" && options.script == "-")
        return usageError("the list and the script cannot both be standard input");
    const std::string table = options.results;
    if (table.size() >= 8 && table.compare(table.size() - 8, 8, ".parquet") == 0)
        return usageError("--results writes CSV; Parquet tables come from polyfold.dataset (with pyarrow)");

    // Declared here because scriptIn and listIn may point to these streams, which have to live as
    // long as the reading does.
    std::ifstream scriptFile, listFile;
    std::istream* scriptIn = openInput(options.script, scriptFile);
    if (!scriptIn) return usageError("cannot open script \"" + options.script + "\"");
    std::istream* listIn = openInput(options.list, listFile);
    if (!listIn) return usageError("cannot open list \"" + options.list + "\"");
    MeshScript script;
    std::vector<std::string> files;
    try {
        script = readMeshScript(*scriptIn);
    } catch (const MeshScriptError& e) {
        // A line of 0 means the error has no line to name, so the number is left out.
        std::cerr << options.script << (e.line ? ":" + std::to_string(e.line) : std::string()) << ": " << e.what()
                  << '\n';
        return 2;
    }
    try {
        files = readMeshList(*listIn);
    } catch (const MeshListError& e) {
        std::cerr << options.list << ':' << e.line << ": " << e.what() << '\n';
        return 2;
    }

    const std::vector<std::string> columns = resultColumns(script.recordNames);
    std::vector<std::vector<std::string>> rows(files.size());
    std::size_t before = 0;
    try {
        auto finished = finishedRows(table, columns);
        for (std::size_t i = 0; i < files.size(); ++i)
            if (auto it = finished.find(files[i]); it != finished.end()) {
                rows[i] = std::move(it->second);
                ++before;
            }
        // Writing now shows that the table can be written before any time is spent on meshes. It
        // also drops the rows of failed meshes, which run again and would otherwise appear twice
        // once their new rows are appended.
        io::writeFileSafely(table, tableText(columns, rows), {.kind = "results table"});
    } catch (const std::exception& e) {
        return usageError(e.what());
    }
    // Rows are appended as meshes finish, so a run that is killed keeps them;
    // the table is rewritten in list order at the end.
    std::ofstream appended;
    // For a device or pipe such as /dev/stdout nothing is appended, and the rows come only with
    // the whole-table writes.
    if (isRegularFile(table)) appended.open(table, std::ios::binary | std::ios::app);

    // Each mesh runs on one thread unless the user chose otherwise, Mesa's
    // rasteriser too: the pool keeps the cores busy. The workers are forks,
    // so they keep this process's setting.
    if (!std::getenv("POLYFOLD_THREADS") && !std::getenv("OMP_NUM_THREADS")) setThreadCount(1);
    // The final 0 keeps a value that is already set in the environment.
    setenv("LP_NUM_THREADS", "1", 0);
    // Named from the whole list, finished meshes included, so that one index fits files, rows and
    // folders alike.
    const std::vector<std::string> folders = outputFolderNames(files);
    PoolCounts counts{files.size(), before, 0, 0, 0};
    PoolProgress progress;
    int stopSignal = 0;
    {
        ProcessPool pool(options.jobs > 0 ? options.jobs : coreCount());
        const std::vector<std::size_t> order = largestFirst(files);
        std::size_t next = 0;
        // Each round fills the free places, updates the progress and then takes one result, which
        // makes room for the next mesh.
        while (true) {
            for (;;) {
                while (next < order.size() && !rows[order[next]].empty()) ++next;
                if (next == order.size() || pool.full() || pool.stopSignal() != 0) break;
                const std::size_t i = order[next++];
                const MeshPlaceholders values = placeholdersFor(files[i], options.out, folders[i]);
                // The worker hands back its cells as one CSV line without the input path, which
                // the parent adds below. Since it is a fork, changes it makes to captured
                // variables do not reach this process.
                pool.start(i, [&] {
                    return csvLine(outcomeCells(runMeshScript(script, values, options.keepGoing), script.recordNames));
                });
            }
            counts.running = pool.running();
            progress.update(counts);
            const std::optional<FinishedTask> task = pool.next();
            if (!task) {
                stopSignal = pool.stopSignal();
                break;
            }
            std::vector<std::string>& row = rows[task->index];
            row = childRowCells(task->outcome, script);
            // From here on row[0] is the input, row[1] the status and row[2] the message, the
            // layout finishedRows relies on as well.
            row.insert(row.begin(), files[task->index]);
            if (appended.is_open()) appended << csvLine(row) << std::flush;
            ++counts.done;
            if (row[1] != "ok") {
                ++counts.failed;
                progress.note(files[task->index] + ": " + row[2]);
            }
        }
        pool.stopAll();
    }
    progress.finish();
    // Closed first, so that the append stream no longer holds the table when it is rewritten.
    appended.close();
    try {
        io::writeFileSafely(table, tableText(columns, rows), {.kind = "results table"});
    } catch (const std::exception& e) {
        std::cerr << "polyfold-batch: " << e.what() << '\n';
        return 1;
    }
    // With 10 meshes, 4 of them from before and 6 run now, 1 of which fails, finished is 10, the
    // summary reads 9 ok (4 before), 1 failed, and the exit status is 1.
    const std::size_t finished = before + counts.done;
    if (stopSignal) {
        std::cerr << "polyfold-batch: stopped by signal " << stopSignal << ": " << finished << " of "
                  << files.size() << " meshes in '" << table << "'; the same command resumes\n";
        // Restoring the default action and raising the signal again ends the process by that
        // signal, so a calling shell sees an interruption and not an ordinary exit. The return
        // below is reached only if the signal does not end the process.
        std::signal(stopSignal, SIG_DFL);
        std::raise(stopSignal);
        return 128 + stopSignal;
    }
    std::cerr << "polyfold-batch: " << files.size() << " meshes: " << finished - counts.failed << " ok";
    if (before) std::cerr << " (" << before << " before)";
    std::cerr << ", " << counts.failed << " failed, " << fixed(progress.elapsed(), "%.1f") << " s; table '"
              << table << "'\n";
    return counts.failed ? 1 : 0;
}

} // namespace polyfold
