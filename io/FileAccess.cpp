#include "io/FileAccess.h"

#include "io/MeshFileError.h"
#include "io/PosixFile.h"
#include "mesh/ParallelChunks.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace polyfold::io {

FileBytes::FileBytes(std::size_t capacity)
    : data_(static_cast<char*>(::operator new[](capacity, std::align_val_t{kFileBytesAlignment}))), capacity_(capacity)
{
}

FileBytes::~FileBytes() { release(); }

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept
{
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

void FileBytes::release()
{
    if (data_) ::operator delete[](data_, std::align_val_t{kFileBytesAlignment});
    data_ = nullptr;
    size_ = capacity_ = 0;
}

void requireNoNul(const std::filesystem::path& file, std::string_view action)
{
    const std::string& name = file.native();
    if (name.find('\0') == std::string::npos) return;
    std::string shown;
    for (const char c : name) {
        if (c == '\0') shown += "\\0";
        else shown += c;
    }
    throw MeshFileError(file, "cannot " + std::string(action) + " '" + shown +
                                  "': the name holds a NUL character, which no file name can contain");
}

namespace {

// Large files are read in pieces on every core, each piece by pread at its
// own offset: one thread's copy out of the page cache would take a good part
// of an open. True when every piece came whole; otherwise (an error, a file
// that shrank) the caller reads the file from the start on one thread, which
// reports the error or takes what there is.
bool readInPieces(int fd, char* data, std::size_t size)
{
    constexpr std::size_t kPiece = std::size_t{1} << 21;
    const std::size_t pieces = size / kPiece;
    if (pieces < 2 || threadCount() < 2) return false;
    std::atomic<bool> whole{true};
    parallelForPieces(pieces, [&](std::size_t piece) {
        const std::size_t first = size * piece / pieces, last = size * (piece + 1) / pieces;
        std::size_t done = first;
        while (done < last && whole.load(std::memory_order_relaxed)) {
            const ssize_t r = ::pread(fd, data + done, last - done, static_cast<off_t>(done));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) {
                whole.store(false, std::memory_order_relaxed);
                return;
            }
            done += static_cast<std::size_t>(r);
        }
    });
    return whole.load();
}

} // namespace

FileBytes readWholeFile(const std::filesystem::path& file)
{
    requireNoNul(file, "read mesh file");
    const std::string name = file.string();
    // O_NONBLOCK: opening a FIFO must not wait for a writer (it is then refused).
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        const int error = errno;
        throw MeshFileError(file, "cannot open mesh file '" + name + "' for reading: " + openErrorText(file, error));
    }
    struct stat st{};
    if (::fstat(fd.get(), &st) != 0)
        throw MeshFileError(file, "cannot read mesh file '" + name + "': " + std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        throw MeshFileError(file, "cannot read mesh file '" + name + "': not a regular file");
    const std::size_t size = static_cast<std::size_t>(st.st_size);
    FileBytes bytes(size + 1);
    std::size_t got = readInPieces(fd.get(), bytes.data(), size) ? size : 0;
    while (got < size) {
        const ssize_t r = ::read(fd.get(), bytes.data() + got, size - got);
        if (r < 0) {
            if (errno == EINTR) continue;
            throw MeshFileError(file, "cannot read mesh file '" + name + "': " + std::strerror(errno));
        }
        if (r == 0) break;  // the file shrank while being read
        got += static_cast<std::size_t>(r);
    }
    bytes.setSize(got);
    bytes.data()[got] = '\0';
    return bytes;
}

void OutputBuffer::regrow(std::size_t capacity)
{
    FileBytes larger(capacity);
    if (used_ > 0) std::memcpy(larger.data(), bytes_.data(), used_);
    bytes_ = std::move(larger);
}

} // namespace polyfold::io
