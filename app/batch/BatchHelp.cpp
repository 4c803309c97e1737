// The text of `polyfold-batch --help`: the script syntax, the commands and
// every parameter record with its fields, defaults and ranges.
#include "app/batch/BatchHelp.h"
#include "app/core/AttributeTable.h"
#include "app/session/Session.h"

#include <sstream>

namespace polyfold {

// Builds the text in a fixed order: usage, export attributes, menu commands, parameter records.
// The last three are generated from attributeTable, menuCommandPaths and the document's records,
// so an entry added there shows up here without an edit.
std::string batchHelp()
{
    std::ostringstream out;
    // This part is plain text and follows nothing automatically: a command added to
    // BatchSession::execute, or a changed usage there, has to be written in here by hand.
    // Continuation lines are padded with spaces to the column where the descriptions start.
    out << "usage: polyfold-batch [--keep-going] [--verbose] [--times] SCRIPT | -\n"
           "       polyfold-batch --each LIST|- [--jobs N] [--results TABLE.csv] [--out DIR] [--keep-going] SCRIPT|-\n\n"
           "Runs a script of commands on one document, one command per line; blank lines and\n"
           "lines starting with # are skipped. Words split like a shell (double quotes group).\n"
           "A failing line prints SCRIPT:LINE: message and stops the script (exit 1);\n"
           "with --keep-going every failing line is reported and the exit status is 1 at the end.\n"
           "--verbose writes the sparse solver's line per iteration to standard error.\n"
           "--times writes SCRIPT:LINE: N ms to standard error after each line that ran (wall time).\n"
           "POLYFOLD_THREADS=N limits the operations to N threads (unset: OMP_NUM_THREADS, else every core);\n"
           "the results are the same for every N.\n"
           "POLYFOLD_GL_BUFFERS=0 draws from client memory instead of buffer objects (same pictures).\n\n"
           "--each LIST runs the script once per mesh of LIST (one path a line, - for standard input),\n"
           "each mesh in a fresh process, N at a time (--jobs, default: every core; each on one thread\n"
           "unless POLYFOLD_THREADS or OMP_NUM_THREADS is set). In the script {file} is the mesh's path, {stem} its name\n"
           "without extension and {out} a folder of its own under DIR (--out, default out). Every\n"
           "mesh gets a row in TABLE.csv (--results, default results.csv): input, status, message,\n"
           "wallSeconds, peakMemoryKiB, the info values at the end, then each record line's value.\n"
           "A failing mesh is recorded and the run goes on (exit 1 at the end); meshes whose row says\n"
           "ok are skipped when the same command runs again, so an interrupted run resumes.\n\n"
           "Commands:\n"
           "  open PATH                      read a mesh file\n"
           "  save PATH                      write the mesh in its file coordinates (no extension: .ply2)\n"
           "  undo                           restore the geometry before the last editing command\n"
           "  info                           print a JSON summary of the mesh on one line; its box,\n"
           "                                 extent and signed volume are in file units\n"
           "  export ATTRIBUTE PATH.csv      one row per element: index, then the values;\n"
           "                                 line graphs one u,w row per edge with u < w;\n"
           "                                 strokes one stroke,max|min,sample,face,b1,b2 row per sample\n"
           "  set \"MENU PATH\" Label=value... set a command's parameters without running it\n"
           "  render PATH.png [WxH] [--legend]\n"
           "                                 draw the current display mode (default 800x600);\n"
           "                                 --legend adds a colour-map mode's colour legend\n"
           "  histogram PATH.png|PATH.csv    the histogram window's picture (300x200) or its bins\n"
           "  record NAME ATTRIBUTE mean|min|max|sum|count\n"
           "  record NAME info.KEY           a value for the --each table (alone: prints NAME=value)\n"
           "  pick X Y                       double-click pixel (X, Y) of the last render's size\n"
           "                                 (800x600 before any): picks a face and its region and\n"
           "                                 prints the read-out as one JSON line ({\"face\":-1} on a miss)\n"
           "  \"View/Fit view\"                turn back, centre and zoom so the mesh fills the view\n"
           "  \"MENU PATH\" [Label=value...]   run a menu command, setting its parameters first\n\n"
           "Export attributes and their units (working units: the normalised coordinates the\n"
           "commands run in, file = normalisation box centre + fileScale * working):\n";
    for (const AttributeRow& row : attributeTable()) {
        const std::string name = row.name;
        // Pads the name to 17 characters so that the units line up: a name of 5 gets 12 spaces, a
        // name of 17 or more gets a single one. The size is compared first because 17 -
        // name.size() is unsigned and would wrap to a huge count for a longer name.
        out << "  " << name << std::string(name.size() < 17 ? 17 - name.size() : 1, ' ') << row.unit << '\n';
    }
    out << "\nMenu commands:\n";
    // The paths are printed in quotes because a script has to quote a path that contains spaces to
    // keep it one word.
    for (const std::string& path : menuCommandPaths()) out << "  \"" << path << "\"\n";
    // The records belong to a document, so one is made here just to list them. What gets printed
    // comes from each record's table, not from the values the document holds, so the defaults
    // shown are the declared ones.
    CPolyfoldDoc doc;
    out << "\nParameter records (Label: kind, default, range):\n";
    for (const BoundRecord& r : doc.records()) {
        out << "  " << r.table->typeName << " \"" << r.table->title << "\" (resource " << r.table->resource
            << ", buttons OK and \"" << r.table->cancelText << "\")\n";
        for (const ParameterField& f : r.table->fields) {
            // The default is quoted so that an empty one still shows, as a pair of quotes.
            out << "    " << f.name << ": " << fieldKindName(f.kind) << ", default \"" << f.defaultText << "\"";
            // The minimum alone decides whether a range is printed, and the maximum is then read
            // without a test, so a field that sets a minimum must set a maximum too. Limits of 0
            // and 1 add ", 0 to 1" to the line.
            if (f.minimum) out << ", " << *f.minimum << " to " << *f.maximum;
            if (!f.options.empty()) {
                // A list's empty entries are shown by the dialog but select nothing.
                out << (f.kind == FieldKind::Choice ? ", buttons: " : ", items: ");
                // The separator stays empty until an option has been printed, so skipped entries
                // leave no stray bar: the options A, empty, B come out as "A" | "B".
                const char* separator = "";
                for (const std::string& option : f.options) {
                    if (option.empty()) continue;
                    out << separator << '"' << option << '"';
                    separator = " | ";
                }
            }
            // A disabled field is still listed with its default and range, and is only marked
            // here.
            if (!f.enabled) out << " (disabled)";
            out << '\n';
        }
    }
    return out.str();
}

} // namespace polyfold
