#include "engine/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

bool DataFolderLock::Acquire(const std::string& folder, std::string& error) {
    std::string path = folder + "/hexmerge.lock";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        int e = errno;
        if (e == EROFS || e == EACCES || e == EPERM)
            error = "the data folder \"" + folder + "\" is read-only; the game cannot save progress there";
        else error = "cannot use the data folder \"" + folder + "\": " + std::strerror(e);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK)
            error = "another copy of the game is already running on the data folder \"" + folder + "\"";
        else error = "cannot lock the data folder \"" + folder + "\": " + std::strerror(e);
        return false;
    }
    return true; // fd stays open on purpose: the lock lives as long as the process
}

} // namespace engine
