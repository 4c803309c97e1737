// polyfold-batch: runs a script of document commands without a window.
#include "app/batch/BatchHelp.h"
#include "app/batch/EachRun.h"
#include "app/session/ScriptLexer.h"
#include "app/batch/TextProgress.h"
#include "app/session/Session.h"
#include "mesh/Parallel.h"
#include "mesh/ProcessMemory.h"
#include "smoothing/SolverLog.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

using namespace polyfold;

namespace {

// Returns 2 so that main can return the call directly; a script whose command fails ends with 1
// instead, which lets a caller tell a wrong command line from a failed run.
int usage(const char* message)
{
    std::cerr << "polyfold-batch: " << message
              << "\nusage: polyfold-batch [--keep-going] [--verbose] [--times] SCRIPT | -\n"
                 "       polyfold-batch --each LIST|- [--jobs N] [--results TABLE.csv] [--out DIR] [--keep-going]\n"
                 "                      [--verbose] SCRIPT|-\n";
    return 2;
}

} // namespace

// Reads all the arguments first and checks combinations afterwards, so options may come in any
// order. A list hands the whole run to runEach; otherwise one Session executes the script line by
// line, and each command works on what the lines before it left.
int main(int argc, char** argv)
{
    keepFreedMemoryForReuse();
    // The thread setting is read now, so that a warning about it comes first.
    threadCount();
    bool keepGoing = false;
    bool times = false;
    // Standard output carries only what the script asks for (info lines); the
    // solver's per-iteration lines go to standard error with --verbose.
    setSolverProgressStream(nullptr);
    std::string script;
    EachOptions each;
    bool eachOption = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--each" || arg == "--jobs" || arg == "--results" || arg == "--out") {
            if (i + 1 == argc) return usage((arg + " needs a value").c_str());
            const std::string value = argv[++i];
            if (arg == "--each") {
                each.list = value;
            } else if (arg == "--results") {
                each.results = value;
            } else if (arg == "--out") {
                each.out = value;
            } else {
                char* end = nullptr;
                const long jobs = std::strtol(value.c_str(), &end, 10);
                // An empty value is refused separately because strtol would leave end at its
                // terminator, as for a number read in full. "8" passes, "8x" stops at the x, and a
                // number too large for long comes back as the largest long, above 4096.
                if (value.empty() || *end != '\0' || jobs < 1 || jobs > 4096)
                    return usage(("--jobs takes a whole number from 1 to 4096, found \"" + value + "\"").c_str());
                each.jobs = static_cast<int>(jobs);
            }
            // Remembers that an option meant for a list was seen, since --each may still follow
            // it; the check comes after the loop.
            if (arg != "--each") eachOption = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            std::cout << batchHelp();
            return 0;
        }
        if (arg == "--keep-going") {
            keepGoing = true;
        } else if (arg == "--times") {
            times = true;
        } else if (arg == "--verbose") {
            setSolverProgressStream(stderr);
        } else if (script.empty() && (arg == "-" || arg.rfind('-', 0) != 0)) {
            // The first argument that is "-" or has no leading dash is the script; a second one
            // falls through to the usage error.
            script = arg;
        } else {
            return usage(("unexpected argument \"" + arg + "\"").c_str());
        }
    }
    if (script.empty()) return usage("no script given");
    if (!each.list.empty()) {
        if (times) return usage("--times goes with a single script run, not --each (the table has each mesh's time)");
        each.script = script;
        each.keepGoing = keepGoing;
        return runEach(each);
    }
    if (eachOption) return usage("--jobs, --results and --out go with --each");

    std::ifstream file;
    std::istream* in = &std::cin;
    if (script != "-") {
        file.open(script);
        if (!file) return usage(("cannot open script \"" + script + "\"").c_str());
        in = &file;
    }

    Session session;
    TextProgress progress;
    session.doc.setProgressSink(&progress);
    bool failed = false;
    std::string line;
    for (int number = 1; std::getline(*in, line); ++number) {
        if (isCommentOrBlank(line)) continue;
        // Clearing the notices after printing keeps a warning from appearing again under a later
        // line's number.
        const auto reportWarnings = [&] {
            for (const std::string& w : session.dialogs.notices)
                std::cerr << script << ':' << number << ": warning: " << w << '\n';
            session.dialogs.notices.clear();
        };
        try {
            const auto start = std::chrono::steady_clock::now();
            const LexedLine lexed = splitScriptLine(line);
            if (lexed.error) throw SessionError(*lexed.error);
            session.execute(lexed.words, std::cout);
            reportWarnings();
            if (times)
                std::cerr << script << ':' << number << ": "
                          << std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count()
                          << " ms\n";
        } catch (const std::exception& error) {
            // Warnings raised before the command threw are printed ahead of its error, under the
            // same line number; without this call they would be lost on return or blamed on the
            // next command.
            reportWarnings();
            std::cerr << script << ':' << number << ": " << error.what() << '\n';
            failed = true;
            if (!keepGoing) return 1;
        }
    }
    // With --keep-going the later lines still run, but one failed line is enough to make the exit
    // status 1.
    return failed ? 1 : 0;
}
