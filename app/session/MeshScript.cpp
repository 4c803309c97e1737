/*
 * Reads a script once, runs it for one mesh at a time and turns each outcome into a row of table
 * cells. readMeshScript splits and checks the lines but leaves the placeholders in, and
 * runMeshScript fills them in for its mesh just before each command. outcomeCells makes the row
 * from the outcome, and childRowCells completes the row a child process sent or makes a failed one
 * in its place. Both rows must agree on the number and order of cells.
 */
#include "app/session/MeshScript.h"

#include "app/session/ResultTable.h"
#include "app/session/ScriptLexer.h"
#include "app/session/Session.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>

namespace polyfold {

namespace {

// substitute and the error text in readMeshScript spell these names out again, so a new one has to
// be added in all three places.
constexpr const char* placeholderNames[] = {"file", "stem", "out"};

// Each {name} in a word, name being lower-case letters.
template <typename Visit>
void forEachPlaceholder(const std::string& word, Visit&& visit)
{
    // The search resumes one character after the last brace, so "{{file}" still finds {file}.
    // Braces around nothing or around other characters, as in "{}" or "{a1}", are no placeholder
    // and stay as written.
    for (std::size_t open = word.find('{'); open != std::string::npos; open = word.find('{', open + 1)) {
        std::size_t close = open + 1;
        while (close < word.size() && word[close] >= 'a' && word[close] <= 'z') ++close;
        if (close < word.size() && word[close] == '}' && close > open + 1)
            visit(word.substr(open + 1, close - open - 1));
    }
}

// Goes through the word once and does not look into inserted values, so a file name that contains
// "{out}" stays as it is. With out "r/cube.obj" and stem "cube", "{out}/{stem}.png" becomes
// "r/cube.obj/cube.png".
std::string substitute(const std::string& word, const MeshPlaceholders& values)
{
    std::string out;
    for (std::size_t i = 0; i < word.size();) {
        bool replaced = false;
        for (const auto& [key, value] : {std::pair<const char*, const std::string*>{"{file}", &values.file},
                                         {"{stem}", &values.stem},
                                         {"{out}", &values.out}})
            if (word.compare(i, std::char_traits<char>::length(key), key) == 0) {
                out += *value;
                i += std::char_traits<char>::length(key);
                replaced = true;
                break;
            }
        if (!replaced) out += word[i++];
    }
    return out;
}

void append(std::string& message, const std::string& part)
{
    if (!message.empty()) message += "; ";
    message += part;
}

} // namespace

MeshScript readMeshScript(std::istream& in)
{
    MeshScript script;
    std::set<std::string> names;
    bool usesFile = false;
    std::string text;
    // Comments and blank lines count too, so the number in a message is the line's place in the
    // script.
    for (int number = 1; std::getline(in, text); ++number) {
        if (isCommentOrBlank(text)) continue;
        LexedLine lexed = splitScriptLine(text);
        if (lexed.error) throw MeshScriptError(number, *lexed.error);
        for (const std::string& word : lexed.words)
            forEachPlaceholder(word, [&](const std::string& name) {
                if (std::find(std::begin(placeholderNames), std::end(placeholderNames), name) ==
                    std::end(placeholderNames))
                    throw MeshScriptError(number, "unknown placeholder {" + name + "}; known: {file}, {stem}, {out}");
                usesFile |= name == "file";
                script.usesOut |= name == "out";
            });
        if (lexed.words.front() == "record") {
            try {
                const RecordRequest request = parseRecord(lexed.words);
                if (!names.insert(request.name).second)
                    throw MeshScriptError(number, "record: the name \"" + request.name + "\" is recorded twice");
                // Kept in script order, which becomes the order of the table's last columns; the
                // set only finds duplicates.
                script.recordNames.push_back(request.name);
            } catch (const SessionError& e) {
                throw MeshScriptError(number, e.what());
            }
        }
        script.lines.push_back({number, std::move(lexed.words)});
    }
    // Number 0 stands for the script as a whole.
    if (!usesFile) throw MeshScriptError(0, "the script never names {file} (open {file}): every mesh would run the same");
    return script;
}

MeshPlaceholders placeholdersFor(const std::string& file, const std::filesystem::path& outRoot,
                                 const std::string& folderName)
{
    // For "in/cube.obj", root "r" and folder "cube.obj" this gives stem "cube" and out
    // "r/cube.obj".
    return {file, std::filesystem::path(file).stem().string(), (outRoot / folderName).string()};
}

std::vector<std::string> outputFolderNames(const std::vector<std::string>& files)
{
    std::set<std::string> taken;
    std::vector<std::string> names;
    names.reserve(files.size());
    for (const std::string& file : files) {
        const std::string base = std::filesystem::path(file).filename().string();
        std::string name = base;
        // Tries suffixes until a name is free: the files x/a, y/a and z/a-2 get "a", "a-2" and
        // "a-2-2".
        for (int k = 2; !taken.insert(name).second; ++k) name = base + "-" + std::to_string(k);
        names.push_back(name);
    }
    return names;
}

MeshOutcome runMeshScript(const MeshScript& script, const MeshPlaceholders& values, bool keepGoing)
{
    MeshOutcome outcome;
    if (script.usesOut) {
        std::error_code error;
        // A folder that already exists is no error.
        std::filesystem::create_directories(values.out, error);
        if (error) {
            outcome.failed = true;
            outcome.message = "cannot make the output folder '" + values.out + "': " + error.message();
            return outcome;
        }
    }
    // A session per call, so no document or recorded value passes from one mesh to the next.
    Session session;
    std::ostringstream discarded;
    std::vector<std::string> words;
    bool stopped = false;
    for (const ScriptLine& line : script.lines) {
        const std::string where = "line " + std::to_string(line.number) + ": ";
        // Moves the session's notices into the message under the current line's number. It runs
        // after success and failure alike, so warnings stand before the error of their line, and
        // clearing keeps them from being reported again for the next one.
        const auto takeNotices = [&] {
            for (const std::string& w : session.dialogs.notices) append(outcome.message, where + "warning: " + w);
            session.dialogs.notices.clear();
        };
        words.clear();
        for (const std::string& word : line.words) words.push_back(substitute(word, values));
        try {
            session.execute(words, discarded);
            takeNotices();
        } catch (const std::exception& e) {
            takeNotices();
            append(outcome.message, where + e.what());
            outcome.failed = true;
            // With keepGoing the later lines still run, but failed stays true.
            stopped = !keepGoing;
            if (stopped) break;
        }
        discarded.str({});
    }
    // After a stop there is no summary, while the values recorded so far are still handed over.
    if (!stopped) outcome.info = session.info();
    outcome.recorded = std::move(session.recorded);
    return outcome;
}

std::vector<std::string> outcomeCells(const MeshOutcome& outcome, const std::vector<std::string>& recordNames)
{
    std::vector<std::string> cells{outcome.failed ? "failed" : "ok", outcome.message};
    // Without a summary an empty MeshInfo supplies the number of columns, and their cells are left
    // blank.
    for (const auto& [name, value] : infoColumns(outcome.info.value_or(MeshInfo{})))
        cells.push_back(outcome.info ? value : "");
    for (const std::string& name : recordNames) {
        std::string value;
        for (const RecordedValue& r : outcome.recorded)
            if (r.name == name) value = r.value;
        cells.push_back(value);
    }
    return cells;
}

std::vector<std::string> childRowCells(const ChildOutcome& child, const MeshScript& script)
{
    // Has to equal the size of the row outcomeCells makes, or a good row is taken for a failed
    // one.
    const std::size_t count = std::size(resultFixedColumns) - 3 + infoColumns(MeshInfo{}).size() +
                              script.recordNames.size();
    std::vector<std::string> sent;
    if (child.sent) {
        auto records = parseCsv(child.text);
        if (records.size() == 1 && records[0].size() == count) sent = std::move(records[0]);
    }
    // No usable row came, so one of the same width tells how the child ended, such as "worker
    // killed by signal 11 (Segmentation fault)".
    if (sent.empty()) {
        sent.assign(count, "");
        sent[0] = "failed";
        sent[1] = "worker " + describeWaitStatus(child.status);
    }
    char seconds[40];
    std::snprintf(seconds, sizeof seconds, "%.3f", child.wallSeconds);
    // The parent measured these two, so they go in here, after the status and the message and
    // before the summary.
    sent.insert(sent.begin() + 2, {seconds, std::to_string(child.peakMemoryKiB)});
    return sent;
}

} // namespace polyfold
