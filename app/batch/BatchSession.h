// One document driven by a script: each line is a command that either runs
// to completion or fails with a message, before changing anything where the
// failure is found in the line itself.
#pragma once

#include "app/batch/BatchFrontEnd.h"
#include "app/core/CPolyfoldDoc.h"

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace polyfold {

class BatchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BatchSession {
public:
    explicit BatchSession(std::ostream& output);
    BatchSession(const BatchSession&) = delete;
    BatchSession& operator=(const BatchSession&) = delete;

    // Runs one command given as words; throws BatchError on failure.
    void execute(const std::vector<std::string>& words);

    CPolyfoldDoc doc;
    ScriptedDialogs dialogs;
    ScriptedFiles files;
    TextProgress progress;
    HistogramStore histogram;
    PendingWarnings warnings;
    OffscreenView view;

private:
    void open(const std::vector<std::string>& words);
    void save(const std::vector<std::string>& words);
    void exportCommand(const std::vector<std::string>& words);
    void set(const std::vector<std::string>& words);
    void render(const std::vector<std::string>& words);
    void histogramCommand(const std::vector<std::string>& words);
    void menuCommand(const std::vector<std::string>& words);
    // Runs a document command and turns an error it reported into a BatchError.
    void run(int commandId);

    std::ostream& output_;
};

// Parses the Label=value words after a command's first word(s).
FieldAssignments parseAssignments(const std::vector<std::string>& words, std::size_t first);

// The text of `polyfold-batch --help`.
std::string batchHelp();

} // namespace polyfold
