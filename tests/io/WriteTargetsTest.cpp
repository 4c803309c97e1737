// Where a write may go and what it leaves behind: values that cannot be read
// back are refused; pipes, devices, sockets and the process's own descriptors
// are written in place and never replaced; a folder that refuses new files
// leaves its files writable in place; owners are kept; an interrupted save
// leaves no temporary file, and one a killed writer left goes with the next
// write; names with a NUL are refused, names too long for a temporary file
// beside them are written in place.
#include "io/FileAccess.h"
#include "tests/io/IoTestHelpers.h"
#include "tests/support/MeshGenerators.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <limits>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

// Each of these extensions goes through writeMesh in the test for non-finite values.
constexpr const char* kWritten[] = {"ply2", "plyR", "obj", "off", "ply"};
// Differs from what the tests write, so finding it again shows that the target was left untouched.
const char* kOld = "3\n1\n1 1 1\n2 2 2\n3 3 3\n3 0 1 2\n";

// Uses lstat, so a link is reported as a link and not as what it points to. If the call fails, the
// zeroed struct is returned and the type checks of the callers fail too.
struct stat statOf(const std::filesystem::path& p)
{
    struct stat st{};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st;
}

// Encodes in memory to get the bytes a written file must hold. Comparing with these checks the way
// to the target, not the text format itself.
std::string ply2Text(const TriangleMesh& mesh)
{
    std::string bytes;
    encodeMesh(mesh, "ply2", bytes);
    return bytes;
}

// Reads a descriptor to its end on a thread.
class Drain {
public:
    // The open call runs on the thread because opening a pipe for reading, or accepting a
    // connection, blocks until the other side arrives, and that side is the test itself. The
    // function object is copied, but the lambdas passed in capture locals by reference, so those
    // must live until text() has returned.
    explicit Drain(std::function<int()> open)
        : thread_([this, open] {
              const int fd = open();
              char buffer[65536];
              // Reading ends at 0, when the last writer has closed its end, or at an error. A
              // negative descriptor leaves the text empty. The thread closes the descriptor
              // itself, so the caller must not close it again.
              for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;) text_.append(buffer, n);
              if (fd >= 0) ::close(fd);
          })
    {
    }
    std::string text()
    {
        // The join makes it correct to read text_ without a lock. Call this once for each object:
        // a second join would throw, and destroying a thread that was not joined ends the process.
        thread_.join();
        return text_;
    }

private:
    // Must be declared before thread_: members are built in this order, and the thread starts
    // appending to the text as soon as it exists.
    std::string text_;
    std::thread thread_;
};

TEST(NonFinite, EveryWriterRefusesAndLeavesTheOldFile)
{
    for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()}) {
        TriangleMesh mesh = makeTetrahedron();
        mesh.vertices[2].y = bad;
        for (const char* ext : kWritten) {
            SCOPED_TRACE(std::string(ext) + " " + std::to_string(bad));
            // A new folder for each extension, so the listing at the end can show that no
            // temporary file is left from this very write.
            TempDir dir;
            const auto p = dir.write(std::string("old.") + ext, kOld);
            const std::string message = errorOf([&] { writeMesh(mesh, p); });
            // The index in the message is the slot in the mesh, 2 here, counted from 0.
            EXPECT_NE(message.find("vertex 2 has a coordinate that is not a finite number"), std::string::npos)
                << message;
            EXPECT_NE(message.find(p.string()), std::string::npos) << message;
            EXPECT_EQ(readFileText(p), kOld);
            EXPECT_EQ(dir.entries(), (std::vector<std::string>{std::string("old.") + ext}));
        }
    }
}

TEST(NonFinite, AnUnusedVertexIsNotWrittenSoDoesNotMatter)
{
    TriangleMesh mesh = meshFrom({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}}, {{0, 1, 2}});
    // Set after the mesh is built, on the fourth vertex, which the single face doesn't use.
    mesh.vertices[3].x = std::numeric_limits<float>::infinity();
    TempDir dir;
    writeMesh(mesh, dir / "m.ply2");
    // The first number is 3 and not 4, because vertices without a face are left out of the file.
    EXPECT_EQ(readFileText(dir / "m.ply2"), "3\n1\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n");
}

