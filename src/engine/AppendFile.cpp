/*
 * Keeps one descriptor open and remembers the file's device, inode and length, so that Attach can
 * tell whether it still holds the right file. Call Attach before each round of work: ReadAt and
 * Append use the descriptor alone and do not look at the path again.
 */
#include "engine/AppendFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

AppendFile::~AppendFile() { Close(); }

void AppendFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool AppendFile::Attach(const std::string& path) {
    struct stat st {};
    if (fd_ >= 0 && path == path_ && ::stat(path.c_str(), &st) == 0 && std::uint64_t(st.st_dev) == device_ &&
        std::uint64_t(st.st_ino) == inode_ && std::int64_t(st.st_size) == size_)
        return true;
    Close();
    // Opened for reading too, for ReadAt and the last-byte check below; O_APPEND puts each write
    // at the file's current end.
    int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    path_ = path;
    device_ = std::uint64_t(st.st_dev);
    inode_ = std::uint64_t(st.st_ino);
    size_ = std::int64_t(st.st_size);
    char last = '\n';
    // An empty file counts as ending in a newline; one whose last byte cannot be read does not.
    endsInNewline_ = size_ == 0 || (::pread(fd_, &last, 1, off_t(size_ - 1)) == 1 && last == '\n');
    return true;
}

bool AppendFile::ReadAt(std::int64_t offset, std::size_t length, std::string& out) const {
    if (fd_ < 0 || offset < 0 || offset + std::int64_t(length) > size_) return false;
    out.assign(length, '\0');
    std::size_t done = 0;
    while (done < length) {
        ssize_t n = ::pread(fd_, out.data() + done, length - done, off_t(offset + std::int64_t(done)));
        if (n < 0 && errno == EINTR) continue;
        // 0 means the file has become shorter than size_ says.
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

bool AppendFile::Append(const std::string& text) {
    if (fd_ < 0) return false;
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Part of the text may already be in the file, so the remembered state is dropped with
            // the descriptor.
            Close();
            return false;
        }
        done += std::size_t(n);
        // Counted per write, so the next Attach finds the length it expects and keeps the
        // descriptor.
        size_ += n;
    }
    if (!text.empty()) endsInNewline_ = text.back() == '\n';
    return true;
}

} // namespace engine
