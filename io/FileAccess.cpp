#include "io/FileAccess.h"

#include "io/MeshFileError.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace polyfold::io {

namespace {

std::string systemError(int error) { return std::strerror(error); }

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and reports the error of close (which may report a failed write).
    int close()
    {
        const int r = ::close(fd_);
        fd_ = -1;
        return r == 0 ? 0 : errno;
    }

private:
    int fd_;
};

} // namespace

FileBytes::FileBytes(std::size_t capacity)
{
    constexpr std::size_t kHuge = std::size_t{2} << 20;
    if (capacity >= 4 * kHuge) {
        const std::size_t bytes = capacity + kHuge;
        void* m = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m != MAP_FAILED) {
            mapping_ = m;
            mappedBytes_ = bytes;
            const auto base = reinterpret_cast<std::uintptr_t>(m);
            const std::uintptr_t aligned = (base + kHuge - 1) & ~(kHuge - 1);
            data_ = reinterpret_cast<char*>(aligned);
            ::madvise(data_, bytes - (aligned - base), MADV_HUGEPAGE);  // a hint; failure is harmless
            return;
        }
    }
    data_ = new char[capacity];
}

FileBytes::~FileBytes() { release(); }

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept
{
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapping_ = std::exchange(other.mapping_, nullptr);
        mappedBytes_ = std::exchange(other.mappedBytes_, 0);
    }
    return *this;
}

void FileBytes::release()
{
    if (mapping_) ::munmap(mapping_, mappedBytes_);
    else delete[] data_;
    data_ = nullptr;
    mapping_ = nullptr;
    size_ = mappedBytes_ = 0;
}

FileBytes readWholeFile(const std::filesystem::path& file)
{
    const std::string name = file.string();
    // O_NONBLOCK: opening a FIFO must not wait for a writer (it is then refused).
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        throw MeshFileError(file, "cannot open mesh file '" + name + "' for reading: " + systemError(errno));
    struct stat st{};
    if (::fstat(fd.get(), &st) != 0)
        throw MeshFileError(file, "cannot read mesh file '" + name + "': " + systemError(errno));
    if (!S_ISREG(st.st_mode))
        throw MeshFileError(file, "cannot read mesh file '" + name + "': not a regular file");
    const std::size_t size = static_cast<std::size_t>(st.st_size);
    FileBytes bytes(size + 1);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t r = ::read(fd.get(), bytes.data() + got, size - got);
        if (r < 0) {
            if (errno == EINTR) continue;
            throw MeshFileError(file, "cannot read mesh file '" + name + "': " + systemError(errno));
        }
        if (r == 0) break;  // the file shrank while being read
        got += static_cast<std::size_t>(r);
    }
    bytes.setSize(got);
    bytes.data()[got] = '\0';
    return bytes;
}

void OutputBuffer::grow(std::size_t n)
{
    std::size_t size = std::max(sink_.size() * 2, used_ + n + kBlock);
    sink_.resize(size);
}

void writeFileAtomically(const std::filesystem::path& requested, std::string_view bytes)
{
    std::error_code ec;
    std::filesystem::path target = requested;
    if (std::filesystem::is_symlink(requested, ec)) {
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(requested, ec);
        if (!ec) target = resolved;
    }
    const std::string name = requested.string();
    auto fail = [&](const std::string& what, int error) {
        throw MeshFileError(requested, "cannot write mesh file '" + name + "': " + what +
                                           (error ? ": " + systemError(error) : std::string()));
    };

    struct stat old{};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode)) fail("it is a directory", 0);
    // A write-protected file stays protected, as it would with fopen("w").
    if (replacing && ::access(target.c_str(), W_OK) != 0) fail("the file is not writable", errno);

    static std::atomic<unsigned> counter{0};
    const auto stamp = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = target;
        temporary += ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                     std::to_string(stamp % 1000000007ull) + ".tmp";
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) fail("cannot create a temporary file beside it", errno);

    FileDescriptor out(fd);
    auto failAndRemove = [&](const std::string& what, int error) {
        if (out.get() >= 0) out.close();
        ::unlink(temporary.c_str());
        fail(what, error);
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t w = ::write(out.get(), bytes.data() + done, bytes.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            failAndRemove("write failed", errno);
        }
        done += static_cast<std::size_t>(w);
    }
    if (replacing && ::fchmod(out.get(), old.st_mode & 07777) != 0) failAndRemove("cannot set permissions", errno);
    if (::fsync(out.get()) != 0) failAndRemove("cannot flush to disk", errno);
    if (const int error = out.close()) failAndRemove("cannot close", error);
    if (::rename(temporary.c_str(), target.c_str()) != 0) failAndRemove("cannot replace the file", errno);
}

} // namespace polyfold::io
