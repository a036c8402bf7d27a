/*
 * Reads and writes whole files, tails and ranges by path, accepting regular files only. Each
 * function opens the path without blocking, checks the descriptor it got, does its work and closes
 * it again, except OpenRegularForWriting, which hands the open descriptor to its caller to close.
 * Failures come back as an empty optional, false or -1, with the reason in the error string. Reads
 * share one loop that retries after interrupts and takes an early end of file as a shorter result,
 * not as an error.
 */
#include "engine/BoundedFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// Opened without blocking (a named pipe would wait for a writer), then checked to be a file.
int openRegular(const std::string& path, struct stat& st, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return -1;
    }
    // Checking the open descriptor instead of the path means the file examined is the very one
    // read, even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = path + " is not a regular file";
        return -1;
    }
    return fd;
}

// Up to `length` bytes from `offset`; a file that grows meanwhile is read no further.
bool readAt(int fd, std::int64_t offset, std::int64_t length, std::string& out, std::string& error,
            const std::string& path) {
    out.resize(std::size_t(length));
    std::int64_t done = 0;
    while (done < length) {
        ssize_t n = ::pread(fd, out.data() + done, std::size_t(length - done), off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot read " + path + ": " + std::strerror(errno);
            return false;
        }
        if (n == 0) break;
        done += n;
    }
    // A file that shrank after it was measured gives what was left: 100 bytes asked for and 60
    // found returns 60 bytes and true.
    out.resize(std::size_t(done));
    return true;
}

} // namespace

std::optional<std::string> ReadBoundedFile(const std::string& path, std::int64_t maxBytes, std::string& error) {
    struct stat st {};
    int fd = openRegular(path, st, error);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> text;
    // The size is checked before any buffer is allocated. The limit itself is allowed: with 100, a
    // file of 100 bytes is read and one of 101 is refused.
    if (std::int64_t(st.st_size) > maxBytes) {
        error = path + " is " + std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) +
                " it may have";
    } else if (std::string out; readAt(fd, 0, std::int64_t(st.st_size), out, error, path)) {
        text = std::move(out);
    }
    ::close(fd);
    return text;
}

std::optional<std::string> ReadFileTail(const std::string& path, std::int64_t maxBytes, bool& cut,
                                        std::string& error) {
    struct stat st {};
    int fd = openRegular(path, st, error);
    if (fd < 0) return std::nullopt;
    const std::int64_t size = st.st_size;
    cut = size > maxBytes;
    const std::int64_t from = cut ? size - maxBytes : 0;
    std::optional<std::string> text;
    if (std::string out; readAt(fd, from, size - from, out, error, path)) {
        // The byte before the window decides whether its first line is whole.
        char before = '\n';
        // For the lines ab, cd and ef (9 bytes) and a limit of 5, the window starts at d. The byte
        // before it is c, so the rest of that line goes and only ef remains. With a limit of 6 the
        // byte before is a line end and cd stays whole. A window without any line end leaves an
        // empty text, which still counts as success.
        if (from > 0 && ::pread(fd, &before, 1, off_t(from - 1)) != 1) before = 0;
        if (before != '\n') {
            std::size_t end = out.find('\n');
            out.erase(0, end == std::string::npos ? out.size() : end + 1);
        }
        text = std::move(out);
    }
    ::close(fd);
    return text;
}

int OpenRegularForWriting(const std::string& path, bool append, std::string& error) {
    const std::string notRegular = "cannot write " + path + ": it is not a regular file (a pipe, a device or a folder)";
    // A pipe without a reader refuses a non-blocking open with a word that names no pipe.
    if (struct stat there {}; ::stat(path.c_str(), &there) == 0 && !S_ISREG(there.st_mode)) {
        error = notRegular;
        return -1;
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (append ? O_APPEND : 0), 0666);
    if (fd < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return -1;
    }
    struct stat st {};
    // Checked again after opening, since the path can change between the stat and the open.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = notRegular;
        return -1;
    }
    // Emptying waits until the descriptor is known to be a regular file, which O_TRUNC in the open
    // would not do.
    if (!append && ::ftruncate(fd, 0) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

bool WriteRegularFile(const std::string& path, const std::string& text, std::string& error) {
    int fd = OpenRegularForWriting(path, false, error);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so it is reported as a full disk.
            error = "cannot write " + path + ": " + std::strerror(n < 0 ? errno : ENOSPC);
            ::close(fd);
            return false;
        }
        done += std::size_t(n);
    }
    // Some file systems report a delayed write error only at close, so success is told only after
    // it.
    if (::close(fd) != 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

std::optional<std::int64_t> RegularFileSize(const std::string& path, std::string& error) {
    struct stat st {};
    // The size comes from an opened file, so one that exists but can't be read gives an error too.
    int fd = openRegular(path, st, error);
    if (fd < 0) return std::nullopt;
    ::close(fd);
    return std::int64_t(st.st_size);
}

bool ReadFileAt(const std::string& path, std::int64_t offset, std::int64_t length, std::string& out,
                std::string& error) {
    struct stat st {};
    int fd = openRegular(path, st, error);
    if (fd < 0) return false;
    // An offset at or past the end gives an empty string and true.
    bool ok = readAt(fd, offset, length, out, error, path);
    ::close(fd);
    return ok;
}

} // namespace engine
