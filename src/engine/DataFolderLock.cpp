#include "engine/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {
std::string busy(const std::string& folder) {
    return "another copy of the game is already running on the data folder \"" + folder + "\"";
}
} // namespace

bool DataFolderLock::Acquire(const std::string& folder, std::string& error) {
    // The folder itself is locked: its lock cannot be deleted from under a running copy the way
    // a lock file can, and it lives as long as the store inside it.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        error = "cannot use the data folder \"" + folder + "\": " + std::strerror(errno);
        return false;
    }
    if (::flock(dirFd, LOCK_EX | LOCK_NB) != 0) {
        int e = errno;
        ::close(dirFd);
        error = e == EWOULDBLOCK ? busy(folder) : "cannot lock the data folder \"" + folder + "\": " + std::strerror(e);
        return false;
    }
    // The lock file stays for the copies that look for it (and to find a read-only folder).
    std::string path = folder + "/hexmerge.lock";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (struct stat st {}; fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        fd = -1;
        errno = EISDIR;
    }
    if (fd < 0) {
        int e = errno;
        ::close(dirFd);
        if (e == EISDIR)
            error = "the lock file \"" + path + "\" is not a regular file (a folder, a pipe or a device); remove it "
                    "and start the game again";
        else if (e == EROFS || e == EACCES || e == EPERM)
            error = "the data folder \"" + folder + "\" is read-only; the game cannot save progress there";
        else error = "cannot use the data folder \"" + folder + "\": " + std::strerror(e);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int e = errno;
        ::close(fd);
        ::close(dirFd);
        error = e == EWOULDBLOCK ? busy(folder) : "cannot lock the data folder \"" + folder + "\": " + std::strerror(e);
        return false;
    }
    return true; // both stay open on purpose: the locks live as long as the process
}

} // namespace engine