TEST(SpecialTargets, NamedPipeIsWrittenInPlace)
{
    TempDir dir;
    const auto fifo = dir / "out.ply2";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reader starts before the write, since a pipe opened for writing has to have a reader.
    // Swapping the two lines would leave writeMesh without one.
    Drain reader([&] { return ::open(fifo.c_str(), O_RDONLY); });
    writeMesh(makeTetrahedron(), fifo);
    EXPECT_EQ(reader.text(), ply2Text(makeTetrahedron()));
    // Had the write gone to a temporary file and a rename, a regular file would stand here now.
    EXPECT_TRUE(S_ISFIFO(statOf(fifo).st_mode));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"out.ply2"}));
}

TEST(SpecialTargets, LinkToANamedPipeIsFollowedAndKept)
{
    TempDir dir;
    const auto fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink(fifo, dir / "link.off");
    Drain reader([&] { return ::open(fifo.c_str(), O_RDONLY); });
    writeMesh(makeTetrahedron(), dir / "link.off");
    // The text is OFF although the pipe's own name has no extension: the name that was passed
    // decides the format, not the target of the link.
    EXPECT_EQ(reader.text().substr(0, 4), "OFF\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.off"));
    EXPECT_TRUE(S_ISFIFO(statOf(fifo).st_mode));
}

TEST(SpecialTargets, PipeWhoseReaderLeavesIsAnErrorNotASignal)
{
    TempDir dir;
    const auto fifo = dir / "out.ply2";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread reader([&] {
        // Takes one byte and leaves, so the writer loses its reader in the middle of the data.
        const int fd = ::open(fifo.c_str(), O_RDONLY);
        char c;
        [[maybe_unused]] const ssize_t n = ::read(fd, &c, 1);
        ::close(fd);
    });
    // The mesh is large so that its text outgrows the pipe's buffer. A short text could fit in
    // whole, and the write would end before the reader's departure was noticed. By default such a
    // write raises SIGPIPE, which would end the test process instead of producing a message.
    const std::string message = errorOf([&] { writeMesh(makeUVSphere(1.0, 100, 200), fifo); });
    reader.join();
    EXPECT_NE(message.find("the reader of the pipe closed it"), std::string::npos) << message;
    EXPECT_TRUE(S_ISFIFO(statOf(fifo).st_mode));
}

struct DeviceCase {
    const char* path;
    const char* error;  // nullptr: the write succeeds
};

TEST(SpecialTargets, CharacterDevicesAreWrittenNeverReplaced)
{
    // Linux accepts and discards what goes to /dev/null and answers each write to /dev/full with a
    // full-disk error, which gives one success and one failure without touching a real disk.
    for (const DeviceCase c : {DeviceCase{"/dev/null", nullptr}, DeviceCase{"/dev/full", "No space left on device"}}) {
        SCOPED_TRACE(c.path);
        const struct stat before = statOf(c.path);
        // GTEST_SKIP leaves the whole test, so a later device is not tried either.
        if (!S_ISCHR(before.st_mode)) GTEST_SKIP() << c.path << " is not a character device here";
        // Calls the file layer directly, with bytes already encoded, as the test is about the
        // target and not about the format.
        const std::string message = errorOf([&] { io::writeFileSafely(c.path, ply2Text(makeTetrahedron())); });
        if (c.error) EXPECT_NE(message.find(c.error), std::string::npos) << message;
        else EXPECT_EQ(message, "(no error)");
        const struct stat after = statOf(c.path);
        EXPECT_TRUE(S_ISCHR(after.st_mode));
        // st_rdev tells which device the node stands for and st_ino that it is the same node. A
        // new file put in its place would change them.
        EXPECT_EQ(after.st_rdev, before.st_rdev);
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
}

// A listening UNIX socket receives the file; a socket nobody listens on is
// an error and stays a socket.
TEST(SpecialTargets, SocketIsConnectedToAndWritten)
{
    TempDir dir;
    const auto path = dir / "mesh.obj";
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The struct was zeroed and one byte is held back, so the path stays terminated. It must be
    // short, because sun_path has little more than a hundred bytes on Linux; a cut path would bind
    // a different name.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    // Binding is what creates the socket file in the folder.
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(server, 1), 0);
    // accept returns the connection, which the Drain reads and closes; the listening socket
    // remains the test's own.
    Drain reader([&] { return ::accept(server, nullptr, nullptr); });
    writeMesh(makeTetrahedron(), path);
    EXPECT_EQ(reader.text().substr(0, 2), "v ");
    ::close(server);
    EXPECT_TRUE(S_ISSOCK(statOf(path).st_mode));

    // Closing the server doesn't remove its file, so the path is still a socket, but with nobody
    // behind it.
    const std::string message = errorOf([&] { writeMesh(makeTetrahedron(), path); });
    EXPECT_NE(message.find("cannot connect to the socket"), std::string::npos) << message;
    EXPECT_TRUE(S_ISSOCK(statOf(path).st_mode));
}

