#include "io/FileAccess.h"

#include "io/MeshFileError.h"
#include "io/PosixFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace polyfold::io {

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
    std::size_t got = 0;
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

void OutputBuffer::grow(std::size_t n)
{
    std::size_t size = std::max(sink_.size() * 2, used_ + n + kBlock);
    sink_.resize(size);
}

} // namespace polyfold::io
