// Every menu command of the document on every hostile mesh, with its
// defaults and with the extreme values its dialog allows; then every display
// mode drawn, a save in every written format and a re-open. Nothing may
// crash, hang, put NaN or infinity into the positions or a file, or lose
// data: a saved file reads back with the same counts, and a failed open or
// save leaves the document's mesh and the existing file byte-identical.
//
// The command list is the document menu filtered by the document's own
// command table, and the values come from each record's field table, so
// commands and fields that are added later are covered without a change here.
#include "app/core/MenuTree.h"
#include "app/core/DisplayModeTable.h"
#include "io/MeshFileIO.h"
#include "mesh/FileCoordinates.h"
#include "render/ViewSetup.h"
#include "render/headless/HeadlessContext.h"
#include "smoothing/SolverLog.h"
#include "tests/app_core/DocumentFakes.h"
#include "tests/app_core/TempFiles.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/HostileMeshes.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <set>
#include <thread>


using namespace polyfold;
using namespace polyfold::testing;

namespace polyfold::testing {
// Test names and messages show the mesh's name.
void PrintTo(const HostileMesh& m, std::ostream* os) { *os << m.name; }
} // namespace polyfold::testing

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Thousands of tiny drawings and saves: Mesa draws on one thread, and the
// files go to memory where the machine has it (no disk flush per save).
// Variables already set are kept.
const bool kQuickEnvironment = [] {
    ::setenv("LP_NUM_THREADS", "0", 0);
    if (std::filesystem::is_directory("/dev/shm")) ::setenv("TMPDIR", "/dev/shm", 0);
    return true;
}();

// The large mesh: a million faces, a quarter of that in the sanitizer build.
constexpr int kLargeFaces = kSanitized ? 250000 : 1000000;
// No single command, drawing or save may take longer than this.
constexpr auto kCaseBound = std::chrono::seconds(kSanitized ? 600 : 120);

