// Where the batch tool's writers may write, as a user names it: pictures,
// histograms and meshes on devices, named pipes and links to them are
// written in place and never replaced; a folder is refused; a name holding a
// NUL is refused by every command that takes a file.
#include "tests/batch/BatchRunner.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

const std::string kColourMap = "open sphere.ply2\n\"Visualization/Curvature/Curvature/mean\"\n";

struct stat statOf(const std::string& path)
{
    struct stat st{};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

std::vector<std::string> entriesOf(const TempDir& dir)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.file("")))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A device node of the memory driver (3: null, 7: full) inside the test's
// folder, so that a writer replacing it could harm nothing; an ordinary user
// gets the system's node, which such a writer could not replace.
std::string memoryDevice(const TempDir& dir, const std::string& name, unsigned minor)
{
    const std::string node = dir.file(name);
    if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0) {
        const int fd = ::open(node.c_str(), O_WRONLY);
        if (fd >= 0) {
            ::close(fd);
            return node;
        }
        std::filesystem::remove(node);
    }
    return ::geteuid() == 0 ? std::string() : "/dev/" + name;
}

// Reads a named pipe on a thread until its writer closes it, or until the
// test says the writer has finished and nothing more comes (a writer that
// replaced the pipe never opens it).
class PipeReader {
public:
    explicit PipeReader(const std::string& fifo)
        : fd_(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK)), thread_([this] { read(); })
    {
    }
    ~PipeReader()
    {
        writerDone_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }
    std::string text()
    {
        writerDone_ = true;
        thread_.join();
        return text_;
    }

private:
    void read()
    {
        char buffer[65536];
        for (bool written = false; fd_ >= 0;) {
            pollfd p{fd_, POLLIN, 0};
            const int ready = ::poll(&p, 1, 100);
            if (ready == 0) {
                if (writerDone_) return;
                continue;
            }
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n > 0) {
                text_.append(buffer, static_cast<std::size_t>(n));
                written = true;
            } else if (n == 0 && (written || (p.revents & POLLHUP))) {
                return;
            }
        }
    }

    int fd_;
    std::string text_;
    std::atomic<bool> writerDone_{false};
    std::thread thread_;
};

class FileTargets : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.writeMesh("sphere.ply2", makeUVSphere(1.0, 12, 24));
        runBatch(dir, "");  // the runner's own files exist before any comparison of entries
    }
    TempDir dir;
};

// render and histogram (picture and bins) on /dev/null, /dev/full and links
// to them: written in place, a full device named as such; the node stays.
TEST_F(FileTargets, PicturesAndBinsOnDevicesAreWrittenInPlace)
{
    struct Device {
        const char* name;
        unsigned minor;
        const char* error;  // nullptr: the write succeeds
    };
    for (const Device d : {Device{"null", 3, nullptr}, Device{"full", 7, "No space left on device"}}) {
        const std::string node = memoryDevice(dir, d.name, d.minor);
        if (node.empty()) GTEST_SKIP() << "no device node can be made here";
        const struct stat before = statOf(node);
        std::filesystem::create_symlink(node, dir.file(std::string(d.name) + "-link.png"));
        std::filesystem::create_symlink(node, dir.file(std::string(d.name) + "-link.csv"));
        for (const std::string& command :
             std::vector<std::string>{"render " + node + " 64x48", "render " + std::string(d.name) + "-link.png 64x48", "histogram " + node,
              "histogram " + std::string(d.name) + "-link.png", "histogram " + std::string(d.name) + "-link.csv"}) {
            SCOPED_TRACE(command);
            const std::vector<std::string> entries = entriesOf(dir);
            const BatchResult r = runBatch(dir, kColourMap + command + "\n");
            if (d.error) {
                EXPECT_EQ(r.exitCode, 1);
                EXPECT_NE(r.err.find(d.error), std::string::npos) << r.err;
                EXPECT_EQ(r.err.find("cannot encode"), std::string::npos) << r.err;
            } else {
                EXPECT_EQ(r.exitCode, 0) << r.err;
            }
            const struct stat after = statOf(node);
            EXPECT_TRUE(S_ISCHR(after.st_mode));
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_rdev, before.st_rdev);
            EXPECT_EQ(entriesOf(dir), entries);
        }
    }
}

