/*
 * Keeps one descriptor open on a regular file and remembers its device, inode, length and whether
 * it ends in a line end. Attach has to succeed first: reading, appending and cutting return false
 * while no descriptor is held. Append and CutTornLine move the remembered length along with the
 * file, and the next Attach compares it with a fresh stat to notice changes made elsewhere. A
 * failed write or truncation drops the descriptor, so the next Attach opens and measures again.
 */
#include "engine/AppendFile.h"

#include <algorithm>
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
    // Without blocking: a named pipe in its place would wait for a reader for ever.
    int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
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
    // An empty file counts as ending in a line end, so CutTornLine finds nothing to cut. If the
    // last byte can't be read, the line counts as torn.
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
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

bool AppendFile::Append(const std::string& text) {
    if (fd_ < 0) return false;
    const std::int64_t start = size_;
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A full disk takes part of a write: the part must not become a line of its own.
            if (done > 0 && ::ftruncate(fd_, off_t(start)) == 0) size_ = start;
            Close();
            return false;
        }
        done += std::size_t(n);
        size_ += n;
    }
    if (!text.empty()) endsInNewline_ = text.back() == '\n';
    return true;
}

bool AppendFile::CutTornLine(std::string& cut) {
    cut.clear();
    if (fd_ < 0) return false;
    if (endsInNewline_) return true;
    // Back from the end, a block at a time, to the last line end.
    std::int64_t keep = 0;
    std::string block;
    for (std::int64_t end = size_; end > 0 && keep == 0;) {
        // With 10000 bytes the blocks are 5904 to 10000, then 1808 to 5904. A line end at index
        // 100 of the second gives keep = 1909; with none anywhere keep stays 0 and the whole file
        // is cut.
        std::int64_t from = std::max<std::int64_t>(0, end - 4096);
        if (!ReadAt(from, std::size_t(end - from), block)) return false;
        if (auto nl = block.rfind('\n'); nl != std::string::npos) keep = from + std::int64_t(nl) + 1;
        end = from;
    }
    if (!ReadAt(keep, std::size_t(size_ - keep), cut)) return false;
    if (::ftruncate(fd_, off_t(keep)) != 0) {
        Close();
        return false;
    }
    size_ = keep;
    endsInNewline_ = true;
    return true;
}

} // namespace engine