// Ends the process with a message when a case outlives its bound: a hang is
// a failure, not a stuck CI run. One watcher thread serves every case.
class Watchdog {
public:
    // Never destroyed: its thread waits on it until the process ends.
    static Watchdog& instance()
    {
        static Watchdog* watchdog = new Watchdog;
        return *watchdog;
    }
    void arm(std::string what)
    {
        std::lock_guard lock(mutex_);
        what_ = std::move(what);
        deadline_ = std::chrono::steady_clock::now() + kCaseBound;
        armed_ = true;
        changed_.notify_one();
    }
    void disarm()
    {
        std::lock_guard lock(mutex_);
        armed_ = false;
    }

private:
    Watchdog()
        : watcher_([this] {
              std::unique_lock lock(mutex_);
              while (true) {
                  if (!armed_) {
                      changed_.wait(lock);
                      continue;
                  }
                  const auto until = deadline_;
                  if (changed_.wait_until(lock, until) == std::cv_status::timeout && armed_ && deadline_ == until) {
                      std::fprintf(stderr, "hang: %s took longer than %lld s\n", what_.c_str(),
                                   static_cast<long long>(kCaseBound.count()));
                      std::abort();
                  }
              }
          })
    {
        watcher_.detach();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::string what_;
    std::chrono::steady_clock::time_point deadline_;
    bool armed_ = false;
    std::thread watcher_;
};

class Deadline {
public:
    explicit Deadline(std::string what) { Watchdog::instance().arm(std::move(what)); }
    ~Deadline() { Watchdog::instance().disarm(); }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;
};

// The solver's line per iteration stays off standard output (ten thousand
// steps would print millions), while a failing expectation still shows.
class QuietStdout {
public:
    QuietStdout() { setSolverProgressStream(nullptr); }
    ~QuietStdout() { setSolverProgressStream(stdout); }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;
};

// Every command id of the document menu that has an operation; opening and
// saving are driven separately.
std::vector<int> menuCommands(const CPolyfoldDoc& doc)
{
    std::vector<int> ids;
    std::set<int> seen;
    const std::set<int> files = {CommandId::FileOpen, CommandId::FileSave, CommandId::FileSaveAs};
    std::function<void(const std::vector<MenuEntry>&)> walk = [&](const std::vector<MenuEntry>& entries) {
        for (const MenuEntry& e : entries) {
            if (e.isSubmenu()) walk(e.children);
            else if (e.id != 0 && doc.hasCommand(e.id) && !files.count(e.id) && seen.insert(e.id).second)
                ids.push_back(e.id);
        }
    };
    walk(documentMenu());
    return ids;
}

std::string text(double v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", v);
    return buffer;
}

// The extreme values a field allows: its range's ends; for a number without
// a range 0, 1, 100 and (reals) 1.5 and -1; both states of a flag. On
// medium meshes integers stop at 100, so that iteration counts stay modest.
constexpr double kLargestSeedCount = 20000;

std::vector<std::string> extremesOf(const ParameterField& f, MeshWeight weight)
{
    std::vector<std::string> values;
    if (!f.enabled) return values;
    switch (f.kind) {
    case FieldKind::Flag: return {"0", "1"};
    case FieldKind::Choice:
    case FieldKind::Text:
        for (std::size_t i = 0; i < f.options.size(); ++i)
            if (!f.options[i].empty() && (f.optionEnabled.empty() || f.optionEnabled[i])) values.push_back(f.options[i]);
        return values;
    case FieldKind::Int:
    case FieldKind::Float: {
        std::vector<double> v;
        if (f.minimum) v.push_back(*f.minimum);
        if (f.maximum) v.push_back(*f.maximum);
        if (v.empty())
            v = f.kind == FieldKind::Float ? std::vector<double>{0, 1, 100, 1.5, -1} : std::vector<double>{0, 1, 100};
        for (double x : v) {
            if (weight == MeshWeight::Medium && f.kind == FieldKind::Int && x > 100) x = 100;
            // The strokes of a million seeds hold gigabytes by design (the
            // strokes benchmark measures that run); here the seed count stays
            // at a size that several tests can hold at once.
            if (f.name == "Amount of Seed" && x > kLargestSeedCount) x = kLargestSeedCount;
            values.push_back(text(x));
        }
        return values;
    }
    }
    return values;
}

// The assignments to try on a record: none (the defaults), each field at each
// extreme alone, and each item of a choice or list crossed with every other
// field's extremes (every smoothing method with 10000 iterations, steps 0, 1
// and 100, ...). Large meshes get the defaults only.
std::vector<FieldAssignments> variantsOf(const RecordTable& table, MeshWeight weight)
{
    std::vector<FieldAssignments> variants = {{}};
    if (weight == MeshWeight::Large) return variants;
    for (const ParameterField& f : table.fields)
        for (const std::string& v : extremesOf(f, weight)) variants.push_back({{f.name, v}});
    for (const ParameterField& choice : table.fields) {
        if (choice.kind != FieldKind::Choice && choice.kind != FieldKind::Text) continue;
        for (const std::string& item : extremesOf(choice, weight))
            for (const ParameterField& f : table.fields) {
                if (&f == &choice || f.kind == FieldKind::Choice || f.kind == FieldKind::Text) continue;
                for (const std::string& v : extremesOf(f, weight)) variants.push_back({{choice.name, item}, {f.name, v}});
            }
    }
    // Only combinations the dialog would accept, checked on a record with the
    // defaults.
    CPolyfoldDoc scratch;
    const void* defaults = nullptr;
    for (const BoundRecord& r : scratch.records())
        if (r.table == &table) defaults = r.record;
    std::vector<FieldAssignments> valid;
    for (FieldAssignments& a : variants)
        if (a.empty() || (defaults && !table.validate(defaults, a))) valid.push_back(std::move(a));
    return valid;
}

std::string describe(const FieldAssignments& a)
{
    std::string s;
    for (const auto& [name, value] : a) s += " \"" + name + "=" + value + "\"";
    return s.empty() ? " (defaults)" : s;
}

bool allFinite(const Vec3fArray& v)
{
    for (const Vec3f& p : v)
        if (!isFinite(p)) return false;
    return true;
}

// What a failed open or save must leave exactly as it was.
struct MeshSnapshot {
    Vec3fArray vertices;
    FaceArray faces;
    std::vector<float> box;
    double fileScale = 0;
    int displayMode = 0;
    bool hasUndo = false;

    explicit MeshSnapshot(const CPolyfoldDoc& doc) : displayMode(static_cast<int>(doc.displayMode())), hasUndo(doc.undoCopy() != nullptr)
    {
        if (!doc.currentMesh()) return;
        vertices = doc.currentMesh()->vertices;
        faces = doc.currentMesh()->faces;
        box.assign(doc.currentMesh()->boxMin, doc.currentMesh()->boxMin + 3);
        box.insert(box.end(), doc.currentMesh()->boxMax, doc.currentMesh()->boxMax + 3);
        fileScale = doc.currentMesh()->fileScale;
    }
    bool operator==(const MeshSnapshot&) const = default;
};

// One document on one mesh file, with fakes that confirm every dialog.
class Session {
public:
    Session(const TempDir& dir, HeadlessContext& gl) : dir_(dir), gl_(gl) {}

    DocumentFixture fx;

