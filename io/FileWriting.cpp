// Writing a file without ever losing the one it replaces: see writeFileSafely.
#include "io/FileAccess.h"

#include "io/MeshFileError.h"
#include "io/PosixFile.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace polyfold::io {

std::string openErrorText(const std::filesystem::path& file, int error)
{
    if (error == ENOENT || error == ENOTDIR) {
        std::error_code ec;
        const std::filesystem::path folder = file.parent_path();
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
            return "the folder '" + folder.string() + "' does not exist";
    }
    return std::strerror(error);
}

namespace {

// Why a write failed: a message and the system error, if any.
struct WriteFailure {
    std::string what;
    int error = 0;
};

// Writes all bytes to a descriptor; the error number of the failing write, or 0.
int writeAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(w);
    }
    return 0;
}

// A regular file of several megabytes is written straight from the buffer to
// the disk (O_DIRECT), its whole pages at least, and the rest through the
// page cache. A buffered write first copies every byte into page-cache pages
// the system has to find, which on a virtual machine's disk took up to
// 150 ms for 66 MB against 25-35 ms direct (with the flush to disk, which
// follows either way). Where the file system or the buffer does not allow
// it, everything goes through the cache. The error number, or 0.
constexpr std::size_t kDirectFrom = std::size_t{4} << 20;
constexpr std::size_t kDirectBlock = kFileBytesAlignment;

int writeRegular(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    const std::size_t whole = bytes.size() / kDirectBlock * kDirectBlock;
    const int flags = bytes.size() >= kDirectFrom && reinterpret_cast<std::uintptr_t>(bytes.data()) % kDirectBlock == 0
                          ? ::fcntl(fd, F_GETFL)
                          : -1;
    if (flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_DIRECT) == 0) {
        // A short write leaves the rest unaligned: it then goes through the cache.
        while (done < whole && done % kDirectBlock == 0) {
            const ssize_t w = ::write(fd, bytes.data() + done, whole - done);
            if (w >= 0) {
                done += static_cast<std::size_t>(w);
                continue;
            }
            if (errno == EINTR) continue;
            if (errno == EINVAL) break;  // direct writes refused here
            const int error = errno;
            ::fcntl(fd, F_SETFL, flags);
            return error;
        }
        if (::fcntl(fd, F_SETFL, flags) != 0) return errno;
    }
    return writeAll(fd, bytes.substr(done));
}

