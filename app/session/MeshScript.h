// One script run once per mesh of a collection. The script is lexed once;
// for each mesh the placeholders {file} (the mesh's path), {stem} (its file
// name without the last extension) and {out} (a folder of its own) are
// replaced inside the lexed words, so a path's spaces or quotes can never
// change what a line does. Every mesh starts from a fresh session.
#pragma once

#include "app/session/ChildProcess.h"
#include "app/session/MeshReport.h"
#include "app/session/RecordedValue.h"

#include <filesystem>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace polyfold {

struct ScriptLine {
    int number = 0;
    std::vector<std::string> words;
};

struct MeshScript {
    std::vector<ScriptLine> lines;
    // The names of its `record` lines, in script order: the table's last columns.
    std::vector<std::string> recordNames;
    bool usesOut = false;
};

// A script that cannot run on any mesh, found before one runs.
class MeshScriptError : public std::runtime_error {
public:
    MeshScriptError(int line, const std::string& message) : std::runtime_error(message), line(line) {}
    int line;
};

// Reads and checks a whole script: every line lexes, the only placeholders
// are {file}, {stem} and {out}, {file} appears, each `record` line is well
// formed and its name is used once.
MeshScript readMeshScript(std::istream& in);

struct MeshPlaceholders {
    std::string file;
    std::string stem;
    std::string out;
};

// The placeholders of `file` with its output folder under `outRoot`.
MeshPlaceholders placeholdersFor(const std::string& file, const std::filesystem::path& outRoot,
                                 const std::string& folderName);

// A folder name per file, in list order: the file's name, with "-2", "-3"...
// after a name an earlier file took.
std::vector<std::string> outputFolderNames(const std::vector<std::string>& files);

struct MeshOutcome {
    bool failed = false;
    // The failing lines, then or with the warnings: "line N: message" and
    // "line N: warning: message", joined by "; ".
    std::string message;
    // The summary at the end of the script; nothing when a failing line
    // stopped it.
    std::optional<MeshInfo> info;
    std::vector<RecordedValue> recorded;
};

// Runs the script on one mesh in a fresh session (the {out} folder made
// first when the script uses it). With `keepGoing` a failing line is
// recorded and the script goes on.
MeshOutcome runMeshScript(const MeshScript& script, const MeshPlaceholders& values, bool keepGoing);

// The table cells after the input, wall time and memory: status, message,
// then the info and record columns (empty where there is no value).
std::vector<std::string> outcomeCells(const MeshOutcome& outcome, const std::vector<std::string>& recordNames);

// The cells of a mesh run in a child process (runInChildProcess of a
// function returning csvLine(outcomeCells(...))): status, message,
// wallSeconds, peakMemoryKiB, then the info and record columns; a child that
// ended before sending its row is a failure naming how it ended.
std::vector<std::string> childRowCells(const ChildOutcome& child, const MeshScript& script);

} // namespace polyfold