    bool open(const std::string& path)
    {
        fx.dialogs.errors.clear();
        fx.files.openNames.push_back(path);
        fx.doc.runCommand(CommandId::FileOpen);
        return fx.dialogs.errors.empty();
    }

    // Runs a command with a dialog answered by `values`; checks the positions
    // and normals it leaves.
    void run(int id, const FieldAssignments& values, const std::string& what)
    {
        if (const auto record = fx.doc.recordOf(id)) {
            fx.dialogs.editTitle = record->table->title;
            fx.dialogs.edits = values;
        }
        fx.dialogs.errors.clear();
        {
            const Deadline deadline(what);
            fx.doc.runCommand(id);
        }
        if (!fx.doc.currentMesh()) return;
        ASSERT_TRUE(allFinite(fx.doc.currentMesh()->vertices)) << what << ": non-finite positions";
        ASSERT_FALSE(firstUnwritableCoordinate(*fx.doc.currentMesh())) << what << ": left a coordinate a save cannot write";
        ASSERT_TRUE(allFinite(fx.doc.currentMesh()->vertexNormals)) << what << ": non-finite vertex normals";
        ASSERT_TRUE(allFinite(fx.doc.currentMesh()->faceNormals)) << what << ": non-finite face normals";
        if (fx.doc.undoCopy()) {
            ASSERT_TRUE(allFinite(fx.doc.undoCopy()->vertices)) << what << ": non-finite undo copy";
        }
    }

    // Every display mode of the scene table, drawn into the small headless view.
    void drawEveryMode(const std::string& what)
    {
        if (!fx.doc.currentMesh()) return;
        const DisplayMode kept = fx.doc.displayMode();
        for (int mode = 0; mode < 64; ++mode) {
            if (!displayModeRow(static_cast<DisplayMode>(mode))) continue;
            const Deadline deadline(what + ", display mode " + std::to_string(mode));
            draw(mode);
            ASSERT_TRUE(allFinite(fx.doc.currentMesh()->vertices)) << what << ", mode " << mode;
        }
        fx.doc.setDisplayMode(kept);
    }

    void draw(int mode)
    {
        fx.doc.setDisplayMode(static_cast<DisplayMode>(mode));
        fx.doc.markSceneChanged();
        setupLighting(LightingMode::Rgb);
        setupProjection(gl_.width(), gl_.height(), fx.view.cam);
        setLineWidthAndPointSize(1.0f, 3.0f);
        beginSceneFrame(fx.view.cam);
        fx.doc.DrawScene();
        endSceneFrame();
    }