// While it lives, a closed pipe makes write() fail with EPIPE instead of
// ending the process with SIGPIPE; a SIGPIPE raised meanwhile is discarded.
class PipeSignalBlocked {
public:
    PipeSignalBlocked()
    {
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, &previous_);
    }
    ~PipeSignalBlocked()
    {
        if (!sigismember(&previous_, SIGPIPE)) {
            sigset_t pending;
            sigpending(&pending);
            if (sigismember(&pending, SIGPIPE)) {
                sigset_t pipe;
                sigemptyset(&pipe);
                sigaddset(&pipe, SIGPIPE);
                const timespec now{0, 0};
                sigtimedwait(&pipe, nullptr, &now);
            }
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    PipeSignalBlocked(const PipeSignalBlocked&) = delete;
    PipeSignalBlocked& operator=(const PipeSignalBlocked&) = delete;

private:
    sigset_t previous_;
};

// The descriptor N that a path names when it is one of the process's own
// open files: /dev/stdin, /dev/stdout, /dev/stderr, /dev/fd/N,
// /proc/self/fd/N or /proc/<pid>/fd/N, directly or through symbolic links.
std::optional<int> ownDescriptorOf(const std::filesystem::path& requested)
{
    const std::string self = "/proc/" + std::to_string(::getpid()) + "/fd/";
    std::filesystem::path p = requested;
    for (int hop = 0; hop < 40; ++hop) {
        const std::string s = p.lexically_normal().string();
        if (s == "/dev/stdin") return 0;
        if (s == "/dev/stdout") return 1;
        if (s == "/dev/stderr") return 2;
        for (const std::string& prefix : {std::string("/dev/fd/"), std::string("/proc/self/fd/"), self}) {
            if (s.size() <= prefix.size() || s.compare(0, prefix.size(), prefix) != 0) continue;
            int fd = -1;
            const char* first = s.data() + prefix.size();
            const char* last = s.data() + s.size();
            const auto [end, ec] = std::from_chars(first, last, fd);
            if (ec == std::errc{} && end == last && fd >= 0) return fd;
        }
        std::error_code ec;
        if (!std::filesystem::is_symlink(p, ec)) return std::nullopt;
        const std::filesystem::path next = std::filesystem::read_symlink(p, ec);
        if (ec) return std::nullopt;
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return std::nullopt;
}

std::optional<WriteFailure> writeToOwnDescriptor(int fd, std::string_view bytes)
{
    std::fflush(nullptr);  // what the process printed before comes first
    PipeSignalBlocked blocked;
    if (const int error = writeAll(fd, bytes)) {
        if (error == EBADF) return WriteFailure{"descriptor " + std::to_string(fd) + " is not open for writing", 0};
        return WriteFailure{"write failed", error};
    }
    return std::nullopt;
}

// A named pipe or a device: opened for writing and written, never truncated
// or replaced. Opening a pipe waits until a reader opens it.
std::optional<WriteFailure> writeToSpecialFile(const std::filesystem::path& target, std::string_view bytes)
{
    PipeSignalBlocked blocked;
    FileDescriptor out(::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (out.get() < 0) return WriteFailure{"cannot open it for writing", errno};
    if (const int error = writeAll(out.get(), bytes)) {
        if (error == EPIPE) return WriteFailure{"the reader of the pipe closed it before all was written", 0};
        return WriteFailure{"write failed", error};
    }
    if (const int error = out.close()) return WriteFailure{"cannot close", error};
    return std::nullopt;
}

std::optional<WriteFailure> writeToSocket(const std::filesystem::path& target, std::string_view bytes)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = target.string();
    if (name.size() >= sizeof address.sun_path) return WriteFailure{"the socket's path is too long", 0};
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    FileDescriptor out(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (out.get() < 0) return WriteFailure{"cannot create a socket", errno};
    if (::connect(out.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return WriteFailure{"cannot connect to the socket", errno};
    PipeSignalBlocked blocked;
    if (const int error = writeAll(out.get(), bytes)) return WriteFailure{"write failed", error};
    if (const int error = out.close()) return WriteFailure{"cannot close", error};
    return std::nullopt;
}

// Creates a new file under its own name (when no temporary name can serve)
// and writes it; a failed write removes it again.
std::optional<WriteFailure> writeNewInPlace(const std::filesystem::path& target, std::string_view bytes)
{
    FileDescriptor out(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666));
    if (out.get() < 0) return WriteFailure{"cannot create it", errno};
    int error = writeRegular(out.get(), bytes);
    std::string what = "write failed";
    if (!error && ::fsync(out.get()) != 0) {
        error = errno;
        what = "cannot flush to disk";
    }
    if (!error && (error = out.close()) != 0) what = "cannot close";
    if (!error) return std::nullopt;
    ::unlink(target.c_str());
    return WriteFailure{what, error};
}

// Rewrites an existing regular file through its own inode (the folder allows
// no replacement, or no temporary name fits). Room for the new contents is
// reserved first, so a full disk is found before the old contents are touched.
std::optional<WriteFailure> rewriteInPlace(const std::filesystem::path& target, const struct stat& old,
                                           std::string_view bytes)
{
    FileDescriptor out(::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (out.get() < 0) return WriteFailure{"cannot open it for writing", errno};
    const off_t size = static_cast<off_t>(bytes.size());
    if (size > old.st_size) {
        const int error = ::posix_fallocate(out.get(), 0, size);
        if (error != 0 && error != EOPNOTSUPP && error != EINVAL) {
            if (::ftruncate(out.get(), old.st_size) != 0) return WriteFailure{"no room for the new contents; the file may be damaged", error};
            return WriteFailure{"no room for the new contents; the file is as it was", error};
        }
    }
    if (const int error = writeRegular(out.get(), bytes))
        return WriteFailure{"write failed part-way; the file may be incomplete", error};
    if (::ftruncate(out.get(), size) != 0) return WriteFailure{"cannot set the file's length", errno};
    if (::fsync(out.get()) != 0) return WriteFailure{"cannot flush to disk", errno};
    if (const int error = out.close()) return WriteFailure{"cannot close", error};
    return std::nullopt;
}

// Holds SIGINT, SIGTERM and SIGHUP back until released (or destroyed), so
// that a temporary file is never on disk without its removal armed.
class ExitSignalsHeld {
public:
    ExitSignalsHeld()
    {
        sigset_t held;
        sigemptyset(&held);
        for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, signal);
        pthread_sigmask(SIG_BLOCK, &held, &previous_);
    }
    ~ExitSignalsHeld() { release(); }
    void release()
    {
        if (released_) return;
        released_ = true;
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    ExitSignalsHeld(const ExitSignalsHeld&) = delete;
    ExitSignalsHeld& operator=(const ExitSignalsHeld&) = delete;

private:
    sigset_t previous_;
    bool released_ = false;
};

// While it lives, SIGINT, SIGTERM and SIGHUP first remove the temporary file
// and then take their previous action. One registration at a time (saves do
// not overlap); signals the process ignores stay ignored.
class TemporaryFileRemovalOnSignal {
public:
    explicit TemporaryFileRemovalOnSignal(const std::filesystem::path& temporary)
    {
        const std::string& name = temporary.native();
        if (name.size() >= sizeof path_ || active_.exchange(true)) return;
        std::memcpy(path_, name.c_str(), name.size() + 1);
        owner_ = true;
        struct sigaction action{};
        action.sa_handler = &TemporaryFileRemovalOnSignal::onSignal;
        sigemptyset(&action.sa_mask);
        for (int i = 0; i < kSignalCount; ++i) {
            installed_[i] = false;
            if (::sigaction(kSignals[i], nullptr, &previous_[i]) != 0 || previous_[i].sa_handler == SIG_IGN) continue;
            installed_[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
        }
    }
    ~TemporaryFileRemovalOnSignal()
    {
        if (!owner_) return;
        for (int i = 0; i < kSignalCount; ++i)
            if (installed_[i]) ::sigaction(kSignals[i], &previous_[i], nullptr);
        path_[0] = '\0';
        active_ = false;
    }
    TemporaryFileRemovalOnSignal(const TemporaryFileRemovalOnSignal&) = delete;
    TemporaryFileRemovalOnSignal& operator=(const TemporaryFileRemovalOnSignal&) = delete;

private:
    static constexpr int kSignalCount = 3;
    static constexpr int kSignals[kSignalCount] = {SIGINT, SIGTERM, SIGHUP};

    // Async-signal-safe: unlink, sigaction and raise only.
    static void onSignal(int signal)
    {
        if (path_[0] != '\0') ::unlink(path_);
        for (int i = 0; i < kSignalCount; ++i)
            if (kSignals[i] == signal) ::sigaction(signal, &previous_[i], nullptr);
        ::raise(signal);
    }

    static inline char path_[PATH_MAX] = {};
    static inline struct sigaction previous_[kSignalCount] = {};
    static inline bool installed_[kSignalCount] = {};
    static inline std::atomic<bool> active_{false};
    bool owner_ = false;
};

bool folderRefuses(int error) { return error == EACCES || error == EPERM; }

bool sameFile(int fd, const std::filesystem::path& name)
{
    struct stat opened{}, named{};
    return ::fstat(fd, &opened) == 0 && ::lstat(name.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

// Removes the temporary file at `name` when its writer no longer runs: a
// writer holds a lock on its temporary file until it has renamed it, so an
// unlocked one was left by a writer killed outright. True when the name may
// be tried again (removed, or gone meanwhile); false when a running writer
// holds it or it is not a regular file.
bool removeIfAbandoned(const std::filesystem::path& name)
{
    // O_NONBLOCK: a named pipe put there must not wait for a writer.
    FileDescriptor fd(::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) return errno == ENOENT;
    struct stat st{};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return false;
    if (!sameFile(fd.get(), name)) return true;  // renamed or replaced before the lock: look again
    return ::unlink(name.c_str()) == 0 || errno == ENOENT;
}

// A temporary file beside `target`, created for this write only and locked
// while it lives: "NAME.~writing.tmp", after removing one a killed writer
// left there; when a running writer holds that name, a name of this
// writer's own, "NAME.~PID-COUNT-STAMP.tmp". The descriptor, or -1 with the
// error of the last attempt.
struct Temporary {
    int fd = -1;
    int error = 0;
    std::filesystem::path name;
};

Temporary createTemporary(const std::filesystem::path& target)
{
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    Temporary t;
    t.name = target;
    t.name += ".~writing.tmp";
    for (int attempt = 0; attempt < 4; ++attempt) {
        t.fd = ::open(t.name.c_str(), kFlags, 0666);
        if (t.fd >= 0) {
            // Between the creation and the lock, another writer may have
            // taken the new file for an abandoned one.
            if (::flock(t.fd, LOCK_EX | LOCK_NB) == 0 ? sameFile(t.fd, t.name) : errno != EWOULDBLOCK) return t;
            ::close(t.fd);
            t.fd = -1;
            continue;
        }
        t.error = errno;
        if (t.error != EEXIST || !removeIfAbandoned(t.name)) break;
    }
    if (t.error != EEXIST && t.error != 0) return t;
    static std::atomic<unsigned> counter{0};
    const auto stamp = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    for (int attempt = 0; attempt < 16; ++attempt) {
        t.name = target;
        t.name += ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                  std::to_string(stamp % 1000000007ull) + ".tmp";
        t.fd = ::open(t.name.c_str(), kFlags, 0666);
        t.error = t.fd < 0 ? errno : 0;
        if (t.fd >= 0) ::flock(t.fd, LOCK_EX | LOCK_NB);
        if (t.fd >= 0 || t.error != EEXIST) break;
    }
    return t;
}

// The regular-file path: a temporary file beside the target, renamed over it.
// `old` is set when the target exists. Falls back to writing in place when
// the folder refuses the temporary file or the rename, or when the temporary
// name is too long although the target's is not.
std::optional<WriteFailure> replaceRegularFile(const std::filesystem::path& target, const struct stat* old,
                                               std::string_view bytes)
{
    ExitSignalsHeld held;
    const Temporary created = createTemporary(target);
    if (created.fd < 0) {
        const int error = created.error;
        if (error == ENAMETOOLONG) return old ? rewriteInPlace(target, *old, bytes) : writeNewInPlace(target, bytes);
        if (old && folderRefuses(error)) return rewriteInPlace(target, *old, bytes);
        if (folderRefuses(error))
            return WriteFailure{"the folder '" + target.parent_path().string() + "' is not writable", 0};
        if (error == ENOENT || error == ENOTDIR) return WriteFailure{openErrorText(target, error), 0};
        return WriteFailure{"cannot create a temporary file beside it", error};
    }
    const std::filesystem::path& temporary = created.name;

    const TemporaryFileRemovalOnSignal removal(temporary);
    held.release();  // a signal that came meanwhile now removes the file
    FileDescriptor out(created.fd);
    // The lock lasts until the rename is done, past the close that reports
    // a failed write.
    const FileDescriptor lock(::dup(created.fd));
    auto removeAnd = [&](WriteFailure failure) -> std::optional<WriteFailure> {
        if (out.get() >= 0) out.close();
        ::unlink(temporary.c_str());
        return failure;
    };
    if (const int error = writeRegular(out.get(), bytes)) return removeAnd({"write failed", error});
    if (old) {
        // Owner and group where the system allows it (root; a group the
        // writer belongs to), then the mode, which chown may have cleared.
        if (::fchown(out.get(), old->st_uid, old->st_gid) != 0) ::fchown(out.get(), static_cast<uid_t>(-1), old->st_gid);
        if (::fchmod(out.get(), old->st_mode & 07777) != 0) return removeAnd({"cannot set permissions", errno});
    }
    if (::fsync(out.get()) != 0) return removeAnd({"cannot flush to disk", errno});
    if (const int error = out.close()) return removeAnd({"cannot close", error});
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        if (old && folderRefuses(error)) return rewriteInPlace(target, *old, bytes);
        return WriteFailure{"cannot replace the file", error};
    }
    return std::nullopt;
}

} // namespace

bool isWrittenInPlace(const std::filesystem::path& target)
{
    if (target.native().find('\0') != std::string::npos) return false;
    if (ownDescriptorOf(target)) return true;
    struct stat st{};
    return ::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

void writeFileSafely(const std::filesystem::path& requested, std::string_view bytes, const FileWriteOptions& options)
{
    requireNoNul(requested, "write " + std::string(options.kind));
    const std::string name = requested.string();
    auto fail = [&](const WriteFailure& failure) {
        throw MeshFileError(requested, "cannot write " + std::string(options.kind) + " '" + name + "': " +
                                           failure.what +
                                           (failure.error ? ": " + std::string(std::strerror(failure.error)) : std::string()));
    };

    if (const std::optional<int> fd = ownDescriptorOf(requested)) {
        if (auto failure = writeToOwnDescriptor(*fd, bytes)) fail(*failure);
        return;
    }

    std::error_code ec;
    std::filesystem::path target = requested;
    if (std::filesystem::is_symlink(requested, ec)) {
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(requested, ec);
        if (!ec) target = resolved;
    }

    struct stat old{};
    if (::stat(target.c_str(), &old) != 0) {
        const int error = errno;
        if (error != ENOENT) fail({"cannot examine it", error});
        if (auto failure = replaceRegularFile(target, nullptr, bytes)) fail(*failure);
        return;
    }
    if (S_ISDIR(old.st_mode)) fail({"it is a directory", 0});
    // A write-protected file stays protected, as it would with fopen("w").
    if (::access(target.c_str(), W_OK) != 0) fail({"the file is not writable", errno});
    std::optional<WriteFailure> failure;
    if (S_ISREG(old.st_mode)) failure = replaceRegularFile(target, &old, bytes);
    else if (S_ISSOCK(old.st_mode)) failure = writeToSocket(target, bytes);
    else failure = writeToSpecialFile(target, bytes);
    if (failure) fail(*failure);
}

} // namespace polyfold::io