// /dev/stdout and its kin are the process's own descriptor: the bytes follow
// what was printed before, whether standard output is a file or a pipe, and
// the links stay links.
TEST(SpecialTargets, OwnDescriptorPathsWriteAfterEarlierOutput)
{
    for (const char* alias : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
        for (const bool toPipe : {false, true}) {
            SCOPED_TRACE(std::string(alias) + (toPipe ? " to a pipe" : " to a file"));
            TempDir dir;
            const auto file = dir / "captured.txt";
            int pipeEnds[2] = {-1, -1};
            if (toPipe) {
                ASSERT_EQ(::pipe(pipeEnds), 0);
            }
            std::unique_ptr<Drain> reader;
            // From here on the read end belongs to the Drain, which closes it when the text has
            // ended.
            if (toPipe) reader = std::make_unique<Drain>([&] { return pipeEnds[0]; });
            const int status = runInChild(
                [&] {
                    // In the child, standard output is redirected to the file or to the write end
                    // of the pipe, so the three aliases all lead to that target.
                    const int fd = toPipe ? pipeEnds[1] : ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                    // The child's copy of the read end is not needed; the parent's Drain does the
                    // reading.
                    if (toPipe) ::close(pipeEnds[0]);
                    ::dup2(fd, 1);
                    // This line may still sit in stdio's buffer when the next write begins. The
                    // expected order holds only if that buffer is emptied before the rows go to
                    // the descriptor.
                    std::printf("earlier output\n");
                    try {
                        io::writeFileSafely(alias, "rows\n", {.kind = "CSV file"});
                    } catch (...) {
                        // A status other than 0 carries the failure to the parent, since an
                        // exception can't leave the child process.
                        return 3;
                    }
                    std::fflush(stdout);
                    return 0;
                },
                false);
            // The parent has its own copy of the write end. While that is open the pipe never
            // reports its end, and text() would wait forever.
            if (toPipe) ::close(pipeEnds[1]);
            EXPECT_EQ(status, 0);
            EXPECT_EQ(toPipe ? reader->text() : readFileText(file), "earlier output\nrows\n");
            EXPECT_TRUE(std::filesystem::is_symlink("/dev/stdout"));
        }
    }
}

TEST(SpecialTargets, ClosedOwnDescriptorIsAnError)
{
    const int status = runInChild(
        [] {
            ::close(7);
            try {
                // The child has just closed descriptor 7, so the result doesn't depend on what was
                // open in the test process. Status 4 stands for a wrong message and 5 for a write
                // that raised no error.
                io::writeFileSafely("/dev/fd/7", "x");
            } catch (const MeshFileError& e) {
                return std::string(e.what()).find("descriptor 7 is not open for writing") != std::string::npos ? 0 : 4;
            }
            return 5;
        },
        false);
    EXPECT_EQ(status, 0);
}