    // Saves in every written format over an existing file, twice, then
    // reads each file back. Every command leaves a mesh a save can write
    // (or is undone), a save leaves the document as it was, and the second
    // save writes the same bytes.
    void saveEveryFormat(const std::string& what)
    {
        if (!fx.doc.currentMesh()) return;
        for (std::string_view ext : MeshFileIO::supportedWriteExtensions()) {
            const std::string path = dir_.file("saved." + std::string(ext));
            const std::string sentinel = "an existing file that a failed save must keep\n";
            dir_.write("saved." + std::string(ext), sentinel);
            const MeshSnapshot before(fx.doc);
            const int used = fx.doc.currentMesh()->countUsedVertices();
            const int live = fx.doc.currentMesh()->countLiveFaces();
            std::optional<std::string> error;
            {
                const Deadline deadline(what + ", save " + std::string(ext));
                try {
                    fx.doc.saveFile(path);
                } catch (const std::exception& e) {
                    error = e.what();
                }
            }
            if (error) {
                ADD_FAILURE() << what << ": save " << ext << " refused: " << *error;
                continue;
            }
            EXPECT_TRUE(MeshSnapshot(fx.doc) == before) << what << ": a save changed the document";
            const std::string first = readText(path);
            fx.doc.saveFile(path);
            EXPECT_EQ(readText(path), first) << what << ": a second save wrote other bytes";
            TriangleMesh back;
            MeshFileIO io;
            io.setFile(path);
            try {
                io.read(back);
            } catch (const std::exception& e) {
                // A mesh without used vertices writes an empty file, which
                // formats without a vertex count cannot tell from no mesh.
                if (used == 0 && std::string(e.what()).find("no vertices found") != std::string::npos) continue;
                ADD_FAILURE() << what << ": the saved " << ext << " file does not read back: " << e.what();
                continue;
            }
            EXPECT_EQ(back.countUsedVertices(), used) << what << ", " << ext;
            EXPECT_EQ(back.countLiveFaces(), live) << what << ", " << ext;
        }
    }

private:
    const TempDir& dir_;
    HeadlessContext& gl_;
};

// The shared GL context of one test.
HeadlessContext& headless()
{
    static HeadlessContext context(16, 16);
    context.makeCurrent();
    return context;
}

class HostileMeshes : public ::testing::TestWithParam<HostileMesh> {};

TEST_P(HostileMeshes, EveryCommandThenEveryModeAndFormat)
{
    const HostileMesh& hostile = GetParam();
    TempDir dir;
    const std::string file = dir.write(hostile.name + ".ply2", rawPly2Text(hostile.make()));
    HeadlessContext& gl = headless();
    const QuietStdout quiet;

    if (hostile.weight == MeshWeight::Large) {
        // One document; each command's change is undone before the next.
        Session s(dir, gl);
        ASSERT_TRUE(s.open(file));
        s.drawEveryMode(hostile.name);
        s.saveEveryFormat(hostile.name);
        ASSERT_TRUE(s.open(file));
        for (int id : menuCommands(s.fx.doc)) {
            const std::string what = hostile.name + ": " + menuPathOf(id).value_or(std::to_string(id));
            s.run(id, {}, what);
            if (::testing::Test::HasFatalFailure()) return;
            {
                const Deadline deadline(what + ", its display mode");
                s.draw(static_cast<int>(s.fx.doc.displayMode()));
            }
            if (s.fx.doc.undoCopy()) s.fx.doc.runCommand(CommandId::Undo);
        }
        return;
    }

    for (int id : menuCommands(CPolyfoldDoc())) {
        CPolyfoldDoc probe;
        const auto record = probe.recordOf(id);
        const std::vector<FieldAssignments> variants =
            record ? variantsOf(*record->table, hostile.weight) : std::vector<FieldAssignments>{{}};
        for (const FieldAssignments& values : variants) {
            const std::string what = hostile.name + ": " + menuPathOf(id).value_or(std::to_string(id)) + describe(values);
            Session s(dir, gl);
            ASSERT_TRUE(s.open(file)) << what;
            s.run(id, values, what);
            if (::testing::Test::HasFatalFailure()) return;
            s.drawEveryMode(what);
            if (::testing::Test::HasFatalFailure()) return;
            s.saveEveryFormat(what);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, HostileMeshes, ::testing::ValuesIn(hostileMeshes(kLargeFaces)),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// Every hostile file opened over a loaded mesh: either it is refused and the
// document keeps its mesh exactly, or it opens and takes every command with
// its defaults, every display mode and every format.
class HostileFiles : public ::testing::TestWithParam<std::string> {};

TEST_P(HostileFiles, RefusedOrUsableNeverHarmful)
{
    const std::string extension = GetParam();
    TempDir dir;
    const std::string good = dir.writeMesh("good.ply2", makeIcosphere(1.0, 1));
    HeadlessContext& gl = headless();
    const QuietStdout quiet;
    int refused = 0, opened = 0;
    for (const HostileFile& f : hostileFiles()) {
        if (f.extension != extension) continue;
        const std::string path = dir.write(f.name + "." + f.extension, f.bytes);
        Session s(dir, gl);
        ASSERT_TRUE(s.open(good));
        s.fx.doc.runCommand(CommandId::WireFrame);
        const MeshSnapshot before(s.fx.doc);
        bool ok = false;
        {
            const Deadline deadline("open " + f.name);
            ok = s.open(path);
        }
        EXPECT_EQ(readText(path), f.bytes) << f.name << ": reading changed the file";
        if (!ok) {
            ++refused;
            EXPECT_TRUE(MeshSnapshot(s.fx.doc) == before) << f.name << ": a failed open changed the document";
            EXPECT_NE(s.fx.dialogs.errors.back().find(f.name), std::string::npos)
                << f.name << ": the error does not name the file: " << s.fx.dialogs.errors.back();
            continue;
        }
        ++opened;
        ASSERT_TRUE(allFinite(s.fx.doc.currentMesh()->vertices)) << f.name;
        for (int id : menuCommands(s.fx.doc)) {
            const std::string what = f.name + ": " + menuPathOf(id).value_or(std::to_string(id));
            s.run(id, {}, what);
            if (::testing::Test::HasFatalFailure()) return;
        }
        s.drawEveryMode(f.name);
        s.saveEveryFormat(f.name);
    }
    EXPECT_GT(refused + opened, 0);
}

INSTANTIATE_TEST_SUITE_P(Corpus, HostileFiles, ::testing::ValuesIn([] {
                             std::vector<std::string> extensions;
                             for (std::string_view e : MeshFileIO::supportedReadExtensions()) extensions.emplace_back(e);
                             return extensions;
                         }()),
                         [](const auto& info) { return info.param; });

} // namespace