// A reader on a named pipe receives the same PNG a regular file gets; the
// pipe stays a pipe.
TEST_F(FileTargets, ReaderOnANamedPipeReceivesThePicture)
{
    for (const std::string command : {"render %s 64x48", "histogram %s"}) {
        SCOPED_TRACE(command);
        const std::string fifo = dir.file("pipe.png");
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        auto line = [&](const std::string& target) {
            std::string l = command;
            return l.replace(l.find("%s"), 2, target) + "\n";
        };
        PipeReader reader(fifo);
        const BatchResult r = runBatch(dir, kColourMap + line("plain.png") + line("pipe.png"));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const std::string received = reader.text();
        EXPECT_EQ(received.substr(0, 4), "\x89PNG");
        EXPECT_EQ(received, readText(dir.file("plain.png")));
        EXPECT_TRUE(S_ISFIFO(statOf(fifo).st_mode));
        std::filesystem::remove(fifo);
    }
}

// save to a device named without extension writes it in the default format
// and creates nothing; a folder is refused, naming it.
TEST_F(FileTargets, SaveWithoutExtensionKeepsADeviceAndRefusesAFolder)
{
    const std::string node = memoryDevice(dir, "null", 3);
    if (node.empty()) GTEST_SKIP() << "no device node can be made here";
    std::filesystem::create_directory(dir.file("folder"));
    const bool systemNullHadSibling = std::filesystem::exists("/dev/null.ply2");
    const BatchResult written = runBatch(dir, "open sphere.ply2\nsave " + node + "\nsave /dev/null\n");
    EXPECT_EQ(written.exitCode, 0) << written.err;
    EXPECT_TRUE(S_ISCHR(statOf(node).st_mode));
    EXPECT_FALSE(std::filesystem::exists(node + ".ply2"));
    if (!systemNullHadSibling && std::filesystem::exists("/dev/null.ply2")) {
        std::filesystem::remove("/dev/null.ply2");
        ADD_FAILURE() << "save /dev/null created /dev/null.ply2";
    }
    const std::vector<std::string> entries = entriesOf(dir);
    const BatchResult refused = runBatch(dir, "open sphere.ply2\nsave folder\n");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("script.txt:2: cannot write mesh file 'folder': it is a directory"), std::string::npos)
        << refused.err;
    EXPECT_EQ(entriesOf(dir), entries);
}

// A NUL inside a quoted word would reach the system as the name before it
// ("cut"): every command naming a file refuses it and nothing is written.
TEST_F(FileTargets, NamesWithANulAreRefusedByEveryCommand)
{
    const std::string name = std::string("\"cut\0.ply2\"", 11);
    const std::string png = std::string("\"cut\0.png\"", 10);
    const std::vector<std::string> lines = {"open " + name, "save " + name, "export vertices " + name,
                                            "render " + png, "histogram " + png};
    std::string script = kColourMap;
    for (const std::string& l : lines) script += l + "\n";
    dir.write("cut", "old");
    const BatchResult r = runBatch(dir, script, "--keep-going");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.find('\0'), std::string::npos) << "the NUL is shown as \\0";
    std::size_t start = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        const std::size_t end = r.err.find('\n', start);
        ASSERT_NE(end, std::string::npos) << r.err;
        const std::string message = r.err.substr(start, end - start);
        start = end + 1;
        EXPECT_EQ(message.rfind("script.txt:" + std::to_string(3 + i) + ": cannot ", 0), 0u) << message;
        EXPECT_NE(message.find("cut\\0.p"), std::string::npos) << message;
        EXPECT_NE(message.find("': the name holds a NUL character"), std::string::npos) << message;
    }
    EXPECT_EQ(start, r.err.size()) << r.err;
    EXPECT_EQ(readText(dir.file("cut")), "old");
    EXPECT_FALSE(std::filesystem::exists(dir.file("cut.ply2")));
}

} // namespace