// Files of several megabytes go to the disk partly past the page cache: every
// length, from a page-aligned buffer or not, new or replacing a file, in a
// folder of the disk or of memory (where direct writes may be refused), reads
// back whole.
TEST(LargeFiles, ReadBackWholeWhateverTheirLength)
{
    TempDir disk;
    const std::filesystem::path memory = "/dev/shm";
    // The lengths are 4 MiB exactly, 4 MiB and one byte, and 9 MiB - 4095 = 2303 x 4096 + 1. One
    // is a whole number of 4096-byte pages, and the other two leave a single byte after the last
    // full one, the part a write in whole blocks can't cover.
    for (const std::size_t length : {std::size_t{4} << 20, (std::size_t{4} << 20) + 1, (std::size_t{9} << 20) - 4095}) {
        io::OutputBuffer aligned;
        char* p = aligned.reserve(length);
        // The multiplication spreads the index over the byte values, so a block that is lost,
        // repeated or shifted changes the content. A constant fill would hide that.
        for (std::size_t i = 0; i < length; ++i) p[i] = static_cast<char>((i * 2654435761u) >> 24);
        // commit takes the end of the written bytes as a pointer, not a length.
        aligned.commit(p + length);
        // The leading space lets substr(1) present the same content one byte further along in
        // memory, away from the start of the allocation.
        const std::string unaligned = " " + std::string(aligned.view());
        for (const std::filesystem::path& folder : {disk.path(), memory}) {
            if (!std::filesystem::is_directory(folder)) continue;
            // /dev/shm is shared by the whole machine, so the process id keeps two runs apart.
            const std::filesystem::path file = folder / ("polyfold-large-" + std::to_string(::getpid()) + ".bin");
            SCOPED_TRACE(file.string() + ", " + std::to_string(length) + " bytes");
            io::writeFileSafely(file, aligned.view());
            // Compared inside EXPECT_TRUE so that a failure doesn't print megabytes of data.
            EXPECT_TRUE(readFileText(file) == aligned.view()) << "new file";
            io::writeFileSafely(file, std::string_view(unaligned).substr(1));
            EXPECT_TRUE(readFileText(file) == aligned.view()) << "replaced from an unaligned buffer";
            // One byte longer than the file it replaces, as the leading space is now written too.
            io::writeFileSafely(file, unaligned);
            EXPECT_TRUE(readFileText(file) == unaligned) << "replaced";
            // Needed for the folder in memory, which no TempDir cleans up.
            std::filesystem::remove(file);
        }
    }
}

// Permission cases run as an ordinary user (root passes every check).
TEST(Permissions, WritableFileInAReadOnlyFolderIsRewrittenInPlace)
{
    TempDir dir;
    // Much longer than the tetrahedron's text, so the comparison further down also shows that a
    // rewrite in place cuts off the old tail.
    const auto p = dir.write("keep.ply2", std::string(5000, 'x'));
    // Opens the file to all users, because the child may run as another user than the one that
    // made it.
    std::filesystem::permissions(p, std::filesystem::perms::all);
    const ino_t inode = statOf(p).st_ino;
    // With 0555 nothing can be created or renamed in the folder, so the temporary file is ruled
    // out and the file itself has to be opened.
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0555));
    const int status = runInChild(
        [&] {
            try {
                writeMesh(makeTetrahedron(), p);
            } catch (...) {
                return 3;
            }
            return 0;
        },
        true);
    // The write permission comes back before the checks; without it the folder's content couldn't
    // be removed afterwards.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFileText(p), ply2Text(makeTetrahedron()));
    // The same inode number means that the old file was rewritten and not replaced by a new one.
    EXPECT_EQ(statOf(p).st_ino, inode);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"keep.ply2"}));
}

TEST(Permissions, ReadOnlyFileStaysAsItWas)
{
    TempDir dir;
    const auto p = dir.write("ro.ply2", kOld);
    // Replacing a file by a rename asks for permission on the folder and not on the file. The
    // refusal therefore has to come from a look at the file itself.
    std::filesystem::permissions(p, std::filesystem::perms(0444));
    const int status = runInChild(
        [&] {
            const std::string message = errorOf([&] { writeMesh(makeTetrahedron(), p); });
            // The message is judged in the child, as just a small number gets back to the parent.
            return message.find("the file is not writable") != std::string::npos ? 0 : 3;
        },
        true);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readFileText(p), kOld);
}

TEST(Permissions, NewFileInAReadOnlyFolderNamesTheFolder)
{
    TempDir dir;
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0555));
    const int status = runInChild(
        [&] {
            const std::string message = errorOf([&] { writeMesh(makeTetrahedron(), dir / "new.ply2"); });
            // The message must name the folder, because the file doesn't exist yet and it is the
            // folder that stands in the way.
            return message.find("the folder '" + dir.path().string() + "' is not writable") != std::string::npos ? 0 : 3;
        },
        true);
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(dir.entries().empty());
}

