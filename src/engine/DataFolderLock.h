#pragma once
#include <string>

namespace engine {

// One copy of the game per data folder: two copies on one folder would overwrite each
// other's balances. The folder itself is locked, and its lock file too; both are held until
// the process ends (the system drops them on a kill). Deleting the lock file frees nothing.
class DataFolderLock {
public:
    // False with `error` naming the folder when another process holds it or it cannot be written.
    static bool Acquire(const std::string& folder, std::string& error);
};

} // namespace engine
