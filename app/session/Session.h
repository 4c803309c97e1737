// One document driven by a script or a program: the batch tool and the
// Python module are front ends over it. Each operation either runs to
// completion or throws SessionError, before changing anything where the
// failure is in its arguments.
#pragma once

#include "app/core/PickReadout.h"
#include "app/core/CPolyfoldDoc.h"
#include "app/session/MeshReport.h"
#include "app/session/RecordedValue.h"
#include "app/session/ScriptedFrontEnd.h"

#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace polyfold {

class SessionError : public std::runtime_error {
public:
    enum class Kind { Command, File };
    explicit SessionError(const std::string& message, Kind kind = Kind::Command)
        : std::runtime_error(message), kind(kind)
    {
    }
    Kind kind;
};

class Session {
public:
    Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs one script line given as words; `info` and `record` print to
    // `output` (`record` as one NAME=value line).
    void execute(const std::vector<std::string>& words, std::ostream& output);

    void open(const std::string& path);
    // Returns the path written.
    std::string save(const std::string& path);
    void undo();
    // A menu command by its path, its record's fields set first (checked
    // against the record's table before anything runs).
    void runMenuCommand(const std::string& menuPath, const FieldAssignments& values);
    // Sets a command's record without running it.
    void setFields(const std::string& menuPath, const FieldAssignments& values);
    void render(const std::string& path, int width, int height, bool withLegend = false);
    void writeHistogram(const std::string& path);
    // A double-click at a pixel of the last render's size; the picked face or
    // -1 (then a notice says nothing changed).
    int pick(int x, int y);
    // The read-out of the last pick that hit a face.
    std::optional<PickReadout> lastPick;
    // The desktop's "View/Fit view" on the offscreen view.
    void fitView();
    MeshInfo info() const;
    // An attribute by name, computed first when it can be and is not current.
    AttributeData attribute(const std::string& name);
    // Its CSV rows as `export` writes them.
    void exportAttribute(const std::string& name, const std::string& path);
    // Takes the requested value from the document now and appends it to
    // `recorded`.
    const RecordedValue& record(const RecordRequest& request);

    CPolyfoldDoc doc;
    ScriptedDialogs dialogs;
    ScriptedFiles files;
    HistogramStore histogram;
    OffscreenView view;
    // The values `record` took, in the order it took them.
    std::vector<RecordedValue> recorded;

private:
    // Runs a document command and turns an error it reported into a SessionError.
    void run(int commandId, SessionError::Kind kind = SessionError::Kind::Command);
    const TriangleMesh& requireMesh(const char* what) const;

    mutable InfoCache infoCache_;
};

// Parses the Label=value words after a command's first word(s).
FieldAssignments parseAssignments(const std::vector<std::string>& words, std::size_t first);

// "WxH" with both sides in 1 .. 8192.
std::pair<int, int> parseRenderSize(const std::string& text);

// The menu paths of every command with an operation, outside the File menu,
// in menu order.
std::vector<std::string> menuCommandPaths();

// "integer", "number", "0 or 1", "choice" or "text".
const char* fieldKindName(FieldKind kind);

} // namespace polyfold