TEST(Permissions, ReplacingKeepsTheOwnerAndGroup)
{
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    TempDir dir;
    const auto p = dir.write("theirs.ply2", kOld);
    // The numbers need no matching accounts. They merely have to differ from root's, since a
    // replacement made by root would belong to root unless the owner is carried over.
    ASSERT_EQ(::chown(p.c_str(), 12345, 23456), 0);
    ASSERT_EQ(::chmod(p.c_str(), 0640), 0);
    writeMesh(makeTetrahedron(), p);
    const struct stat st = statOf(p);
    EXPECT_EQ(st.st_uid, 12345u);
    EXPECT_EQ(st.st_gid, 23456u);
    // The mask removes the file type bits and leaves the permissions.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(readFileText(p), ply2Text(makeTetrahedron()));
}

TEST(MissingFolder, ReadAndWriteSayTheFolderIsMissing)
{
    TempDir dir;
    // Two levels are absent, and the message gives the direct parent of the file, no/such, as the
    // missing folder.
    const auto missing = dir / "no" / "such";
    const std::string expected = "the folder '" + missing.string() + "' does not exist";
    const std::string onWrite = errorOf([&] { writeMesh(makeTetrahedron(), missing / "m.ply2"); });
    EXPECT_NE(onWrite.find(expected), std::string::npos) << onWrite;
    const std::string onRead = errorOf([&] { readMesh(missing / "m.ply2"); });
    EXPECT_NE(onRead.find(expected), std::string::npos) << onRead;
    // Here the folder exists and just the file is absent, so the system's own text is expected
    // instead.
    const std::string missingFile = errorOf([&] { readMesh(dir / "m.ply2"); });
    EXPECT_NE(missingFile.find("No such file or directory"), std::string::npos) << missingFile;
}

// SIGINT or SIGTERM while the temporary file is being written: the process
// ends by that signal, the temporary file is gone, the old file intact.
TEST(Interrupted, SaveRemovesItsTemporaryFile)
{
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        TempDir dir;
        const auto p = dir.write("big.ply2", kOld);
        bool seen = false;
        // Catching the child in the middle of its write is a matter of timing, so up to five
        // children are tried.
        for (int attempt = 0; attempt < 5 && !seen; ++attempt) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                // 256 MiB keep the child busy long enough for its temporary file to be seen.
                const std::string bytes(std::size_t{256} << 20, '7');
                io::writeFileSafely(p, bytes);
                ::_exit(0);
            }
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!seen && std::chrono::steady_clock::now() < deadline) {
                for (const std::string& name : dir.entries())
                    if (name.ends_with(".tmp")) seen = true;
                if (!seen) {
                    int status = 0;
                    // waitpid with WNOHANG returns 0 while the child runs. Once it returns the pid
                    // the child has ended and been collected, and waiting for the file is
                    // pointless.
                    if (::waitpid(pid, &status, WNOHANG) == pid) break;  // finished before we looked
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
            }
            if (!seen) {
                ::waitpid(pid, nullptr, 0);
                // A child that finished has replaced the old content, so it is put back before the
                // next attempt. Otherwise the last check would compare with the wrong file.
                std::filesystem::remove(p);
                dir.write("big.ply2", kOld);
                continue;
            }
            ::kill(pid, signal);
            int status = 0;
            ::waitpid(pid, &status, 0);
            // The child must be seen to have died from the signal itself. A handler that cleaned
            // up and then called exit would not pass.
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        }
        // Without this the checks below could succeed without a save having been interrupted.
        ASSERT_TRUE(seen) << "the temporary file was never seen";
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{"big.ply2"}));
        EXPECT_EQ(readFileText(p), kOld);
    }
}

// A file name of 254 characters is valid, but the temporary name beside it
// is not: the file is written in place, whether it exists or not.
TEST(LongNames, NameWithoutRoomForATemporaryNameIsWrittenInPlace)
{
    // 249 + 5 = 254 characters, within the usual limit of 255. The temporary name adds
    // .~writing.tmp, 13 more, which makes 267 and is refused by the file system.
    const std::string name = std::string(249, 'n') + ".ply2";
    for (const bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "existing file" : "new file");
        TempDir dir;
        const auto p = dir / name;
        if (exists) dir.write(name, kOld);
        EXPECT_EQ(errorOf([&] { writeMesh(makeTetrahedron(), p); }), "(no error)");
        EXPECT_EQ(readFileText(p), ply2Text(makeTetrahedron()));
        // One entry, with the full name: neither a shortened name nor a temporary file was
        // created.
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{name}));
    }
}

