// Whole-file reading and crash-safe writing. A write goes to a temporary file
// beside the target and is renamed over it only once every byte is on disk,
// so a failed write leaves any existing file as it was and no temporary file
// behind.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace polyfold::io {

// The bytes of a file (followed by one '\0'). Large files go to a private
// mapping backed by transparent huge pages where the system allows it, which
// takes most of the page-fault cost out of reading them.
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
    std::size_t size() const { return size_; }
    void setSize(std::size_t n) { size_ = n; }
    std::string_view view() const { return {data_, size_}; }

private:
    void release();
    char* data_ = nullptr;
    std::size_t size_ = 0;
    void* mapping_ = nullptr;  // non-null: munmap(mapping_, mappedBytes_)
    std::size_t mappedBytes_ = 0;
};

// Reads a regular file whole; MeshFileError when it cannot be opened or read.
FileBytes readWholeFile(const std::filesystem::path& file);

// Bytes formatted for a file, kept in memory and flushed to a sink in large
// blocks. `reserve(n)` returns room for at least n bytes; `commit(p)` marks
// the bytes up to p as written.
class OutputBuffer {
public:
    static constexpr std::size_t kBlock = std::size_t{1} << 22;

    explicit OutputBuffer(std::string& sink) : sink_(sink), used_(sink.size()) {}

    char* reserve(std::size_t n)
    {
        if (sink_.size() - used_ < n) grow(n);
        return sink_.data() + used_;
    }
    void commit(char* p) { used_ = static_cast<std::size_t>(p - sink_.data()); }
    void append(std::string_view s)
    {
        char* p = reserve(s.size());
        s.copy(p, s.size());
        commit(p + s.size());
    }
    // Cuts the sink to the bytes written.
    void finish() { sink_.resize(used_); }

private:
    void grow(std::size_t n);
    std::string& sink_;
    std::size_t used_;
};

// Writes `bytes` to `target` through a temporary file and a rename. The new
// file gets the permissions of the file it replaces, or the default ones
// (0666 less the umask). A symbolic link as target is followed: the file it
// names is replaced. An existing file that the caller may not write (access
// W_OK) is an error, as with fopen("w"); a hard link to the old file keeps
// the old contents.
void writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

} // namespace polyfold::io
