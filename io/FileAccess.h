// Whole-file reading and safe writing. A regular file is written to a
// temporary file beside it and renamed over it only once every byte is on
// disk, so a failed write leaves any existing file as it was and no temporary
// file behind; devices, pipes and sockets are written in place, never
// replaced.
#pragma once

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace polyfold::io {

// Where FileBytes blocks start: on a page, so that a large write can go to
// the disk straight from them.
inline constexpr std::size_t kFileBytesAlignment = 4096;

// The bytes of a file (followed by one '\0'), in memory taken without a
// fill: its pages are first touched by whoever writes them, the threads that
// read a large file in pieces or format one. (Transparent huge pages would
// make those touches cheaper where the system has huge pages free, but where
// it must compact memory for them the first touch stalls for tens of
// milliseconds, so they are not asked for.)
class FileBytes {
public:
    FileBytes() = default;
    explicit FileBytes(std::size_t capacity);
    ~FileBytes();
    FileBytes(FileBytes&& other) noexcept { *this = std::move(other); }
    FileBytes& operator=(FileBytes&& other) noexcept;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    char* data() { return data_; }
    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    void setSize(std::size_t n) { size_ = n; }
    std::string_view view() const { return {data_, size_}; }

private:
    void release();
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// Refuses a name holding a NUL character, which no file name can contain (the
// system would see only the part before it): MeshFileError
// "cannot ACTION 'NAME': the name holds a NUL character...", the NUL shown as
// "\0". Every reading and writing entry point of io/ calls it first.
void requireNoNul(const std::filesystem::path& file, std::string_view action);

// Reads a regular file whole; MeshFileError when it cannot be opened or read.
FileBytes readWholeFile(const std::filesystem::path& file);

// Bytes formatted for a file, kept in memory. `reserve(n)` returns room for
// at least n bytes; `commit(p)` marks the bytes up to p as written. The
// memory is a FileBytes block, taken without a fill; `expect(total)` sets
// room for the whole file aside at once, so that writing it moves nothing.
class OutputBuffer {
public:
    static constexpr std::size_t kBlock = std::size_t{1} << 22;

    void expect(std::size_t total)
    {
        if (total > bytes_.capacity()) regrow(total);
    }
    char* reserve(std::size_t n)
    {
        if (bytes_.capacity() - used_ < n) regrow(std::max(used_ + n + kBlock, 2 * bytes_.capacity()));
        return bytes_.data() + used_;
    }
    void commit(char* p) { used_ = static_cast<std::size_t>(p - bytes_.data()); }
    void append(std::string_view s)
    {
        char* p = reserve(s.size());
        s.copy(p, s.size());
        commit(p + s.size());
    }
    std::string_view view() const { return {bytes_.data(), used_}; }

private:
    // A block of `capacity` bytes holding the bytes written so far.
    void regrow(std::size_t capacity);
    FileBytes bytes_;
    std::size_t used_ = 0;
};

struct FileWriteOptions {
    // How messages name the file: "cannot write <kind> 'PATH': ...".
    std::string_view kind = "mesh file";
};

// Whether writeFileSafely writes `target` in place rather than replacing it:
// one of the process's own descriptors, or (after following symbolic links)
// an existing device, named pipe or socket.
bool isWrittenInPlace(const std::filesystem::path& target);

// Writes `bytes` to `target`, following symbolic links:
// - one of the process's own descriptors (/dev/stdout, /dev/stderr,
//   /dev/fd/N, /proc/self/fd/N) is written through that descriptor, after
//   whatever the process printed before;
// - a character or block device or a named pipe is opened and written in
//   place (a pipe waits for its reader), a socket is connected to and written;
// - a regular file, or a new one, goes through a temporary file and a rename.
//   The new file keeps the mode of the one it replaces and, where the system
//   allows it, its owner and group; a hard link to the old file keeps the old
//   contents. When the folder allows no temporary file or no replacement but
//   the file itself is writable, the file is rewritten in place instead.
//   SIGINT, SIGTERM or SIGHUP during the write remove the temporary file.
//   The temporary file is "NAME.~writing.tmp", locked (flock) until it is
//   renamed; an unlocked one there was left by a writer killed outright and
//   is removed first. While a running writer holds that name, the write uses
//   "NAME.~PID-COUNT-STAMP.tmp". When only
//   the temporary file's name is too long for the system, the file is
//   written in place (an existing one rewritten through its inode, a new one
//   created and removed again if the write fails).
// Errors are MeshFileError naming the file and the cause: a name holding a
// NUL, a directory, a missing folder, a file the caller may not write
// (access W_OK, as with fopen("w")), a full disk, a name too long, a pipe
// without reader.
void writeFileSafely(const std::filesystem::path& target, std::string_view bytes,
                     const FileWriteOptions& options = {});

} // namespace polyfold::io