// A name with a NUL would reach the system cut at the NUL ("a" here, a file
// that exists): every reading and writing entry point refuses it, naming it,
// and touches nothing.
TEST(NulNames, AreRefusedByEveryReaderAndWriter)
{
    TempDir dir;
    const std::string cut = (dir / "a").string();
    // The length 7 is passed because the literal starts with the NUL and would otherwise count as
    // empty.
    const std::filesystem::path withNul = cut + std::string("\0b.ply2", 7);
    const std::vector<std::pair<const char*, std::function<void()>>> entries = {
        {"writeFileSafely", [&] { io::writeFileSafely(withNul, "rows\n", {.kind = "CSV file"}); }},
        {"MeshFileIO::write", [&] { writeMesh(makeTetrahedron(), withNul); }},
        {"resolveSavePath", [&] { MeshFileIO::resolveSavePath(withNul); }},
        {"MeshFileIO::read", [&] { readMesh(withNul); }},
        {"parseMeshFile", [&] { parseMeshFile(withNul, "ply2"); }},
        {"readWholeFile", [&] { io::readWholeFile(withNul); }},
    };
    for (const auto& [what, call] : entries) {
        SCOPED_TRACE(what);
        dir.write("a", kOld);
        const std::string message = errorOf(call);
        // In the message the NUL appears as a backslash and a zero, so the whole name stays
        // readable and isn't cut there too.
        EXPECT_NE(message.find("'" + cut + "\\0b.ply2': the name holds a NUL character"), std::string::npos)
            << message;
        EXPECT_EQ(readFileText(cut), kOld);
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{"a"}));
        // Second round, now without the file a: the call must still be refused and must not create
        // the shortened name.
        std::filesystem::remove(cut);
        EXPECT_NE(errorOf(call), "(no error)");
        EXPECT_TRUE(dir.entries().empty());
    }
}

// A name without extension gets ".ply2" when it is a new or a regular file;
// what is written in place keeps its name (and is written as ply2); a
// directory is refused.
TEST(SaveTargets, ExtensionIsAddedOnlyToFiles)
{
    TempDir dir;
    dir.write("plain", kOld);
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/null", dir / "null-link");
    // The link's target doesn't exist, so the name counts as new and gets the extension.
    std::filesystem::create_symlink(dir / "missing", dir / "dangling");
    std::filesystem::create_directory(dir / "folder");
    struct Case {
        std::filesystem::path chosen;
        std::filesystem::path resolved;
    };
    // The last pair already has an extension and stays as it is. The pipe, the devices and the
    // link to /dev/null also keep their names, since adding .ply2 would lead to a different,
    // ordinary file.
    for (const Case& c : {Case{dir / "new", dir / "new.ply2"}, Case{dir / "plain", dir / "plain.ply2"},
                          Case{dir / "dangling", dir / "dangling.ply2"}, Case{dir / "pipe", dir / "pipe"},
                          Case{dir / "null-link", dir / "null-link"}, Case{"/dev/null", "/dev/null"},
                          Case{"/dev/stdout", "/dev/stdout"}, Case{dir / "x.off", dir / "x.off"}}) {
        SCOPED_TRACE(c.chosen);
        const std::filesystem::path resolved = MeshFileIO::resolveSavePath(c.chosen);
        EXPECT_EQ(resolved, c.resolved);
        // A name kept without extension still needs a format, and that is ply2.
        EXPECT_EQ(MeshFileIO::saveExtensionOf(resolved), resolved == dir / "x.off" ? "off" : "ply2");
    }
    const std::string message = errorOf([&] { MeshFileIO::resolveSavePath(dir / "folder"); });
    EXPECT_EQ(message, "cannot write mesh file '" + (dir / "folder").string() + "': it is a directory");
}

