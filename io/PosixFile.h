// Small POSIX helpers shared by the file reading and writing code (internal
// to io/): an owned descriptor and the text of a system error.
#pragma once

#include <cerrno>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace polyfold::io {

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

// strerror(error), except that a path whose folder does not exist says so:
// "the folder 'a/b' does not exist" rather than "No such file or directory".
std::string openErrorText(const std::filesystem::path& file, int error);

} // namespace polyfold::io
