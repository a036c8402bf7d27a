#pragma once
#include <string>

namespace engine {

// One copy of the game per data folder: two copies on one folder would overwrite each
// other's balances. The lock is held until the process ends (the system drops it on a kill).
class DataFolderLock {
public:
    // False with `error` naming the folder when another process holds it or it cannot be written.
    static bool Acquire(const std::string& folder, std::string& error);
};

} // namespace engine