// A writer killed outright (SIGKILL) leaves its temporary file; the next
// write of the same target removes it.
TEST(StaleTemporaries, KilledWritersFileGoesWithTheNextWrite)
{
    TempDir dir;
    const auto p = dir.write("m.ply2", kOld);
    bool seen = false;
    for (int attempt = 0; attempt < 5 && !seen; ++attempt) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            io::writeFileSafely(p, std::string(std::size_t{256} << 20, '7'));
            ::_exit(0);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The loop goes on while waitpid returns 0, that is, while the child runs. If it finishes
        // unseen it has been collected here, and the next attempt starts a new one.
        while (!seen && std::chrono::steady_clock::now() < deadline && ::waitpid(pid, nullptr, WNOHANG) == 0) {
            for (const std::string& name : dir.entries())
                if (name.ends_with(".tmp")) seen = true;
            if (!seen) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // The child was last reported as running and has not been collected, so the pid still
        // belongs to it. SIGKILL can't be caught, so no clean-up code runs.
        if (seen) ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    ASSERT_TRUE(seen) << "the temporary file was never seen";
    // Exactly the target and the abandoned file; the write that follows must remove the second.
    ASSERT_EQ(dir.entries().size(), 2u);
    writeMesh(makeTetrahedron(), p);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"m.ply2"}));
    EXPECT_EQ(readFileText(p), ply2Text(makeTetrahedron()));
}

// Writers of one file at the same time: each rename puts a complete file in
// place, and no temporary file stays.
TEST(StaleTemporaries, SimultaneousWritersLeaveOneCompleteFile)
{
    TempDir dir;
    const auto p = dir / "shared.csv";
    constexpr int kWriters = 8;
    // Writer 0 sends 20000 times a, writer 3 sends 23000 times d. As letter and length both
    // differ, a mixture of two writers or a cut file can't pass for a complete one.
    auto payload = [](int writer) { return std::string(std::size_t{20000} + 1000 * writer, char('a' + writer)); };
    std::vector<std::thread> writers;
    // Atomic because eight threads may count at once.
    std::atomic<int> failures{0};
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            for (int round = 0; round < 25; ++round) {
                try {
                    io::writeFileSafely(p, payload(w), {.kind = "CSV file"});
                } catch (const MeshFileError&) {
                    ++failures;
                }
            }
        });
    // All writers must have ended before the folder is listed, as a temporary file is normal while
    // one of them runs.
    for (std::thread& t : writers) t.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"shared.csv"}));
    const std::string text = readFileText(p);
    // The next line reads text[0], so an empty file has to stop the test here.
    ASSERT_FALSE(text.empty());
    // It is open which writer comes last. The first letter tells whose content it is, and the rest
    // must then match in full.
    EXPECT_EQ(text, payload(text[0] - 'a'));
}

// What holds the temporary name and is not an abandoned file stays as it
// is: one a running writer holds (locked), a link, a named pipe. The write
// goes through a name of its own and leaves nothing else behind.
TEST(StaleTemporaries, TemporaryNameInUseIsLeftAlone)
{
    enum class Holder { RunningWriter, Link, Pipe };
    for (const Holder holder : {Holder::RunningWriter, Holder::Link, Holder::Pipe}) {
        SCOPED_TRACE(static_cast<int>(holder));
        TempDir dir;
        const auto p = dir.write("m.ply2", kOld);
        // The name the writer would choose first for this target: the file name with .~writing.tmp
        // added.
        const auto taken = dir / "m.ply2.~writing.tmp";
        int locked = -1;
        if (holder == Holder::RunningWriter) {
            dir.write(taken.filename().string(), "partial");
            locked = ::open(taken.c_str(), O_RDONLY);
            // A flock belongs to the opened file and not to the process, so a second open of the
            // same file conflicts with it even within this test. That lets the test play the part
            // of another running writer.
            ASSERT_EQ(::flock(locked, LOCK_EX), 0);
        } else if (holder == Holder::Link) {
            // The link leads back to the target, so writing through it would overwrite the very
            // file that is being replaced.
            std::filesystem::create_symlink(p, taken);
        } else {
            ASSERT_EQ(::mkfifo(taken.c_str(), 0600), 0);
        }
        writeMesh(makeTetrahedron(), p);
        EXPECT_EQ(readFileText(p), ply2Text(makeTetrahedron()));
        // Two names remain: the target and what stood in the way. The name the write used instead
        // is gone.
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{"m.ply2", "m.ply2.~writing.tmp"}));
        if (holder == Holder::RunningWriter) {
            // Checked while the lock is still held; the partial content must be neither extended
            // nor cut.
            EXPECT_EQ(readFileText(taken), "partial");
            ::close(locked);
        } else if (holder == Holder::Link) {
            EXPECT_TRUE(std::filesystem::is_symlink(taken));
        } else {
            EXPECT_TRUE(S_ISFIFO(statOf(taken).st_mode));
        }
    }
}

} // namespace
