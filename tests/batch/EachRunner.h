// Runs polyfold-batch with an argument list (no shell) and reads a results
// table, for the tests of runs over many meshes.
#pragma once

#include "app/session/ResultTable.h"
#include "tests/app_core/TempFiles.h"

#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace polyfold::testing {

// Starts the tool with standard output and error going to the given files.
inline pid_t spawnBatch(const std::vector<std::string>& args, const std::string& outPath, const std::string& errPath)
{
    std::vector<std::string> words{POLYFOLD_BATCH_EXE};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

struct ToolRun {
    int status = 0;
    std::string out;
    std::string err;
    int exitCode() const { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
};

inline ToolRun runTool(const TempDir& dir, const std::vector<std::string>& args)
{
    const std::string out = dir.file("tool-stdout.txt"), err = dir.file("tool-stderr.txt");
    const pid_t pid = spawnBatch(args, out, err);
    ToolRun run;
    waitpid(pid, &run.status, 0);
    run.out = readText(out);
    run.err = readText(err);
    return run;
}

// A table's rows with the measured columns (wall time, peak memory) blanked,
// so runs compare by what they computed.
inline std::vector<std::vector<std::string>> tableWithoutTimings(const std::string& path)
{
    auto rows = parseCsv(readText(path));
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (rows[i].size() > 4) rows[i][3] = rows[i][4] = "";
    return rows;
}

} // namespace polyfold::testing
