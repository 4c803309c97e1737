// Under a limit on the address space, run in a child process: a command whose
// output cannot fit is refused before it starts, and one that runs out of
// memory part way leaves nothing of what it made, so that info, save and
// open work afterwards.
#include "app/core/MenuTree.h"
#include "app/session/MeshReport.h"
#include "features/StrokeGeneration.h"
#include "tests/app_core/DocumentFakes.h"
#include "tests/app_core/TempFiles.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // the sanitizer reserves terabytes of address space
#else
constexpr bool kSanitized = false;
#endif

std::uint64_t addressSpaceInUse()
{
    std::ifstream in("/proc/self/status");
    std::string key;
    std::uint64_t kib = 0;
    std::string unit;
    while (in >> key >> kib >> unit)
        if (key == "VmSize:") return kib * 1024;
    return 0;
}

// Runs `scenario` in a forked child whose address space may grow by
// `headroom` bytes; the child's exit status, 0 when every check held.
template <typename Scenario>
int underLimit(std::uint64_t headroom, Scenario scenario)
{
    const pid_t child = fork();
    if (child == 0) {
        const rlimit limit{addressSpaceInUse() + headroom, RLIM_INFINITY};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(90);
        _exit(scenario());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

class MemoryLimit : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (kSanitized) GTEST_SKIP() << "address-space limits do not work with the address sanitizer";
        fx.files.openNames.push_back(dir.writeMesh("sphere.ply2", makeIcosphere(1.0, 3)));
        fx.run(CommandId::FileOpen);
    }

    // 0 when info, a save and an open all work and the strokes left nothing.
    int documentStillWorks()
    {
        const TriangleMesh& m = *fx.doc.currentMesh();
        if (m.isCurrent(Attribute::Strokes) || m.strokeCount != 0 || m.maxStrokes.capacity() != 0) return 3;
        InfoCache cache;
        if (meshInfo(fx.doc, cache).counts.liveFaces != 1280) return 4;
        fx.dialogs.errors.clear();
        fx.files.saveNames.push_back(dir.file("after.ply2"));
        fx.doc.runCommand(CommandId::FileSaveAs);
        fx.files.openNames.push_back(dir.file("after.ply2"));
        fx.doc.runCommand(CommandId::FileOpen);
        return fx.dialogs.errors.empty() && fx.doc.currentMesh()->countLiveFaces() == 1280 ? 0 : 5;
    }

    int strokes(int seeds)
    {
        fx.dialogs.editTitle = tableOf<SeedDialog>().title;
        fx.dialogs.edits = {{"Amount of Seed", std::to_string(seeds)}};
        fx.doc.runCommand(CommandId::StrokeMax);
        return 0;
    }

    DocumentFixture fx;
    TempDir dir;
};

TEST_F(MemoryLimit, StrokesThatCannotFitAreRefusedBeforeTheyStart)
{
    constexpr int seeds = 400000;
    EXPECT_EQ(underLimit(strokeBytesEstimate(seeds) / 2, [&] {
                  strokes(seeds);
                  if (fx.dialogs.errors.size() != 1 ||
                      fx.dialogs.errors[0].find("stroke seeds would need about") == std::string::npos)
                      return 2;
                  return documentStillWorks();
              }),
              0);
}

// The estimate leaves out the samples at face crossings and the vectors'
// spare capacity, so strokes given just the estimated room run out part way.
TEST_F(MemoryLimit, StrokesRunningOutOfMemoryLeaveNothingAndTheDocumentKeepsWorking)
{
    constexpr int seeds = 400000;
    EXPECT_EQ(underLimit(strokeBytesEstimate(seeds) + (64 << 20), [&] {
                  strokes(seeds);
                  if (fx.dialogs.errors.size() != 1 || fx.dialogs.errors[0].find("out of memory") == std::string::npos)
                      return 2;
                  return documentStillWorks();
              }),
              0);
}

} // namespace
